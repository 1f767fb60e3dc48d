#pragma once

// The desktop's stand-in for the app's page of the system's settings, which
// "app-settings:" opens (Device::openURL): a sheet over `content` listing the
// permissions the desktop keeps for the app. Notifications can be switched
// there (kept where DesktopPush keeps the answer); the camera and location
// show what their layers grant, and a refusal of the desktop's can be asked
// again; location also takes the person's own position: the desktop's
// location service, or a fixed place typed as coordinates. While the page
// is shown the app below is inactive, so screens that read a permission
// again when the app becomes active do so once it closes, as on return from
// the system's settings.

#include "Platform/Location/LocationManager.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/View.h"

#include <functional>
#include <string>

namespace tundo::platform {

// What the app calls a place (its area's name), for the page to show
// beside a fixed place; it throws what the person should read when the
// place cannot be named.
using PlaceNamer = std::function<Task<std::string>(LocationCoordinate)>;

// Installs itself as Device's app-settings opener.
ui::View withAppSettingsPage(ui::View content, PlaceNamer namer = {});

} // namespace tundo::platform
