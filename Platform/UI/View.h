#pragma once

// Views as values. A screen's body() builds a tree of View values from its
// state; the host (ViewHost) turns successive trees into a mounted tree whose
// per-node state, tasks and appearance survive rebuilds by identity. A View is
// two shared pointers: its base node and its chain of modifiers, so building
// and copying views is cheap and nothing is mutated once built.

#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Binding.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/ViewOptions.h"

#include <any>
#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace tundo::platform {
struct Notification;
}

namespace tundo::platform::ui {

class View;
class ComponentBase;
class Layout;
struct ScrollViewProxy;
struct GeometryProxy;
struct ScrollGeometry;

namespace detail {
struct Node;
struct ModLink;
struct Mod;

// A process-unique key per type, for environment entries and component types.
template <class T>
const void* typeKey() {
    static const char key = 0;
    return &key;
}

std::string idString(const std::string& s);
std::string idString(const char* s);
std::string idString(std::int64_t i);
template <class I>
    requires std::is_integral_v<I>
std::string idString(I i) {
    return idString(std::int64_t(i));
}
template <class T>
std::string idString(const std::optional<T>& o) {
    return o ? idString(*o) : std::string("\x01nil");
}

using AnyEquals = bool (*)(const std::any&, const std::any&);
template <class T>
bool anyEquals(const std::any& a, const std::any& b) {
    const T* x = std::any_cast<T>(&a);
    const T* y = std::any_cast<T>(&b);
    return x && y && *x == *y;
}

template <class T>
using Decayed = std::conditional_t<std::is_convertible_v<T, std::string> && !std::is_same_v<std::decay_t<T>, std::string>,
                                   std::string, std::decay_t<T>>;
} // namespace detail

struct ToolbarItem;

// ---- the view value ---------------------------------------------------------

class View {
public:
    View();  // an empty view: takes no space, draws nothing
    View(const Color& color);
    View(const LinearGradient& gradient);
    View(const ShapeValue& shape);  // filled with the foreground style
    template <class C>
        requires std::derived_from<C, ComponentBase>
    View(C component);

    // Layout.
    View padding(double length = 16) const;
    View padding(Edges edges, double length = 16) const;
    View padding(EdgeInsets insets) const;
    View frame(FrameOptions options) const;
    View offset(double x, double y = 0) const;
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    View layoutPriority(double priority) const;
    View aspectRatio(std::optional<double> ratio, ContentMode mode) const;
    View scaledToFit() const { return aspectRatio(std::nullopt, ContentMode::fit); }
    View scaledToFill() const { return aspectRatio(std::nullopt, ContentMode::fill); }
    View resizable() const;
    View ignoresSafeArea() const { return *this; }
    // `content` at `edge`, taking its height (and the spacing) from this
    // view's room: a vertical scroll view, list or form filling this view
    // keeps all its room, scrolls under the inset and gets that much more
    // room before (top) or after (bottom) its content, so its first and last
    // rows can scroll clear of it; anything else is laid out in what is left.
    View safeAreaInset(VerticalEdge edge, const View& content, SafeAreaInsetOptions options = {}) const;
    View zIndex(double z) const;

    // Decoration.
    View background(const View& content, Alignment alignment = Alignment::center) const;
    View background(const ShapeStyle& style) const;
    View background(const Color& color) const { return background(ShapeStyle(color)); }
    View background(const LinearGradient& g) const { return background(ShapeStyle(g)); }
    View background(Material m) const { return background(ShapeStyle(m)); }
    View background(const ShapeStyle& style, const ShapeValue& in) const;
    View overlay(const View& content, Alignment alignment = Alignment::center) const;
    View border(const Color& color, double width = 1) const;
    View clipShape(const ShapeValue& shape) const;
    View clipped() const { return clipShape(Rectangle()); }
    View cornerRadius(double radius) const { return clipShape(RoundedRectangle(radius)); }
    View shadow(const Shadow& shadow) const;
    View shadow(const Color& color, double radius, double x = 0, double y = 0) const { return shadow(Shadow{color, radius, x, y}); }
    View opacity(double value) const;
    // Changes to this view and inside it, in a render where `value` differs
    // from the previous render's, animate with `animation`.
    template <class T>
    View animation(const Animation& animation, const T& value) const;
    // How the view comes and goes in an animated change (a fade unless set).
    View transition(Transition transition) const;
    View hidden(bool isHidden = true) const;
    View contentShape(const ShapeValue& shape) const;
    View allowsHitTesting(bool enabled) const;

    // Text and styling, inherited by everything inside.
    View font(const Font& font) const;
    View fontWeight(FontWeight weight) const;
    View fontDesign(FontDesign design) const;
    View bold(bool active = true) const;
    View italic(bool active = true) const;
    View monospacedDigit() const;
    View foregroundStyle(const ShapeStyle& style) const;
    View foregroundStyle(const Color& color) const { return foregroundStyle(ShapeStyle(color)); }
    View foregroundColor(const Color& color) const { return foregroundStyle(ShapeStyle(color)); }
    // A palette: symbols draw their second layer (the disc behind a
    // "...circle.fill" glyph) in `secondary`; everything else uses `primary`.
    View foregroundStyle(const ShapeStyle& primary, const ShapeStyle& secondary) const;
    View tint(const Color& color) const;
    View lineLimit(std::optional<int> lines) const;
    View lineLimit(int minimum, int maximum) const;
    View truncationMode(TruncationMode mode) const;
    View multilineTextAlignment(TextAlignment alignment) const;
    View textCase(TextCase textCase) const;
    View textSelection(bool enabled) const;
    View minimumScaleFactor(double factor) const;
    View imageScale(ImageScale scale) const;
    // Extra space after each character, in points; kerning is the same here.
    View tracking(double points) const;
    View kerning(double points) const;
    // How pictures inside are scaled (medium unless set).
    View interpolation(ImageInterpolation interpolation) const;
    // A line through the text, in `color` or the text's own colour.
    View strikethrough(bool isActive = true, std::optional<Color> color = std::nullopt) const;

    // Controls.
    View disabled(bool isDisabled = true) const;
    View buttonStyle(ButtonStyle style) const;
    View controlSize(ControlSize size) const;
    View toggleStyle(ToggleStyle style) const;
    View pickerStyle(PickerStyle style) const;
    View listStyle(ListStyle style) const;
    View textFieldStyle(TextFieldStyle style) const;
    View datePickerStyle(DatePickerStyle style) const;
    View labelsHidden() const;
    View keyboardType(KeyboardType type) const;
    View textContentType(TextContentType type) const;
    View submitLabel(SubmitLabel label) const;
    View textInputAutocapitalization(TextInputAutocapitalization mode) const;
    View autocorrectionDisabled(bool disabled = true) const;
    View onSubmit(std::function<void()> action) const;
    View focused(Binding<bool> isFocused) const;
    template <class T>
    View focused(Binding<T> binding, const detail::Decayed<T>& value) const;
    template <class T>
    View tag(const T& value) const;
    View scrollDismissesKeyboard(ScrollDismissesKeyboardMode mode) const;
    // Vertical scroll views, lists and forms inside get this much room after
    // their content's end, so their last row can scroll clear of something
    // floating over their bottom. A sheet starts again from none.
    View scrollContentBottomMargin(double points) const;
    // Where vertical scroll views inside rest: content shorter than the view
    // sits there (at the bottom for UnitPoint::bottom), longer content opens
    // scrolled there and stays there as it grows, until the person scrolls
    // away. A conversation's newest message stays above its composer.
    View defaultScrollAnchor(std::optional<UnitPoint> anchor) const;
    View scrollIndicators(Visibility visibility) const;
    View scrollContentBackground(Visibility visibility) const;
    View listRowInsets(std::optional<EdgeInsets> insets) const;
    View listRowBackground(const View& background) const;
    View listRowSeparator(Visibility visibility) const;
    View listRowSeparatorTint(const Color& color) const;

    // Accessibility.
    View accessibilityLabel(const LocalizedString& label) const;
    View accessibilityLabel(const std::string& verbatim) const;
    View accessibilityIdentifier(const std::string& identifier) const;
    View accessibilityHidden(bool hidden = true) const;
    View accessibilityElement(AccessibilityChildBehavior children = AccessibilityChildBehavior::ignore) const;
    View accessibilityAddTraits(AccessibilityTraits traits) const;
    View accessibilityValue(const LocalizedString& value) const;
    View accessibilityValue(const std::string& verbatim) const;
    View accessibilityHint(const LocalizedString& hint) const;

    // Gestures and row actions.
    View onTapGesture(std::function<void()> action, int count = 1) const;
    View onLongPressGesture(std::function<void()> action, double minimumDuration = 0.5, double maximumDistance = 10) const;
    View gesture(DragGesture drag) const;
    View simultaneousGesture(DragGesture drag) const;
    View swipeActions(std::vector<View> buttons, HorizontalEdge edge = HorizontalEdge::trailing, bool allowsFullSwipe = true) const;
    View refreshable(std::function<Task<void>()> action) const;
    // The exit command (Escape): once no menu, dialog or alert is over it,
    // the innermost shown view of the top layer that carries one runs it in
    // place of going back or dismissing the sheet.
    View onExitCommand(std::function<void()> action) const;

    // Life cycle.
    View onAppear(std::function<void()> action) const;
    View onDisappear(std::function<void()> action) const;
    // Started when the view appears, cancelled when it disappears.
    View task(std::function<Task<void>()> action, TaskPriority priority = TaskPriority::userInitiated) const;
    // Like task, and restarted (the old one cancelled) whenever `id` changes.
    template <class T>
    View task(const T& id, std::function<Task<void>()> action, TaskPriority priority = TaskPriority::userInitiated) const;
    // Runs after a render in which `value` differs from the previous render's;
    // never for the first value.
    template <class T>
    View onChange(const T& value, std::function<void(const std::type_identity_t<T>& oldValue, const std::type_identity_t<T>& newValue)> action) const;
    template <class T>
    View onChange(const T& value, std::function<void()> action) const;
    // Fires every `interval` while the view is in the tree.
    View onReceiveTimer(std::chrono::nanoseconds interval, std::function<void()> action) const;
    // Named notifications of the default centre, while the view is in the tree.
    View onReceiveNotification(const std::string& name, std::function<void(const Notification&)> action) const;
    // Explicit identity: a different value makes a new view (state reset).
    template <class T>
    View id(const T& value) const;
    View onScrollGeometryChange(std::function<void(const ScrollGeometry&)> action) const;
    View onGeometryChange(std::function<void(const Rect&)> action) const;

    // Presentation.
    View sheet(Binding<bool> isPresented, std::function<View()> content, std::function<void()> onDismiss = {}) const;
    template <class T, class IdFn>
    View sheet(Binding<std::optional<T>> item, IdFn idOf, std::function<View(const std::type_identity_t<T>&)> content,
               std::function<void()> onDismiss = {}) const;
    View fullScreenCover(Binding<bool> isPresented, std::function<View()> content, std::function<void()> onDismiss = {}) const;
    View alert(const View& title, Binding<bool> isPresented, std::vector<View> actions, std::optional<View> message = {}) const;
    View confirmationDialog(const View& title, Binding<bool> isPresented, Visibility titleVisibility,
                            std::vector<View> actions, std::optional<View> message = {}) const;
    View presentationDetents(std::vector<PresentationDetent> detents) const;
    View interactiveDismissDisabled(bool disabled = true) const;
    View presentationDragIndicator(Visibility visibility) const;
    View fileImporter(Binding<bool> isPresented, std::vector<std::string> allowedContentTypes, bool allowsMultipleSelection,
                      std::function<void(const FileImportResult&)> onCompletion) const;
    View photosPicker(Binding<bool> isPresented, Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount = 1,
                      PhotosPickerFilter matching = PhotosPickerFilter::any) const;

    // Navigation.
    View navigationTitle(const LocalizedString& title) const;
    View navigationTitle(const std::string& verbatim) const;
    View navigationBarTitleDisplayMode(TitleDisplayMode mode) const;
    View toolbar(std::vector<ToolbarItem> items) const;
    View toolbarVisibility(Visibility visibility) const;
    // The navigation bar's own background; hidden lets the screen show through.
    View toolbarBackground(Visibility visibility) const;
    // The scheme the navigation bar's title and items are drawn for.
    View toolbarColorScheme(ColorScheme scheme) const;
    // The scheme of this view and all it presents (sheets, alerts, menus);
    // on the root view, the window's too (its background).
    View preferredColorScheme(ColorScheme scheme) const;
    // The colours of the platform's roles (backgrounds, labels, the accent,
    // fills...) for this view and all it presents; given beside
    // preferredColorScheme, the window's background takes them too.
    View roleColors(RoleColors colors) const;
    View navigationBarBackButtonHidden(bool hidden = true) const;
    View swipeBackDisabled(bool disabled = true) const;
    template <class R>
    View navigationDestination(std::function<View(const R&)> destination) const;
    View navigationDestination(Binding<bool> isPresented, std::function<View()> destination) const;

    // Environment.
    template <class T>
    View environmentObject(std::shared_ptr<T> object) const;
    template <class Key>
    View environment(typename Key::Value value) const;

    // A reusable modifier: any value with `View body(const View& content) const`
    // (a card style, a character limit), applied where it is written.
    template <class M>
        requires requires(const M& m, const View& v) {
            { m.body(v) } -> std::convertible_to<View>;
        }
    View modifier(const M& m) const {
        return m.body(*this);
    }

    // For the layer itself.
    const detail::Node& node() const { return *node_; }
    const std::shared_ptr<const detail::ModLink>& modifiers() const { return mods_; }
    View withModifier(detail::Mod mod) const;
    explicit View(std::shared_ptr<const detail::Node> node, std::shared_ptr<const detail::ModLink> mods = {})
        : node_(std::move(node)), mods_(std::move(mods)) {}

private:
    View focusedErased(std::function<bool()> isFocused, std::function<void(bool)> setFocused) const;
    View tagErased(std::any value) const;
    View animationErased(const Animation& animation, std::any value, detail::AnyEquals equals) const;
    View taskErased(std::any id, detail::AnyEquals equals, std::function<Task<void>()> action, TaskPriority priority) const;
    View onChangeErased(std::any value, detail::AnyEquals equals, std::function<void(const std::any&, const std::any&)> action) const;
    View idErased(std::string id) const;
    View sheetItemErased(std::function<std::optional<std::string>()> itemId, std::function<View()> content,
                         std::function<void()> clear, std::function<void()> onDismiss) const;
    View destinationErased(std::type_index type, std::function<View(const std::any&)> destination) const;
    View environmentErased(const void* key, std::any value, detail::AnyEquals equals) const;

    std::shared_ptr<const detail::Node> node_;
    std::shared_ptr<const detail::ModLink> mods_;
};

struct ToolbarItem {
    ToolbarPlacement placement = ToolbarPlacement::automatic;
    View content;
};

// ---- containers --------------------------------------------------------------

View VStack(std::vector<View> children);
View VStack(StackOptions options, std::vector<View> children);
View HStack(std::vector<View> children);
View HStack(HStackOptions options, std::vector<View> children);
View ZStack(std::vector<View> children);
View ZStack(Alignment alignment, std::vector<View> children);
// Like the stacks, but rows appear (onAppear, task) only while in view.
View LazyVStack(std::vector<View> children);
View LazyVStack(StackOptions options, std::vector<View> children);
View LazyHStack(HStackOptions options, std::vector<View> children);
View LazyVGrid(std::vector<GridItem> columns, GridOptions options, std::vector<View> children);
View ScrollView(View content);
View ScrollView(Axis axes, View content, bool showsIndicators = true);
// proxy.scrollTo(id, anchor) scrolls the enclosing scroll views.
View ScrollViewReader(std::function<View(ScrollViewProxy)> content);
View List(std::vector<View> rows);
View Form(std::vector<View> rows);
View Section(std::vector<View> rows);
View Section(const LocalizedString& header, std::vector<View> rows);
View Section(View header, std::vector<View> rows, View footer = View());
View Group(std::vector<View> children);
inline View EmptyView() { return View(); }

// A child that is present only when `condition` holds; keeps the positions
// of its siblings (and so their identity) stable either way.
inline View when(bool condition, const View& view) { return condition ? view : View(); }
template <class F>
    requires std::invocable<F> && std::convertible_to<std::invoke_result_t<F>, View>
View when(bool condition, F&& build) {
    return condition ? View(std::forward<F>(build)()) : View();
}

// ---- leaves -------------------------------------------------------------------

View Text(const LocalizedString& text);
View Text(const std::string& verbatim);
inline View Text(const char* verbatim) { return Text(std::string(verbatim)); }
// Concatenated text runs, each keeping its own font and colour.
View operator+(const View& a, const View& b);
View Label(const LocalizedString& title, const std::string& systemImage);
View Label(const std::string& verbatimTitle, const std::string& systemImage);
View Label(View title, View icon);
View SystemImage(const std::string& name);
View AssetImage(const std::string& name);
View BitmapImage(const Bitmap& bitmap);
// Loads `url` through the environment's ImageLoader while in view.
View AsyncImage(std::optional<std::string> url, std::function<View(const ImagePhase&)> content,
                std::optional<Size> targetSize = {});
View Spacer(std::optional<double> minLength = {});
View Divider();

// ---- components ------------------------------------------------------------------

// A screen, sheet or reusable piece with state: derive, declare inputs and
// State<> members, and build the view in body(). The host keeps one instance
// per identity: when a parent rebuilds, the new inputs are assigned to the
// kept instance, while State, FocusState, StateObject, EnvironmentObject and
// Environment members keep their own (their assignment keeps the old value).
// One that says when its inputs are the same (its own `bool operator==(const
// C&) const` over the plain members a parent gives it) keeps its body as
// built when a parent rebuilt without a render from the root gives it equal
// inputs in the same environment, unless its own state, or what it
// observes, changed: a push onto a stack beside a menu leaves the menu as
// it was built.
class ComponentBase {
public:
    ComponentBase() = default;
    ComponentBase(const ComponentBase&) noexcept {}
    ComponentBase& operator=(const ComponentBase&) noexcept { return *this; }
    virtual ~ComponentBase() = default;

    virtual View body() = 0;

    // The kept instance, for tasks that must keep it alive.
    std::shared_ptr<ComponentBase> keepAlive() const { return self_.lock(); }

    // Starts `makeTask()` on the main loop's next turn, keeping this instance
    // alive until the task ends (a button's "start a task that awaits ...").
    template <class F>
    TaskHandle runTask(F makeTask) const {
        auto keep = self_.lock();
        return spawn([keep, makeTask = std::move(makeTask)]() mutable -> Task<void> { co_await makeTask(); });
    }

private:
    friend struct ComponentAccess;
    std::weak_ptr<ComponentBase> self_;
};
using Component = ComponentBase;

namespace detail {
// Moves (or, when the source is shown elsewhere, copies) a rebuilt value's
// inputs into the kept instance.
using ComponentAssign = void (*)(ComponentBase& target, ComponentBase& source, bool copy);
using ComponentClone = std::shared_ptr<ComponentBase> (*)(const ComponentBase& source);
using ComponentEquals = bool (*)(const ComponentBase& a, const ComponentBase& b);
template <class C>
bool equalComponents(const ComponentBase& a, const ComponentBase& b) {
    return static_cast<const C&>(a) == static_cast<const C&>(b);
}
template <class C>
void assignComponent(ComponentBase& target, ComponentBase& source, bool copy) {
    if constexpr (std::is_copy_assignable_v<C>) {
        if (copy) {
            static_cast<C&>(target) = static_cast<const C&>(source);
            return;
        }
    }
    static_cast<C&>(target) = std::move(static_cast<C&>(source));
}
// A view value shown in two places gets one instance per place.
template <class C>
std::shared_ptr<ComponentBase> cloneComponent(const ComponentBase& source) {
    if constexpr (std::is_copy_constructible_v<C>) return std::make_shared<C>(static_cast<const C&>(source));
    else return nullptr;
}
View componentNode(std::shared_ptr<ComponentBase> instance, const void* type, ComponentAssign assign,
                   ComponentClone clone, ComponentEquals equals, const char* name, std::size_t size);
template <class C>
constexpr ComponentEquals componentEquals() {
    if constexpr (std::equality_comparable<C>) return &equalComponents<C>;
    else return nullptr;
}
} // namespace detail

template <class C>
    requires std::derived_from<C, ComponentBase>
View::View(C component)
    : View(detail::componentNode(std::make_shared<C>(std::move(component)), detail::typeKey<C>(),
                                 &detail::assignComponent<C>, &detail::cloneComponent<C>, detail::componentEquals<C>(),
                                 typeid(C).name(), sizeof(C))) {}

// ---- template modifiers -----------------------------------------------------------

template <class T>
View View::focused(Binding<T> binding, const detail::Decayed<T>& value) const {
    T v = value;
    return focusedErased([binding, v] { return binding.get() == v; },
                         [binding, v](bool focus) {
                             if (focus) binding.set(v);
                             else if (binding.get() == v) binding.set(T{});
                         });
}

template <class T>
View View::animation(const Animation& animation, const T& value) const {
    using V = detail::Decayed<T>;
    return animationErased(animation, std::any(V(value)), &detail::anyEquals<V>);
}

template <class T>
View View::tag(const T& value) const {
    return tagErased(std::any(detail::Decayed<T>(value)));
}

template <class T>
View View::task(const T& id, std::function<Task<void>()> action, TaskPriority priority) const {
    using V = detail::Decayed<T>;
    return taskErased(std::any(V(id)), &detail::anyEquals<V>, std::move(action), priority);
}

template <class T>
View View::onChange(const T& value, std::function<void(const std::type_identity_t<T>&, const std::type_identity_t<T>&)> action) const {
    return onChangeErased(std::any(value), &detail::anyEquals<T>,
                          [action](const std::any& o, const std::any& n) {
                              action(std::any_cast<const T&>(o), std::any_cast<const T&>(n));
                          });
}

template <class T>
View View::onChange(const T& value, std::function<void()> action) const {
    return onChangeErased(std::any(value), &detail::anyEquals<T>, [action](const std::any&, const std::any&) { action(); });
}

template <class T>
View View::id(const T& value) const {
    return idErased(detail::idString(value));
}

template <class T, class IdFn>
View View::sheet(Binding<std::optional<T>> item, IdFn idOf, std::function<View(const std::type_identity_t<T>&)> content,
                 std::function<void()> onDismiss) const {
    return sheetItemErased(
        [item, idOf]() -> std::optional<std::string> {
            auto v = item.get();
            if (!v) return std::nullopt;
            return detail::idString(std::invoke(idOf, *v));
        },
        [item, content]() -> View {
            auto v = item.get();
            return v ? content(*v) : View();
        },
        [item] { item.set(std::nullopt); }, std::move(onDismiss));
}

template <class R>
View View::navigationDestination(std::function<View(const R&)> destination) const {
    return destinationErased(std::type_index(typeid(R)),
                             [destination](const std::any& v) { return destination(std::any_cast<const R&>(v)); });
}

template <class T>
View View::environmentObject(std::shared_ptr<T> object) const {
    return environmentErased(detail::typeKey<T>(), std::any(std::move(object)), &detail::anyEquals<std::shared_ptr<T>>);
}

template <class Key>
View View::environment(typename Key::Value value) const {
    using V = typename Key::Value;
    // Values without == never compare equal (the environment differs each time).
    detail::AnyEquals equals = nullptr;
    if constexpr (std::equality_comparable<V>) equals = &detail::anyEquals<V>;
    return environmentErased(detail::typeKey<Key>(), std::any(std::move(value)), equals);
}

} // namespace tundo::platform::ui

// The rest of the builders, in files of their own.
#include "Platform/UI/Controls.h"
#include "Platform/UI/ForEach.h"

// The builders a kind's row declares (Kinds/KindList.h).
namespace tundo::platform::ui {
#define TUNDO_KIND(kind, Name, ...) __VA_OPT__(__VA_ARGS__;)
#include "Platform/UI/Kinds/KindList.h"
#undef TUNDO_KIND
} // namespace tundo::platform::ui
