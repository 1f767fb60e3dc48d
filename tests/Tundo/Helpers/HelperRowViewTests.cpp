// The directory's helper row: the shortened name and the initials, the
// location, skills and statistics lines, the hourly price, and the money
// formatter it uses.

#include "Tundo/Helpers/HelperRowView.h"

#include "Platform/Text/CurrencyFormatting.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Goes through the app's own decoder, so the cases also cover how the JSON fields reach the row.
UserDocument user(const std::string& json) { return TundoCoders::decode<UserDocument>(json); }

class HelperRowViewTest : public ::testing::Test {
protected:
    AppHarness app;
    LocaleScope locale{"en_US", "UTC"};
    std::unique_ptr<ScreenDriver> ui;

    // Replaces the row shown before, so one test can go through many records.
    void show(const std::string& json) {
        ui = app.show(View(HelperRowView(user(json))));
        ui->settle();
    }
};

} // namespace

TEST_F(HelperRowViewTest, NamesAndInitials) {
    struct Case {
        const char* json;
        const char* name;
        const char* initials;
    };
    // The short name is the first word and the initial of the second, not of the last: Mary Ann
    // Smith becomes Mary A. Extra blanks are ignored, the case is kept, and an accented letter
    // counts as one initial.
    const Case cases[] = {
        {R"({"display_name": "Ada Lovelace"})", "Ada L.", "AL"},
        {R"({"display_name": "  Ada   Lovelace  "})", "Ada L.", "AL"},
        {R"({"display_name": "Mary Ann Smith"})", "Mary A.", "MA"},
        {R"({"display_name": "Ada"})", "Ada", "A"},
        {R"({"username": "ada_l"})", "ada_l", "a"},
        {R"({"display_name": "ada lovelace"})", "ada l.", "al"},
        {R"({"display_name": "Émile Zoë"})", "Émile Z.", "ÉZ"},
        {R"({})", "Helper", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        show(c.json);
        EXPECT_TRUE(ui->exists(withText(c.name)));
        EXPECT_TRUE(ui->exists(withText(c.initials)));
    }
    // A present but empty display name: no name and no letters; the username is not asked.
    show(R"({"display_name": "", "username": "ada"})");
    // The row tells an empty name from a missing one. Only a missing one falls back to the
    // username, or to Helper and the question mark.
    EXPECT_FALSE(ui->exists(withText("ada")));
    EXPECT_FALSE(ui->exists(withText("?")));
}

TEST_F(HelperRowViewTest, LocationSkillsAndStatistics) {
    // A rating and a job count of zero are shown because they are present, while zero years of
    // experience are left out. Of the four skills the first three are listed.
    show(R"({"display_name": "Ada", "effective_location_label": "  Downtown ", "skills": ["Moving", "Cleaning", "Errands", "Tutoring"],)"
         R"( "trust": {"avg_rating": 0}, "jobs_completed": 0, "experience_years": 0})");
    EXPECT_TRUE(ui->exists(withText("Downtown")));
    EXPECT_TRUE(ui->exists(withText("Moving, Cleaning, Errands")));
    EXPECT_TRUE(ui->exists(withText("0.0")));
    EXPECT_TRUE(ui->exists(withLabel("Rating 0.0 out of 5")));
    EXPECT_TRUE(ui->exists(withText("0 jobs")));
    EXPECT_FALSE(ui->exists(containingText("y exp")));
    EXPECT_FALSE(ui->exists(withKey("helpers.per_hour")));

    // A blank location label counts as missing, so the city is used. An empty trust object gives
    // no rating and therefore no star.
    show(R"({"display_name": "Ada", "effective_location_label": "  ", "helper_city": "Toronto", "skills": [], "trust": {},)"
         R"( "experience_years": 3})");
    EXPECT_TRUE(ui->exists(withText("Toronto")));
    EXPECT_FALSE(ui->exists(withSystemImage("star.fill")));
    EXPECT_TRUE(ui->exists(withText("3y exp")));
    EXPECT_FALSE(ui->exists(containingText("jobs")));

    // City and region may come from differently named fields. Each is trimmed before they are
    // joined.
    show(R"({"display_name": "Ada", "city": " Oslo ", "helper_region": "Viken", "trust": {"avg_rating": 4.26}})");
    EXPECT_TRUE(ui->exists(withText("Oslo, Viken")));
    EXPECT_TRUE(ui->exists(withText("4.3")));
}

TEST_F(HelperRowViewTest, TheHourlyPriceIsInTheHelpersCurrencyOrCanadianDollars) {
    // rates.hourly goes before rate_hourly, which is used when rates has no hourly value. Prices
    // have no decimals, so 45.5 becomes 46.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"rates": {"hourly": 30}, "rate_hourly": 25})", "CA$30"},
        {R"({"rates": {"fixed": 80}, "rate_hourly": 25})", "CA$25"},
        {R"({"rates": {"hourly": 45.5}, "preferred_currency": "EUR"})", "€46"},
        {R"({"rate_hourly": 25, "preferred_currency": "USD"})", "$25"},
    };
    for (const auto& [json, price] : cases) {
        SCOPED_TRACE(json);
        show(json);
        EXPECT_TRUE(ui->exists(withText(price)));
        EXPECT_TRUE(ui->exists(withKey("helpers.per_hour")));
    }
}

TEST_F(HelperRowViewTest, AnUnusablePhotoLeavesTheInitials) {
    show(R"({"display_name": "Ada Lovelace", "photo_url": ""})");
    EXPECT_TRUE(ui->exists(withText("AL")));
    // An empty address and an address that answers 404 are separate ways to have no photo. Both
    // must leave the initials in place.
    app.server->on("GET", "/a.png", 404, "");
    // baseURL already ends with a slash, so a.png is added without one and matches the path above.
    show(std::string(R"({"display_name": "Ada Lovelace", "photo_url": ")") + FakeServer::baseURL + R"(a.png"})");
    EXPECT_TRUE(ui->exists(withText("AL")));
}

TEST(HelperMoney, CurrencyFormattingFollowsTheLocale) {
    struct Case {
        double amount;
        const char* code;
        const char* locale;
        std::optional<std::string> text;
    };
    // A code may be in lower case but must be three letters, and the amount must be finite.
    // Anything else gives no text. The symbol depends on the locale: CAD is CA$ in the United
    // States and $ in Canada.
    const Case cases[] = {
        {30, "CAD", "en_US", "CA$30"},  {30, "cad", "en_CA", "$30"},     {1234.5, "EUR", "de_DE", "1.234\u00A0€"},
        {30, "usd", "en_US", "$30"},    {30, "US", "en_US", std::nullopt}, {30, "U$D", "en_US", std::nullopt},
        {1.0 / 0.0, "USD", "en_US", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // No decimals are asked for, and 1234.5 lies exactly between two whole numbers. It goes to
        // the even one, 1234.
        EXPECT_EQ(platform::formatCurrency(c.amount, c.code, 0, c.locale), c.text);
    }
    EXPECT_EQ(HelperFormatting::oneDecimal(4), "4.0");
    // 4.25 is exact in binary, so this is a true tie and goes to the even digit, 4.2. The 4.26
    // used elsewhere is no tie and gives 4.3.
    EXPECT_EQ(HelperFormatting::oneDecimal(4.25), "4.2");
}
