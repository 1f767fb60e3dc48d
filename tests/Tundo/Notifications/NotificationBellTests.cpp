// The bell: its badge and spoken label follow the unread count; a tap only
// runs its action.

#include "Tundo/Notifications/NotificationBell.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

// Shows one bell over the harness's shared notification model and changes the unread count under
// it, so each row checks an update of a live screen. The last row leaves the count at 250, which
// is the label the tap looks for.
TEST(NotificationBell, TheBadgeAndLabelFollowTheCount) {
    struct Case {
        std::int64_t count;
        std::optional<std::string> badge;
        std::string label;
    };
    // The badge stops at "99+" from 100 on, while the spoken label keeps the exact number.
    const Case cases[] = {
        {0, std::nullopt, "Notifications"},
        {1, "1", "Notifications, 1 unread"},
        {99, "99", "Notifications, 99 unread"},
        {100, "99+", "Notifications, 100 unread"},
        {250, "99+", "Notifications, 250 unread"},
    };
    AppHarness app;
    int taps = 0;
    auto ui = app.show(NotificationBell(app.notifications, [&] { ++taps; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        app.notifications->unreadCount = c.count;  // no action on the screen
        ui->settle();
        EXPECT_TRUE(ui->exists(withLabel(c.label)));
        EXPECT_TRUE(ui->exists(withSystemImage("bell")));
        // At zero no text of any kind may remain, not even an empty badge.
        if (c.badge) EXPECT_TRUE(ui->exists(withText(*c.badge)));
        else EXPECT_FALSE(ui->exists(ofKind(ViewKind::text)));
    }
    ui->tap(withLabel("Notifications, 250 unread"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(*app.notifications->unreadCount, 250);
    EXPECT_TRUE(app.server->requests().empty());
}
