#pragma once

// Drives a screen headlessly in tests: renders it at a window size with the
// services it needs, finds what it shows, acts on it as a user would, and
// moves virtual time. Needs a VirtualRuntime in scope, or a RealRuntime for
// screens over real services (then time is real: waitUntil() and
// waitUntilIdle() instead of advance()). Every action lets the main loop run
// what is due afterwards; on virtual time its effects are visible at once.
//
//   VirtualRuntime rt;
//   ScreenDriver ui(LoginView{});
//   ui.environmentObject(services);
//   ui.typeText(withKey("auth.username"), "mia");
//   ui.tap(withText("Log in"));
//   EXPECT_TRUE(ui.exists(withKey("login.error.credentials_required")));

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/Kinds/Progress.h"
#include "Platform/UI/Kinds/TextField.h"
#include "Platform/UI/detail/Tree.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tundo::platform::ui::testing {

using ViewKind = detail::NodeKind;

// A test step that cannot be done: nothing matches, several match, the view
// is not in view, and so on. The message carries the screen's dump.
class UITestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What to look for. Combine conditions with && and narrow the scope with
// inside() / inTopLayer().
class Query {
public:
    using Predicate = std::function<bool(const detail::Record&)>;
    Query() = default;
    Query(std::string description, Predicate predicate);

    Query operator&&(const Query& other) const;
    Query operator||(const Query& other) const;
    // Only views inside a view matching `container`.
    Query inside(const Query& container) const;
    // Only views of the topmost presented layer (a sheet, an alert, a menu).
    Query inTopLayer() const;
    // The n-th match (0-based), in the order views are drawn.
    Query nth(int index) const;
    Query first() const { return nth(0); }

    bool matches(const detail::Record& r) const;
    std::string describe() const;
    bool topLayerOnly() const { return topLayer_; }
    std::optional<int> index() const { return index_; }

private:
    std::vector<std::string> descriptions_;
    std::vector<Predicate> predicates_;
    std::vector<Query> containers_;
    bool topLayer_ = false;
    std::optional<int> index_;
};

// Text that came from this localisation key (texts, placeholders, labels).
Query withKey(const std::string& key);
Query withText(const std::string& text);
Query containingText(const std::string& fragment);
// Accessibility label of an accessibility element (controls, texts, combined rows).
Query withLabel(const std::string& label);
Query withIdentifier(const std::string& identifier);
Query withSystemImage(const std::string& name);
Query ofKind(ViewKind kind);
// Anything shown (the whole tree); useful with inside().
Query anything();

class ScreenDriver;

// One run of a text (texts joined with +), as it is drawn: the run's own
// styling applied over the text view's.
struct TextRunInfo {
    std::string text;
    std::optional<std::string> key;
    Font font;
    ShapeStyle foregroundStyle;
};

// A view on screen, followed across renders by its identity.
class Element {
public:
    Element(ScreenDriver* driver, std::uint64_t serial) : driver_(driver), serial_(serial) {}

    bool exists() const;
    ViewKind kind() const;
    // The text shown by the view (a text, a field's value, a button's label).
    std::string text() const;
    // The first localisation key of a text in it.
    std::optional<std::string> key() const;
    std::string label() const;
    std::optional<std::string> identifier() const;
    std::optional<std::string> systemImageName() const;
    bool isEnabled() const;
    // In the window and not scrolled or clipped away, and not hidden.
    bool isVisible() const;
    bool isHidden() const;
    bool isFocused() const;
    // Selected: the accessibility trait, a chosen picker option.
    bool isSelected() const;
    // Every accessibility trait added to it, together.
    AccessibilityTraits accessibilityTraits() const;
    Rect frame() const;
    Rect contentFrame() const;
    // Controls: toggle on, field text, picker selection, stepper and slider value.
    bool isOn() const;
    std::string value() const;
    double numericValue() const;
    std::optional<std::chrono::system_clock::time_point> date() const;
    // How it is drawn and what keyboard it asks for (inherited settings).
    Font font() const;
    ShapeStyle foregroundStyle() const;
    // Drawn with a line through it (.strikethrough), and the line's own colour.
    bool isStruckThrough() const;
    std::optional<Color> strikethroughColor() const;
    // The runs of a text view, in order.
    std::vector<TextRunInfo> textRuns() const;
    bool isSecure() const;
    KeyboardType keyboardType() const;
    TextContentType textContentType() const;
    SubmitLabel submitLabel() const;
    TextInputAutocapitalization autocapitalization() const;
    bool autocorrectionDisabled() const;
    std::string describe() const;

    detail::Record& record() const;

private:
    ScreenDriver* driver_;
    std::uint64_t serial_;
};

struct AlertInfo {
    std::string title;
    std::string message;
    struct Action {
        std::string text;
        ButtonRole role = ButtonRole::none;
        bool enabled = true;
    };
    std::vector<Action> actions;
    bool isDialog = false;
};

struct PresentationInfo {
    detail::LayerKind kind;
    Rect frame;
    bool interactiveDismissDisabled = false;
    std::vector<PresentationDetent> detents;
};

struct NavigationInfo {
    std::size_t depth = 0;  // screens above the root
    std::optional<std::string> title;
    std::optional<std::string> titleKey;
    TitleDisplayMode displayMode = TitleDisplayMode::automatic;
    bool backButtonVisible = false;
    bool swipeBackEnabled = false;
    bool barBackgroundVisible = true;
    ColorScheme barColorScheme = ColorScheme::light;
};

struct ToolbarItemInfo {
    ToolbarPlacement placement;
    Element element;
};

// A real-time limit times TUNDO_TEST_WAIT_SCALE (1 when unset; the sanitizer
// tree sets it, as it runs several times slower). A wait ends once its
// condition holds, so a longer limit only bounds how long a failure takes.
std::chrono::milliseconds realTimeLimit(std::chrono::milliseconds limit);

class ScreenDriver {
public:
    explicit ScreenDriver(View root, Size viewport = {390, 844});
    ~ScreenDriver();

    template <class T>
    ScreenDriver& environmentObject(std::shared_ptr<T> object) {
        host_.environmentObject(std::move(object));
        return *this;
    }
    template <class Key>
    ScreenDriver& environment(typename Key::Value value) {
        host_.environment<Key>(std::move(value));
        return *this;
    }
    void setViewport(Size size);
    // As the desktop window is resized: the viewport, and the horizontal
    // size class its width gives.
    void resizeWindow(Size size);
    void setScenePhase(ScenePhase phase);
    void setHorizontalSizeClass(std::optional<UserInterfaceSizeClass> sizeClass);

    ViewHost& host() { return host_; }
    // The virtual loop; throws on a real one.
    VirtualMainLoop& loop();
    bool onRealTime() const { return real_ != nullptr; }

    // Animations finish at once unless turned on here; then advance() moves
    // them on the virtual clock, and finishAnimations() ends them.
    void setAnimationsEnabled(bool enabled);
    void finishAnimations();

    // Renders (if not yet done) and lets the loop run until idle.
    void settle();
    void advance(std::chrono::nanoseconds delay);
    void runUntilIdle() { settle(); }

    // Lets the loop run (on virtual time: moves to each next timer) until
    // `condition` holds; throws UITestError naming `what`, with the screen's
    // dump, when it does not within `timeout`.
    void waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                   const std::string& what = "the condition");
    void waitUntilShown(const Query& query, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Until nothing is left to do now: no work posted, no timer due, nothing
    // busy by the busy check (on real time: requests in flight), and the
    // screen drawn.
    void waitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void setBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

    // ---- finding
    Element find(const Query& query);
    std::vector<Element> findAll(const Query& query);
    bool exists(const Query& query);
    std::size_t count(const Query& query);

    // ---- acting; each returns false when the view did not react (disabled,
    // covered, nothing there), and throws when the step cannot be done.
    bool tap(const Query& query);
    bool tapAt(Point point);
    bool longPress(const Query& query, double seconds = 0.6);
    // A drag starting at the view's centre, moving by `translation`.
    bool drag(const Query& query, Size translation);
    bool typeText(const Query& field, const std::string& text);
    bool replaceText(const Query& field, const std::string& text);
    bool clearText(const Query& field) { return replaceText(field, ""); }
    bool deleteBackward(const Query& field, int count = 1);
    bool focus(const Query& field);
    // The return key of the focused field.
    bool submit();
    // Keys that move the keyboard's focus and act (Tab, Space, Return,
    // Escape, the arrows), as the window passes them on; false when nothing
    // took the key.
    bool pressKey(HostInput::Key key);
    // The control with the keyboard's focus (none: an empty optional).
    std::optional<Element> focusedControl();
    void endEditing();
    bool toggle(const Query& toggle);
    bool pick(const Query& picker, const std::string& optionText);
    bool setDate(const Query& datePicker, std::chrono::system_clock::time_point date);
    bool increment(const Query& stepper);
    bool decrement(const Query& stepper);
    bool slide(const Query& slider, double value);
    // Swipe actions of a list row: their texts, and choosing one.
    std::vector<std::string> swipeActions(const Query& row, HorizontalEdge edge = HorizontalEdge::trailing);
    bool chooseSwipeAction(const Query& row, const std::string& text, HorizontalEdge edge = HorizontalEdge::trailing);
    // A full swipe runs the first action, when the row allows it.
    bool fullSwipe(const Query& row, HorizontalEdge edge = HorizontalEdge::trailing);
    // The topmost alert or confirmation dialog.
    std::optional<AlertInfo> alert();
    bool chooseAlertAction(const std::string& text);
    // Taps outside a confirmation dialog.
    bool dismissDialog();
    bool chooseMenuItem(const Query& menu, const std::string& itemText);
    // Swipes the topmost sheet down; refused when interactive dismissal is off.
    bool dismissSheet();
    // The back button, or the edge swipe, of the innermost shown stack.
    bool back();
    bool swipeBack();
    // Pulls the list or scroll view down and waits until its refresh ends.
    void pullToRefresh(const Query& scrollable = Query());
    bool isRefreshing(const Query& scrollable = Query());
    void scrollTo(const Query& query);
    void scrollToEnd(const Query& scrollable = Query());
    void scroll(const Query& scrollable, double dy, double dx = 0);
    void importFiles(std::vector<std::string> paths);
    void cancelFileImporter();
    // Chooses `items` in the shown photo picker (or the one picker button):
    // those its filter does not offer are left out, then the first ones up
    // to its limit are taken.
    void pickPhotos(std::vector<PhotoPickerItem> items);

    // ---- inspecting
    NavigationInfo navigation();
    std::vector<PresentationInfo> presentations();
    std::vector<ToolbarItemInfo> toolbarItems();
    Element focusedField();
    std::vector<std::string> announcements() const { return *announcements_; }
    const std::vector<std::string>& openedURLs() const { return host_.openedURLs(); }
    const std::vector<std::string>& sharedItems() const { return host_.sharedItems(); }
    // Each share with its subject (ShareLink or the default ShareAction).
    const std::vector<SharedContent>& shares() const { return host_.shares(); }
    std::string dump();
    std::vector<DrawCommand> drawList();

private:
    friend class Element;
    ViewHost::Impl& impl();
    void ensureShown();
    detail::Record* resolve(const Query& query);
    std::vector<detail::Record*> matches(const Query& query);
    [[noreturn]] void fail(const std::string& message);
    detail::Record* controlOf(detail::Record* r, ViewKind kind, const char* what);
    detail::Record* topStack();
    void activate(detail::Record* target, Point point);
    Point visibleCenter(detail::Record* r);
    void driveUntil(const std::function<bool()>& done);
    // Runs what is due now (on virtual time: until idle).
    void runLoop();

    VirtualMainLoop* virtual_ = nullptr;
    RealMainLoop* real_ = nullptr;
    std::function<bool()> busy_;
    ViewHost host_;
    bool shown_ = false;
    std::shared_ptr<std::vector<std::string>> announcements_ = std::make_shared<std::vector<std::string>>();
    Subscription announcementSubscription_;
};

} // namespace tundo::platform::ui::testing
