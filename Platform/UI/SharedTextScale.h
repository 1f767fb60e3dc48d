#pragma once

// A row of like figures reads at one size: inside `.modifier(SharedTextScale{})`
// the texts that shrink to fit (`minimumScaleFactor`) all draw at the smallest
// size any of them needed, each centred in the room it was given:
//
//   HStack({tile("Earned", "$550.06"), tile("Credits", "0")}).modifier(SharedTextScale{})

#include "Platform/UI/View.h"

namespace tundo::platform::ui {

struct SharedTextScaleKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

struct SharedTextScale {
    View body(const View& content) const { return content.environment<SharedTextScaleKey>(true); }
};

} // namespace tundo::platform::ui
