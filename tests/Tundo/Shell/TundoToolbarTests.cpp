// The standard and branded top bars: their items, order and drawer buttons.

#include "Tundo/Shell/TundoToolbar.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

View screen(std::vector<View> trailing = {}) {
    return NavigationStack(tundoToolbar(Text("Body"), L("screen.title", "My screen"), std::move(trailing)));
}

} // namespace

TEST(TundoToolbar, TheStandardBarHasAnInlineTitleAndTheDrawerButtons) {
    AppHarness app;
    auto ui = app.show(screen());
    auto nav = ui->navigation();
    EXPECT_EQ(nav.titleKey, "screen.title");
    EXPECT_EQ(nav.displayMode, TitleDisplayMode::inlined);
    ui->tap(withLabel("Menu"));
    EXPECT_TRUE(*app.drawerController->leftOpen);
    app.drawerController->close();
    ui->tap(withLabel("Helper menu"));
    EXPECT_TRUE(*app.drawerController->rightOpen);
    EXPECT_FALSE(*app.drawerController->leftOpen);
}

TEST(TundoToolbar, TheScreensItemsStandBeforeTheHelperMenuButton) {
    AppHarness app;
    auto ui = app.show(screen({Button(L("screen.add", "Add"), [] {})}));
    std::vector<std::string> trailing;
    for (auto& item : ui->toolbarItems())
        if (item.placement == ToolbarPlacement::topBarTrailing) trailing.push_back(item.element.label());
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_EQ(trailing[trailing.size() - 2], "Add");
    EXPECT_EQ(trailing.back(), "Helper menu");
}

TEST(TundoToolbar, TheBrandedBarShowsTheWordmarkInsteadOfATitle) {
    AppHarness app;
    auto ui = app.show(NavigationStack(tundoBrandedToolbar(Text("Home"))));
    EXPECT_FALSE(ui->navigation().titleKey.has_value());
    EXPECT_TRUE(ui->exists(withKey("Tundo")));
    EXPECT_TRUE(ui->exists(withSystemImage("house.fill")));
}
