/*
 * Looks a status up in one of two constant tables, one for labels and one for colours, after
 * folding it to lower case. The tables are independent, so a status may stand in one and not in
 * the other: "accepted" has a colour but takes its label from the fallback, while "open" has a
 * label and the muted ink. A status in neither still gets a readable text and a colour.
 */
#include "Tundo/Components/StatusFormatting.h"

#include "Platform/UI/Localization.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>
#include <array>

namespace tundo {

using platform::ui::Color;

namespace {

// `status` is compared with folded text, so a row written with capitals would never match.
struct LabelRow {
    std::string_view status;
    const char* key;
    const char* english;
};

// The empty status catches an absent, empty or blank one. Several statuses may share a key:
// "paid_pending_accounting" reads "Paid" and "cancel_refund_pending" reads "Cancelled", so the
// finer state is not shown.
constexpr std::array labelRows{
    LabelRow{"", "status_unknown", "Unknown"},
    LabelRow{"open", "status_open", "Open"},
    LabelRow{"pending", "status_pending", "Pending"},
    LabelRow{"paid", "status_paid", "Paid"},
    LabelRow{"paid_pending_accounting", "status_paid", "Paid"},
    LabelRow{"paid_accounting_completed", "status_paid", "Paid"},
    LabelRow{"completed", "status_completed", "Completed"},
    LabelRow{"cancelled", "status_cancelled", "Cancelled"},
    LabelRow{"cancel_refund_pending", "status_cancelled", "Cancelled"},
    LabelRow{"expired", "status_expired", "Expired"},
    LabelRow{"pending_payment", "status_pending_payment", "Waiting for payment"},
    LabelRow{"scheduled", "status_scheduled", "Scheduled"},
    LabelRow{"in_progress", "status_in_progress", "In progress"},
    LabelRow{"no_show", "status_no_show", "No show"},
    LabelRow{"completion_payment_pending", "status_completion_payment_pending", "Completion payment pending"},
    LabelRow{"disputed", "status_disputed", "Disputed \u2014 under review"},
    LabelRow{"refunded", "status_refunded", "Refunded"},
};

// Stands in for the theme's colours, which come from functions called at the lookup and not from
// the constant table.
enum class Tone { success, warning, error };

struct ColorRow {
    std::string_view status;
    Tone tone;
};

// A status left out here, such as "expired", "cancelled" or "refunded", gets the muted ink.
constexpr std::array colorRows{
    ColorRow{"paid", Tone::success},
    ColorRow{"paid_pending_accounting", Tone::success},
    ColorRow{"paid_accounting_completed", Tone::success},
    ColorRow{"completed", Tone::success},
    ColorRow{"accepted", Tone::success},
    ColorRow{"approved", Tone::success},
    ColorRow{"active", Tone::success},
    ColorRow{"scheduled", Tone::success},
    ColorRow{"pending", Tone::warning},
    ColorRow{"processing", Tone::warning},
    ColorRow{"pending_payment", Tone::warning},
    ColorRow{"in_progress", Tone::warning},
    ColorRow{"completion_payment_pending", Tone::warning},
    ColorRow{"failed", Tone::error},
    ColorRow{"rejected", Tone::error},
    ColorRow{"declined", Tone::error},
    ColorRow{"disputed", Tone::error},
    ColorRow{"no_show", Tone::error},
};

} // namespace

// An unlisted " awaiting_review " is trimmed, finds no row and becomes "Awaiting review".
std::string StatusFormatting::label(std::optional<std::string_view> status) {
    const std::string_view trimmed = trimmingSpacesAndTabs(status.value_or(""));
    const std::string folded = lowercased(trimmed);
    for (const LabelRow& row : labelRows)
        if (row.status == folded) return platform::ui::L(row.key, row.english).resolve();
    // Starts from the trimmed text and not the folded one, so capitals inside an unlisted status
    // survive.
    std::string spaced(trimmed);
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    return capitalizingFirstCharacter(spaced);
}

Color StatusFormatting::color(std::optional<std::string_view> status) {
    const std::string folded = lowercased(status.value_or(""));
    for (const ColorRow& row : colorRows) {
        if (row.status != folded) continue;
        switch (row.tone) {
        case Tone::success: return tundoSuccess();
        case Tone::warning: return tundoWarning();
        case Tone::error: return tundoError();
        }
    }
    // Each tone returns above, so this is reached only when no row matched.
    return tundoInkMuted();
}

} // namespace tundo
