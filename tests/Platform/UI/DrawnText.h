#pragma once

#include "Platform/UI/ViewHost.h"

#include <string>
#include <vector>

namespace tundo::platform::ui::testing {

// The first text command drawing exactly `text`, or null.
inline const DrawCommand* textCommand(const std::vector<DrawCommand>& list, const std::string& text) {
    for (const DrawCommand& d : list)
        if (d.kind == DrawCommand::Kind::text && d.text == text) return &d;
    return nullptr;
}

} // namespace tundo::platform::ui::testing
