#pragma once

// The route stack of the signed-in shell, above its root screen (home),
// bottom first. The stack view is bound to `path` both ways, so the back
// button writes it too; drawers and screens push onto it or empty it.
// One instance per process, main loop only, never saved.

#include "Platform/Runtime/Published.h"
#include "Tundo/Shell/Route.h"

#include <vector>

namespace tundo {

class NavigationPathHolder : public platform::ObservableObject {
public:
    platform::Published<std::vector<Route>> path{this};

    // Appends, also a route equal to the one on top; one announcement.
    void push(Route route);
    // Back to the root screen; announced even when already empty.
    void popToRoot();
};

} // namespace tundo
