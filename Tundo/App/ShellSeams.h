#pragma once

// What the shell needs of areas that are not part of the app yet, each
// behind one function here so that wiring an area in is a one-line change:
//
// - notificationCenterSheet: the notification centre screen shown as the
//   signed-in shell's sheet.
// - assistantFloatingButton: the assistant's floating button over the
//   signed-in stack; nothing yet.
// - clearChatDrafts: drops the unsent chat drafts at sign-out; nothing to
//   drop yet.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"

#include <functional>
#include <memory>

namespace tundo {

class AppServices;
class NotificationCenterViewModel;

platform::ui::View notificationCenterSheet(std::shared_ptr<AppServices> services,
                                           std::shared_ptr<NotificationCenterViewModel> viewModel,
                                           std::function<void(const Route&)> onRoute);
platform::ui::View assistantFloatingButton();
void clearChatDrafts();

} // namespace tundo
