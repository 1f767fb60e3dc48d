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
Color tundoOnAccent() { return now().onSecondary; }
Color tundoInk() { return now().text; }
Color tundoInkSoft() { return now().muted; }
Color tundoInkMuted() { return now().muted.opacity(0.75); }
Color tundoBg() { return now().bg; }
Color tundoSurface() { return now().surface; }
Color tundoCardHover() { return now().surface2; }
Color tundoSurfaceVariant() { return now().surface2; }
Color tundoPrimaryTint() { return now().surface2; }
Color tundoBorder() { return now().isDark ? Color::whiteLevel(1, 0.14) : Color::whiteLevel(0, 0.08); }
Color tundoSuccess() { return now().success; }
Color tundoWarning() { return now().warn; }
Color tundoError() { return now().danger; }
Color tundoOnDanger() { return now().onDanger; }

Color tundoRewardDeep() {
    static const Color lime = Color::hex(0x84CC16);
    return lime;
}

Color tundoTaskStatusColor(std::optional<std::string_view> status) {
    const TundoThemePalette& p = now();
    if (!status) return p.muted.opacity(0.75);
    struct Row {
        std::string_view status;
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
    for (const Row& row : rows)
        if (row.status == *status) return p.*row.color;
    return p.muted.opacity(0.75);
}

} // namespace tundo
