#pragma once

// The display text and the colour of the server's status strings (tasks,
// agreements, bids, payments, payouts, invoices, tickets, ...). The task rows'
// own colours are tundoTaskStatusColor; the two differ on purpose.

#include "Platform/UI/Style.h"

#include <optional>
#include <string>
#include <string_view>

namespace tundo {

class StatusFormatting {
public:
    StatusFormatting() = delete;

    // A known status (trimmed, any case) gives its localised label; any other
    // gives the status itself, "_" as spaces and its first character upper-cased.
    static std::string label(std::optional<std::string_view> status);
    // Matched in any case but not trimmed; unknown statuses are the muted ink.
    static platform::ui::Color color(std::optional<std::string_view> status);
};

} // namespace tundo
