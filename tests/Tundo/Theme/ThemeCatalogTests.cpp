// The palettes, the palette in force and the colour roles that read it.

#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tundo;
using tundo::platform::ui::Color;
using tundo::testing::ThemeScope;

namespace {

using Role = std::function<Color()>;

} // namespace

// A palette's key is its one-based position padded to two digits: index 0 must carry theme-01 and
// index 18 theme-19. Inserting or reordering a palette therefore shifts the key expected of those
// after it, and a key is what a device stores as its choice.
TEST(ThemeCatalog, ListsNineteenPalettesInOrderWithUniqueKeys) {
    const auto& all = ThemeCatalog::all();
    ASSERT_EQ(all.size(), 19u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "theme-%02zu", i + 1);
        EXPECT_EQ(all[i].key, key);
        EXPECT_EQ(all[i].id(), all[i].key);
        // Addresses are compared, not values, so both ways in must reach the same stored palette;
        // an equal copy would fail.
        EXPECT_EQ(&ThemeCatalog::palette(all[i].key), &ThemeCatalog::catalog().at(all[i].key));
    }
    // The loop has already found 19 keys in the map, so an equal size means that the map holds
    // nothing beyond the list.
    EXPECT_EQ(ThemeCatalog::catalog().size(), 19u);
    EXPECT_EQ(all.front().displayName, "Nordic Frost");
    // The accented letter is spelled as its two UTF-8 bytes. The space after it ends the second
    // hex escape, which would otherwise swallow a following hex digit.
    EXPECT_EQ(all[3].displayName, "Ros\xC3\xA9 Pine Dawn");
    EXPECT_EQ(all[18].displayName, "Neon Ros\xC3\xA9");
}

TEST(ThemeCatalog, OnlyTheFiveNightPalettesAreDarkAndEveryColourIsOpaque) {
    // A set makes the comparison independent of the order of the palettes.
    std::set<std::string> dark;
    for (const auto& p : ThemeCatalog::all()) {
        if (p.isDark) dark.insert(p.key);
        // Translucency enters only in the roles that read these colours, as when primaryDeep takes
        // the primary at 0.82.
        for (const Color& c : {p.primary, p.secondary, p.accent, p.bg, p.surface, p.surface2, p.text, p.muted, p.success,
                               p.warn, p.danger, p.link, p.onPrimary, p.onSecondary, p.onDanger})
            EXPECT_EQ(c.a, 1.0) << p.key;
    }
    EXPECT_EQ(dark, (std::set<std::string>{"theme-12", "theme-13", "theme-14", "theme-17", "theme-18"}));
}

TEST(ThemeCatalog, LookupByKeyFallsBackToTheDefaultPalette) {
    struct Case {
        std::optional<std::string> key;
        std::string expected;
    };
    // Keys are matched exactly, with no trimming or change of case. theme-20 lies one past the
    // last palette and gets the default instead of an error.
    const Case cases[] = {
        {std::nullopt, "theme-01"}, {"theme-07", "theme-07"}, {"theme-19", "theme-19"}, {"theme-20", "theme-01"},
        {"", "theme-01"},           {"Theme-07", "theme-01"}, {" theme-07", "theme-01"},
    };
    for (const auto& c : cases) {
        // The view borrows the case's own string, which lives as long as the array. A missing key
        // stays missing here, so the lookup is tested with nullopt as well as with text.
        auto key = c.key ? std::optional<std::string_view>(*c.key) : std::nullopt;
        EXPECT_EQ(ThemeCatalog::palette(key).key, c.expected) << c.key.value_or("(none)");
    }
}

TEST(ThemeRuntime, LoadsThePaletteInForceFromTheStoredChoice) {
    struct Case {
        std::optional<std::string> stored;
        std::string key;
        Color primary;
        Color bg;
    };
    // A stored key that the catalogue does not know yields the whole default palette, so primary,
    // background and key must all be those of theme-01.
    const Case cases[] = {
        {std::nullopt, "theme-01", Color::hex(0x5E81AC), Color::hex(0xECEFF4)},
        {"theme-13", "theme-13", Color::hex(0xFF79C6), Color::hex(0x1F2030)},
        {"theme-20", "theme-01", Color::hex(0x5E81AC), Color::hex(0xECEFF4)},
        {"", "theme-01", Color::hex(0x5E81AC), Color::hex(0xECEFF4)},
        {"THEME-13", "theme-01", Color::hex(0x5E81AC), Color::hex(0xECEFF4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(nothing stored)"));
        // Each case needs its own scope, because a palette that has been read once is not reloaded
        // when the store changes.
        ThemeScope scope(c.stored);
        // The colours are read before current() is called, so the roles cannot lean on that call
        // to load the palette.
        EXPECT_EQ(tundoPrimary(), c.primary);
        EXPECT_EQ(tundoBg(), c.bg);
        EXPECT_EQ(TundoThemeRuntime::current().key, c.key);
    }
}

TEST(ThemeRuntime, TheFirstReadKeepsThePaletteUntilTheManagerReplacesIt) {
    ThemeScope scope("theme-03");
    // This read is what fixes theme-03 as the palette in force; the write to the store below comes
    // too late to affect it.
    EXPECT_EQ(TundoThemeRuntime::current().key, "theme-03");
    // A later change of the store alone does not reload it.
    scope.defaults->setString(TundoThemeRuntime::preferredThemeKey, "theme-05");
    EXPECT_EQ(TundoThemeRuntime::current().key, "theme-03");
    // Unlike the bare write to the store, use() does change what current() returns.
    ThemeScope::use("theme-05");
    EXPECT_EQ(TundoThemeRuntime::current().key, "theme-05");
}

TEST(ThemeColors, RolesReadThePaletteInForceOnEveryRead) {
    ThemeScope scope;
    // The roles listed differ between the light theme-01 and the dark theme-14. A role with a
    // fixed colour, such as rewardDeep, would fail the inequality below and does not belong here.
    const std::pair<const char*, Role> roles[] = {
        {"primary", tundoPrimary},     {"ink", tundoInk},         {"surface", tundoSurface},
        {"border", tundoBorder},       {"error", tundoError},     {"primaryDeep", tundoPrimaryDeep},
        {"inkMuted", tundoInkMuted},   {"onAccent", tundoOnAccent},
    };
    for (const auto& [name, role] : roles) {
        ThemeScope::use("theme-01");
        Color light = role();
        ThemeScope::use("theme-14");
        // A role that kept its first colour, for example in a static, would still return the light
        // one here.
        EXPECT_NE(role(), light) << name;
        EXPECT_EQ(role(), role()) << name;
    }
}

TEST(ThemeColors, EachRoleNamesItsPaletteColour) {
    ThemeScope scope;
    struct Case {
        const char* theme;
        const char* role;
        Role read;
        Color expected;
    };
    // Some roles are not plain palette fields. The border follows isDark: level 0 at 0.08 opacity
    // on theme-01, level 1 at 0.14 on theme-13. Muted ink is the soft ink at 0.75, and rewardDeep
    // is the same on a light and a dark theme.
    const Case cases[] = {
        {"theme-01", "primary", tundoPrimary, Color::hex(0x5E81AC)},
        {"theme-02", "primaryDeep is an opacity", tundoPrimaryDeep, Color::hex(0x268BD2).opacity(0.82)},
        {"theme-01", "onPrimary", tundoOnPrimary, Color::white},
        {"theme-01", "accent", tundoAccent, Color::hex(0xB48EAD)},
        {"theme-01", "onAccent is onSecondary", tundoOnAccent, Color::hex(0x0B2230)},
        {"theme-01", "ink", tundoInk, Color::hex(0x2E3440)},
        {"theme-01", "inkSoft", tundoInkSoft, Color::hex(0x4C566A)},
        {"theme-01", "inkMuted", tundoInkMuted, Color::hex(0x4C566A).opacity(0.75)},
        {"theme-13", "bg", tundoBg, Color::hex(0x1F2030)},
        {"theme-08", "surface is white", tundoSurface, Color::white},
        {"theme-16", "surface is white", tundoSurface, Color::white},
        {"theme-01", "cardHover", tundoCardHover, Color::hex(0xE5E9F0)},
        {"theme-01", "surfaceVariant", tundoSurfaceVariant, Color::hex(0xE5E9F0)},
        {"theme-01", "primaryTint", tundoPrimaryTint, Color::hex(0xE5E9F0)},
        {"theme-01", "border on light", tundoBorder, Color::whiteLevel(0, 0.08)},
        {"theme-13", "border on dark", tundoBorder, Color::whiteLevel(1, 0.14)},
        {"theme-06", "success", tundoSuccess, Color::hex(0x2A8C6E)},
        {"theme-06", "warning", tundoWarning, Color::hex(0xD4A84B)},
        {"theme-06", "error", tundoError, Color::hex(0xBF0603)},
        {"theme-12", "onDanger", tundoOnDanger, Color::white},
        {"theme-01", "rewardDeep", tundoRewardDeep, Color::hex(0x84CC16)},
        {"theme-17", "rewardDeep is fixed", tundoRewardDeep, Color::hex(0x84CC16)},
    };
    for (const auto& c : cases) {
        ThemeScope::use(c.theme);
        EXPECT_EQ(c.read(), c.expected) << c.theme << " " << c.role;
    }
}

TEST(ThemeColors, TaskStatusColourMatchesExactlyAndFallsBackToMutedInk) {
    ThemeScope scope;
    ThemeScope::use("theme-01");
    const Color success = Color::hex(0xA3BE8C), warn = Color::hex(0xEBCB8B), primary = Color::hex(0x5E81AC),
                danger = Color::hex(0xBF616A), muted = Color::hex(0x4C566A).opacity(0.75);
    // Statuses are compared as they stand, so a capital letter or a leading space leads to the
    // muted colour. cancelled and no_show have that colour too, and cannot be told from an unknown
    // status by it.
    const std::pair<std::optional<std::string>, Color> cases[] = {
        {"open", success},          {"scheduled", success},
        {"in_progress", warn},      {"pending", warn},
        {"pending_payment", warn},  {"completion_payment_pending", warn},
        {"completed", primary},     {"refunded", primary},
        {"disputed", danger},       {"cancelled", muted},
        {"no_show", muted},         {"Open", muted},
        {"Completed", muted},       {" open", muted},
        {"", muted},                {std::nullopt, muted},
    };
    for (const auto& [status, expected] : cases) {
        auto s = status ? std::optional<std::string_view>(*status) : std::nullopt;
        EXPECT_EQ(tundoTaskStatusColor(s), expected) << status.value_or("(none)");
    }
    // The same status must follow the palette, which shows that the mapping reads the roles and
    // holds no colours of its own.
    ThemeScope::use("theme-14");
    EXPECT_EQ(tundoTaskStatusColor("disputed"), Color::hex(0xFB4934));
}

TEST(ThemeColors, HexIgnoresTheTopByte) {
    EXPECT_EQ(Color::hex(0xFF5E81AC), Color::hex(0x5E81AC));
    // Only the low 24 bits count: AB is red, CD green and EF blue, each divided by 255. The 0x12
    // is dropped and does not become an opacity.
    EXPECT_EQ(Color::hex(0x12ABCDEF), Color::rgb(0xAB / 255.0, 0xCD / 255.0, 0xEF / 255.0));
}
