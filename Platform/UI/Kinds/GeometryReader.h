#pragma once

// A geometry reader: content built for the size it is given.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct GeometryData {
    std::function<View(const GeometryProxy&)> content;
};
// The size its content was last built for.
struct GeometryReaderState final : KindState {
    std::optional<Size> builtFor;
};

} // namespace tundo::platform::ui::detail
