/*
 * Draws the floating button with its badge and presents the hub's sheet. A tap only calls the
 * controller's open; the sheet follows from the published isOpen, and dismissing it comes back
 * through a binding to close. The same flag keys the task that asks for the unread count, whose
 * answer goes into the controller, where the badge reads it.
 */
#include "Tundo/Assistant/AssistantFAB.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Assistant/AssistantSheet.h"
#include "Tundo/Shell/DeepLinkRouter.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// 99 gives "99", 100 gives "99+". Zero and negative counts would be printed as they are, but body
// shows no badge for them.
std::string AssistantFAB::badgeText(std::int64_t count) { return count < 100 ? std::to_string(count) : "99+"; }

// The API and the controller are taken into locals before the await, so nothing after it reads the
// component's own fields.
Task<void> AssistantFAB::refreshUnread() {
    auto api = services->chatApi;
    auto hub = controller.shared();
    // A failure leaves the badge as it was.
    auto answer = co_await screenCall(api->getUnreadCount(), {.whenCancelled = WhenCancelled::carryOn});
    // An answer that came without a count counts as 0 and hides the badge.
    if (answer) hub->unreadCount = answer->count.value_or(0);
}

View AssistantFAB::body() {
    auto c = controller.shared();
    auto s = services.shared();
    // The router is read as the sheet opens a route, so the button is not
    // rebuilt by every link the app opens.
    auto keep = keepAlive();
    const std::int64_t unread = *c->unreadCount;

    View disc = Button(ZStack({Circle()
                                   .fill(tundoPrimary())
                                   .frame({.width = diameter, .height = diameter})
                                   .shadow(Color::whiteLevel(0).opacity(0.33), 4),
                               SystemImage("bubble.left.and.bubble.right.fill")
                                   .font(Font::system(22))
                                   .foregroundStyle(tundoOnPrimary())})
                           .frame({.width = diameter, .height = diameter}),
                       [c] { c->open(); })
                    .buttonStyle(ButtonStyle::plain)
                    .accessibilityLabel(L("assistant.open_label", "Open assistant"));
    // A reader hears what the badge counts with the button, not a bare number.
    if (unread > 0) disc = disc.accessibilityHint(L("assistant.unread_hint", Plural{"%lld unread message", "%lld unread messages"}, unread));
    View badge = when(unread > 0, [unread] {
        return Text(badgeText(unread))
            .font(Font::caption2.bold())
            .foregroundStyle(tundoOnDanger())
            .padding(EdgeInsets{2, 6, 2, 6})
            .background(ShapeStyle(tundoError()), Capsule())
            .offset(6, -4)
            .accessibilityHidden();
    });
    // A dismissal goes through close instead of writing isOpen, so that the drill and the notice
    // are cleared with it. A write of true is ignored, since opening is left to the controller's
    // own methods.
    Binding<bool> presented([c] { return *c->isOpen; },
                            [c](const bool& shown) {
                                if (!shown) c->close();
                            });
    return ZStack(Alignment::topTrailing, {disc, badge})
        .task(*c->isOpen, [this] { return refreshUnread(); })
        .sheet(presented, [this, keep, s, c] {
            // The ways out use this only when one is taken, after body has returned, which is why
            // keep goes with them.
            return View(AssistantSheet(
                            s, [this, keep](const std::string& id) { deepLinkRouter->pending = Route::taskDetail(id); },
                            [this, keep](const std::string& id) {
                                deepLinkRouter->pending = Route::agreementDetail(id);
                            },
                            [this, keep] { deepLinkRouter->pending = Route::availability(); }))
                .environmentObject(s)
                .environmentObject(c);
        });
}

} // namespace tundo
