#pragma once

// Which of the signed-in shell's two side drawers is open: the left (main
// menu) or the right (helper menu), never both. One instance per process,
// shared with every screen; it lives on the main loop and starts closed.

#include "Platform/Runtime/Published.h"

namespace tundo {

class DrawerController : public platform::ObservableObject {
public:
    platform::Published<bool> leftOpen{this, false};
    platform::Published<bool> rightOpen{this, false};

    DrawerController() = default;

    bool anyOpen() const { return *leftOpen || *rightOpen; }

    // Both closed; both flags are assigned (and announced) whatever they were.
    void close();
    // Opening one side closes the other first; closing one side leaves the other.
    void toggleLeft();
    void toggleRight();
};

} // namespace tundo
