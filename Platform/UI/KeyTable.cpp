/*
 * A stateless lookup: the chord's name picks the case, its modifiers and `editing` then decide
 * between a host key and none.
 */
#include "Platform/UI/KeyTable.h"

namespace tundo::platform::ui {

std::optional<HostInput::Key> keyFor(const KeyChord& c, bool editing) {
    using N = KeyChord::Name;
    using K = HostInput::Key;
    const bool plain = !c.shift && !c.ctrl && !c.alt;
    switch (c.name) {
    case N::tab:
        // Shift alone picks the direction, so Ctrl+Shift+Tab yields none rather than shiftTab.
        if (c.ctrl || c.alt) return std::nullopt;
        return c.shift ? K::shiftTab : K::tab;
    case N::returnKey:
        if (c.ctrl || c.alt) return std::nullopt;
        return c.shift ? K::shiftReturn : K::returnKey;
    // In a field the space is typed.
    case N::space: return plain && !editing ? std::optional(K::space) : std::nullopt;
    case N::escape: return plain ? std::optional(K::escape) : std::nullopt;
    // In a field BackSpace deletes; elsewhere it goes back, as in a browser.
    case N::backspace: return plain && !editing ? std::optional(K::back) : std::nullopt;
    // Holds while editing too; a bare Left yields none.
    case N::left: return c.alt && !c.shift && !c.ctrl ? std::optional(K::back) : std::nullopt;
    case N::back: return K::back;
    // Shift is not tested: Shift+F5 refreshes as well, Ctrl+F5 does not.
    case N::f5: return !c.alt && !c.ctrl ? std::optional(K::refresh) : std::nullopt;
    case N::r: return c.ctrl && !c.alt && !c.shift ? std::optional(K::refresh) : std::nullopt;
    case N::refresh: return K::refresh;
    case N::other: return std::nullopt;
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return std::nullopt;
}

} // namespace tundo::platform::ui
