#pragma once

// Text fields, secure fields and text editors.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct TextFieldData {
    LocalizedString placeholder;
    Binding<std::string> text;
    bool secure = false;
    bool vertical = false;
    bool editor = false;
};

} // namespace tundo::platform::ui::detail
