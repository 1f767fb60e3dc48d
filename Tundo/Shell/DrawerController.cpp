/*
 * Flips the two drawer flags; each toggle clears the other flag before setting its own, so
 * observers never see both drawers open.
 */
#include "Tundo/Shell/DrawerController.h"

namespace tundo {

void DrawerController::close() {
    leftOpen = false;
    rightOpen = false;
}

void DrawerController::toggleLeft() {
    if (*leftOpen) {
        leftOpen = false;
        return;
    }
    rightOpen = false;
    leftOpen = true;
}

void DrawerController::toggleRight() {
    if (*rightOpen) {
        rightOpen = false;
        return;
    }
    leftOpen = false;
    rightOpen = true;
}

} // namespace tundo
