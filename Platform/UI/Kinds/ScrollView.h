#pragma once

// Scroll views, and the readers that scroll them to an id.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ScrollData {
    Axis axes = Axis::vertical;
    bool showsIndicators = true;
};
struct ReaderData {
    std::function<View(ScrollViewProxy)> content;
};

// Keeps a scroller's offset within its content (laid out in `viewport`).
void clampScrollOffset(Record& r, Size viewport);

} // namespace tundo::platform::ui::detail
