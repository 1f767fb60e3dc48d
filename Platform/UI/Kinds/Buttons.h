#pragma once

// Buttons, and the links laid out and drawn as buttons: navigation links,
// links and share links.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ButtonData {
    std::function<void()> action;
    ButtonRole role = ButtonRole::none;
};
struct NavigationLinkData {
    std::any value;
    std::type_index type = typeid(void);
    // An in-place destination instead of a value for the path.
    std::optional<View> destination;
};
struct LinkData {
    std::string url;
    bool share = false;
    std::optional<TextValue> subject;  // share links
};
// A button of the destructive role (drawn red, white on red as a swipe action).
bool isDestructiveButton(const Record& r);

} // namespace tundo::platform::ui::detail
