// The privacy-safe name and the badge and review date.

#include "Tundo/Trust/TrustText.h"

#include "Tundo/Trust/RemoteImage.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;

// Words are split at spaces only, and a name of two or more words becomes the first word plus the
// first character of the last, so middle words drop out. That character is taken whole: a joined
// family emoji stays in one piece.
TEST(TrustTextTest, PrivacyName) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"Sam Lee", "Sam L."},
        {"Ana Maria Lopez", "Ana L."},
        {"Sam", "Sam"},
        {"", ""},
        {"   ", "   "},
        {"  Sam  ", "  Sam  "},  // one word comes back untrimmed
        {"\tSam   lee\t", "Sam l."},
        {"Sam\tLee", "Sam\tLee"},  // tabs inside do not split
        {"Zoë Éclair", "Zoë É."},
        {"Ana 👩‍👩‍👧 Fam", "Ana F."},
        {"Ana 👩‍👩‍👧", "Ana 👩‍👩‍👧."},
        {"Sam\nLee Park", "Sam\nLee P."},
    };
    for (const auto& c : cases) EXPECT_EQ(privacyName(c.name), c.shown) << c.name;
}

TEST(TrustTextTest, FormatDate) {
    tundo::testing::LocaleScope locale("en_US", "UTC");
    EXPECT_EQ(formatDate("2024-05-01T09:30:00Z"), "May 1, 2024");
    EXPECT_EQ(formatDate("2024-05-01T09:30:00.125Z"), "May 1, 2024");
    EXPECT_EQ(formatDate("2024-05-01 and more"), "2024-05-01");
    EXPECT_EQ(formatDate("soon"), "soon");
    EXPECT_EQ(formatDate(""), "");
    // The fallback keeps ten characters, not ten bytes, so no é is cut in half.
    EXPECT_EQ(formatDate("ééééééééééé"), "éééééééééé");
    // Tokyo is nine hours ahead of UTC, so 20:00 on May 1 is 05:00 on May 2 there.
    tundo::testing::LocaleScope::set("en_US", "Asia/Tokyo");
    EXPECT_EQ(formatDate("2024-05-01T20:00:00Z"), "May 2, 2024");
}

TEST(TrustTextTest, LoadableImageURLs) {
    EXPECT_TRUE(isLoadableImageURL(std::string("https://cdn.test/a.png")));
    // A scheme without a host fails, and so does a space in the path.
    for (const char* bad : {"", "not a url", "a.png", "https://", "https://cdn.test/a b.png"})
        EXPECT_FALSE(isLoadableImageURL(std::string(bad))) << bad;
    EXPECT_FALSE(isLoadableImageURL(std::nullopt));
}
