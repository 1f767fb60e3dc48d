/*
 * Thin forwards to the notification centre, the assistant button and the draft store, so callers
 * need not name those types.
 */
#include "Tundo/App/ShellSeams.h"

#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Notifications/NotificationCenterView.h"

namespace tundo {

using namespace platform::ui;

platform::ui::View notificationCenterSheet(std::shared_ptr<AppServices> services,
                                           std::shared_ptr<NotificationCenterViewModel> viewModel,
                                           std::function<void(const Route&)> onRoute) {
    return NotificationCenterView(std::move(services), std::move(viewModel), std::move(onRoute));
}

// The bare button without insets; RootView pads its own when placing it.
platform::ui::View assistantFloatingButton() { return View(AssistantFAB{}); }

// Acts on the shared store, not on one chat.
void clearChatDrafts() { DraftStore::shared().clearAll(); }

} // namespace tundo
