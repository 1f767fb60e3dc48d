#pragma once

// Layout pieces the home screen's sections share.

#include "Platform/UI/View.h"

namespace tundo {

// The drawn sizes of the home screen's pictures; their loads start at these
// sizes as soon as an answer names them.
inline constexpr platform::ui::Size homeHelperPhotoSize{48, 48};
inline constexpr platform::ui::Size homeAuthorPhotoSize{28, 28};

// A row that scrolls sideways without indicators, as tall as its content
// (a scroll view alone would take all the height its column offers).
inline platform::ui::View homeHorizontalScroller(const platform::ui::View& content) {
    return platform::ui::ScrollView(platform::ui::Axis::horizontal, content, false).fixedSize(false, true);
}

} // namespace tundo
