#pragma once

// What a screen reader reads of a hosted screen, and what it may do there.
// After a render, `accessibilitySnapshot` gives the accessibility elements
// of what is shown as plain values (no toolkit's types): each with a stable
// id, its role, name, description, value, states, extents in window points,
// actions and, for text fields, its text with caret and selection. A bridge
// to the desktop's accessibility bus maps these and compares successive
// snapshots for its change events; the functions below act on an element
// by id, as the user would, on the thread of the main loop.

#include "Platform/UI/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform::ui {

class ViewHost;

enum class AccessibleRole : std::uint8_t {
    window, panel, label, heading, image, pushButton, link, toggleButton, slider, spinButton, entry, passwordText,
    comboBox, dateEditor, list, listItem, pageTabList, pageTab, menu, menuItem, dialog, alert, scrollPane, progressBar
};
const char* roleName(AccessibleRole role);

// States, as bits.
enum class AccessibleState : std::uint32_t {
    none = 0,
    focused = 1u << 0, focusable = 1u << 1, enabled = 1u << 2, checked = 1u << 3, selected = 1u << 4,
    expandable = 1u << 5, expanded = 1u << 6, editable = 1u << 7, showing = 1u << 8, visible = 1u << 9,
    multiLine = 1u << 10, singleLine = 1u << 11, modal = 1u << 12, busy = 1u << 13, selectable = 1u << 14
};
constexpr AccessibleState operator|(AccessibleState a, AccessibleState b) { return AccessibleState(std::uint32_t(a) | std::uint32_t(b)); }
constexpr AccessibleState& operator|=(AccessibleState& a, AccessibleState b) { return a = a | b; }
constexpr bool has(AccessibleState set, AccessibleState s) { return (std::uint32_t(set) & std::uint32_t(s)) != 0; }

// Actions, as bits. Taking the keyboard focus is `focusAccessible`.
enum class AccessibleAction : std::uint8_t { none = 0, press = 1, toggle = 2, increment = 4, decrement = 8 };
constexpr AccessibleAction operator|(AccessibleAction a, AccessibleAction b) { return AccessibleAction(std::uint8_t(a) | std::uint8_t(b)); }
constexpr AccessibleAction& operator|=(AccessibleAction& a, AccessibleAction b) { return a = a | b; }
constexpr bool has(AccessibleAction set, AccessibleAction a) { return (std::uint8_t(set) & std::uint8_t(a)) != 0; }

// A line of a text as shown: where it starts (a byte offset) and where it
// sits in the window.
struct AccessibleTextLine {
    std::size_t start = 0;
    Rect frame;
    friend bool operator==(const AccessibleTextLine&, const AccessibleTextLine&) = default;
};

struct AccessibleNode {
    // Stable while the view keeps its identity (its record), 1 for the window.
    std::uint64_t id = 0;
    AccessibleRole role = AccessibleRole::panel;
    std::string name;
    std::string description;
    // As read aloud ("50%", a picker's choice, a field's text is `text`).
    std::string value;
    // Sliders, steppers and determinate progress.
    struct Range {
        double current = 0, minimum = 0, maximum = 0, step = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    std::optional<Range> range;
    AccessibleState states = AccessibleState::none;
    Rect extents;  // window points
    AccessibleAction actions = AccessibleAction::none;
    // Text fields: what is shown (bullets in a secure field), the caret and
    // the selection's ends, as byte offsets into it; a multi-line field's
    // lines as wrapped on screen, each by where it starts and where it sits
    // in the window (none: lines end at its newlines).
    struct Text {
        std::string text;
        std::size_t caret = 0, selectionStart = 0, selectionEnd = 0;
        std::vector<AccessibleTextLine> lines;
        friend bool operator==(const Text&, const Text&) = default;
    };
    std::optional<Text> text;
    // A text field's placeholder, where a label beside it names it.
    std::string placeholder;
    // The view's accessibility identifier, for tools.
    std::string identifier;
    // Indices of its children in the snapshot, in reading order.
    std::vector<std::size_t> children;
};

struct AccessibilitySnapshot {
    // nodes[0] is the window; a node's parent comes before it.
    std::vector<AccessibleNode> nodes;
    // The element that has the keyboard's focus (0: none).
    std::uint64_t focused = 0;
    const AccessibleNode* find(std::uint64_t id) const;
};

// The elements of what the host shows after its last render. Hidden views
// (accessibilityHidden, hidden, transparent) are left out, and so are
// images without a label; a combined element is one node named by its
// children's labels; what lies under a sheet, cover or alert is left out
// while it is open. The window is named `title`.
AccessibilitySnapshot accessibilitySnapshot(const ViewHost& host, const std::string& title = {});

// Acting on an element (by id) as the user would. False when it is gone,
// disabled, or does not take the action.
bool performAccessibleAction(ViewHost& host, std::uint64_t id, AccessibleAction action);
// Moves the keyboard's focus to it (a text field gets the keyboard), as Tab would.
bool focusAccessible(ViewHost& host, std::uint64_t id);
// A text field's whole text, as if typed (it gets the keyboard first).
bool setAccessibleText(ViewHost& host, std::uint64_t id, const std::string& text);
// A text field's caret and selection (byte offsets into its text).
bool setAccessibleSelection(ViewHost& host, std::uint64_t id, std::size_t start, std::size_t end);
// A slider's value (a stepper's steps towards it).
bool setAccessibleValue(ViewHost& host, std::uint64_t id, double value);

} // namespace tundo::platform::ui
