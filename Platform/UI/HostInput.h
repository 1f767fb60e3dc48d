#pragma once

// What a user does to a hosted screen, in window points: taps, long presses,
// drags, scrolling, typing into the focused field and the keys that move
// between fields or close what is on top. The test driver and the desktop
// window both act through here, so a screen reacts to a test exactly as it
// reacts to a mouse and a keyboard. Nothing renders here: every change
// invalidates the host, which renders on the main loop's next turn.

#include "Platform/UI/ViewHost.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tundo::platform::ui {

namespace detail {
struct Record;
enum class ArrowKey;
}

// A step a screen cannot take as built (a navigation link outside any stack,
// a link value of another type than the stack's routes).
class InputError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class HostInput {
public:
    explicit HostInput(ViewHost& host) : host_(host) {}

    // A tap at `point`: the bar's back button goes back, else the frontmost
    // control or tap gesture there acts; a disabled one swallows the tap. A tap outside an open menu or
    // confirmation dialog closes it. True when something acted.
    bool tapAt(Point point);

    struct LongPressTarget {
        double minimumDuration = 0.5;
        double maximumDistance = 10;
    };
    // The long-press gesture a press at `point` would start, if any.
    std::optional<LongPressTarget> longPressTargetAt(Point point);
    // A press at `point` held for `seconds`: the long-press gesture there acts
    // when held long enough. True when it acted.
    bool longPressAt(Point point, double seconds);

    // Wheel or trackpad scrolling at `point`, in points (positive dy moves the
    // content up, showing what is below). True when a scroll view took it.
    bool scrollAt(Point point, double dx, double dy);

    // Typing goes to the field that has the keyboard, at its caret, in
    // place of its selection (an input method's composition ends). False
    // when no field has the keyboard.
    bool insertText(const std::string& text);
    // Backspace and Delete: the selection, else the character (or with
    // `word`, to the word's start or end) before or after the caret.
    bool deleteBackward(bool word = false);
    bool deleteForward(bool word = false);

    // The caret of the field being edited: by character, word, line (up and
    // down; Home and End go to the line's start and end) or to the text's
    // start and end. `extend` moves the selection's end (Shift) instead.
    enum class CaretMove { left, right, wordLeft, wordRight, up, down, lineStart, lineEnd, textStart, textEnd };
    bool moveCaret(CaretMove move, bool extend = false);
    bool selectAll();
    // The desktop clipboard (Pasteboard::general()). A secure field never
    // gives its text out: copy and cut do nothing there.
    bool copy();
    bool cut();
    bool paste();
    // Undo and redo in the field being edited: a run of typing, or of
    // deleting one way, is one step; a paste, a cut, or a move of the caret
    // or the selection starts another. Its history starts afresh when it
    // gets the keyboard or its text is changed from outside; a secure
    // field keeps none. False when there is nothing to undo (or redo).
    bool undo();
    bool redo();
    // An input method's text being composed, shown at the caret (empty: the
    // composition is gone); insertText commits it.
    bool setComposition(const std::string& text);

    // A mouse press at `point`: a text field there gets the keyboard with the
    // caret at the press (`extend`: the selection's end moves there); two
    // clicks select the word, three the whole text. False when no field is
    // there.
    bool pressInField(Point point, int clicks = 1, bool extend = false);
    // The pointer dragged on from such a press: the selection follows it.
    // Held beyond the field's edge (or that of the scroll view around a
    // field taller than its room), the text scrolls on a timer of the main
    // loop and the selection with it, faster the further out the pointer is,
    // until it comes back or the button is released.
    bool dragSelection(Point point);
    void endDragSelection();

    struct EditingState {
        std::string text;
        std::size_t caret = 0;   // byte offsets into text
        std::size_t anchor = 0;
        std::string composition;
        std::string selectedText() const;
    };
    // The field being edited, if one has the keyboard.
    std::optional<EditingState> editingState() const;
    // Where its caret is drawn, in window points (for an input method's
    // candidate window).
    std::optional<Rect> caretRect() const;
    // The return key: a new line in a text editor or a field that grows
    // vertically, unless the field sends with it (`submitLabel(.send)`, a
    // chat's composer), else the field's submit. With `lineBreak` (Shift):
    // a new line in a field that grows, else the submit.
    bool submitFocusedField(bool lineBreak = false);
    // The return key over an alert: its one action that is neither cancel
    // nor destructive runs, as a click on it would; with no such single
    // action nothing does. False when the top layer is no alert.
    bool pressAlertDefault();
    // ---- the keyboard's focus (the accessibility bridge's way in, too)
    //
    // Every control of the top layer takes the focus in reading order:
    // buttons, links, toggles, pickers, steppers, sliders, fields, the rows
    // of lists that act (and views marked a button that do); a sheet, an
    // alert or a menu keeps it among its own while open, and a layer that
    // closes leaves it where it was in the one below. A field with the
    // focus has the keyboard.
    //
    // The control with the focus (null: none): the field being edited in
    // the top layer, else the one Tab, an arrow, a click or setFocus last
    // moved it to there.
    detail::Record* focusedControl() const;
    // Whether the focus ring shows: the keyboard (or setFocus) moved the
    // focus, and no click since.
    bool focusRingShown() const;
    // Whether `control` can take the focus now: shown, enabled and not
    // covered in the top layer, in view or in a scroll view that brings it.
    bool canFocus(const detail::Record& control) const;
    // Moves the focus there (a field gets the keyboard), with its ring; the
    // scroll views around it bring it into view. False when it cannot.
    bool setFocus(detail::Record& control);
    // Tab / shift-tab: the next (previous) control, wrapping around; one
    // scrolled out of its scroll view counts, and the view scrolls to it.
    // So does one in rows a lazy stack, list or form has not built: one
    // render builds them all to find it in order, and its container
    // scrolls to its row. False when there is none to move to.
    bool focusNext(bool backwards = false);
    // `control` acts as a press of Space on it would: a button, link or row
    // as a tap does, a toggle flips, a picker or menu opens, an open
    // picker's option is chosen; a field gets the keyboard. False when it
    // takes no press (a slider, a segmented control: its arrows set it).
    bool press(detail::Record& control);
    // Space and Return on the focused control; false for a field (Return
    // submits it, Space is typed) or none.
    bool activateFocused();
    // An arrow: the focused control's own step (a slider's value, a
    // stepper, a segmented or inline picker's choice); else, in a menu,
    // dialog or alert, and in a list or form (left and right: a row that
    // scrolls across), the focus moves to the item before or after it,
    // stopping at the ends. False when nothing took it (the window
    // scrolls).
    bool arrowKey(detail::ArrowKey key);
    // The keys that move the focus and act, as the window passes them on
    // when no field's editing takes them: Return acts on the focused
    // control, else answers an alert, else submits the field (Shift+Return:
    // a line break where the field grows); `back` is the bar's back button,
    // `refresh` a pull to refresh (`KeyTable.h` says which keys they are).
    enum class Key { tab, shiftTab, space, returnKey, shiftReturn, escape, up, down, left, right, back, refresh };
    bool pressKey(Key key);
    // What a pull would refresh in the top layer: the first refreshable
    // scroll view, list or form shown there runs its action (once until it
    // ends). False when there is none.
    bool refresh();
    // Escape: closes the top menu, dialog or picker; an alert runs its cancel
    // action (or just closes); otherwise a view of the top layer with an exit
    // command runs it (the innermost), else the innermost stack of the top
    // layer goes back, and at its root a sheet that allows it is dismissed.
    bool cancel();

    // The back button of the innermost shown stack of the top layer.
    bool goBack();
    // Swipes the top sheet (or open menu) away, unless the sheet refuses.
    bool dismissTopSheet();

    // For the test driver, which finds its views itself: acts on `target` as
    // a tap at `point` inside it would.
    void activate(detail::Record& target, Point point);

private:
    bool popTopScreen(detail::Record& stack);

    ViewHost& host_;
};

// A pointer dragged from `start`: drag gestures along the views under the
// start point and the scroll views around them take the movement, as the
// first of them to pass its minimum distance claims it (simultaneous
// gestures always follow). Survives renders between moves.
class DragSession {
public:
    DragSession(ViewHost& host, Point start);

    // The pointer is at `location` now. True when anything took the movement.
    bool moveTo(Point location);
    // The pointer is released at `location`: ended gestures get onEnded.
    // True when anything took the drag at any point.
    bool end(Point location);
    bool hasTarget() const { return deepest_ != 0; }

private:
    struct Active {
        std::uint64_t record;
        std::size_t mod;
    };
    ViewHost& host_;
    Point start_;
    Point last_;
    std::uint64_t deepest_ = 0;
    std::vector<Active> gestures_;
    std::vector<std::uint64_t> scrolls_;
    bool claimed_ = false;
    bool acted_ = false;
    bool ended_ = false;
};

} // namespace tundo::platform::ui
