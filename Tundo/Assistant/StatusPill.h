#pragma once

// The app's status chip: a status string (or a label given for it) in
// capitals on a capsule of the status's own colour. The colour comes from
// the lower-cased status alone, by the chip's own table (not the status
// formatting colours): blue for open and scheduled work, orange for work
// under way or awaiting payment, green for finished, red for cancelled or
// declined, pink for disputed, muted ink for anything else.

#include "Platform/UI/View.h"

#include <optional>
#include <string>

namespace tundo {

struct StatusPill {
    std::string status;
    std::optional<std::string> label = std::nullopt;

    // Not trimmed: " open" is no known status.
    static platform::ui::Color color(const std::string& status);
    // The label, else the status with "_" as blanks; upper-cased as a whole.
    std::string text() const;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
