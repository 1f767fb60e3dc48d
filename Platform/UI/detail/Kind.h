#pragma once

// The table of view kinds. Each pass of the host (rebuilding, layout,
// drawing, input, accessibility, the test driver) is a small skeleton that
// walks the records and asks the kind of each what to do: the kind's
// KindEntries, defined in its file under Kinds/ and listed in
// Kinds/KindList.h. An entry left out takes the default behaviour named
// beside it, so a kind says only what it does differently.

#include "Platform/UI/ViewHost.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform::ui {
struct AccessibleNode;
enum class AccessibleAction : std::uint8_t;
}

namespace tundo::platform::ui::detail {

enum class NodeKind {
#define TUNDO_KIND(kind, Name, ...) kind,
#include "Platform/UI/Kinds/KindList.h"
#undef TUNDO_KIND
};

struct Node;
struct Record;
class Rebuild;
class LayoutEngine;
struct PlaceContext;
class Painter;
struct Tap;

// The arrow keys, as the focused control takes them.
enum class ArrowKey { up, down, left, right };

// What a kind does in each pass. Members are in pass order; a kind's file
// names those it sets with designated initialisers, in this order.
struct KindEntries {
    // ---- input ----------------------------------------------------------------------
    // A control: a user acts on it (a tap goes to it, it is an
    // accessibility element of its own).
    bool control = false;
    // A wrapper (a section, ForEach, group or component): what it holds
    // stands in its place, so a list or form takes it as its rows, drawing
    // finds it where the parent laid it out directly, and a screen reader
    // reads it for the wrapper.
    bool transparent = false;

    // ---- rebuilding (detail/Rebuild.h) --------------------------------------------------
    // Its children from its node, and what it keeps from the node besides
    // (null: each of the node's children as content, in order).
    void (*rebuild)(Rebuild& b, Record& r) = nullptr;
    // After its children: what it builds from them (a navigation stack's
    // screens, from the destinations its root declares).
    void (*rebuildAfter)(Rebuild& b, Record& r) = nullptr;
    // Whether a record of the kind kept from `before` takes `now`, or is
    // made anew (null: any node of the kind; a component only one of its type).
    bool (*sameType)(const Node& before, const Node& now) = nullptr;
    // Its items (its content children but the label) show in a menu layer
    // of its own now: it was opened (its kind's state says so), and in a
    // style that opens one. What closes that layer from outside it (Escape,
    // a tap beside it).
    bool (*menuShown)(const Record& r) = nullptr;
    void (*closeMenu)(Record& r) = nullptr;
    // Its part of the tree is set up by a render from the root (navigation
    // bookkeeping, an open menu, a pushed destination): a component holding
    // it is not rebuilt alone.
    bool (*needsRenderFromRoot)(const Record& r) = nullptr;

    // ---- layout (detail/LayoutEngine.h) --------------------------------------------------
    // What it answers to a proposal (null: what its content, its first
    // content child, answers; nothing without).
    Size (*measure)(LayoutEngine& engine, Record& r, ProposedSize p) = nullptr;
    // Places what it lays out in `rect`, its own frame (null: its content
    // centred in it).
    void (*place)(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) = nullptr;
    // Whether what its layout reads of its data is the same in `now` as in
    // `before` (null: it is sized by its children and the environment
    // alone, which are compared on their own).
    bool (*sameLayout)(const Node& before, const Node& now) = nullptr;
    // Its layout reads what no rebuild reports (a binding's value, a scroll
    // offset, lazy rows' remembered sizes, the viewport, the focused
    // field): it is measured and placed anew at every layout.
    bool layoutVolatile = false;
    // After a layout of a render: true when it moved a scroll offset, and
    // the layout is done again (a reader's scroll to an id).
    bool (*laidOut)(ViewHost::Impl& host, Record& r) = nullptr;

    // ---- life cycle (Appearance.cpp) ----------------------------------------------------
    // Whether its items (its content children but the label) are shown
    // (null: they are).
    bool (*showsItems)(const Record& r) = nullptr;
    // Its rows appear only while in view (a lazy stack's or grid's, a
    // list's or form's), and a ForEach in it builds only those near it.
    bool rowsAppearInView = false;
    // After each render while it is shown (a picture loading, a geometry
    // reader's size), and when it stops being shown or goes.
    void (*shown)(ViewHost::Impl& host, Record& r) = nullptr;
    void (*disappeared)(Record& r) = nullptr;

    // ---- drawing ----------------------------------------------------------------------
    // Its own drawing, then (most kinds) its children's (Painter::children).
    void (*draw)(Painter& painter, const Record& r) = nullptr;  // null: its children
    // Whether what drawing reads of its data is the same in `now` as in
    // `before` (null: drawing reads none of it).
    bool (*sameDrawing)(const Node& before, const Node& now) = nullptr;
    // It draws what no mark of rebuilding reports (a binding's value, the
    // edit state): the values it draws from, as a key that differs when any
    // of them does, are compared at each list (`drawnValues`; null with
    // `drawsLive`: compared by the layout that places it).
    bool drawsLive = false;
    void (*drawnValues)(const ViewHost::Impl& host, const Record& r, std::string& key) = nullptr;
    // It draws at places it works out from its frame, which a copy of its
    // drawing moved with a shift would not match to the bit: drawn anew
    // when shifted (null: never).
    bool (*drawsPlacesOfItsOwn)(const Record& r) = nullptr;
    // Drawn after each of its items in an open menu (a picker's check mark).
    void (*drawMenuItem)(Painter& painter, const Record& r, const Record& item) = nullptr;

    // ---- input ------------------------------------------------------------------------
    // A tap on it, at `tap.point` (null: its tap gestures act).
    void (*tap)(Tap& tap, Record& r) = nullptr;
    // The axes along which it scrolls its content under the wheel, a drag or
    // a scroll to an id (null: it scrolls nothing).
    Axis (*scrollAxes)(const Record& r) = nullptr;
    // The wheel over it, before any scroll view around it takes it: true
    // when it took it (a long editor scrolling its text).
    bool (*wheel)(ViewHost::Impl& host, Record& r, double dy) = nullptr;
    // A drag that runs across it more than down moves its value to the
    // pointer's `x` (a slider's thumb); one running down scrolls what holds it.
    void (*slide)(Record& r, double x) = nullptr;
    // The keyboard, on the control that has its focus. Space and Return:
    // what it does then (null: what a tap at its centre does); false when
    // it takes neither (a slider), so Return may answer an alert instead.
    bool (*pressKey)(ViewHost::Impl& host, Record& r) = nullptr;
    // An arrow: a step of its value or choice (a slider, a stepper, a
    // segmented control); null or false when it takes none, so the arrow
    // moves the focus within a list or scrolls.
    bool (*arrowKey)(ViewHost::Impl& host, Record& r, ArrowKey key) = nullptr;

    // ---- accessibility ------------------------------------------------------------------
    // What it is to a screen reader where the walk (AccessibilityTree.cpp)
    // makes it an element: its role, and its value, states and actions
    // beyond the ones every element has (null: no element of its own, its
    // children are read in its place). The children of a container role
    // (a list, a scroll view) are elements of their own; a leaf's are read
    // as its name.
    void (*accessible)(const ViewHost::Impl& host, const Record& r, AccessibleNode& node) = nullptr;
    // It reads its items itself (a picker's options; its label, slot "l",
    // is its name): false when `item` is none of them, else its role,
    // states and actions.
    bool (*accessibleItem)(const ViewHost::Impl& host, const Record& r, const Record& item, AccessibleNode& node) = nullptr;
    // A screen reader's action on one of those items (an option chosen):
    // whether it took it.
    bool (*accessibleItemAction)(ViewHost::Impl& host, Record& r, Record& item, AccessibleAction action) = nullptr;
    // A screen reader's action on it: whether it took it (null: a press
    // acts as a tap at its centre would, nothing else does).
    bool (*accessibleAction)(ViewHost::Impl& host, Record& r, AccessibleAction action) = nullptr;
    // A value a screen reader sets (a slider's, a stepper's): whether it
    // took it (null: it takes none).
    bool (*setAccessibleValue)(ViewHost::Impl& host, Record& r, double value) = nullptr;
    // What names it to a screen reader and the driver when no
    // accessibilityLabel does (null: nothing of its own, unless it combines
    // its children).
    std::string (*label)(const Record& r) = nullptr;

    // ---- the test driver (Testing/ScreenDriver.h) -----------------------------------------
    // What the driver calls it in its messages (null: the kind's name).
    std::string (*testName)(const Record& r) = nullptr;
    // What the driver reads as its value (null: its number where it has
    // one, else its shown text).
    std::string (*testValue)(const Record& r) = nullptr;
    // Its value as a number (a slider's, a stepper's; null, or none given:
    // it has none).
    std::optional<double> (*numericValue)(const Record& r) = nullptr;
    // The keys of the localised texts it shows of its own, in order (a
    // text's runs, a field's placeholder), which the driver finds it by.
    void (*textKeys)(const Record& r, std::vector<std::string>& keys) = nullptr;
};

// An entry that holds for every record of the kind.
inline bool always(const Record&) { return true; }
// A control's name (its `label` entry): the names of its content, read
// together (Draw.cpp).
std::string combinedLabel(const Record& r);

// Each kind's entries, defined in its file.
#define TUNDO_KIND(kind, Name, ...) extern const KindEntries kind##Kind;
#include "Platform/UI/Kinds/KindList.h"
#undef TUNDO_KIND

// The rows of the table, indexed by kind.
extern const KindEntries* const kindTable[];
extern const char* const kindNames[];

inline const KindEntries& kindOf(NodeKind kind) { return *kindTable[std::size_t(kind)]; }
inline const char* kindName(NodeKind kind) { return kindNames[std::size_t(kind)]; }
// Controls: the kinds a user can act on.
inline bool isControlKind(NodeKind kind) { return kindOf(kind).control; }

} // namespace tundo::platform::ui::detail
