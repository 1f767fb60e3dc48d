// The features page: the audience switch and the questions that open in place.

#include "Tundo/Help/FeaturesView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Titles are recognised by their text key, not their wording. Both audiences' prefixes are
// accepted, so if a switch left the old offerings on the page, they would turn up in the result
// beside the new ones.
std::vector<std::string> offeringTitles(ScreenDriver& ui) {
    std::vector<std::string> out;
    for (auto& e : ui.findAll(ofKind(ViewKind::text))) {
        auto key = e.key();
        if (key && (key->starts_with("features.need_") || key->starts_with("features.offer_")) && key->ends_with("_t"))
            out.push_back(e.text());
    }
    return out;
}

} // namespace

TEST(FeaturesView, TheSwitchSwapsOnlyTheOfferings) {
    AppHarness app;
    app.signIn();
    auto ui = app.showInStack(FeaturesView{}, {390, 6000});
    ui->settle();
    EXPECT_EQ(ui->navigation().title, "Features");
    // Kept until the end of the test, where switching back must give the same titles in the same
    // order.
    auto need = offeringTitles(*ui);
    ASSERT_EQ(need.size(), 6u);
    EXPECT_EQ(need.front(), "Post a task in minutes");
    EXPECT_EQ(ui->find(withText("🏠 I need help")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    EXPECT_EQ(ui->find(withText("💪 I want to help")).foregroundStyle(), ShapeStyle(tundoInk()));

    // Opened before the switch is touched, so the later check on its answer shows that changing
    // the audience does not reset the questions.
    ui->tap(withText("Is Tundo free to use?"));
    ui->tap(withText("💪 I want to help"));
    auto offer = offeringTitles(*ui);
    // Comparing the whole list fixes the order as well, and fails if a title of the other audience
    // is still drawn.
    EXPECT_EQ(offer, (std::vector<std::string>{"Find work nearby", "Set your skills & rates", "Control your schedule",
                                               "Earn & get paid", "Build your reputation", "Grow with referrals"}));
    EXPECT_EQ(ui->find(withText("💪 I want to help")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    EXPECT_EQ(ui->find(withText("🏠 I need help")).foregroundStyle(), ShapeStyle(tundoInk()));
    // The rest of the page stays as it was, the open question included.
    EXPECT_TRUE(ui->exists(withKey("features.faq1_a")));
    for (auto figure : {"2,500+", "15,000+", "4.9★"}) EXPECT_TRUE(ui->exists(withText(figure))) << figure;
    EXPECT_EQ(ui->count(withKey("features.trust_1_t")), 1u);

    // Tapping the selected button changes nothing.
    ui->tap(withText("💪 I want to help"));
    EXPECT_EQ(offeringTitles(*ui), offer);
    ui->tap(withText("🏠 I need help"));
    EXPECT_EQ(offeringTitles(*ui), need);
}

TEST(FeaturesView, QuestionsOpenAndCloseOneByOne) {
    AppHarness app;
    app.signIn();
    auto ui = app.showInStack(FeaturesView{}, {390, 6000});
    ui->settle();
    for (auto key : {"features.faq1_a", "features.faq2_a", "features.faq3_a", "features.faq4_a", "features.faq5_a"})
        EXPECT_FALSE(ui->exists(withKey(key))) << key;
    ui->tap(withText("Is Tundo free to use?"));
    ui->tap(withText("What if something goes wrong?"));
    // The first and fifth answers are open together: opening one question does not close another,
    // and closing the first below leaves the fifth alone.
    EXPECT_TRUE(ui->exists(withKey("features.faq1_a")));
    EXPECT_TRUE(ui->exists(withKey("features.faq5_a")));
    EXPECT_FALSE(ui->exists(withKey("features.faq2_a")));
    ui->tap(withText("Is Tundo free to use?"));
    EXPECT_FALSE(ui->exists(withKey("features.faq1_a")));
    EXPECT_TRUE(ui->exists(withKey("features.faq5_a")));
}

TEST(FeaturesView, TabsComeOnlyFromTheirTwoRawValues) {
    EXPECT_EQ(FeaturesView::tabFromRawValue("need"), FeaturesView::Tab::need);
    EXPECT_EQ(FeaturesView::tabFromRawValue("offer"), FeaturesView::Tab::offer);
    // Near misses in case, ending and leading space: the raw value is matched exactly, with no
    // trimming or case folding, and anything else gives nullopt instead of a default tab.
    for (auto raw : {"", "Need", "offers", " need"}) EXPECT_EQ(FeaturesView::tabFromRawValue(raw), std::nullopt) << raw;
    EXPECT_EQ(FeaturesView::rawValue(FeaturesView::Tab::offer), "offer");
}
