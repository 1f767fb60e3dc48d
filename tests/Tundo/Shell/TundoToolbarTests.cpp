// The standard and branded top bars: their items, order and drawer buttons.

#include "Tundo/Shell/TundoToolbar.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The key "screen.title" given here is the one the first test reads back from the navigation
// state, so the two must change together.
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
    // Closing between the taps makes the last check meaningful: the left drawer is known to be
    // shut, so finding it shut again shows that the helper button moves only the right one.
    app.drawerController->close();
    ui->tap(withLabel("Helper menu"));
    EXPECT_TRUE(*app.drawerController->rightOpen);
    EXPECT_FALSE(*app.drawerController->leftOpen);
}

TEST(TundoToolbar, TheTrailingGroupIsTheBellTheScreensItemsAndTheHelperMenu) {
    struct Case {
        const char* name;
        std::vector<View> trailing;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"no items of its own", {}, {"bell", "Helper menu"}},
        {"two items", {Button(L("screen.add", "Add"), [] {}), Button(L("screen.edit", "Edit"), [] {})},
         {"bell", "Add", "Edit", "Helper menu"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both bars must give the same trailing group, so each case runs twice, with a new harness
        // each time to keep drawer and badge state apart.
        for (bool branded : {false, true}) {
            AppHarness app;
            auto ui = app.show(branded ? NavigationStack(tundoBrandedToolbar(Text("Home"), c.trailing)) : screen(c.trailing));
            std::vector<std::string> trailing;
            // An item with neither a label nor a symbol is recorded as an empty string, so it
            // fails the comparison instead of slipping through.
            for (auto& item : ui->toolbarItems())
                if (item.placement == ToolbarPlacement::topBarTrailing)  // the bell is a view of its own: name its symbol
                    trailing.push_back(item.element.label().empty() ? item.element.systemImageName().value_or("")
                                                                    : item.element.label());
            EXPECT_EQ(trailing, c.labels);
        }
    }
}

TEST(TundoToolbar, TheBellShowsTheUnreadCountAndOpensTheNotificationCentre) {
    AppHarness app;
    app.signIn();
    app.server->onData("GET", "/api/notifications", R"({"notifications": []})");
    app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 4})");
    auto ui = app.show(screen());
    // The count is set to 2 by hand while the server would answer 4. The label moving from 2 to 4
    // after the tap therefore proves that opening the centre fetches the count again.
    app.notifications->unreadCount = 2;
    ui->settle();
    EXPECT_TRUE(ui->exists(withLabel("Notifications, 2 unread")));
    ui->tap(withLabel("Notifications, 2 unread"));
    EXPECT_TRUE(*app.notifications->isPresented);
    EXPECT_EQ(app.server->count("GET", "/api/notifications"), 1);
    EXPECT_TRUE(ui->exists(withLabel("Notifications, 4 unread")));
}

TEST(TundoToolbar, TheBrandedBarShowsTheWordmarkInsteadOfATitle) {
    AppHarness app;
    auto ui = app.show(NavigationStack(tundoBrandedToolbar(Text("Home"))));
    // The wordmark replaces the title altogether: the key is absent, not blank.
    EXPECT_FALSE(ui->navigation().titleKey.has_value());
    EXPECT_TRUE(ui->exists(withKey("Tundo")));
    EXPECT_TRUE(ui->exists(withSystemImage("house.fill")));
}
