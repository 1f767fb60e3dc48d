// Counted texts of the circle and helper screens take the plural form of
// their count in each offered language, from the shipped tables.

#include "Platform/UI/Localization.h"
#include "Tundo/Circles/CircleLabels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tundo;
using namespace tundo::platform::ui;

// Loads the localization tables from the source tree into the shared localizer, then switches its
// language row by row and resolves the same five labels with that row's count. The override must
// be set before the labels resolve, since the calls themselves carry no language.
TEST(CountTexts, TakeThePluralFormOfTheirCountInEachLanguage) {
    Localizer& localizer = Localizer::shared();
    localizer.loadTables(std::string(TUNDO_SOURCE_DIR) + "/resources/localization");
    struct Case {
        const char* language;
        std::int64_t count;
        std::string memberLine, memberCard, helperYears, skillYears;
    };
    const Case cases[] = {
        {"en", 1, "Private · 1 member", "1 member", "1y exp", "1 year"},
        {"en", 2, "Private · 2 members", "2 members", "2y exp", "2 years"},
        {"en", 0, "Private · 0 members", "0 members", "0y exp", "0 years"},
        // French counts 0 and 1 as one.
        {"fr", 1, "Privé · 1 membre", "1 membre", "1 an d'exp.", "1 an"},
        {"fr", 0, "Privé · 0 membre", "0 membre", "0 an d'exp.", "0 an"},
        {"fr", 2, "Privé · 2 membres", "2 membres", "2 ans d'exp.", "2 ans"},
    };
    for (const Case& c : cases) {
        // Names the row, such as "fr 0", in a failure message, because the rows share the same
        // expectation lines.
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        localizer.setLanguageOverride(c.language);
        EXPECT_EQ(circleMemberLine(std::string("private"), c.count).resolve(), c.memberLine);
        // The inline text has a single form and would give "1 members" for 1, so the expected "1
        // member" needs the loaded table.
        EXPECT_EQ(L("circles.members_count", "%lld members", c.count).resolve(), c.memberCard);
        EXPECT_EQ(L("teams.member_count", "%lld members", c.count).resolve(), c.memberCard);
        EXPECT_EQ(L("helpers.years_exp", "%lldy exp", c.count).resolve(), c.helperYears);
        EXPECT_EQ(L("helper_profile.years_experience", Plural{"%lld year", "%lld years"}, c.count).resolve(), c.skillYears);
    }
    // The shared localizer outlives this test. EXPECT failures do not return early, so this runs
    // even after a row fails.
    localizer.reset();
}
