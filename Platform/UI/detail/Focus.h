#pragma once

// The keyboard's focus and the area a tap reaches a control in, for the
// layer's own sources, the test driver and the accessibility bridge (which
// reads the focus and the controls' extents from here, and moves and
// presses through HostInput).

#include "Platform/UI/ViewHost.h"
#include "Platform/UI/detail/Tree.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace tundo::platform::ui::detail {

// Where a tap reaches `r`, in window points: the whole row for the control
// that is all a list's or form's row holds, the label and 8 points either
// side across the bar's height (at least 44 × 44) for a bar's button, the
// shape a gesture was given, else its frame inside its modifiers (a
// button's padding is inside it). Its accessibility extents are the same.
Rect hitArea(const Record& r);
// The bar item `r` is all of (a toolbar item's button), if any.
const Record* barItemWholly(const Record& r);

// Whether `r` takes the keyboard's focus in its layer now: a control (or a
// list row, or a view marked a button, with a tap action; an open picker
// menu's options), shown, enabled, not covered, and in view or in a scroll
// view that can bring it there.
// Where in the top layer anything under each record could answer a tap
// (the union of its own and its descendants' areas in view), so that many
// hit tests of one laid-out screen pass by the subtrees a point misses.
// Kept in the records, made once per layout and top layer; valid until the
// next layout. A record they did not reach (none, with no bounds) may
// answer anywhere.
struct TapBounds {
    std::uint64_t round = 0;
    bool reaches(const Record& r, Point p) const {
        return round == 0 || r.tapBoundsRound != round || r.tapBound.contains(p);
    }
};
TapBounds tapBounds(const ViewHost::Impl& im);

bool takesKeyboardFocus(const ViewHost::Impl& im, const Record& r, const TapBounds* bounds = nullptr);
// The control of the top layer with the keyboard's focus: the field being
// edited there, else the one the focus was last moved to in that layer.
Record* focusedControl(const ViewHost::Impl& im);
// Gives `r` the focus (a field the keyboard), `shown` with its ring; the
// scroll views around it bring it into view.
void moveKeyboardFocus(ViewHost::Impl& im, Record& r, bool shown);

// A pointer acted on `r` (null: on no control): the focus goes there
// unseen, its ring hidden until the keyboard moves it again.
void notePointerFocus(ViewHost::Impl& im, Record* r);
// The frontmost control (or view with a tap action) of the top layer at
// `point`, which a tap there acts on.
Record* tapTargetAt(ViewHost::Impl& im, Point point, const TapBounds* bounds = nullptr);

// The bar's back button of `stack`, where it is drawn and answers a tap
// (the chevron's 44-point column at the bar's leading edge), when the
// stack shows one.
std::optional<Rect> backButtonArea(const Record& stack);
// The stack of the top layer whose bar's back button has the keyboard's
// focus (Tab takes it before the bar's items), if any.
const Record* focusedBackButton(const ViewHost::Impl& im);

// The button an alert's Return answers and its focus starts on: its one
// plain action, else its cancel action, else its first.
Record* alertDefaultButton(const ViewHost::Impl& im, const Layer& alert);
// The modal view (traits `isModal`) shown in `layer`, the last one if several.
const Record* modalViewIn(const ViewHost::Impl& im, const Layer* layer);

// After each render: a layer, screen or modal view that opened puts the
// focus on its first control (an alert on its default button; a field is
// left for its own focus binding); a screen popped or a modal view gone
// gives it back to what had it; a focused control that went hands it to
// the first control left where it was.
void placeFocus(ViewHost::Impl& im);

// The ring around the focused control, drawn over its layer in the accent
// colour, when the keyboard moved the focus there.
void appendFocusRing(const ViewHost::Impl& im, std::vector<DrawCommand>& out);

} // namespace tundo::platform::ui::detail
