// The platform's colours in the light and the dark scheme: each role's two
// values, and what the kinds draw in the scheme of where they stand.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr ColorScheme kLight = ColorScheme::light;
constexpr ColorScheme kDark = ColorScheme::dark;

bool near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.004 && std::abs(a.g - b.g) < 0.004 && std::abs(a.b - b.b) < 0.004 && std::abs(a.a - b.a) < 0.004;
}

Color hexAlpha(std::uint32_t rgb, double alpha) { return Color::hex(rgb).opacity(alpha); }

} // namespace

TEST(PlatformColours, EachStandsForItsLightValueAndTakesItsDarkValueInTheDarkScheme) {
    struct Case {
        const char* name;
        Color colour;
        Color dark;
    };
    const Case cases[] = {
        {"primary", Color::primary, Color::white},
        {"secondary", Color::secondary, hexAlpha(0xEBEBF5, 0.6)},
        {"tertiary", Color::tertiary, hexAlpha(0xEBEBF5, 0.3)},
        {"quaternary", Color::quaternary, hexAlpha(0xEBEBF5, 0.16)},
        {"placeholderText", Color::placeholderText, hexAlpha(0xEBEBF5, 0.6)},
        {"accentColor", Color::accentColor, Color::hex(0x0A84FF)},
        {"systemBackground", Color::systemBackground, Color::black},
        {"secondarySystemBackground", Color::secondarySystemBackground, Color::hex(0x1C1C1E)},
        {"tertiarySystemBackground", Color::tertiarySystemBackground, Color::hex(0x2C2C2E)},
        {"systemGroupedBackground", Color::systemGroupedBackground, Color::black},
        {"secondarySystemGroupedBackground", Color::secondarySystemGroupedBackground, Color::hex(0x1C1C1E)},
        {"tertiarySystemGroupedBackground", Color::tertiarySystemGroupedBackground, Color::hex(0x2C2C2E)},
        {"separator", Color::separator, hexAlpha(0x545458, 0.6)},
        {"opaqueSeparator", Color::opaqueSeparator, Color::hex(0x38383A)},
        {"systemFill", Color::systemFill, hexAlpha(0x787880, 0.36)},
        {"secondarySystemFill", Color::secondarySystemFill, hexAlpha(0x787880, 0.32)},
        {"tertiarySystemFill", Color::tertiarySystemFill, hexAlpha(0x767680, 0.24)},
        {"quaternarySystemFill", Color::quaternarySystemFill, hexAlpha(0x767680, 0.18)},
        {"gray", Color::gray, Color::gray},
        {"systemGray2", Color::systemGray2, Color::hex(0x636366)},
        {"systemGray3", Color::systemGray3, Color::hex(0x48484A)},
        {"systemGray4", Color::systemGray4, Color::hex(0x3A3A3C)},
        {"systemGray5", Color::systemGray5, Color::hex(0x2C2C2E)},
        {"systemGray6", Color::systemGray6, Color::hex(0x1C1C1E)},
        {"red", Color::red, Color::hex(0xFF453A)},
        {"green", Color::green, Color::hex(0x30D158)},
        {"blue", Color::blue, Color::hex(0x0A84FF)},
        {"orange", Color::orange, Color::hex(0xFF9F0A)},
        {"yellow", Color::yellow, Color::hex(0xFFD60A)},
        {"pink", Color::pink, Color::hex(0xFF375F)},
        // Fixed colours are the same in both: a theme's own, black, white.
        {"fixed hex", Color::hex(0x2A2C41), Color::hex(0x2A2C41)},
        {"white", Color::white, Color::white},
        {"black", Color::black, Color::black},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour.resolved(kLight), c.colour) << c.name;
        const Color dark = c.colour.resolved(kDark);
        EXPECT_TRUE(near(dark, c.dark)) << c.name << ": " << dark.describe() << " for " << c.dark.describe();
        EXPECT_EQ(dark.role, c.colour.role) << c.name << ": still the same colour";
        // An opacity applied to the light value carries over to the dark one.
        EXPECT_NEAR(c.colour.opacity(0.5).resolved(kDark).a, c.dark.a * 0.5, 1e-9) << c.name;
    }
    // The primary colour is not black, though it looks the same in light.
    EXPECT_NE(Color::primary, Color::black);
}

TEST(PlatformColours, StylesResolveTheirColoursAndADarkMaterialIsADarkFrostedColour) {
    const ShapeStyle gradient = LinearGradient::of({Color::primary, Color::hex(0x123456)}, UnitPoint::top, UnitPoint::bottom);
    const ShapeStyle dark = resolved(gradient, kDark);
    const auto& stops = std::get<LinearGradient>(dark).stops;
    EXPECT_EQ(stops[0].color, Color::primary.resolved(kDark));
    EXPECT_EQ(stops[1].color, Color::hex(0x123456));
    EXPECT_EQ(resolved(gradient, kLight), gradient);
    // A light material is the renderer's to paint; a dark one is a colour.
    EXPECT_EQ(resolved(ShapeStyle(Material::bar), kLight), ShapeStyle(Material::bar));
    const ShapeStyle darkBar = resolved(ShapeStyle(Material::bar), kDark);
    ASSERT_TRUE(std::holds_alternative<Color>(darkBar));
    EXPECT_LT(std::get<Color>(darkBar).r, 0.2);
    EXPECT_GT(std::get<Color>(darkBar).a, 0.9);
}

namespace {

// What a screen draws, light or dark: the style of the command `pick` finds.
struct DrawnColour {
    const char* what;
    std::function<View()> screen;
    std::function<bool(const DrawCommand&)> pick;
    // What it is in the dark: its light colour's dark value, the same colour
    // (one the screen chose), or a dark opaque colour of the kind's own.
    enum class Dark { ofItsRole, kept, opaqueOfItsOwn } dark = Dark::ofItsRole;
    // Set up before drawing (open a menu, ...).
    std::function<void(ScreenDriver&)> act = {};
};

std::optional<ShapeStyle> drawnStyle(const DrawnColour& c, ColorScheme scheme) {
    ScreenDriver ui{c.screen().preferredColorScheme(scheme)};
    ui.settle();
    if (c.act) c.act(ui);
    for (const DrawCommand& d : ui.drawList())
        if (c.pick(d)) return d.style;
    return std::nullopt;
}

auto textOf(std::string text) {
    return [text](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == text; };
}
auto fillAt(Rect rect) {
    return [rect](const DrawCommand& d) { return d.kind == DrawCommand::Kind::fill && d.rect == rect; };
}
auto roundedFill(double radius) {
    return [radius](const DrawCommand& d) {
        return d.kind == DrawCommand::Kind::fill && d.shape.kind == ShapeKind::roundedRectangle && d.shape.cornerRadius == radius;
    };
}

Binding<std::string> emptyText() {
    auto text = std::make_shared<std::string>();
    return Binding<std::string>([text] { return *text; }, [text](const std::string& v) { *text = v; });
}
Binding<int> choice() {
    auto value = std::make_shared<int>(0);
    return Binding<int>([value] { return *value; }, [value](const int& v) { *value = v; });
}
Binding<bool> shown() {
    return Binding<bool>([] { return true; }, [](const bool&) {});
}

View form() {
    return Form({Section({Text("Plain"), Text("Soft").foregroundStyle(Color::secondary),
                          Text("Theme").foregroundStyle(Color::hex(0x8BE9FD)), TextField(L("hint", "Hint"), emptyText()),
                          Picker(L("mode", "Mode"), choice(), {Text("One").tag(0), Text("Two").tag(1)})
                              .pickerStyle(PickerStyle::segmented)})});
}

} // namespace

// Where the scheme is dark, every platform colour a kind draws takes its
// dark value: texts in their levels, the grouped background and its cards,
// a field's placeholder, a segmented control, sheets, menus and alerts (on
// an opaque material); a colour the screen chose stays as it is.
TEST(ColourSchemeDrawing, KindsDrawThePlatformColoursOfTheSchemeWhereTheyStand) {
    VirtualRuntime rt;
    const Rect window{0, 0, 390, 844};
    using Dark = DrawnColour::Dark;
    const DrawnColour cases[] = {
        {"default text", form, textOf("Plain")},
        {"secondary text", form, textOf("Soft")},
        {"a chosen colour", form, textOf("Theme"), Dark::kept},
        {"placeholder", form, textOf("Hint")},
        {"grouped background", form, fillAt(window)},
        {"section card", form, roundedFill(10)},
        {"segmented thumb", form, roundedFill(7), Dark::opaqueOfItsOwn},
        {"sheet", [] { return View(Text("Under").sheet(shown(), [] { return Text("Over"); })); }, roundedFill(10)},
        {"menu", [] { return Menu(L("open", "Open"), {Button(L("item", "Item"), [] {})}); }, roundedFill(12), Dark::opaqueOfItsOwn,
         [](ScreenDriver& ui) { ui.tap(withText("Open")); }},
        {"alert", [] { return View(Text("Under").alert(Text("Sure?"), shown(), {Button(L("ok", "OK"), [] {})})); }, roundedFill(14),
         Dark::opaqueOfItsOwn},
    };
    for (const DrawnColour& c : cases) {
        const auto light = drawnStyle(c, kLight), dark = drawnStyle(c, kDark);
        ASSERT_TRUE(light && dark) << c.what;
        ASSERT_TRUE(std::holds_alternative<Color>(*light) && std::holds_alternative<Color>(*dark)) << c.what;
        const Color l = std::get<Color>(*light), d = std::get<Color>(*dark);
        switch (c.dark) {
        case Dark::kept: EXPECT_EQ(d, l) << c.what; break;
        case Dark::ofItsRole:
            EXPECT_NE(l.role, ColorRole::fixed) << c.what << " is a platform colour";
            EXPECT_EQ(d, l.resolved(kDark)) << c.what << ": " << d.describe();
            EXPECT_NE(d, l) << c.what << " has a dark value of its own";
            break;
        case Dark::opaqueOfItsOwn:
            EXPECT_EQ(l.a, 1) << c.what << " is opaque";
            EXPECT_EQ(d.a, 1) << c.what << " is opaque";
            EXPECT_GT(l.r, 0.9) << c.what << " is light in the light scheme";
            EXPECT_LT(d.r, 0.5) << c.what << " is dark in the dark scheme";
            break;
        }
    }
}

// A scheme a view prefers is the window's: what wraps it (an alert the
// system presents over the app) and the window's background take it too,
// until no view prefers one any more.
TEST(ColourSchemeDrawing, APreferredSchemeIsTheWindowsAndWhatWrapsTheViewTakesIt) {
    VirtualRuntime rt;
    auto dark = std::make_shared<bool>(true);
    struct Prompt : Component {
        std::shared_ptr<bool> dark;
        View body() override {
            View app = Text("App");
            if (*dark) app = app.preferredColorScheme(ColorScheme::dark);
            return VStack({Text("Beside"), app}).alert(Text("Allow?"), shown(), {Button(L("ok", "OK"), [] {})});
        }
    };
    Prompt prompt;
    prompt.dark = dark;
    ScreenDriver ui{View(prompt)};
    ui.settle();
    auto styleOf = [&ui](const std::string& text) {
        for (const DrawCommand& d : ui.drawList())
            if (d.kind == DrawCommand::Kind::text && d.text == text) return d.style;
        return ShapeStyle(Color::clear);
    };
    EXPECT_EQ(ui.host().backgroundColor(), Color::systemBackground.resolved(kDark));
    EXPECT_EQ(styleOf("Beside"), ShapeStyle(Color::primary.resolved(kDark)));
    EXPECT_EQ(styleOf("Allow?"), ShapeStyle(Color::primary.resolved(kDark))) << "the alert is in the window's scheme";
    *dark = false;
    ui.host().invalidate();
    ui.settle();
    EXPECT_EQ(ui.host().backgroundColor(), Color::systemBackground);
    EXPECT_EQ(styleOf("Allow?"), ShapeStyle(Color::primary));
    // The host's own environment decides over any preference.
    ScreenDriver own{Text("Own").preferredColorScheme(ColorScheme::dark)};
    own.environment<ColorSchemeKey>(ColorScheme::light);
    own.settle();
    EXPECT_EQ(own.host().backgroundColor(), Color::systemBackground);
}

// A change of scheme around views already drawn draws them anew.
TEST(ColourSchemeDrawing, AChangeOfSchemeRedrawsWhatWasDrawnInTheOther) {
    VirtualRuntime rt;
    ScreenDriver ui{List({Text("Row")})};
    auto textStyle = [&ui] {
        for (const DrawCommand& d : ui.drawList())
            if (d.kind == DrawCommand::Kind::text && d.text == "Row") return d.style;
        return ShapeStyle(Color::clear);
    };
    EXPECT_EQ(textStyle(), ShapeStyle(Color::primary));
    ui.environment<ColorSchemeKey>(ColorScheme::dark);
    ui.settle();
    EXPECT_EQ(textStyle(), ShapeStyle(Color::primary.resolved(kDark)));
}

// An app's own colours for the roles, given anew at each rebuild (as the
// app's root gives them): the same ones again draw as before, others draw
// in theirs, and the first ones given back draw in those again.
TEST(ColourSchemeDrawing, RoleColoursGivenAtEachRebuildDrawWhatTheyHoldThen) {
    VirtualRuntime rt;
    auto accent = std::make_shared<std::uint32_t>(0xCC3300);
    struct Themed : Component {
        std::shared_ptr<std::uint32_t> accent;
        View body() override {
            RoleColors colors;
            colors[ColorRole::accent] = Color::hex(*accent);
            return VStack({Text("Tinted").foregroundStyle(Color::accentColor), Text("Plain")}).roleColors(colors);
        }
    };
    Themed themed;
    themed.accent = accent;
    ScreenDriver ui{View(themed)};
    ui.settle();
    auto styleOf = [&ui](const std::string& text) {
        for (const DrawCommand& d : ui.drawList())
            if (d.kind == DrawCommand::Kind::text && d.text == text) return d.style;
        return ShapeStyle(Color::clear);
    };
    struct Case {
        const char* what;
        std::uint32_t accent;
    };
    for (const Case& c : {Case{"the first colours", 0xCC3300}, Case{"the same colours again", 0xCC3300},
                          Case{"another accent", 0x0066CC}, Case{"the first accent back", 0xCC3300}}) {
        *accent = c.accent;
        ui.host().invalidate();
        ui.settle();
        RoleColors colors;
        colors[ColorRole::accent] = Color::hex(c.accent);
        EXPECT_EQ(styleOf("Tinted"), ShapeStyle(Color::accentColor.resolved(kLight, &colors))) << c.what;
        EXPECT_EQ(styleOf("Plain"), ShapeStyle(Color::primary)) << c.what;
    }
}
