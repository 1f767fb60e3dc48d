#pragma once
// A person's trust figures, carried by the task records' person summary.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// A user's trust summary: yes and no vouches, and the reviews received.
struct TrustInfo {
    std::optional<std::int64_t> vouchYes;
    std::optional<std::int64_t> vouchNo;
    std::optional<double> avgRating;
    std::optional<std::int64_t> reviewCount;

    TUNDO_RECORD(TrustInfo, vouchYes, vouchNo, avgRating, reviewCount)
};

}  // namespace tundo
