#pragma once

// The photo picker's button: a label that opens the photo library.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct PhotosPickerData {
    Binding<std::vector<PhotoPickerItem>> selection;
    int maxSelectionCount = 1;
    PhotosPickerFilter filter = PhotosPickerFilter::any;
};

} // namespace tundo::platform::ui::detail
