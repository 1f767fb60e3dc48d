/*
 * Changes the stack in place for a push and assigns an empty one to reset.
 */
#include "Tundo/Shell/NavigationPathHolder.h"

namespace tundo {

void NavigationPathHolder::push(Route route) {
    path.mutate([&](std::vector<Route>& routes) { routes.push_back(std::move(route)); });
}

void NavigationPathHolder::popToRoot() { path = {}; }

} // namespace tundo
