#pragma once

// The app's status chip (the assistant hub's StatusPill), which the task hero
// card shows. It is not in the app yet; until it is, this draws the same chip:
// the label, else the status with "_" as spaces, in capitals, on a capsule
// of the status's own colour.

#include "Platform/UI/View.h"

#include <optional>
#include <string>

namespace tundo {

platform::ui::View statusPillStandIn(const std::string& status, const std::optional<std::string>& label = std::nullopt);
// The chip's colour, by the lower-cased status (no trimming).
platform::ui::Color statusPillStandInColor(const std::string& status);

} // namespace tundo
