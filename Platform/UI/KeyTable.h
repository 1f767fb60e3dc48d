#pragma once

// The desktop's keys for what a phone does with its gestures and buttons:
// one table from a key and its modifiers to the host's key, so the window
// and the tests read the same. Alt+Left, the keyboard's and the mouse's back
// buttons go back (and BackSpace where no field takes it), F5 and Ctrl+R
// refresh what a pull would, Shift+Return is Return's other half (a line
// break in a field that sends with Return).

#include "Platform/UI/HostInput.h"

#include <optional>

namespace tundo::platform::ui {

struct KeyChord {
    enum class Name { other, tab, returnKey, space, escape, backspace, left, f5, r, back, refresh };
    Name name = Name::other;
    bool shift = false, ctrl = false, alt = false;
};

// The host's key for `chord`, none for keys the window handles itself (the
// caret's moves, editing, typed text). `editing`: a field has the keyboard.
std::optional<HostInput::Key> keyFor(const KeyChord& chord, bool editing);

} // namespace tundo::platform::ui
