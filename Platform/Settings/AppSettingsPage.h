#pragma once

// The desktop's stand-in for the app's page of the system's settings, which
// "app-settings:" opens (Device::openURL): a sheet over `content` listing the
// permissions the desktop keeps for the app. Notifications can be switched
// there (kept where DesktopPush keeps the answer); location shows what the
// location layer grants. While the page is shown the app below is inactive,
// so screens that read a permission again when the app becomes active do so
// once it closes, as on return from the system's settings.

#include "Platform/UI/View.h"

namespace tundo::platform {

// Installs itself as Device's app-settings opener.
ui::View withAppSettingsPage(ui::View content);

} // namespace tundo::platform
