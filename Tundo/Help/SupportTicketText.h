#pragma once

// What the support request list and thread show of a request: its title,
// relative times and the status pill.

#include "Platform/UI/View.h"
#include "TundoCoreModel/SupportRecords.h"

#include <optional>
#include <string>

namespace tundo {

// The subject as received when it holds more than spaces and tabs, else the
// capitalised type, else "Support request".
std::string supportTicketTitle(const SupportTicket& ticket);
// An ISO-8601 time relative to now ("3 hr. ago"); nothing for absent or
// unreadable text.
std::optional<std::string> supportRelativeTime(const std::optional<std::string>& iso);
// The capitalised status on a capsule of its status colour.
platform::ui::View supportStatusPill(const std::string& status);

} // namespace tundo
