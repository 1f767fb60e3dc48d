#pragma once

// Layout pieces the home screen's sections share.

#include "Platform/UI/View.h"

namespace tundo {

// A row that scrolls sideways without indicators, as tall as its content
// (a scroll view alone would take all the height its column offers).
inline platform::ui::View homeHorizontalScroller(const platform::ui::View& content) {
    return platform::ui::ScrollView(platform::ui::Axis::horizontal, content, false).fixedSize(false, true);
}

} // namespace tundo
