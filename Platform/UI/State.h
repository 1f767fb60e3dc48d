#pragma once

// The members a component keeps across rebuilds, and what it reads from its
// environment. Assigning one of these members (which the host does when a
// parent rebuilds with new inputs) keeps the member's own value: state lives
// with the view's identity, not with the value its parent built.

#include "Platform/Runtime/Published.h"
#include "Platform/UI/View.h"

#include <array>
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace tundo::platform::ui {

namespace detail {
// Every host redraws on its next turn.
void stateDidChange();
// The same for a State member at `member`: a host may then rebuild only the
// component holding it (and what it builds).
void stateDidChange(const void* member);
// True while a component's body() runs; observations made then redraw it.
bool isRendering();
void trackObservation(const void* key, const std::function<Subscription(std::function<void()>)>& subscribe);
// The environment entry `key` as seen by the mounted component whose storage
// holds `memberAddress`; null when it has none (or is not mounted).
const std::any* environmentEntry(const void* memberAddress, const void* key, bool& mounted);
[[noreturn]] void missingEnvironmentObject(const char* typeName, bool mounted);

// Whether two T values compare by what they hold, so that a value set to the
// one it replaces can skip the render. A container's == is declared for any
// element type (std::equality_comparable holds for a vector of rows without
// ==), so containers are judged by their elements; pointers and handles
// compare identity, not the object they name, so they always count as changed.
template <class T>
struct ComparesByValue : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
struct ComparesByValue<T*> : std::false_type {};
template <class T>
struct ComparesByValue<std::shared_ptr<T>> : std::false_type {};
template <class T, class D>
struct ComparesByValue<std::unique_ptr<T, D>> : std::false_type {};
template <class T>
struct ComparesByValue<std::optional<T>> : ComparesByValue<T> {};
template <class T, class A>
struct ComparesByValue<std::vector<T, A>> : ComparesByValue<T> {};
template <class T, std::size_t N>
struct ComparesByValue<std::array<T, N>> : ComparesByValue<T> {};
template <class K, class C, class A>
struct ComparesByValue<std::set<K, C, A>> : ComparesByValue<K> {};
template <class K, class V, class C, class A>
struct ComparesByValue<std::map<K, V, C, A>> : std::conjunction<ComparesByValue<K>, ComparesByValue<V>> {};
template <class A, class B>
struct ComparesByValue<std::pair<A, B>> : std::conjunction<ComparesByValue<A>, ComparesByValue<B>> {};
template <class... T>
struct ComparesByValue<std::tuple<T...>> : std::conjunction<ComparesByValue<T>...> {};
template <class... T>
struct ComparesByValue<std::variant<T...>> : std::conjunction<ComparesByValue<T>...> {};

// Whether setting `next` over `held` leaves what is shown as it was.
template <class T>
bool sameValue(const T& held, const T& next) {
    if constexpr (ComparesByValue<T>::value) return static_cast<bool>(held == next);
    else return false;
}
} // namespace detail

// Redraws the rendering component whenever `object` announces a change.
template <class T>
    requires std::derived_from<T, ObservableObject>
T& observe(T& object) {
    if (detail::isRendering()) {
        ObservableObject* o = &object;
        detail::trackObservation(o, [o](std::function<void()> redraw) { return o->objectWillChange.connect(redraw); });
    }
    return object;
}
template <class T>
const Published<T>& observe(Published<T>& field) {
    if (detail::isRendering()) {
        Published<T>* p = &field;
        detail::trackObservation(p, [p](std::function<void()> redraw) {
            // Told before the value is taken: the field still holds the old one.
            return p->subscribe([p, redraw](const T& next) {
                if (!detail::sameValue(p->get(), next)) redraw();
            });
        });
    }
    return field;
}

// A value owned by the view: read it, assign it, bind controls to it. Setting
// the value it holds (where values compare by what they hold) redraws nothing.
template <class T>
class State {
public:
    State() : box_(std::make_shared<T>()) {}
    State(T initial) : box_(std::make_shared<T>(std::move(initial))) {}
    State(const State& other) : box_(std::make_shared<T>(*other.box_)) {}
    State(State&& other) noexcept : box_(std::move(other.box_)) {}
    // Keeps this state: see the file comment.
    State& operator=(const State&) { return *this; }
    State& operator=(State&&) noexcept { return *this; }

    State& operator=(T value) {
        set(std::move(value));
        return *this;
    }
    void set(T value) {
        const bool same = detail::sameValue(*box_, value);
        *box_ = std::move(value);
        if (!same) detail::stateDidChange(this);
    }
    template <class F>
    void mutate(F&& change) {
        std::forward<F>(change)(*box_);
        detail::stateDidChange(this);
    }

    const T& get() const { return *box_; }
    const T& operator*() const { return *box_; }
    const T* operator->() const { return box_.get(); }
    operator const T&() const { return *box_; }

    Binding<T> binding() const {
        auto box = box_;
        // The member's address only names its component; it is never read.
        const void* member = this;
        return Binding<T>([box] { return *box; },
                          [box, member](const T& v) {
                              const bool same = detail::sameValue(*box, v);
                              *box = v;
                              if (!same) detail::stateDidChange(member);
                          });
    }

private:
    std::shared_ptr<T> box_;
};

// Which field has the keyboard: bind fields with .focused(focus.binding(), value).
template <class T = bool>
using FocusState = State<T>;

// An observable model owned by the view, made on first use and kept.
template <class T>
class StateObject {
public:
    StateObject() : make_([] { return std::make_shared<T>(); }) {}
    explicit StateObject(std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {}
    StateObject(const StateObject& other) : make_(other.make_) {}
    StateObject(StateObject&& other) noexcept : make_(std::move(other.make_)), object_(std::move(other.object_)) {}
    StateObject& operator=(const StateObject&) { return *this; }
    StateObject& operator=(StateObject&&) noexcept { return *this; }

    T& operator*() const { return *shared(); }
    T* operator->() const { return &**this; }
    // Reading it in body() observes it, however it is read.
    const std::shared_ptr<T>& shared() const {
        if (!object_) object_ = make_();
        if constexpr (std::derived_from<T, ObservableObject>) observe(*object_);
        return object_;
    }

private:
    std::function<std::shared_ptr<T>()> make_;
    mutable std::shared_ptr<T> object_;
};

// An observable model given by the parent; reading it in body() redraws on change.
template <class T>
class ObservedObject {
public:
    ObservedObject() = default;
    ObservedObject(std::shared_ptr<T> object) : object_(std::move(object)) {}
    T& operator*() const {
        if (!object_) throw std::logic_error("empty ObservedObject");
        return *shared();
    }
    T* operator->() const { return &**this; }
    const std::shared_ptr<T>& shared() const {
        if (object_) observe(*object_);
        return object_;
    }

private:
    std::shared_ptr<T> object_;
};

// A shared object put into the environment by an ancestor with
// .environmentObject(object). Reading it in body() redraws on change.
template <class T>
class EnvironmentObject {
public:
    EnvironmentObject() = default;
    EnvironmentObject(const EnvironmentObject&) {}
    EnvironmentObject& operator=(const EnvironmentObject&) { return *this; }

    std::shared_ptr<T> shared() const {
        bool mounted = false;
        const std::any* entry = detail::environmentEntry(this, detail::typeKey<T>(), mounted);
        if (!entry) detail::missingEnvironmentObject(typeid(T).name(), mounted);
        const auto& object = std::any_cast<const std::shared_ptr<T>&>(*entry);
        if constexpr (std::derived_from<T, ObservableObject>) observe(*object);
        return object;
    }
    T& operator*() const { return *shared(); }
    T* operator->() const { return &**this; }
};

// A value of the environment; `Key` names it: struct Key { using Value = ...;
// static Value defaultValue(); }.
template <class Key>
class Environment {
public:
    using Value = typename Key::Value;
    Environment() = default;
    Environment(const Environment&) {}
    Environment& operator=(const Environment&) { return *this; }

    Value get() const {
        bool mounted = false;
        const std::any* entry = detail::environmentEntry(this, detail::typeKey<Key>(), mounted);
        if (!entry) return Key::defaultValue();
        return std::any_cast<const Value&>(*entry);
    }
    Value operator*() const { return get(); }
    template <class... A>
    auto operator()(A&&... args) const -> decltype(std::declval<const Value&>()(std::forward<A>(args)...)) {
        return get()(std::forward<A>(args)...);
    }
};

// ---- values every host puts into the environment --------------------------------

// Closes the presentation the view is in: pops a pushed screen, else closes
// the sheet; does nothing at the root.
struct DismissAction {
    std::function<void()> action;
    void operator()() const {
        if (action) action();
    }
};
struct DismissKey {
    using Value = DismissAction;
    static Value defaultValue() { return {}; }
};

// Opens a URL outside the app (the browser, or the app that handles it).
struct OpenURLAction {
    std::function<void(const std::string&)> handler;
    void operator()(const std::string& url) const {
        if (handler) handler(url);
    }
};
struct OpenURLKey {
    using Value = OpenURLAction;
    static Value defaultValue() { return {}; }
};

// Presents the share sheet with these items (file paths, links, texts) and
// an optional subject (a mail's subject line); the services it offers are
// the platform's. A handler that takes the subject is preferred when set.
struct ShareAction {
    using Items = std::vector<std::string>;
    std::function<void(const Items&)> handler;
    std::function<void(const Items&, const std::optional<std::string>&)> subjectHandler;
    // A share panel that says when it has closed, whatever the user chose.
    std::function<void(const Items&, const std::optional<std::string>&, std::function<void()>)> panelHandler;
    void operator()(const Items& items, const std::optional<std::string>& subject = std::nullopt) const { (*this)(items, subject, {}); }
    // `closed` runs once the panel has closed; a share without a panel never runs it.
    void operator()(const Items& items, const std::optional<std::string>& subject, std::function<void()> closed) const {
        if (panelHandler) panelHandler(items, subject, std::move(closed));
        else if (subjectHandler) subjectHandler(items, subject);
        else if (handler) handler(items);
    }
};
struct ShareKey {
    using Value = ShareAction;
    static Value defaultValue() { return {}; }
};

enum class ScenePhase { active, inactive, background };
struct ScenePhaseKey {
    using Value = ScenePhase;
    static Value defaultValue() { return ScenePhase::active; }
};

// The appearance content is drawn for; the host draws light unless told.
struct ColorSchemeKey {
    using Value = ColorScheme;
    static Value defaultValue() { return ColorScheme::light; }
};

enum class UserInterfaceSizeClass { compact, regular };
struct HorizontalSizeClassKey {
    using Value = std::optional<UserInterfaceSizeClass>;
    static Value defaultValue() { return UserInterfaceSizeClass::compact; }
};
// The horizontal size class of a window `width` points wide. Regular from
// the narrowest width the phone platform's tablets call regular: half of a
// 1366-point screen (678 points) is, two thirds of a 1024-point one (639)
// is not; so a phone-sized window stays compact.
inline constexpr double regularWidthMinimum = 678;
constexpr UserInterfaceSizeClass horizontalSizeClassForWidth(double width) {
    return width >= regularWidthMinimum ? UserInterfaceSizeClass::regular : UserInterfaceSizeClass::compact;
}
struct VerticalSizeClassKey {
    using Value = std::optional<UserInterfaceSizeClass>;
    static Value defaultValue() { return UserInterfaceSizeClass::regular; }
};

// Pixels per point of the display: the environment's value, and the main
// display's for code outside a view. The desktop window keeps the main
// display's current; it is 2 until a window says otherwise.
double mainDisplayScale();
void setMainDisplayScale(double scale);
struct DisplayScaleKey {
    using Value = double;
    static Value defaultValue() { return mainDisplayScale(); }
};

struct Locale {
    std::string identifier = "en";
    friend bool operator==(const Locale&, const Locale&) = default;
};
struct LocaleKey {
    using Value = Locale;
    static Value defaultValue();  // the current language of the Localizer
};

// Fetches a picture for AsyncImage; the app provides one with its caches.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    virtual Task<Bitmap> load(std::string url, Size targetSize) = 0;
};
struct ImageLoaderKey {
    using Value = std::shared_ptr<ImageLoader>;
    static Value defaultValue() { return nullptr; }
};

// Spoken by the screen reader; tests read them from the driver.
void postAccessibilityAnnouncement(const std::string& message);
Signal<std::string>& accessibilityAnnouncements();

// Ends text editing everywhere: the focused field loses focus.
void endEditing();

} // namespace tundo::platform::ui
