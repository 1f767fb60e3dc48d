#pragma once

// The app's own question whether it may send notifications (the desktop has
// no system prompt): an alert over `content`, shown whenever DesktopPush
// needs the user's answer. Installs itself as DesktopPush's prompt.

#include "Platform/UI/View.h"

namespace tundo::platform {

ui::View withNotificationPermissionPrompt(ui::View content);

} // namespace tundo::platform
