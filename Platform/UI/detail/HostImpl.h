#pragma once

// The host's inner state, shared by its sources (rebuild, layout, drawing)
// and the test driver.

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/detail/Animator.h"
#include "Platform/UI/detail/Tree.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tundo::platform::ui {

struct ViewHost::Impl {
    ViewHost* host = nullptr;
    std::unique_ptr<detail::Record> root;
    std::vector<std::unique_ptr<detail::Layer>> layers;
    detail::Env rootEnv;
    // The scheme a view preferred (.preferredColorScheme), the outermost one
    // seen in the last render: the window's, given to the root's environment
    // unless the host's own sets one, so all around it (what presents alerts
    // over the app, the window's background) is in that scheme too.
    std::optional<ColorScheme> windowScheme;
    std::optional<ColorScheme> seenPreferredScheme;
    // The role colours given beside the preferred scheme: the window's.
    std::shared_ptr<const RoleColors> seenPreferredRoles, windowRoles;
    std::uint64_t stamp = 0;
    // Layouts run (each may move any record), and the last tap bounds made
    // (detail::tapBounds): their number, for which render, layout and top
    // layer, so the focus and the accessibility snapshot of one laid-out
    // screen share them.
    std::uint64_t layouts = 0;
    mutable std::uint64_t tapBoundsMade = 0;
    mutable std::uint64_t tapBoundsStamp = 0;
    mutable std::uint64_t tapBoundsLayouts = 0;
    mutable const detail::Layer* tapBoundsLayer = nullptr;
    std::uint64_t nextSerial = 1;
    std::unordered_map<std::uint64_t, detail::Record*> bySerial;
    // Run after the render that queued them, in order.
    std::vector<std::function<void()>> callbacks;
    // The field being edited when it has no focus binding of its own.
    std::uint64_t responder = 0;
    // Alerts shown after the last render (presenter serial, modifier index),
    // and the field an alert's own field took the keyboard from.
    std::vector<std::pair<std::uint64_t, int>> alertsShown;
    std::uint64_t responderBeforeAlert = 0;
    // The field that has the keyboard after the last render (0: none).
    std::uint64_t focusedField = 0;
    // The navigation stack whose keyboard bar shows above the keyboard while
    // that field is edited, and the items on it (layoutAll finds them).
    std::uint64_t keyboardBarStack = 0;
    std::vector<std::uint64_t> keyboardBarItems;
    // The keyboard's focus on a control of each layer, bottom first (a
    // field's while it is edited is `focusedField`'s): what Tab, the arrows,
    // a click or the accessibility bridge moved it to, so a layer that
    // closes leaves it where it was in the one below. The ring is drawn
    // around it once the keyboard moved it, until the pointer acts.
    std::vector<std::uint64_t> keyboardFocus;
    bool focusRingShown = false;
    // What the focus was placed for after the last render (`placeFocus` in
    // KeyboardFocus.cpp): each layer, the screen on top of its innermost
    // stack and the modal view shown in it; the focus each screen had when
    // one was pushed over it, and what had it before a modal view showed;
    // the focused control's ancestors, for a neighbour when it goes.
    struct FocusScope {
        detail::LayerKind kind = detail::LayerKind::root;
        std::uint64_t presenter = 0;
        int modIndex = -1;
        std::uint64_t stack = 0;
        std::size_t depth = 0;
        std::uint64_t modal = 0;
        bool sameLayer(const FocusScope& o) const { return kind == o.kind && presenter == o.presenter && modIndex == o.modIndex; }
    };
    std::vector<FocusScope> focusScopes;
    std::map<std::pair<std::uint64_t, std::size_t>, std::uint64_t> focusUnderScreens;
    std::uint64_t focusUnderModal = 0;
    std::vector<std::uint64_t> focusedAncestors;
    // Where it sat: each step's child index from the root, and its kind. A
    // tree rebuilt with another identity (a theme's) has it there again.
    std::vector<std::size_t> focusedPath;
    detail::NodeKind focusedKind{};
    // Renders in a row that found no control yet where the focus was to go
    // (a drawer or screen still sliding in).
    int focusRetries = 0;
    // The last render put another screen, sheet or modal view on top, or
    // took one away (an alert, dialog or menu coming and going is none).
    bool screenChanged = false;
    // What a user's action brings about where they are (a notice, an error,
    // new results), told to a screen reader once it has shown a moment
    // (OutcomeAnnouncements.cpp): `userActed` as the action starts,
    // `tellOutcome` after each render.
    struct ActionOutcome;
    std::shared_ptr<ActionOutcome> outcome;
    void userActed();
    void tellOutcome();
    // What a screen reader reads of the screen on top (under any alert,
    // dialog or menu), as the snapshot has it (AccessibilityTree.cpp).
    AccessibilitySnapshot screenSnapshot() const;
    // The field whose EditState is current (a field given the keyboard again
    // starts with the caret at the end).
    std::uint64_t editingField = 0;
    // A selection dragged with the mouse: where the pointer is, and the
    // timer that scrolls while it stays beyond the field's edge (or the
    // edge of the scroll view around it), until the button is released.
    struct SelectionDrag {
        std::uint64_t field = 0;
        Point pointer;
        RepeatingTimer autoscroll;
    } selectionDrag;
    bool rendering = false;
    bool needsAnotherRender = false;
    // While it says so, the render scheduled on the main loop is left to the
    // host's owner (a window holding a frame back for the work under way
    // renders once for all that work brings, not once a change).
    std::function<bool()> scheduledRenderWaits;
    // Ends a render or an animation frame: runs the callbacks it queued (they
    // may ask for another render); true when another render was asked for.
    bool endPass() {
        rendering = false;
        auto queued = std::move(callbacks);
        callbacks.clear();
        for (auto& cb : queued) cb();
        return std::exchange(needsAnotherRender, false);
    }
    // A pass that threw: its queued callbacks are dropped.
    void abandonPass() {
        rendering = false;
        callbacks.clear();
    }
    // Renders rebuild from the root unless only components' own state (or
    // the objects they observe) changed since the last one: then only
    // those components are rebuilt, each with everything it builds.
    bool fullRenderPending = true;
    // Off: every render rebuilds from the root (the benchmarks compare both).
    bool rebuildsChangedComponentsAlone = true;
    std::vector<std::weak_ptr<detail::Record*>> changedComponents;
    // The component being rebuilt on its own: its inputs stay as they are.
    detail::Record* rebuildingAlone = nullptr;
    // Set while changed components are rebuilt without a render from the
    // root: nothing else changed that a body may read, so a component given
    // equal inputs in the same environment keeps its body as built.
    bool keepsUnchangedComponents = false;
    // A screen under the top of its stack that nothing in changed: it takes
    // its new inputs and modifiers, but its body stays as it was built
    // (NavigationStack.cpp), until it is revealed or its own state changes.
    detail::Record* keepingHiddenScreen = nullptr;
    // The window's: a component changed under the top screen of its stack,
    // or under a sheet or cover, is not rebuilt while it is covered. It is
    // when it shows again, or in a turn with nothing to do (useIdleTurn), so
    // its onChange and tasks still follow it; no frame of the screen on top
    // runs the bodies of those it covers.
    bool defersCoveredChanges = false;
    // Marked while covered, kept marked (needsBody) until then.
    std::vector<std::weak_ptr<detail::Record*>> coveredChanges;
    // The render the idle turn asked for rebuilds them: none waits in it.
    bool catchingUpCovered = false;
    bool defersCovered() const { return defersCoveredChanges && !catchingUpCovered; }
    // Whether a change of `r` waits: it is in a screen under the top of its
    // stack (at any depth of stacks) or in a layer under a sheet or cover,
    // as the last render left them, and makes nothing of what covers it.
    bool waitsWhileCovered(const detail::Record& r) const;
    // Keeps `r` (marked) among those waiting, once.
    void waitCovered(detail::Record& r);
    // Marks `r` (a component) to be rebuilt and schedules a render.
    void componentChanged(detail::Record& r);
    // A field's text was set through its binding: the change has asked for
    // the render it needs (its component's, or one from the root); a binding
    // that told nobody gets one from the root.
    void fieldTextSet();
    // Rebuilds the changed components alone; false when one of them cannot
    // be (its part of the tree presents, pushes or holds a navigation
    // stack), which needs a render from the root.
    bool rebuildChangedComponents();
    bool canRebuildAlone(const detail::Record& r) const;
    // A scroll moved offsets: the render it asks for rebuilds nothing, but
    // for the ForEach rows of lazy containers whose window of built rows
    // moved (rewindowLazyRows).
    void scrolled();
    // ForEach records, by serial, whose window of built rows a render that
    // is not from the root looks at again.
    std::unordered_set<std::uint64_t> forEachRecords;
    // Rebuilds each ForEach whose window moved since it was built: its kept
    // row builder alone, else the component whose body made its rows; false
    // when one of those needs a render from the root.
    // `again`: within the render that laid out the rows just built, before
    // anything was shown or told of them: the ForEaches whose window the
    // layout moved (rows measured in place of estimates) are rebuilt alone,
    // and false, with nothing rebuilt, unless each has its row builder kept.
    bool rewindowLazyRows(bool again = false);
    // Renders that rebuilt a ForEach alone for its window (for tests).
    std::uint64_t rowsRewindowed = 0;
    // The ForEach rebuilt alone for its window just now.
    const detail::Record* rewindowing = nullptr;
    // Lazy stacks build every row (the test driver's look-ups want them all).
    bool buildAllRows = false;
    // This render left rows of lazy stacks unbuilt.
    bool hasUnbuiltRows = false;
    // A new lazy ForEach builds only what is in view, its margin either
    // side coming in a turn with nothing to do (the window's: a screen's
    // opening frame shapes no text it does not show); set when one did.
    bool defersLazyMargins = false;
    mutable bool lazyMarginsHeld = false;
    // The last layout showed a part of a lazy stack whose rows were not built.
    bool lazyRowsMissing = false;
    // A lazy ForEach never measured built half its view alone (lazyWindow):
    // once laid out, the render builds the rest by what they measured.
    mutable bool lazyRowsProbed = false;
    int lazyCatchUps = 0;
    // A reader's scroll to a lazy row is still settling after the last layout.
    bool scrollTargetsPending = false;
    // A lazy stack moved its scroll offset in this pass to keep the row it
    // is anchored to where it was shown: another pass follows.
    bool anchorsMoved = false;
    // Layout keeps what unchanged records answered and where they went
    // (off: every layout measures and places the whole tree, which the
    // differential test and the benchmarks compare against).
    static inline bool keepsLayoutByDefault = true;
    bool keepsLayoutOfUnchangedRecords = keepsLayoutByDefault;
    // A record that keeps its layout but was given a rectangle of the same
    // size elsewhere has its kept frames (and its kept drawing) moved by
    // the difference instead of being placed again (off: placed again from
    // its kept answers).
    static inline bool shiftsByDefault = true;
    bool shiftsMovedRecords = shiftsByDefault;
    // So are those with clip shapes, the clips moving with them (off: one
    // with a clip shape in it is placed again).
    static inline bool shiftsClippedByDefault = true;
    bool shiftsClippedRecords = shiftsClippedByDefault;
    // The mark of this render's changes; it moves after each layout.
    std::uint64_t changeMark = 1;
    std::vector<std::weak_ptr<detail::Record*>> volatileRecords;
    // Layout passes and placements, numbered.
    std::uint64_t layoutPass = 0;
    std::uint64_t placeSeq = 0;
    // The last pass that kept no answer of the passes before it: what a
    // record worked out for layout in an earlier one no longer holds.
    std::uint64_t freshLayoutPass = 0;
    // Records placed as they stood in the last layout (for tests).
    std::uint64_t keptPlacements = 0;
    // Texts drawn smaller than their own fit, at the size their group shares
    // (SharedTextScale.h), by serial; layout sets them, drawing reads them.
    std::unordered_map<std::uint64_t, double> sharedTextSizes;
    // Records whose kept placement was moved (shiftsMovedRecords).
    std::uint64_t shiftedPlacements = 0;
    // What the last layout was made for; any other invalidates all of it.
    Size laidOutViewport{-1, -1};
    const TextMeasurer* laidOutMeasurer = nullptr;
    std::string laidOutLanguage;
    bool animatedLastLayout = false;
    bool animatorOnLastLayout = false;
    // The kept answers of measuring (LayoutEngine.cpp's table).
    std::shared_ptr<void> layoutCache;
    // `r`'s layout may have changed: it and its ancestors measure again.
    void layoutChanged(detail::Record& r);
    // Each record whose kind lays it out anew every time (layoutVolatile).
    void markVolatileRecords();
    // Reconciliation gave `r` a new view (`before`, `envBefore`, its text
    // `textBefore`): marks it when its layout may differ.
    void compareLayout(detail::Record& r, bool fresh, const View& before, const detail::Env* envBefore,
                       const std::string& textBefore);
    // The draw list is made from the pieces of the last one: a record whose
    // drawing did not change, drawn with the same opacity, shadow and
    // primary colour, copies its piece (off: every list is drawn anew, which
    // the differential test and the benchmarks compare against).
    static inline bool keepsDrawingByDefault = true;
    bool keepsDrawingOfUnchangedRecords = keepsDrawingByDefault;
    // Draw lists made, counting from 1; marks name the next one.
    std::uint64_t drawRound = 1;
    std::uint64_t nextDrawPiece = 0;
    std::vector<DrawCommand> lastDrawList;
    std::uint64_t lastDrawPiece = 0;  // the piece of the whole last list
    bool lastDrawKept = false;        // its pieces can be copied
    std::vector<std::weak_ptr<detail::Record*>> liveDrawings;
    // Controls and navigation bars are drawn anew when what they drew from
    // (a binding's value, the edit state, the bar's title and items)
    // differs from the last time, and their placement when what it gave
    // them differs (off: in every list, which the benchmarks compare
    // against).
    static inline bool comparesDrawnValuesByDefault = true;
    bool comparesDrawnValues = comparesDrawnValuesByDefault;
    // Pieces copied from the last list, and records drawn anew (for tests).
    std::uint64_t keptPieces = 0;
    std::uint64_t drawnPieces = 0;
    // What `r` draws changed (or where it stands): its piece and its
    // ancestors' in its layer are drawn anew (a sheet's, an alert's or a
    // menu's content is drawn in its layer, not in its presenter's piece).
    void drawChanged(detail::Record& r) {
        for (detail::Record* x = &r; x && x->drawMarkedIn != drawRound; x = x->parent) {
            x->drawMarkedIn = drawRound;
            if (x->parent && x->parent->layer != x->layer) break;
        }
    }
    // Reconciliation gave `r` a new view: marks it when its drawing may differ.
    void compareDrawing(detail::Record& r, bool fresh, const View& before, const detail::Env* envBefore,
                        const std::string& textBefore);
    // Running animations, and the withAnimation of the render under way.
    detail::Animator animator;
    std::optional<Animation> transaction;

    detail::Record* record(std::uint64_t serial) const {
        auto it = bySerial.find(serial);
        return it == bySerial.end() ? nullptr : it->second;
    }

    // Rebuild.
    void reconcile(detail::Record& r, const View& view, const detail::EnvPtr& env);
    std::unique_ptr<detail::Record> makeRecord(detail::Record* parent, std::string slot, detail::Role role, int modIndex);
    void unmount(std::unique_ptr<detail::Record> r);
    // A child gone in a rebuild: in an animated render its drawing fades out.
    void retire(std::unique_ptr<detail::Record> r);
    // The animation that changes of `r` take in this render's layout: the
    // innermost .animation on it whose value changed, else `inherited`.
    const Animation* animationOf(const detail::Record& r, const Animation* inherited) const;
    // Takes the whole tree down, as when the window closes: disappear events
    // run and tasks are cancelled.
    void teardown();
    // Life cycle after layout.
    void updateAppearance();
    void updateFocus();
    // Layout of every layer (LayoutEngine.cpp).
    void layoutAll();

    detail::Layer* topLayer() const { return layers.empty() ? nullptr : layers.back().get(); }
    detail::Layer* layerOf(const detail::Record* r) const;
    bool isInteractive(const detail::Record* r) const;
    bool isEnabled(const detail::Record* r) const;
    // Text fields: their focus bindings (own and through wrapping ancestors).
    std::vector<const detail::FocusData*> focusBindings(const detail::Record* field) const;
    void focus(detail::Record* field);
    void endEditing();
    void submit(detail::Record* field);
    // A navigation stack's screens after the last render (bottom first).
    detail::NavigationContext* navigationOf(const detail::Record* stack) const;
};

namespace detail {
// The app's own announcements posted so far (postAccessibilityAnnouncement).
std::uint64_t announcementsPosted();
void countAnnouncementPosted();
// A tap on a record, handed to its kind's entry (KindEntries::tap).
struct Tap {
    ViewHost::Impl& host;
    Record& target;
    Point point;
    // Its action ran: an alert's button closes the alert, a menu's item the
    // menu (a date picker's steps stay open), a swipe action hides its
    // row's actions (HostInput.cpp).
    void acted();
};

struct HostAccess {
    static ViewHost::Impl& impl(ViewHost& host) { return *host.impl_; }
    static const ViewHost::Impl& impl(const ViewHost& host) { return *host.impl_; }
    static std::vector<std::string>& openedURLs(ViewHost& host) { return host.openedURLs_; }
    static std::vector<std::string>& sharedItems(ViewHost& host) { return host.sharedItems_; }
    static std::vector<SharedContent>& shares(ViewHost& host) { return host.shares_; }
};

// Children that stacks and lists lay out, with groups, ForEach rows and empty
// views flattened away.
void layoutChildren(const Record& r, std::vector<Record*>& out);
// The same for one child `c` of `r`.
void layoutChild(const Record& r, Record* c, std::vector<Record*>& out);
// The text a record shows, its accessibility label, and so on.
std::string shownText(const Record& r);
std::string accessibilityLabelOf(const Record& r);
// The room a text field keeps around its text.
EdgeInsets fieldPadding(const Env& env);
// Title and toolbar of a navigation screen, looked up in its subtree.
struct ScreenChrome {
    std::optional<TextValue> title;
    TitleDisplayMode displayMode = TitleDisplayMode::automatic;
    bool backButtonHidden = false;
    bool swipeBackDisabled = false;
    bool barHidden = false;
    bool barBackgroundHidden = false;
    std::optional<ColorScheme> barColorScheme;
    // What the bar is drawn for: barColorScheme, else the screen's scheme.
    ColorScheme barScheme = ColorScheme::light;
    std::vector<Record*> items;  // toolbar items, in order
};
ScreenChrome chromeOf(Record* screen);
ToolbarPlacement placementOf(const Record& item);
// The bar above the keyboard: the keyboard items of the innermost stack
// around the field being edited whose top screen has any. It takes its
// height from the bottom of that field's layer, as the keyboard does.
constexpr double kKeyboardBarHeight = 44;
// At a regular width: a sheet's card (a tablet's form sheet), kept this far
// from the window's edges at least, and a confirmation dialog's width.
constexpr Size kFormSheetSize{540, 620};
constexpr double kFormSheetMargin = 20;
constexpr double kRegularDialogWidth = 320;
// Whether scrolling `scroller` puts the keyboard away: at once in the
// immediate mode; in the interactive one only when its content is pulled
// down (the keyboard follows a downward drag away), so content under the
// keyboard's bar can be scrolled up to without losing the field.
bool scrollDismissesKeyboard(const Record& scroller, double pulledDown);
void findKeyboardBar(ViewHost::Impl& im);
inline Rect keyboardBarRect(const Layer& layer) {
    return {layer.frame.x, layer.frame.maxY() - kKeyboardBarHeight, layer.frame.width, kKeyboardBarHeight};
}
// The shown text of a picker's selected option, and an option's tag.
std::string pickerSelectionText(const Record& picker);
// A date picker's value as shown, and the width of the box showing it.
std::string datePickerText(const Record& picker);
double datePickerControlWidth(const Record& picker, const TextMeasurer& measurer);
// The font a text is laid out and drawn in within `width`: the
// environment's, or, when the text does not fit its lines there (or, wrapped,
// a word of it is wider than its line) and may shrink (minimumScaleFactor),
// the largest size down to that factor at which it fits (the smallest when
// none does); with what measuring it answered.
struct FittedText {
    Font font;
    TextMeasurer::Result measured;
};
FittedText fitText(const TextMeasurer& measurer, const std::string& text, const Env& env, std::optional<double> width);
// The width of a text's widest word (between spaces and line breaks) at `font`.
double widestWord(const TextMeasurer& measurer, const std::string& text, const Font& font);
// A text field's text as laid out inside it (TextFieldEditing.cpp): the box
// inside its padding, what is shown (the composition put in at the caret, a
// secure field's characters masked), and where that text's corner is drawn.
struct FieldText {
    Rect inner;
    std::string shown;
    Font font;
    std::optional<double> wrap;  // multi-line fields wrap at the box's width
    bool multiline = false;
    bool editing = false;        // has the keyboard and an EditState
    bool placeholder = false;    // empty: the placeholder is shown
    double lineHeight = 0;
    Point origin;
};
FieldText fieldText(const ViewHost::Impl& im, const Record& field);
// The shown text's offset of a text offset, and back.
std::size_t shownIndex(const Record& field, std::size_t textIndex);
std::size_t textIndex(const Record& field, std::size_t shownIndex);
// After layout: the focused field's scroll keeps its caret in view.
void revealCaret(ViewHost::Impl& im);
// Before that: the scroll view around it scrolls to the caret when it
// moved out of view. True when a scroll offset changed (lay out again).
bool revealCaretInScrollViews(ViewHost::Impl& im);
// The mouse in a field: a press puts the caret (or selects a word or all),
// a drag moves the selection's end; the wheel scrolls a long editor.
bool placeCaretInField(ViewHost::Impl& im, Record& field, Point point, int clicks, bool extend);
bool dragCaretInField(ViewHost::Impl& im, Point point);
// The button released: the selection stays, autoscrolling stops.
void endCaretDrag(ViewHost::Impl& im);
bool scrollField(ViewHost::Impl& im, Record& field, double dy);
const std::any* pickerTag(const Record& option);
// Kinds that draw at places they work out from their frame (a copied
// piece moved by adding to its rectangles would not be to the bit what
// drawing them there gives): drawn anew when shifted.
bool drawsPlacesOfItsOwn(const Record& r);
// What a kind that draws from values no mark reports drew from (drawsLive
// in Draw.cpp), as a key that differs when any of them does.
std::string drawnValues(const ViewHost::Impl& im, const Record& r);
// A picker that shows only its choice, its options in a menu it opens when
// tapped (the styles that do not lay their options out in place).
bool pickerOpensMenu(const Record& picker);
// What one record and everything in it draws (Draw.cpp).
std::vector<DrawCommand> drawRecordTree(const ViewHost::Impl& im, const Record& r);
} // namespace detail

} // namespace tundo::platform::ui
