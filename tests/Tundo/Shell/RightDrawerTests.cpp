// The helper menu: its fixed groups, and a chosen link closing the drawer and
// opening on top of the stack.

#include "Tundo/Shell/RightDrawer.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

// Checks the helper menu first as plain data and then on screen, and follows taps through to the
// shared drawer controller and navigation path. A chosen link is pushed on top of what is there,
// so in the second test the stack grows with each tap.
TEST(RightDrawer, ListsFiveGroupsOfWorkSideScreensForEveryone) {
    auto groups = RightDrawer::menu();
    std::vector<std::size_t> sizes;
    for (const auto& g : groups) sizes.push_back(g.links.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 4, 6, 4, 3}));
    EXPECT_EQ(groups[0].links[0].route, Route::tasks(2, std::nullopt));
    EXPECT_EQ(groups[2].links[5].route, Route::guaranteeFund());
    EXPECT_EQ(groups[4].links[2].route, Route::teams());

    AppHarness app;
    auto ui = app.show(RightDrawer());
    // Group headings are shown in upper case, while a row's text, checked next, keeps its own.
    EXPECT_EQ(ui->find(withKey("Find Work")).text(), "FIND WORK");
    EXPECT_EQ(ui->find(withKey("Skills & Rates")).text(), "Skills & Rates");
    EXPECT_TRUE(ui->exists(withKey("drawer.helper_subtitle")));
}

TEST(RightDrawer, AChosenLinkClosesTheDrawerAndOpensOnTopOfTheStack) {
    AppHarness app;
    app.navigationPath->push(Route::wallet());
    app.drawerController->toggleRight();
    auto ui = app.show(RightDrawer());
    ui->tap(withText("Browse Tasks"));
    EXPECT_FALSE(*app.drawerController->rightOpen);
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::wallet(), Route::tasks(2, std::nullopt)}));
    // The whole row takes the tap, right of the label too.
    ui->scrollTo(withText("Teams"));
    auto row = ui->find(withText("Teams")).frame();
    // Taps 250 points to the right of the label's left edge, at half its height.
    ui->tapAt({row.x + 250, row.y + row.height / 2});
    ui->tap(withText("Teams"));
    // Counts wallet, tasks, then Teams from the tap beside the label and Teams from the label
    // itself. Index 2 is the tap beside it.
    EXPECT_EQ(app.navigationPath->path->size(), 4u);
    EXPECT_EQ(app.navigationPath->path->back(), Route::teams());
    EXPECT_EQ((*app.navigationPath->path)[2], Route::teams());
}
