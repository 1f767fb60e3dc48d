/*
 * Answers every colour question of the app from the palette of the current theme. The small
 * functions read that palette at each call and keep no copy, so a theme change shows the next time
 * a view asks. tundoRoleColors() does more: it fills the platform's colour roles and first shifts
 * text and edge colours until they stand out enough from the theme's backgrounds. Task statuses
 * map to palette fields through a table.
 */
#include "Tundo/Theme/ThemeColors.h"

#include "Tundo/Theme/TundoThemeRuntime.h"

#include <array>

namespace tundo {

using platform::ui::Color;

namespace {
const TundoThemePalette& now() { return TundoThemeRuntime::current(); }
} // namespace

Color tundoPrimary() { return now().primary; }
Color tundoPrimaryDeep() { return now().primary.opacity(0.82); }
Color tundoOnPrimary() { return now().onPrimary; }
Color tundoAccent() { return now().accent; }
// Text on the accent colour takes the palette's onSecondary.
Color tundoOnAccent() { return now().onSecondary; }
Color tundoInk() { return now().text; }
Color tundoInkSoft() { return now().muted; }
Color tundoInkMuted() { return now().muted.opacity(0.75); }
Color tundoBg() { return now().bg; }
Color tundoSurface() { return now().surface; }
Color tundoCardHover() { return now().surface2; }
Color tundoSurfaceVariant() { return now().surface2; }
Color tundoPrimaryTint() { return now().surface2; }
// Translucent, so it tints whatever lies beneath: white at 14% on dark themes, black at 8% on
// light ones.
Color tundoBorder() { return now().isDark ? Color::whiteLevel(1, 0.14) : Color::whiteLevel(0, 0.08); }
Color tundoSuccess() { return now().success; }
Color tundoWarning() { return now().warn; }
Color tundoError() { return now().danger; }
Color tundoOnDanger() { return now().onDanger; }

// The one colour here that stays the same in every theme, so it can be kept after the first call.
Color tundoRewardDeep() {
    static const Color lime = Color::hex(0x84CC16);
    return lime;
}

namespace {

Color mixed(const Color& from, const Color& to, double t) {
    return Color::rgb(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t);
}

// `colour`, or the least step of it towards `ink` (black or white) that
// reads at `ratio` on every one of `grounds`, and on its own tint over them
// (a bordered button's label on its fill, a status pill's text on its own).
Color readable(const Color& colour, double ratio, const std::array<Color, 3>& grounds, const Color& ink) {
    constexpr double tint = 0.2;
    // Six checks for one candidate: three grounds, and each ground tinted with the candidate
    // itself. The tinted ones depend on `c`, so they are worked out anew for every step.
    auto reads = [&](const Color& c) {
        for (const Color& ground : grounds)
            if (platform::ui::contrastRatio(c, ground) < ratio ||
                platform::ui::contrastRatio(c, mixed(ground, c, tint)) < ratio)
                return false;
        return true;
    };
    // Goes from the unchanged colour at step 0 to pure ink at step 40, 2.5% at a time, and stops
    // at the first that reads. A colour that already has enough contrast is thus returned as it
    // was.
    for (int step = 0; step <= 40; ++step) {
        const Color c = mixed(colour, ink, step / 40.0);
        if (reads(c)) return c;
    }
    // Reached only when ink itself, tried at step 40, misses the ratio on some ground; it is
    // returned all the same, so callers always get a colour.
    return ink;
}

} // namespace

platform::ui::RoleColors tundoRoleColors() {
    using platform::ui::ColorRole;
    const TundoThemePalette& p = now();
    const std::array<Color, 3> grounds{p.bg, p.surface, p.surface2};
    // Ink lies opposite the theme's backgrounds, so moving towards it raises the contrast.
    const Color ink = p.isDark ? Color::white : Color::black;
    // Text must reach a ratio of 4.5 and the edge of a control only 3, so text() may move the same
    // colour further than edge() does.
    auto text = [&](const Color& c) { return readable(c, 4.5, grounds, ink); };
    auto edge = [&](const Color& c) { return readable(c, 3, grounds, ink); };
    platform::ui::RoleColors roles;
    roles.scheme = p.isDark ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light;
    auto set = [&](ColorRole role, Color c) { roles[role] = c; };
    const Color secondaryText = text(p.muted);
    set(ColorRole::label, text(p.text));
    set(ColorRole::secondaryLabel, secondaryText);
    set(ColorRole::tertiaryLabel, secondaryText);
    set(ColorRole::quaternaryLabel, p.muted.opacity(0.5));
    set(ColorRole::placeholderText, secondaryText);
    set(ColorRole::systemBackground, p.bg);
    set(ColorRole::secondarySystemBackground, p.surface);
    set(ColorRole::tertiarySystemBackground, p.surface2);
    set(ColorRole::systemGroupedBackground, p.bg);
    set(ColorRole::secondarySystemGroupedBackground, p.surface);
    set(ColorRole::tertiarySystemGroupedBackground, p.surface2);
    // The separator stays translucent, while the opaque one is the same border already blended
    // into the background: on a dark theme a channel of 0.1 becomes 0.1 + 0.9 * 0.14 = 0.226.
    const Color border = tundoBorder();
    set(ColorRole::separator, border);
    set(ColorRole::opaqueSeparator, mixed(p.bg, border.opacity(1), border.a));
    set(ColorRole::systemFill, p.muted.opacity(0.2));
    set(ColorRole::secondarySystemFill, p.muted.opacity(0.16));
    set(ColorRole::tertiarySystemFill, p.muted.opacity(0.12));
    set(ColorRole::quaternarySystemFill, p.muted.opacity(0.08));
    // The greys: the edge of a control first, then ever nearer the background.
    set(ColorRole::systemGray, edge(p.muted));
    set(ColorRole::systemGray2, mixed(p.muted, p.bg, 0.3));
    set(ColorRole::systemGray3, mixed(p.muted, p.bg, 0.45));
    set(ColorRole::systemGray4, mixed(p.muted, p.bg, 0.55));
    set(ColorRole::systemGray5, mixed(p.muted, p.bg, 0.7));
    set(ColorRole::systemGray6, mixed(p.muted, p.bg, 0.85));
    set(ColorRole::red, text(p.danger));
    set(ColorRole::green, text(p.success));
    set(ColorRole::blue, text(p.primary));
    set(ColorRole::orange, text(p.warn));
    set(ColorRole::yellow, text(p.warn));
    set(ColorRole::pink, text(p.accent));
    const Color accent = text(p.primary);
    set(ColorRole::accent, accent);
    // Taken from the palette as it is, without the contrast search that the accent went through.
    roles.onAccent = p.onPrimary;
    return roles;
}

Color tundoTaskStatusColor(std::optional<std::string_view> status) {
    const TundoThemePalette& p = now();
    if (!status) return p.muted.opacity(0.75);
    struct Row {
        std::string_view status;
        // Names a field of the palette, not a colour, so the constant table works for every theme;
        // the colour is read from the current palette at lookup.
        Color TundoThemePalette::*color;
    };
    static constexpr std::array rows{
        Row{"open", &TundoThemePalette::success},
        Row{"scheduled", &TundoThemePalette::success},
        Row{"in_progress", &TundoThemePalette::warn},
        Row{"pending", &TundoThemePalette::warn},
        Row{"pending_payment", &TundoThemePalette::warn},
        Row{"completion_payment_pending", &TundoThemePalette::warn},
        Row{"completed", &TundoThemePalette::primary},
        Row{"refunded", &TundoThemePalette::primary},
        Row{"disputed", &TundoThemePalette::danger},
    };
    // Statuses are compared exactly. "scheduled" gives the success colour, while "cancelled",
    // which has no row, gets the same faded grey as an absent status.
    for (const Row& row : rows)
        if (row.status == *status) return p.*row.color;
    return p.muted.opacity(0.75);
}

} // namespace tundo
