/*
 * Turns a status into a tint and a capitalised text and draws both on one capsule. A given label
 * replaces the text only, so the tint still follows the status.
 */
#include "Tundo/Assistant/StatusPill.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace tundo {

using namespace platform::ui;

namespace {

// The platform's standard pink, which the UI layer does not name.
constexpr Color pink{1, 0.18, 0.33, 1};

bool oneOf(const std::string& value, std::initializer_list<std::string_view> options) {
    return std::find(options.begin(), options.end(), value) != options.end();
}

} // namespace

Color StatusPill::color(const std::string& status) {
    // Lower-casing lets "In_Progress" match; entries in the lists below must therefore be lower
    // case themselves.
    const std::string s = lowercased(status);
    if (oneOf(s, {"open", "scheduled", "accepted", "confirmed"})) return Color::blue;
    if (oneOf(s, {"in_progress", "active", "ongoing", "pending_payment", "completion_payment_pending"})) return Color::orange;
    if (oneOf(s, {"completed", "closed", "paid", "refunded"})) return Color::green;
    if (oneOf(s, {"cancelled", "canceled", "declined", "no_show"})) return Color::red;
    if (s == "disputed") return pink;
    return tundoInkMuted();
}

std::string StatusPill::text() const {
    // An empty label still counts as given and yields an empty text. Underscores in a label are
    // kept; only the status has them replaced, as in "no_show" to "NO SHOW".
    if (label) return uppercased(*label);
    std::string plain = status;
    std::replace(plain.begin(), plain.end(), '_', ' ');
    return uppercased(plain);
}

View StatusPill::body() const {
    // The same tint colours the text in full and the capsule at 16 per cent.
    const Color tint = color(status);
    Font font = Font::system(10, FontWeight::black);
    return Text(text())
        .font(font)
        .tracking(0.5)
        .foregroundStyle(tint)
        .padding(EdgeInsets{3, 9, 3, 9})
        .background(ShapeStyle(tint.opacity(0.16)), Capsule(RoundedCornerStyle::continuous));
}

} // namespace tundo
