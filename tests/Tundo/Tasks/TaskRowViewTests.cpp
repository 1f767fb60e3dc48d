// The app-wide task row: tile, title, category and city labels, status pill,
// price (plain or hourly) and the urgent badge.

#include "Tundo/Tasks/TaskRowView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Rows are shown one at a time: a second show() in the same test replaces the driver of the first,
// so later checks see only the newest row.
class TaskRowViewTest : public ::testing::Test {
protected:
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    // The task is built from JSON so that a test can leave a field out or send it empty. The row
    // treats the two cases differently.
    void show(const std::string& json) {
        ui = app.show(View(TaskRowView(TundoCoders::decode<TaskDocument>(json))));
        ui->settle();
    }
};

} // namespace

TEST(TaskRowTexts, TheTileEmojiComparesTheDisplayNameExactly) {
    struct Case {
        // Optional, so that an absent category can be tested next to an empty one. Both get the
        // fallback emoji.
        std::optional<std::string> category;
        const char* emoji;
    };
    // The tile does not trim the name or change its case, so " Pet Care" and "pet care" get the
    // fallback. The label in the next test does normalise: the same " Pet Care" finds its
    // translation there.
    const Case cases[] = {
        {"Home Repairs", "\U0001F527"}, {"Handyman", "\U0001F527"},   {"Gardening", "\U0001F331"},
        {"Yard Work", "\U0001F331"},    {"Errands", "\U0001F6CD\uFE0F"}, {"Rides", "\U0001F697"},
        {" Pet Care", "\u2728"},        {"pet care", "\u2728"},       {"cooking", "\u2728"},
        {"", "\u2728"},                 {std::nullopt, "\u2728"},
    };
    for (const auto& c : cases) EXPECT_EQ(TaskRowView::categoryEmoji(c.category), c.emoji) << c.category.value_or("(none)");
}

TEST(TaskRowTexts, CategoryLabelsTranslateOnlyTheKnownSlugs) {
    // The table belongs to the localizer shared by the process, so it is reset at the end of the
    // test. Without that, later tests would see "Pets" and "Repairs".
    Localizer::shared().setTable("en", {{"category_pet_care", "Pets"}, {"category_home_repairs", "Repairs"}});
    EXPECT_EQ(TaskRowView::localizedCategory(" Pet Care"), "Pets");
    EXPECT_EQ(TaskRowView::localizedCategory("Home Repairs"), "Repairs");
    // A category without a translation keeps its own text instead of showing a key.
    EXPECT_EQ(TaskRowView::localizedCategory("Gardening"), "Gardening");
    EXPECT_EQ(TaskRowView::localizedCategory("cooking"), "cooking");  // known, but no text in the table
    Localizer::shared().reset();
}

TEST_F(TaskRowViewTest, ABareTaskShowsOnlyTheTileAndUntitled) {
    show("{}");
    EXPECT_TRUE(ui->exists(withText("\u2728")));
    EXPECT_EQ(ui->find(withKey("task.untitled")).foregroundStyle(), ShapeStyle(tundoInk()));
    // The total count shows that the absent category, city, status and price add no text, not even
    // an empty one.
    EXPECT_EQ(ui->count(ofKind(ViewKind::text)), 2u);  // the emoji and the title
}

TEST_F(TaskRowViewTest, CategoryCityAndStatus) {
    show(R"({"title": "Fix the fence", "category": "Home Repairs", "city": "Halifax", "status": "open"})");
    EXPECT_TRUE(ui->exists(withText("\U0001F527")));
    // One text, so that it wraps between words: the category, then the city.
    auto runs = ui->find(withText("Home Repairs \u00B7 Halifax")).textRuns();
    // The runs are read by index below. The middle one is the single space between the category
    // and the separator, so the dot belongs to the city's run and has its colour.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Home Repairs");
    EXPECT_EQ(runs[0].foregroundStyle, ShapeStyle(tundoPrimary()));
    EXPECT_EQ(runs[2].text, "\u00B7 Halifax");
    EXPECT_EQ(runs[2].foregroundStyle, ShapeStyle(tundoInkSoft()));
    EXPECT_EQ(ui->find(withText("Open")).foregroundStyle(), ShapeStyle(tundoTaskStatusColor("open")));
    EXPECT_EQ(ui->find(withText("Fix the fence")).font().weight, FontWeight::heavy);

    // Empty values are not the same as absent ones. The empty title is kept and not replaced by
    // the untitled text, and the empty status still draws a pill, labelled "Unknown". Empty
    // category and city add nothing.
    show(R"({"title": "", "category": "", "city": "", "status": ""})");
    EXPECT_EQ(ui->count(ofKind(ViewKind::text)), 3u);  // emoji, empty title, the pill
    EXPECT_TRUE(ui->exists(withText("Unknown")));
}

TEST_F(TaskRowViewTest, PricesPlainHourlyAndBudgetRanges) {
    struct Case {
        const char* comp;
        std::optional<std::string> price;
        // Cases that name no style expect the larger headline used for a plain amount. Hourly
        // prices and budgets name the smaller subheadline.
        TextStyle style = TextStyle::headline;
    };
    // Whole amounts have no decimals, 25.5 gets two, and a missing currency means CAD. The pricing
    // type has to be exactly "hourly", so "Hourly" is shown as a plain price. A budget takes its
    // own currency first and then the one beside it, as in "$70 USD", where the missing maximum
    // also leaves a single amount.
    const Case cases[] = {
        {R"({"amount": 25})", "$25 CAD"},
        {R"({"amount": 25.5, "currency": "EUR"})", "\u20AC25.50 EUR"},
        {R"({"amount": 30, "currency": "EUR", "pricing_type": "hourly", "max_spend": 200})",
         "\u20AC30 EUR/hr \u00B7 max \u20AC200 EUR", TextStyle::subheadline},
        {R"({"amount": 30, "pricing_type": "Hourly"})", "$30 CAD"},
        {R"({"mode": "budget", "budget": {"min": 50, "max": 100}})", "$50 CAD - $100 CAD", TextStyle::subheadline},
        {R"({"mode": "budget", "budget": {"min": 60, "max": 90, "currency": "USD"}})", "$60 USD - $90 USD", TextStyle::subheadline},
        {R"({"mode": "budget", "budget": {"min": 70}, "currency": "USD"})", "$70 USD", TextStyle::subheadline},
        {R"({"mode": "budget"})", std::nullopt},
        {R"({"mode": "credits", "credits": 4})", std::nullopt},
    };
    for (const auto& c : cases) {
        show(std::string(R"({"title": "T", "comp": )") + c.comp + "}");
        // Without a price the row has just the emoji and the title, so a count of 2 shows that no
        // empty price text was added.
        if (!c.price) {
            EXPECT_EQ(ui->count(ofKind(ViewKind::text)), 2u) << c.comp;
            continue;
        }
        // Looking the price up by its complete text also shows that the amount, unit and limit
        // form one text with one font.
        auto price = ui->find(withText(*c.price));
        EXPECT_EQ(price.font().style, c.style) << c.comp;
        EXPECT_EQ(price.font().design, FontDesign::rounded) << c.comp;
        EXPECT_EQ(price.font().weight, FontWeight::black) << c.comp;
        EXPECT_TRUE(price.font().monospacedDigits) << c.comp;
    }
}

TEST_F(TaskRowViewTest, TheUrgentBadgeSitsUnderThePrice) {
    show(R"({"title": "T", "urgent": true, "comp": {"amount": 40}})");
    EXPECT_EQ(ui->find(withKey("task.urgent")).foregroundStyle(), ShapeStyle(tundoError()));
    // The vertical position is compared, so placing the badge beside or above the price would fail
    // the test.
    EXPECT_LT(ui->find(withText("$40 CAD")).frame().y, ui->find(withKey("task.urgent")).frame().y);
    // An explicit false draws no badge, so the key being present is not enough.
    show(R"({"title": "T", "urgent": false})");
    EXPECT_FALSE(ui->exists(withKey("task.urgent")));
}
