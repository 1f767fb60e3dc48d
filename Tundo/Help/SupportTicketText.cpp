/*
 * Turns the raw fields of a support request into what the screens show, with a fallback wherever a
 * field is missing or unknown. The title and the relative time come back as resolved plain
 * strings, while the status becomes a finished view. Nothing is kept between calls, but the
 * relative time depends on the clock at the moment of the call.
 */
#include "Tundo/Help/SupportTicketText.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Help/HelpText.h"

namespace tundo {

using namespace platform::ui;

std::string supportTicketTitle(const SupportTicket& ticket) {
    // Trimming serves the test only: "  Refund " is returned with its spaces, while a subject of
    // spaces alone falls through to the type.
    if (ticket.subject && !trimmingSpacesAndTabs(*ticket.subject).empty()) return *ticket.subject;
    if (ticket.type && !ticket.type->empty()) return capitalizedWords(*ticket.type);
    return L("support_tickets.untitled", "Support request").resolve();
}

std::optional<std::string> supportRelativeTime(const std::optional<std::string>& iso) {
    if (!iso) return std::nullopt;
    auto date = parseISO8601Date(*iso);
    if (!date) return std::nullopt;
    // The wording is fixed at this call and ages until a caller asks again.
    return platform::formatRelativeDateTime(*date, platform::mainLoop().wallNow());
}

namespace {

// A ticket's known states in the reader's language; another as the server wrote it.
std::string supportStatusText(const std::string& status) {
    // Lower case is for matching only: "PENDING" gives Pending, but an unmatched state is
    // capitalised from its original spelling.
    const std::string known = lowercased(status);
    if (known == "open") return L("support.status_open", "Open").resolve();
    if (known == "in_progress") return L("support.status_in_progress", "In progress").resolve();
    if (known == "waiting" || known == "pending") return L("support.status_pending", "Pending").resolve();
    if (known == "answered") return L("support.status_answered", "Answered").resolve();
    if (known == "resolved") return L("support.status_resolved", "Resolved").resolve();
    if (known == "closed") return L("support.status_closed", "Closed").resolve();
    return capitalizedWords(status);
}

} // namespace

View supportStatusPill(const std::string& status) {
    // Looked up by the raw status, not the translated text, so the colour does not depend on the
    // reader's language.
    const Color color = StatusFormatting::color(status);
    return Text(supportStatusText(status))
        .font(Font::caption2.bold())
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 3)
        .background(Capsule(RoundedCornerStyle::continuous).fill(color.opacity(0.15)))
        .foregroundStyle(color);
}

} // namespace tundo
