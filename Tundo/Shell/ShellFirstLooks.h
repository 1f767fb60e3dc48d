#pragma once

// What Home and the side drawer both read as the signed-in shell appears: the
// profile, then the neighbourhood it names. The drawer host makes one pair of
// each for its life and hands it down (`ShellFirstLooksKey`); a screen shown
// without the host asks on its own.

#include "Tundo/Shell/FirstLooks.h"
#include "TundoCoreModel/NeighborhoodRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <memory>

namespace tundo {

struct ShellFirstLooks {
    enum Side { home = 0, drawer = 1 };

    FirstLookPair<UserEnvelope> profile;
    FirstLookPair<NeighborhoodEnvelope> neighborhood;  // keyed by its id
};

struct ShellFirstLooksKey {
    using Value = std::shared_ptr<ShellFirstLooks>;
    static Value defaultValue() { return nullptr; }
};

} // namespace tundo
