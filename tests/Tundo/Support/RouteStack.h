#pragma once

// A screen at the root of a navigation stack whose destinations are routes:
// a pushed route shows a placeholder text naming it, describe(route), so a
// test finds what a link pushed with withText(describe(expectedRoute)).

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"

namespace tundo::testing {

inline platform::ui::View inRouteStack(platform::ui::View screen) {
    using namespace platform::ui;
    return NavigationStack(screen.navigationDestination<Route>([](const Route& route) { return Text(describe(route)); }));
}

} // namespace tundo::testing
