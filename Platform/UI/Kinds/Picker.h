#pragma once

// Pickers: options tagged with the values they choose.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct PickerData {
    PickerAccess access;
};

// The option a tap at `point` chooses in a picker that lays its options out
// in place: the segment under it (the whole segment, not just its label),
// the row of an inline list of them (the whole row, at any height along
// it), else the option under it; null when none is there.
const Record* pickerOptionAt(const Record& picker, Point point);

} // namespace tundo::platform::ui::detail
