#pragma once

// What a route shows while its screen is not part of the app yet: the
// route's name and data, and the standard top bar on signed-in routes so the
// drawers stay reachable.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"

namespace tundo {

struct RoutePlaceholderView : platform::ui::Component {
    explicit RoutePlaceholderView(Route route) : route(std::move(route)) {}

    Route route;

    platform::ui::View body() override;

    // The screens of the signed-out stack carry no drawer buttons.
    static bool isSignedOutRoute(Route::Case c);
};

} // namespace tundo
