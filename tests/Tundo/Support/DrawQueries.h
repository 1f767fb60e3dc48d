#pragma once

// Picks commands out of a screen's draw list.

#include "Platform/UI/ViewHost.h"

#include <functional>
#include <vector>

namespace tundo::testing {

inline std::vector<platform::ui::DrawCommand> drawn(const std::vector<platform::ui::DrawCommand>& list,
                                                     platform::ui::DrawCommand::Kind kind,
                                                     const std::function<bool(const platform::ui::DrawCommand&)>& also = {}) {
    std::vector<platform::ui::DrawCommand> out;
    for (const auto& c : list)
        if (c.kind == kind && (!also || also(c))) out.push_back(c);
    return out;
}

inline bool isShape(const platform::ui::DrawCommand& c, platform::ui::ShapeKind kind) { return c.shape.kind == kind; }

} // namespace tundo::testing
