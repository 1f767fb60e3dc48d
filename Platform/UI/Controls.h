#pragma once

// Buttons, links, pickers, disclosure groups and navigation stacks. Part of
// View.h; the controls of a file of their own (fields, toggles, steppers,
// sliders, menus, ...) are declared in their rows of Kinds/KindList.h.

#include "Platform/UI/View.h"

namespace tundo::platform::ui {

// ---- controls -----------------------------------------------------------------

View Button(const LocalizedString& title, std::function<void()> action, ButtonRole role = ButtonRole::none);
View Button(const std::string& verbatimTitle, std::function<void()> action, ButtonRole role = ButtonRole::none);
inline View Button(const char* verbatimTitle, std::function<void()> action, ButtonRole role = ButtonRole::none) {
    return Button(std::string(verbatimTitle), std::move(action), role);
}
View Button(const LocalizedString& title, const std::string& systemImage, std::function<void()> action,
            ButtonRole role = ButtonRole::none);
View Button(View label, std::function<void()> action, ButtonRole role = ButtonRole::none);

namespace detail {
View navigationLinkNode(std::any value, std::type_index type, View label);
}
// Appends `value` to the path of the enclosing navigation stack when tapped.
template <class R>
    requires(!std::convertible_to<R, View>)
View NavigationLink(R value, View label) {
    return detail::navigationLinkNode(std::any(std::move(value)), std::type_index(typeid(R)), std::move(label));
}
template <class R>
    requires(!std::convertible_to<R, View>)
View NavigationLink(const LocalizedString& title, R value) {
    return NavigationLink(std::move(value), Text(title));
}
// Pushes `destination` onto the enclosing navigation stack when tapped,
// right above the screen holding the link, outside the stack's path; going
// back (or dismissing it) pops it.
View NavigationLink(View destination, View label);
View NavigationLink(const LocalizedString& title, View destination);
// Opens `url` through the environment's OpenURLAction.
View Link(const LocalizedString& title, const std::string& url);
View Link(View label, const std::string& url);
View ShareLink(const std::string& item, View label);
// With a subject, for the services that have one (a mail's subject line).
View ShareLink(const std::string& item, const LocalizedString& subject, View label);


namespace detail {
struct PickerAccess {
    std::function<bool(const std::any&)> isSelected;
    std::function<bool(const std::any&)> select;  // false: tag of the wrong type
};
View pickerNode(View label, PickerAccess access, std::vector<View> content);
} // namespace detail

// The options are the content's views, each carrying .tag(value).
template <class T>
View Picker(View label, Binding<T> selection, std::vector<View> content) {
    detail::PickerAccess access;
    access.isSelected = [selection](const std::any& tag) {
        if (const T* t = std::any_cast<T>(&tag)) return selection.get() == *t;
        if constexpr (requires { typename T::value_type; requires std::is_same_v<T, std::optional<typename T::value_type>>; }) {
            if (const auto* u = std::any_cast<typename T::value_type>(&tag)) return selection.get() == T(*u);
        }
        return false;
    };
    access.select = [selection](const std::any& tag) {
        if (const T* t = std::any_cast<T>(&tag)) {
            selection.set(*t);
            return true;
        }
        if constexpr (requires { typename T::value_type; requires std::is_same_v<T, std::optional<typename T::value_type>>; }) {
            if (const auto* u = std::any_cast<typename T::value_type>(&tag)) {
                selection.set(T(*u));
                return true;
            }
        }
        return false;
    };
    return detail::pickerNode(std::move(label), std::move(access), std::move(content));
}
template <class T>
View Picker(const LocalizedString& label, Binding<T> selection, std::vector<View> content) {
    return Picker(Text(label), std::move(selection), std::move(content));
}

// A label that shows or hides its content when tapped (a chevron says
// which); with `isExpanded` the caller keeps the state, else the group does
// (closed at first).
View DisclosureGroup(const LocalizedString& title, std::vector<View> content);
View DisclosureGroup(const LocalizedString& title, Binding<bool> isExpanded, std::vector<View> content);
View DisclosureGroup(View label, std::vector<View> content);
View DisclosureGroup(View label, Binding<bool> isExpanded, std::vector<View> content);

// ---- navigation ---------------------------------------------------------------

namespace detail {
struct PathAccess {
    std::type_index type = typeid(void);
    // The whole path at once: the binding copies its vector on every read,
    // so reading it element by element made a render O(n²) in its depth.
    std::function<std::vector<std::any>()> elements;
    std::function<bool(const std::any&, const std::any&)> equal;
    std::function<void(std::size_t)> truncate;
    std::function<bool(const std::any&)> append;
};
View navigationStackNode(std::optional<PathAccess> path, View root);
} // namespace detail

// A stack of screens bound to a path of route values; destinations come from
// navigationDestination<R> inside it.
template <class R>
View NavigationStack(Binding<std::vector<R>> path, View root) {
    detail::PathAccess access;
    access.type = typeid(R);
    access.elements = [path] {
        const auto p = path.get();
        return std::vector<std::any>(p.begin(), p.end());
    };
    access.equal = [](const std::any& a, const std::any& b) {
        const R* x = std::any_cast<R>(&a);
        const R* y = std::any_cast<R>(&b);
        if (!x || !y) return false;
        if constexpr (std::equality_comparable<R>) return *x == *y;
        else return false;
    };
    access.truncate = [path](std::size_t n) {
        auto p = path.get();
        if (n < p.size()) {
            p.erase(p.begin() + std::ptrdiff_t(n), p.end());  // route types need no default value
            path.set(p);
        }
    };
    access.append = [path](const std::any& v) {
        const R* r = std::any_cast<R>(&v);
        if (!r) return false;
        auto p = path.get();
        p.push_back(*r);
        path.set(p);
        return true;
    };
    return detail::navigationStackNode(std::move(access), std::move(root));
}
// A stack that keeps its own path of values of any type.
View NavigationStack(View root);

} // namespace tundo::platform::ui
