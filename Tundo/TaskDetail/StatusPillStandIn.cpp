/*
 * Sorts a status into one of a few colour groups and draws the chip's text on a capsule tinted
 * with that colour at 16 percent opacity. The colour comes from the status even when a label
 * replaces the text, so a translated label never changes it.
 */
#include "Tundo/TaskDetail/StatusPillStandIn.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tundo {

using namespace platform::ui;

namespace {

// The platform's standard pink, which the UI layer does not name.
constexpr Color kPink{1, 0.18, 0.33, 1};

bool oneOf(const std::string& value, std::initializer_list<std::string_view> options) {
    return std::find(options.begin(), options.end(), value) != options.end();
}

} // namespace

Color statusPillStandInColor(const std::string& status) {
    const std::string s = lowercased(status);
    if (oneOf(s, {"open", "scheduled", "accepted", "confirmed"})) return Color::blue;
    if (oneOf(s, {"in_progress", "active", "ongoing", "pending_payment", "completion_payment_pending"})) return Color::orange;
    if (oneOf(s, {"completed", "closed", "paid", "refunded"})) return Color::green;
    if (oneOf(s, {"cancelled", "canceled", "declined", "no_show"})) return Color::red;
    if (s == "disputed") return kPink;
    // Reached by every status outside the groups, including an empty one and one with stray spaces
    // around it.
    return tundoInkMuted();
}

View statusPillStandIn(const std::string& status, const std::optional<std::string>& label) {
    std::string text = label.value_or(status);
    // Only a raw status has its underscores replaced: "in_progress" is drawn as "IN PROGRESS",
    // while a given label keeps its own.
    if (!label) std::replace(text.begin(), text.end(), '_', ' ');
    const Color color = statusPillStandInColor(status);
    return Text(uppercased(text))
        .font(Font::system(10, FontWeight::black))
        .foregroundStyle(color)
        .padding(Edges::horizontal, 9)
        .padding(Edges::vertical, 3)
        .background(Capsule(RoundedCornerStyle::continuous).fill(color.opacity(0.16)));
}

} // namespace tundo
