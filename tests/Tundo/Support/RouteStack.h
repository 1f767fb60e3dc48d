#pragma once

// A screen at the root of a navigation stack whose destinations are routes:
// a pushed route shows a placeholder text naming it, describe(route), so a
// test finds what a link pushed with withText(describe(expectedRoute)).
// AppHarness::showInStack shows a screen so, in a stack bound to the
// harness's path holder; inRouteStack is the same for a driver of its own.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/ModelHost.h"

#include <memory>

namespace tundo::testing {

// Destinations declared inside `screen` come first.
inline platform::ui::View withRoutePlaceholders(platform::ui::View screen) {
    using namespace platform::ui;
    return screen.navigationDestination<Route>([](const Route& route) { return Text(describe(route)); });
}

inline platform::ui::View inRouteStack(platform::ui::View screen) {
    return platform::ui::NavigationStack(withRoutePlaceholders(std::move(screen)));
}

// The stack's path is `path`'s, as in the signed-in shell; it redraws when
// the path changes, whoever changed it.
inline platform::ui::View inRouteStack(platform::ui::View screen, std::shared_ptr<NavigationPathHolder> path) {
    using namespace platform::ui;
    View root = withRoutePlaceholders(std::move(screen));
    return modelHost(std::move(path), [root](const std::shared_ptr<NavigationPathHolder>& holder) {
        return NavigationStack(bind(holder, &NavigationPathHolder::path), root);
    });
}

} // namespace tundo::testing
