#pragma once

// The settings page's name for a fixed place: the area the server resolves
// the coordinates to (its neighbourhood and city), through the location
// look-up; a place outside the areas served throws the server's message.

#include "Platform/Settings/AppSettingsPage.h"

#include <memory>

namespace tundo {

class AppServices;

platform::PlaceNamer placeNamer(std::shared_ptr<AppServices> services);

} // namespace tundo
