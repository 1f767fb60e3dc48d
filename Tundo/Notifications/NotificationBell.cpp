/*
 * Draws the bell with its badge over the top trailing corner, both from one read of the model's
 * count, and wraps them in a plain button that carries the only accessibility text.
 */
#include "Tundo/Notifications/NotificationBell.h"

#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

NotificationBell::NotificationBell(std::shared_ptr<NotificationCenterViewModel> model, std::function<void()> tap)
    : viewModel(std::move(model)), onTap(std::move(tap)) {}

std::string NotificationBell::badgeText(std::int64_t count) { return count < 100 ? std::to_string(count) : "99+"; }

View NotificationBell::body() {
    const std::int64_t count = *viewModel->unreadCount;
    View bell = SystemImage("bell")
                    .font(Font::system(17, FontWeight::semibold))
                    .foregroundColor(tundoInk())
                    .accessibilityHidden();
    // At 0 there is no badge, so badgeText() is asked only from 1 on.
    View badge = when(count >= 1, [&] {
        return Text(badgeText(count))
            .font(Font::caption2.bold())
            .foregroundColor(tundoOnDanger())
            .padding(Edges::horizontal, 4)
            .padding(Edges::vertical, 1)
            .background(ShapeStyle(tundoError()), Capsule(RoundedCornerStyle::continuous))
            .offset(9, -8)
            .accessibilityHidden();
    });
    auto tap = onTap;
    // The label speaks the exact number where the badge is capped: at 250 the badge shows "99+"
    // and the label says 250 unread.
    LocalizedString label = count >= 1 ? L("notifications.bell_unread_accessibility", "Notifications, %lld unread", count)
                                       : L("notifications.bell_accessibility", "Notifications");
    return Button(ZStack(Alignment::topTrailing, {bell, badge}), [tap] {
               // Calling an empty std::function throws, so a bell without an action ignores the
               // tap.
               if (tap) tap();
           })
        .buttonStyle(ButtonStyle::plain)
        .accessibilityLabel(label);
}

} // namespace tundo
