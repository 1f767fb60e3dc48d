// The card, the elevation shadow and the page gutter, as laid out and drawn.

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/DrawQueries.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::drawn;
using tundo::testing::ThemeScope;

namespace {

// Draws a card round a short text and compares its geometry and draw commands with fixed numbers,
// under a theme each test may switch.
class CardTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;

    // The identifier is set after the modifier, so it names the padded card and not the text
    // within it.
    static View card(const TundoCardStyle& style) {
        return VStack({Text("Hi").modifier(style).accessibilityIdentifier("card")});
    }
};

} // namespace

TEST_F(CardTest, PadsItsContentAtTheLeadingEdgeAndFillsTheWidth) {
    struct Case {
        const char* name;
        TundoCardStyle style;
        double radius, vertical, horizontal;
    };
    // The first row fixes the defaults: radius 16 and 12 points of padding on each side. The
    // others override some fields and leave the rest at those values, as "no padding" does with
    // the radius.
    const Case cases[] = {
        {"defaults", TundoCardStyle{}, 16, 12, 12},
        {"no padding", TundoCardStyle{.verticalPadding = 0, .horizontalPadding = 0}, 16, 0, 0},
        {"stat tile", TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 10}, 12, 12, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui{card(c.style)};
        Rect outer = ui.find(withIdentifier("card")).frame();
        // The content frame is the text without its padding, so its distance from the card's frame
        // is the padding itself.
        Rect inner = ui.find(withText("Hi")).contentFrame();
        EXPECT_EQ(outer.width, 390);  // the whole window, though "Hi" is narrow
        EXPECT_EQ(inner.x - outer.x, c.horizontal);
        EXPECT_EQ(inner.y - outer.y, c.vertical);
        // Padding is added above and below alike: by default the card is 24 points taller than its
        // text.
        EXPECT_EQ(outer.height, inner.height + 2 * c.vertical);

        auto list = ui.drawList();
        auto fills = drawn(list, DrawCommand::Kind::fill);
        auto strokes = drawn(list, DrawCommand::Kind::stroke);
        // Both counts are asserted first because the checks below index the lists. They also rule
        // out a second background or border.
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(strokes.size(), 1u);
        const ShapeValue shape = RoundedRectangle(c.radius, RoundedCornerStyle::continuous);
        EXPECT_EQ(fills[0].shape, shape);
        EXPECT_EQ(fills[0].rect, outer);
        EXPECT_EQ(strokes[0].shape, shape);
        // Fill and border use the same shape and rectangle, so the line follows the edge of the
        // surface.
        EXPECT_EQ(strokes[0].rect, outer);
        EXPECT_EQ(strokes[0].lineWidth, 1);
    }
}

TEST_F(CardTest, ColoursAndShadowFollowThePaletteInForce) {
    struct Case {
        const char* theme;
        Color surface, border;
        double shadowOpacity;
    };
    // The two light themes share a faint black border and a weak shadow. The dark one needs a
    // white border and a much stronger shadow, 0.45 against 0.06. Only the opacity of the shadow
    // changes with the theme, not its radius or offset.
    const Case cases[] = {
        {"theme-01", Color::hex(0xF7F9FC), Color::whiteLevel(0, 0.08), 0.06},
        {"theme-13", Color::hex(0x2A2C41), Color::whiteLevel(1, 0.14), 0.45},
        {"theme-16", Color::white, Color::whiteLevel(0, 0.08), 0.06},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // Switched before the screen is built, so that the card is laid out and drawn with this
        // palette.
        ThemeScope::use(c.theme);
        ScreenDriver ui{card({})};
        auto list = ui.drawList();
        auto fill = drawn(list, DrawCommand::Kind::fill).at(0);
        auto stroke = drawn(list, DrawCommand::Kind::stroke).at(0);
        EXPECT_EQ(fill.style, ShapeStyle(c.surface));
        EXPECT_EQ(stroke.style, ShapeStyle(c.border));
        // The whole card casts the shadow, its content included.
        const Shadow expected{Color::black.opacity(c.shadowOpacity), 6, 0, 2};
        EXPECT_EQ(fill.shadow, expected);
        // The text carries the same shadow as the fill, which is how the draw list shows a shadow
        // cast by the card as a whole.
        EXPECT_EQ(drawn(list, DrawCommand::Kind::text).at(0).shadow, expected);
    }
}

TEST_F(CardTest, ElevationCastsTheThemeShadowWithTheCallersRadiusAndOffset) {
    struct Case {
        const char* name;
        TundoElevation elevation;
        const char* theme;
        Shadow expected;
    };
    // Radius and vertical offset belong to the caller and default to 6 and 2; setting one leaves
    // the other alone. The opacity comes from the theme, as the dark row shows with its default
    // geometry.
    const Case cases[] = {
        {"defaults", TundoElevation{}, "theme-01", {Color::black.opacity(0.06), 6, 0, 2}},
        {"radius only", TundoElevation{.radius = 8}, "theme-01", {Color::black.opacity(0.06), 8, 0, 2}},
        {"both", TundoElevation{.radius = 4, .y = 1}, "theme-01", {Color::black.opacity(0.06), 4, 0, 1}},
        {"dark", TundoElevation{}, "theme-17", {Color::black.opacity(0.45), 6, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeScope::use(c.theme);
        // A plain circle has no shadow of its own, so what is found on its fill comes from the
        // elevation.
        ScreenDriver ui{Circle().fill(Color::red).frame({.width = 20, .height = 20}).modifier(c.elevation)};
        auto fills = drawn(ui.drawList(), DrawCommand::Kind::fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].shadow, c.expected);
    }
}

TEST_F(CardTest, PageGutterPadsOnlyTheSides) {
    ScreenDriver ui{Text("x").modifier(TundoPageGutter{})};
    Rect row = ui.find(withText("x")).contentFrame();
    Rect padded = ui.find(withText("x")).frame();
    EXPECT_EQ(row.x - padded.x, TundoSpacing::pageGutter);
    // The right side is held to the number 8 and the left to the constant, so a change to
    // pageGutter has to be made here too.
    EXPECT_EQ(padded.maxX() - row.maxX(), 8);
    // Equal top and height mean that no vertical padding was added.
    EXPECT_EQ(row.y, padded.y);
    EXPECT_EQ(row.height, padded.height);
}
