// The welcome page: the four ways in, each one route onto the signed-out stack.

#include "Tundo/Help/WelcomeView.h"

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

// Taps each control on a page shown without signIn and compares the whole path, so a control that
// pushed two routes fails. Three controls share the register route; the control's text in the
// failure message tells them apart.
TEST(WelcomeView, EachControlPushesItsOneRoute) {
    struct Case {
        const char* control;
        Route route;
    };
    const std::vector<Case> cases = {
        {"Post a task", Route::register_()},
        {"Find work", Route::register_()},
        {"Create account", Route::register_()},
        {"Log in", Route::login()},
    };
    AppHarness app;
    auto ui = app.showInStack(WelcomeView{}, {390, 2000});
    ui->settle();
    for (const auto& c : cases) {
        ASSERT_TRUE(ui->tap(withText(c.control))) << c.control;
        EXPECT_EQ(*app.navigationPath->path, std::vector<Route>{c.route}) << c.control;
        app.navigationPath->popToRoot();
        ui->settle();
        // This text belongs to the welcome page, so finding it shows that the pop brought the page
        // back before the next control is looked up.
        EXPECT_TRUE(ui->exists(withText("How it works")));
    }
    EXPECT_TRUE(app.server->requests().empty());
}

TEST(WelcomeView, ShowsTheBrandAndTheNumberedStepsWithoutABarTitle) {
    AppHarness app;
    auto ui = app.showInStack(WelcomeView{}, {390, 2000});
    ui->settle();
    // No title is different from an empty one: the page leaves the title unset, yet still sets the
    // inline display mode.
    EXPECT_EQ(ui->navigation().title, std::nullopt);
    EXPECT_EQ(ui->navigation().displayMode, TitleDisplayMode::inlined);
    EXPECT_TRUE(ui->toolbarItems().empty());
    EXPECT_TRUE(ui->exists(withLabel("Tundo logo")));
    EXPECT_TRUE(ui->exists(withText("Verified & Trusted")));

    const std::vector<std::string> steps = {"Post what you need, or browse open tasks nearby.",
                                            "Agree on terms — paid, credits, or a trade.",
                                            "Meet, get it done, and build trust via vouches."};
    // Starting below zero lets a first step at y = 0 pass. After that each step must lie strictly
    // below the one before it.
    double lastY = -1;
    for (int n = 1; n <= 3; ++n) {
        auto badge = ui->find(withText(std::to_string(n)));
        EXPECT_EQ(badge.frame().width, 28);
        EXPECT_EQ(badge.frame().height, 28);
        // Badges count from 1 and the list from 0, so badge 1 goes with steps[0], "Post what you
        // need, or browse open tasks nearby."
        auto step = ui->find(withText(steps[n - 1]));
        EXPECT_GT(step.frame().y, lastY);
        lastY = step.frame().y;
    }
    // The account row is the last item of the column.
    EXPECT_GT(ui->find(withText("Log in")).frame().y, lastY);
    EXPECT_TRUE(ui->exists(withText("·")));
}
