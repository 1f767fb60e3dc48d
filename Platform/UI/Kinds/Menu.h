#pragma once

// Menus, and the controls that open a menu of their own (a picker of the
// menu style, a date picker's steps).

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

// Whether a menu's or a picker's menu is open: its kind's state. A date
// picker keeps the flag with its calendar (DatePickerKept); each reads its
// own through these, S being the type of its state.
struct MenuState final : KindState {
    bool menuOpen = false;
};
template <class S>
bool menuOpenIn(const Record& r) {
    const S* s = r.stateIf<S>();
    return s && s->menuOpen;
}
// Opens it, scrolled to its start, for the next render.
template <class S>
void showMenuOf(Record& r) {
    r.state<S>().menuOpen = true;
    r.scrollOffset = {};
}
template <class S>
void closeMenuOf(Record& r) {
    if (S* s = r.stateIf<S>()) s->menuOpen = false;
}
// A tap that opens a menu's or a picker's menu.
void openMenu(Tap& tap, Record& r);

} // namespace tundo::platform::ui::detail
