/*
 * Checks the form and freshness of generated UUIDs, and the lookup of localized texts with its
 * fallback to the default passed in.
 */
#include "Platform/Text/UUID.h"
#include "Platform/Text/Localization.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace tundo::platform;

TEST(UUID, IsAFreshUpperCaseVersion4UUIDEachTime) {
    // The fixed 4 is the version digit; the group after it must start with 8, 9, A or B, the
    // variant.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        auto uuid = makeUUID();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Localization, UsesTheInstalledTableElseTheEnglishDefault) {
    EXPECT_EQ(localized("network.error.timeout", "The request timed out."), "The request timed out.");
    setLocalizationTable({{"network.error.timeout", "La requête a expiré."}});
    EXPECT_EQ(localized("network.error.timeout", "The request timed out."), "La requête a expiré.");
    EXPECT_EQ(localized("network.error.offline", "Offline."), "Offline.");
    // The table outlives a test, so it is emptied again for those that follow.
    setLocalizationTable({});
}
