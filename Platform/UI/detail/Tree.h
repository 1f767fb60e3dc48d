#pragma once

// The layer's internals: what a View's nodes and modifiers hold, the
// environment, and the mounted records the host keeps per identity. Included
// by the layer's own sources and the test driver only.

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
#include "Platform/UI/detail/Kind.h"

#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tundo::platform::ui {
class ViewHost;
struct ComponentAccess {
    static void setSelf(ComponentBase& c, const std::shared_ptr<ComponentBase>& self) { c.self_ = self; }
    static bool isMounted(const ComponentBase& c) { return !c.self_.expired(); }
};
}

namespace tundo::platform::ui::detail {

// A text that is either looked up (localised) or shown as it stands.
struct TextValue {
    std::optional<LocalizedString> localized;
    std::string verbatim;
    std::string resolve() const { return localized ? localized->resolve() : verbatim; }
    std::optional<std::string> key() const { return localized ? std::optional(localized->key) : std::nullopt; }
};

// A view's node: its kind, its children, and the data of its kind, typed in
// the kind's file (a NodeOf<its type>).
struct Node {
    NodeKind kind = NodeKind::empty;
    std::vector<View> children;
    RowIds ids;  // ForEach: one per child
    // The type of the data (typeKey<T>() of NodeOf<T>), none without.
    const void* dataType = nullptr;
};
template <class T>
struct NodeOf final : Node {
    T data;
};

// A node of `kind` holding `data`.
template <class T>
View makeNode(NodeKind kind, T data, std::vector<View> children = {}) {
    auto node = std::make_shared<NodeOf<T>>();
    node->kind = kind;
    node->children = std::move(children);
    node->dataType = typeKey<T>();
    node->data = std::move(data);
    return View(std::move(node));
}
// A node of `kind` without data of its own.
View makeNode(NodeKind kind, std::vector<View> children = {});

[[noreturn]] void wrongNodeData(NodeKind kind);
// The node's data, which is a T (its kind's).
template <class T>
const T& nodeData(const Node& node) {
    if (node.dataType != typeKey<T>()) wrongNodeData(node.kind);
    return static_cast<const NodeOf<T>&>(node).data;
}
// The node's data if it is a T, else null.
template <class T>
const T* nodeDataIf(const Node& node) {
    return node.dataType == typeKey<T>() ? &static_cast<const NodeOf<T>&>(node).data : nullptr;
}

enum class ModKind {
    padding, frame, flexFrame, offset, fixedSize, layoutPriority, aspectRatio, resizable, zIndex,
    background, backgroundStyle, overlay, border, clipShape, shadow, opacity, hidden, contentShape, allowsHitTesting,
    environment,  // every inherited setting: data is an EnvEdit
    safeAreaInset,
    onSubmit, focused, tag, scrollIndicators, scrollContentBackground, listRowInsets, listRowBackground,
    listRowSeparator, listRowSeparatorTint,
    accessibilityLabel, accessibilityIdentifier, accessibilityHidden, accessibilityElement, accessibilityTraits,
    accessibilityValue, accessibilityHint,
    onTap, onLongPress, drag, swipeActions, refreshable, exitCommand,
    onAppear, onDisappear, task, onChange, timer, notification, explicitId, scrollGeometry, geometryChange,
    sheet, sheetItem, alert, presentationDetents, interactiveDismissDisabled, dragIndicator, fileImporter, photosPickerSheet,
    navigationTitle, titleDisplayMode, toolbar, toolbarVisibility, toolbarBackground, toolbarColorScheme, backButtonHidden,
    swipeBackDisabled,
    destination, destinationFlag,
    animation, transition
};

[[noreturn]] void wrongModData(ModKind kind);

// A modifier: its kind and its payload, whose type the kind's builder
// (Views.cpp) gives; shared, as a view's modifiers never change.
struct Mod {
    template <class T>
    Mod(ModKind kind, T value)
        : kind(kind), type_(typeKey<std::decay_t<T>>()), data_(std::make_shared<const std::decay_t<T>>(std::move(value))) {}

    ModKind kind;

    // The payload, which is a T.
    template <class T>
    const T& as() const {
        if (type_ != typeKey<T>()) wrongModData(kind);
        return *static_cast<const T*>(data_.get());
    }
    // The payload if it is a T, else null.
    template <class T>
    const T* dataIf() const {
        return type_ == typeKey<T>() ? static_cast<const T*>(data_.get()) : nullptr;
    }

private:
    const void* type_;
    std::shared_ptr<const void> data_;
};

// Whether two modifiers hold equal payloads of type T.
template <class T>
bool sameAs(const Mod& a, const Mod& b) {
    const T* x = a.dataIf<T>();
    const T* y = b.dataIf<T>();
    return x && y && *x == *y;
}

// Whether two modifiers' payloads of type T agree by `same` (the parts that matter).
template <class T, class Same>
bool sameBy(const Mod& a, const Mod& b, Same same) {
    const T* x = a.dataIf<T>();
    const T* y = b.dataIf<T>();
    return x && y && same(*x, *y);
}

struct ModLink {
    Mod mod;
    std::shared_ptr<const ModLink> inner;
};

// ---- the environment ------------------------------------------------------------

struct NavigationContext;
struct PresentationContext;

// A setting added here is compared in sameEnvironment (Reconcile.cpp).
struct Env {
    Font font = Font::body;
    // Set by .font(): a control's own default font then gives way to it.
    bool fontChosen = false;
    std::optional<FontWeight> weight;
    std::optional<FontDesign> design;
    bool bold = false;
    bool italic = false;
    bool monospacedDigits = false;
    double tracking = 0;
    bool strikethrough = false;
    std::optional<Color> strikethroughColor;
    ImageInterpolation interpolation = ImageInterpolation::medium;
    ShapeStyle foreground = Color::primary;
    // Set by .foregroundStyle(): a button's label then keeps it instead of the tint.
    bool foregroundChosen = false;
    // The palette's second colour, for a symbol's second layer.
    std::optional<ShapeStyle> secondaryForeground;
    std::optional<Color> tint;
    std::optional<int> lineLimit;
    std::optional<std::pair<int, int>> lineRange;
    TruncationMode truncation = TruncationMode::tail;
    // How far a text that does not fit its lines may shrink (1: not at all).
    double minimumScaleFactor = 1;
    TextAlignment multilineAlignment = TextAlignment::leading;
    TextCase textCase = TextCase::none;
    bool textSelectable = false;
    ImageScale imageScale = ImageScale::medium;
    bool enabled = true;
    ButtonStyle buttonStyle = ButtonStyle::automatic;
    ControlSize controlSize = ControlSize::regular;
    ToggleStyle toggleStyle = ToggleStyle::automatic;
    PickerStyle pickerStyle = PickerStyle::automatic;
    ListStyle listStyle = ListStyle::automatic;
    TextFieldStyle textFieldStyle = TextFieldStyle::automatic;
    DatePickerStyle datePickerStyle = DatePickerStyle::automatic;
    bool labelsHidden = false;
    KeyboardType keyboardType = KeyboardType::standard;
    TextContentType contentType = TextContentType::none;
    SubmitLabel submitLabel = SubmitLabel::returnKey;
    TextInputAutocapitalization autocapitalization = TextInputAutocapitalization::sentences;
    bool autocorrectionDisabled = false;
    ScrollDismissesKeyboardMode scrollDismissesKeyboard = ScrollDismissesKeyboardMode::automatic;
    // Room a vertical scroll view, list or form adds after its content's end.
    double scrollContentBottomMargin = 0;
    // Where a vertical scroll view rests along its height (0 top, 1 bottom).
    std::optional<double> scrollAnchorY;
    std::function<Task<void>()> refresh;
    // Set where `refresh` calls through the box of the record that made it
    // (the record of the refreshable view), which each rebuild of that
    // record fills anew: two such environments from one record refresh
    // alike, so what is built within compares as unchanged. Null for an
    // action set by a modifier and not yet boxed.
    const void* refreshSource = nullptr;
    bool inList = false;
    bool inMenu = false;
    // The ColorSchemeKey entry, kept at hand for drawing; whether it came
    // from .preferredColorScheme (which the window takes as its own).
    ColorScheme colorScheme = ColorScheme::light;
    bool colorSchemePreferred = false;
    // The app's own colours for the platform's roles, if it gives any.
    std::shared_ptr<const RoleColors> roleColors;
    // Keyed entries (environment objects and values), innermost first;
    // `equals` compares two values of the key's type (none: never equal).
    struct Entry {
        const void* key;
        std::any value;
        std::shared_ptr<const Entry> next;
        AnyEquals equals = nullptr;
    };
    std::shared_ptr<const Entry> entries;
    NavigationContext* navigation = nullptr;
    int navigationScreen = -1;

    const std::any* find(const void* key) const {
        for (const Entry* e = entries.get(); e; e = e->next.get())
            if (e->key == key) return &e->value;
        return nullptr;
    }
    void set(const void* key, std::any value, AnyEquals equals = nullptr) {
        if (key == typeKey<ColorSchemeKey>()) colorScheme = std::any_cast<ColorScheme>(value);
        entries = std::make_shared<Entry>(Entry{key, std::move(value), entries, equals});
    }
    // The font with the weight, design and traits set around it applied.
    Font resolvedFont() const {
        Font f = font;
        if (weight) f.weight = *weight;
        if (bold) f.weight = FontWeight::bold;
        if (design) f.design = *design;
        if (italic) f.italic = true;
        if (monospacedDigits) f.monospacedDigits = true;
        if (tracking != 0) f.tracking = tracking;
        return f;
    }
};
using EnvPtr = std::shared_ptr<const Env>;

// One inherited setting, applied to a copy of the environment.
using EnvEdit = std::function<void(Env&)>;

// ---- payloads of modifiers -----------------------------------------------------------

struct FrameData {
    FrameOptions options;
};
struct BackgroundData {
    View content;
    Alignment alignment;
};
struct SafeAreaInsetData {
    View content;
    VerticalEdge edge;
    SafeAreaInsetOptions options;
};
struct BackgroundStyleData {
    ShapeStyle style;
    std::optional<ShapeValue> shape;
};
struct BorderData {
    Color color;
    double width;
};
struct FixedSizeData {
    bool horizontal;
    bool vertical;
};
struct AspectData {
    std::optional<double> ratio;
    ContentMode mode;
};
struct FocusData {
    std::function<bool()> isFocused;
    std::function<void(bool)> setFocused;
};
struct TapData {
    std::function<void()> action;
    int count = 1;
};
struct LongPressData {
    std::function<void()> action;
    double minimumDuration = 0.5;
    double maximumDistance = 10;
};
struct DragData {
    DragGesture gesture;
    bool simultaneous = false;
};
struct SwipeData {
    std::vector<View> buttons;
    HorizontalEdge edge = HorizontalEdge::trailing;
    bool allowsFullSwipe = true;
};
struct TaskData {
    std::optional<std::any> id;
    AnyEquals equals = nullptr;
    std::function<Task<void>()> action;
    TaskPriority priority = TaskPriority::userInitiated;
};
struct ChangeData {
    std::any value;
    AnyEquals equals = nullptr;
    std::function<void(const std::any&, const std::any&)> action;
};
struct TimerData {
    std::chrono::nanoseconds interval;
    std::function<void()> action;
};
struct NotificationData {
    std::string name;
    std::function<void(const Notification&)> action;
};
struct SheetData {
    Binding<bool> isPresented;
    std::function<View()> content;
    std::function<void()> onDismiss;
    bool fullScreen = false;
};
struct SheetItemData {
    std::function<std::optional<std::string>()> itemId;
    std::function<View()> content;
    std::function<void()> clear;
    std::function<void()> onDismiss;
};
struct AlertData {
    View title;
    Binding<bool> isPresented;
    std::vector<View> actions;
    std::optional<View> message;
    bool dialog = false;
    Visibility titleVisibility = Visibility::automatic;
};
struct FileImporterData {
    Binding<bool> isPresented;
    std::vector<std::string> allowedContentTypes;
    bool allowsMultiple = false;
    std::function<void(const FileImportResult&)> onCompletion;
};
struct PhotosPickerSheetData {
    Binding<bool> isPresented;
    Binding<std::vector<PhotoPickerItem>> selection;
    int maxSelectionCount = 1;
    PhotosPickerFilter filter = PhotosPickerFilter::any;
};
struct ToolbarData {
    std::vector<ToolbarItem> items;
};
struct DestinationData {
    std::type_index type = typeid(void);
    std::function<View(const std::any&)> build;
};
struct AnimationData {
    Animation animation;
    std::any value;
    AnyEquals equals = nullptr;
};
struct DestinationFlagData {
    Binding<bool> isPresented;
    std::function<View()> build;
};

// ---- mounted records ---------------------------------------------------------------

// Why a record is its parent's child.
enum class Role {
    content,      // structural child (stack child, body, label, ...)
    background, overlay, rowBackground,
    toolbarItem, swipeAction,
    sheet, alertTitle, alertMessage, alertAction,
    screen        // a navigation stack's screen (root, pushed or flagged)
};

struct Layer;

// What a record remembers for its stateful modifiers, by modifier position
// among those of the same kind.
struct ModState {
    // task
    TaskHandle task;
    std::optional<std::any> taskId;
    bool taskStarted = false;
    // onChange
    std::optional<std::any> lastValue;
    // timer / notification, and the action they call (the latest given)
    std::shared_ptr<RepeatingTimer> timer;
    Subscription subscription;
    std::shared_ptr<std::function<void()>> timerAction;
    std::shared_ptr<std::function<void(const Notification&)>> notificationAction;
    // presentations
    bool wasPresented = false;
    std::optional<std::string> presentedItem;
    std::function<void()> onDismiss;
    // geometry
    std::optional<Rect> lastGeometry;
    std::optional<ScrollGeometry> lastScroll;
    // swipe actions revealed
    bool revealed = false;
    // .animation: whether its value changed in the render of that stamp
    std::uint64_t animationStamp = 0;
    bool animationChanged = false;
};

// What a kind keeps of its own across renders (a date picker's month shown,
// a stack's path, a picture as it loads), typed in the kind's file and held
// by the record (Record::state): made when first asked for, gone with it.
struct KindState {
    virtual ~KindState() = default;
};

// A text field's caret, selection and composition while it is edited (the
// field's kind state: editState).
struct EditState final : KindState {
    std::size_t caret = 0;       // byte offsets into the field's text
    std::size_t anchor = 0;      // the selection's other end (== caret: none)
    std::string composition;     // an input method's text, not yet committed
    std::string knownText;       // the text the offsets are for
    bool reveal = true;          // the next layout scrolls the caret into view
    Point scroll;                // how far the text is scrolled in the field
    Size scrolledIn;             // the room the text had when it was scrolled
    std::optional<double> goalX; // the column that up and down keep
    // Undo and redo: the text and selection before each step (after it, on
    // the redo side); a run of typing or of deleting grows its step while
    // each edit goes on where the last one ended.
    struct Snapshot {
        std::string text;
        std::size_t caret = 0;
        std::size_t anchor = 0;
    };
    std::vector<Snapshot> undo;
    std::vector<Snapshot> redo;
    enum class Run { none, typing, deletingBackward, deletingForward };
    Run run = Run::none;
    std::size_t runEnd = 0;  // where the caret stood after the run's last edit
};

// What drawing puts in place of the colours a view left as they came, where
// a piece is drawn: the primary colour (white on a dark bar or a swipe
// action), a control's label that kept the foreground it was given (the
// button's tint, red, white on a filled button), the tint that stands
// for the accent colour (white on a dark bar), and the colour scheme a bar
// of its own scheme draws its items in.
struct Ink {
    std::optional<Color> primary;
    std::optional<Color> label;
    // A swipe action's white label: a button in it keeps it.
    bool labelFixed = false;
    std::optional<Color> accent;
    std::optional<ColorScheme> scheme;
    friend bool operator==(const Ink&, const Ink&) = default;
};

struct Record {
    Record* parent = nullptr;
    ViewHost* host = nullptr;
    std::uint64_t serial = 0;
    std::string slot;
    Role role = Role::content;
    int modIndex = -1;          // owning modifier, for modifier children
    int itemIndex = -1;         // which item of that modifier (toolbar, actions)
    std::shared_ptr<Record*> alive = std::make_shared<Record*>(this);
    std::vector<Rect> levelRects;  // frame inside each modifier level (0: the node)
    std::vector<Point> shownOffsets;  // each offset modifier as shown (animated)
    std::vector<Rect> decorations; // separators, bars: drawn, not hit
    std::optional<Rect> listRow;   // a row of a list or form: the row's whole rectangle, insets too
    std::optional<Rect> listSection;  // a row of a grouped list, or its swipe action: the rounded section it lies in
    // A grouped list: its sections' rounded rectangles, each with the runs of
    // its rows that take the default row fill (no background of their own).
    struct SectionShape {
        Rect rect;
        std::vector<Rect> filled;
        friend bool operator==(const SectionShape&, const SectionShape&) = default;
    };
    std::vector<SectionShape> listSections;
    NavigationContext* navigation = nullptr;  // a stack's bookkeeping of this render
    const void* typeTag = nullptr;
    View view;
    std::vector<const Mod*> mods;  // innermost first, pointing into view's chain
    EnvPtr env;                    // as the content sees it
    EnvPtr inheritedEnv;           // as the parent gave it
    // A component whose state changed since its body last ran.
    bool needsBody = false;
    // A screen under the top one of its stack: its body was found keepable
    // as built, and nothing in it changed or was rebuilt since (cleared up
    // the parents by a change inside).
    bool keptAsBuilt = false;
    // Walked as not displayed by the last appearance walk (so is all it holds).
    bool walkedHidden = false;
    // A screen under the top one whose records were all cleared of layout
    // since it went under: it is not laid out until it is on top again.
    bool layoutClearedUnder = false;
    std::shared_ptr<ComponentBase> component;
    std::vector<std::unique_ptr<Record>> children;
    std::map<std::pair<ModKind, int>, ModState> modStates;
    // Observations made by a component's body, redrawn on change.
    std::vector<Subscription> observations;
    std::set<const void*> observedKeys;

    // Kept state that several kinds share (scroll views, lists, forms and
    // menus scroll; lazy stacks, grids, lists and ForEach window their
    // rows); what one kind keeps alone is its kind's state (an open menu's
    // flag too).
    Point scrollOffset;
    Size scrollContentSize;
    // A vertical scroller filling a view with insets at its safe area's
    // edges: the room they take before (top) and after (bottom) its content,
    // as that view's layout set it in pass `safeAreaPass`, and as it was
    // last placed with.
    EdgeInsets safeAreaInsets;
    std::uint64_t safeAreaPass = 0;
    EdgeInsets contentInsets;
    bool refreshing = false;
    // The refresh action its own modifiers set, as its environment calls it
    // (Env::refreshSource).
    std::shared_ptr<std::function<Task<void>()>> refreshBox;
    // What its kind keeps of its own (a KindState of the kind's file).
    std::unique_ptr<KindState> kindState;
    const void* kindStateType = nullptr;
    // A lazy stack: where its content started inside its scroll view's
    // content at the last layout (the rows it shows follow from that).
    std::optional<double> offsetInScroll;

    // Per render.
    std::uint64_t stamp = 0;
    bool displayed = false;   // part of what is on screen (top screen, shown layer)
    bool appeared = false;
    bool laidOut = false;
    Rect frame;               // outermost, offsets included
    Rect contentFrame;        // the node itself, inside its modifiers
    Rect visibleClip;         // the part of the window it can be seen in
    bool hiddenByModifier = false;
    double opacity = 1;
    std::string resolvedText; // text nodes: as shown
    Layer* layer = nullptr;
    // Where anything under it could answer a tap in the top layer, as the
    // host's tap bounds numbered `tapBoundsRound` found (detail::tapBounds).
    mutable Rect tapBound;
    mutable std::uint64_t tapBoundsRound = 0;

    // Kept layout. What this record answered to each proposal holds while
    // layoutEpoch stays: a change to it, or to anything inside it, gives it
    // and its ancestors a new one (once per render, markedIn).
    std::uint64_t layoutEpoch = 0;
    std::uint64_t markedIn = 0;
    // Its layout reads what no rebuild reports (a binding's text, a scroll
    // offset, the viewport): a new epoch at every layout.
    bool layoutVolatile = false;
    // Its last placement: in which pass, at which epoch, with what; the
    // records that placement placed have their placedSeq in
    // [placedSeq, placedSeqEnd].
    std::uint64_t placedPass = 0;
    std::uint64_t placedEpoch = 0;
    std::uint64_t placedSeq = 0;
    std::uint64_t placedSeqEnd = 0;
    Rect placedRect;
    Rect placedClip;
    double placedOpacity = 1;
    bool placedHidden = false;

    // Kept drawing. What it and everything under it drew stands in the last
    // draw list, inside the piece of the record that drew it (pieceIn), at
    // pieceAt from that piece's start; it holds while nothing marked its
    // drawing changed since the round it was drawn in (drawMarkedIn <=
    // pieceRound) and it is drawn with the same opacity, shadow and inks. The draw list keeps these as it goes (hence mutable).
    std::uint64_t drawMarkedIn = 0;
    // It draws what no mark reports: the values it drew from are compared
    // at each list (a navigation stack's bar in layout), and when they
    // differ it and its ancestors are drawn anew.
    bool drawsLive = false;
    std::optional<std::string> drawnValues;
    mutable std::uint64_t pieceRound = 0;
    mutable std::uint64_t pieceId = 0;
    mutable std::uint64_t pieceIn = 0;
    mutable std::size_t pieceAt = 0;
    mutable std::size_t pieceLen = 0;
    mutable double pieceOpacity = 1;
    mutable std::optional<Shadow> pieceShadow;
    mutable Ink pieceInk;
    // Layout moved it (and what it placed) since its piece was drawn: the
    // piece stands this far from where it was drawn.
    mutable Point pieceShift;

    const Node& node() const { return view.node(); }
    NodeKind kind() const { return view.node().kind; }
    template <class T>
    const T& data() const {
        return nodeData<T>(view.node());
    }
    // Its kind's state, a T (made when first asked for), and the same if it
    // was made (else null).
    template <class T>
    T& state() {
        static_assert(std::is_base_of_v<KindState, T>);
        if (kindStateType != typeKey<T>()) {
            kindState = std::make_unique<T>();
            kindStateType = typeKey<T>();
        }
        return static_cast<T&>(*kindState);
    }
    template <class T>
    const T* stateIf() const {
        return kindStateType == typeKey<T>() ? static_cast<const T*>(kindState.get()) : nullptr;
    }
    template <class T>
    T* stateIf() {
        return kindStateType == typeKey<T>() ? static_cast<T*>(kindState.get()) : nullptr;
    }
    template <class T>
    const T* modData(ModKind kind) const {
        for (auto it = mods.rbegin(); it != mods.rend(); ++it)
            if ((*it)->kind == kind) return (*it)->dataIf<T>();
        return nullptr;
    }
    bool hasMod(ModKind kind) const {
        for (const Mod* m : mods)
            if (m->kind == kind) return true;
        return false;
    }
    Record* child(Role role, int modIndex = -1) const {
        for (auto& c : children)
            if (c->role == role && (modIndex < 0 || c->modIndex == modIndex)) return c.get();
        return nullptr;
    }
};

// A text field's edit state, made when first asked for; one never edited
// reads as a fresh one.
inline EditState& editState(Record& field) { return field.state<EditState>(); }
inline const EditState& editState(const Record& field) {
    static const EditState fresh;
    const EditState* kept = field.stateIf<EditState>();
    return kept ? *kept : fresh;
}

// The axes `r` scrolls its content along (KindEntries::scrollAxes); 0: none.
inline unsigned scrollAxesOf(const Record& r) {
    auto axes = kindOf(r.kind()).scrollAxes;
    return axes ? unsigned(axes(r)) : 0;
}
inline bool scrollsVertically(const Record& r) { return scrollAxesOf(r) & unsigned(Axis::vertical); }

// A navigation link in a list's row ends in the platform's disclosure
// chevron, its label this much narrower. One that is the row (itself, or
// all a section, ForEach, group or component there shows) is as wide as
// offered; one placed among the row's other views is as wide as its label
// and the chevron, so where the row puts it the chevron follows its label.
constexpr double kDisclosureWidth = 24;
inline bool showsDisclosure(const Record& r) {
    return r.kind() == NodeKind::navigationLink && r.env && r.env->inList && !r.env->inMenu &&
           r.env->buttonStyle == ButtonStyle::automatic;
}
inline bool isListRow(const Record& r) {
    for (const Record* p = r.parent; p; p = p->parent) {
        if (p->kind() == NodeKind::list || p->kind() == NodeKind::form) return true;
        if (!kindOf(p->kind()).transparent) return false;
    }
    return false;
}

// What a scroll view, list or form shows clear of the insets at its safe
// area's edges, which its content scrolls under.
inline Rect unobscuredFrame(const Record& scroller) {
    const EdgeInsets& in = scroller.contentInsets;
    const Rect& f = scroller.contentFrame;
    return {f.x, f.y + in.top, f.width, std::max(0.0, f.height - in.top - in.bottom)};
}

// A navigation stack's bookkeeping during one render.
struct NavigationContext {
    Record* stack = nullptr;
    std::vector<DestinationData> destinations;
    std::vector<Record*> screens;  // bottom first
    struct ScreenInfo {
        enum class Kind { root, path, flag } kind = Kind::root;
        std::size_t pathIndex = 0;
        Binding<bool> flag;
    };
    std::vector<ScreenInfo> infos;
};

enum class LayerKind { root, sheet, fullScreenCover, alert, confirmationDialog, menu, fileImporter, photosPicker };

// A presented layer: the root content, a sheet, an alert, an open menu.
struct Layer {
    LayerKind kind = LayerKind::root;
    Record* presenter = nullptr;  // record carrying the modifier (or menu)
    Record* content = nullptr;    // record of the layer's content (sheet/root)
    int modIndex = -1;
    Rect frame;
    const AlertData* alert = nullptr;
    const FileImporterData* importer = nullptr;
    const PhotosPickerSheetData* photos = nullptr;
    std::function<void()> dismiss;  // closes it from outside (the driver's swipe down)
    bool interactiveDismissDisabled = false;
    std::vector<PresentationDetent> detents;
    // A sheet at a regular width: a card in the middle of the window.
    bool formSheet = false;
};

} // namespace tundo::platform::ui::detail
