#pragma once

// The colour roles: the only way screens name theme colours. Each call reads
// the palette in force at that moment, so a role read after a change of theme
// gives the new theme's colour; nothing is cached per role.
//
// A 24-bit colour written as 0xRRGGBB is platform::ui::Color::hex (the top
// byte is ignored).

#include "Platform/UI/Style.h"

#include <optional>
#include <string_view>

namespace tundo {

platform::ui::Color tundoPrimary();
// An opacity over the primary colour, not a darker shade.
platform::ui::Color tundoPrimaryDeep();
platform::ui::Color tundoOnPrimary();
platform::ui::Color tundoAccent();
// The palette's on-secondary colour: there is no separate on-accent colour.
platform::ui::Color tundoOnAccent();
platform::ui::Color tundoInk();
platform::ui::Color tundoInkSoft();
platform::ui::Color tundoInkMuted();
platform::ui::Color tundoBg();
platform::ui::Color tundoSurface();
platform::ui::Color tundoCardHover();
platform::ui::Color tundoSurfaceVariant();
platform::ui::Color tundoPrimaryTint();
// A faint white edge on dark palettes, a faint black one on light palettes.
platform::ui::Color tundoBorder();
platform::ui::Color tundoSuccess();
platform::ui::Color tundoWarning();
platform::ui::Color tundoError();
platform::ui::Color tundoOnDanger();
// Fixed lime, the same in every theme.
platform::ui::Color tundoRewardDeep();

// The platform's roles (backgrounds, labels, the accent, fills, the system
// colours) in the palette in force: what a screen leaves to the platform is
// drawn in the theme's colours too. Where a palette colour stands in for a
// role that carries text or marks a control, and it reads too faintly on
// the theme's backgrounds (or on its own light tint over them), it is moved
// towards black (white in a dark theme) until it reads at 4.5:1 (3:1 for a
// control's edge).
platform::ui::RoleColors tundoRoleColors();

// The colour of a task's status in task rows and job cards (exact,
// case-sensitive match; anything else is the muted ink). The status labels of
// StatusFormatting have their own, different colours.
platform::ui::Color tundoTaskStatusColor(std::optional<std::string_view> status);

} // namespace tundo
