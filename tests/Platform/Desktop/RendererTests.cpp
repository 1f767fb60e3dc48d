#include "Offscreen.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);
const Color kGreen = Color::rgb(0, 1, 0);

View topLeading(std::vector<View> rows) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, std::move(rows))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

View block(ShapeStyle style) { return Rectangle().fill(style).frame({.width = 100, .height = 40}); }

DrawCommand fillCommand(Rect rect, ShapeValue shape, ShapeStyle style = Color::black) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::fill;
    c.rect = rect;
    c.shape = shape;
    c.style = style;
    return c;
}

std::vector<std::uint8_t> pngOf(const Color& color, int w, int h) {
    auto canvas = paintCommands({fillCommand({0, 0, double(w), double(h)}, Rectangle(), color)}, {double(w), double(h)});
    auto path = std::filesystem::temp_directory_path() / ("tundo-desktop-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    EXPECT_TRUE(canvas->writePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// The largest difference of a colour channel between two paints, over the
// first one's pixels.
int largestDifference(const Canvas& one, const Canvas& other) {
    int worst = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const Canvas::Pixel a = one.pixel(x, y), b = other.pixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return worst;
}

} // namespace

// A fixture screen of three bands: a fill, a gradient from red to blue, and
// a green band clipped to a circle.
TEST(Renderer, PaintsFillsGradientsAndClipsWhereTheLayoutPutThem) {
    OffscreenScreen screen(topLeading({block(kRed), block(LinearGradient::of({kRed, kBlue}, UnitPoint::leading, UnitPoint::trailing)),
                                       block(kGreen).clipShape(Circle())}),
                           {200, 160});
    const Canvas& c = *screen.canvas;
    EXPECT_TRUE(near(c.pixel(50, 20), kRed));
    EXPECT_TRUE(near(c.pixel(99, 39), kRed));
    EXPECT_TRUE(near(c.pixel(101, 20), Color::white)) << "nothing right of the band";
    EXPECT_TRUE(near(c.pixel(0, 60), kRed, 8)) << "the gradient starts red";
    EXPECT_TRUE(near(c.pixel(99, 60), kBlue, 8)) << "and ends blue";
    Canvas::Pixel mid = c.pixel(50, 60);
    EXPECT_NEAR(mid.r, 128, 8);
    EXPECT_NEAR(mid.b, 128, 8);
    EXPECT_TRUE(near(c.pixel(50, 100), kGreen)) << "inside the circle";
    EXPECT_TRUE(near(c.pixel(5, 82), Color::white)) << "the clip cuts the band's corner";
    EXPECT_TRUE(near(c.pixel(95, 118), Color::white));
    EXPECT_TRUE(near(c.pixel(50, 140), Color::white)) << "nothing below the last band";
}

TEST(Renderer, ShapesFillTheirOutlineOnly) {
    struct Case {
        const char* name;
        ShapeValue shape;
        Point inside;
        Point outside;
    };
    const Rect r{10, 10, 80, 40};
    const Case cases[] = {
        {"rectangle", Rectangle(), {11, 11}, {9, 30}},
        {"rounded rectangle", RoundedRectangle(15), {50, 11}, {11, 11}},
        {"capsule", Capsule(), {50, 11}, {13, 13}},
        {"circle", Circle(), {50, 30}, {25, 30}},
        {"ellipse", Ellipse(), {13, 30}, {13, 13}},
    };
    for (const Case& k : cases) {
        auto canvas = paintCommands({fillCommand(r, k.shape)}, {100, 60});
        EXPECT_TRUE(near(canvas->pixel(int(k.inside.x), int(k.inside.y)), Color::black, 40)) << k.name;
        EXPECT_TRUE(near(canvas->pixel(int(k.outside.x), int(k.outside.y)), Color::white)) << k.name;
    }
}

TEST(Renderer, StrokesShadowsMaterialsAndOpacity) {
    DrawCommand stroke = fillCommand({10, 10, 80, 40}, Rectangle());
    stroke.kind = DrawCommand::Kind::stroke;
    stroke.lineWidth = 4;
    auto stroked = paintCommands({stroke}, {100, 60});
    EXPECT_TRUE(near(stroked->pixel(10, 30), Color::black)) << "on the outline";
    EXPECT_TRUE(near(stroked->pixel(50, 30), Color::white)) << "a stroke leaves the inside alone";

    DrawCommand shadowed = fillCommand({10, 10, 40, 20}, Rectangle(), kRed);
    shadowed.shadow = Shadow{Color::black, 0, 0, 10};
    auto withShadow = paintCommands({shadowed}, {100, 60});
    EXPECT_TRUE(near(withShadow->pixel(30, 35), Color::black)) << "the shadow shows below the fill";
    EXPECT_TRUE(near(withShadow->pixel(30, 20), kRed)) << "the fill stays on top";

    DrawCommand faded = fillCommand({0, 0, 50, 50}, Rectangle());
    faded.opacity = 0.5;
    DrawCommand frosted = fillCommand({50, 0, 50, 50}, Rectangle(), Material::regular);
    auto painted = paintCommands({fillCommand({0, 0, 100, 60}, Rectangle(), kBlue), faded, frosted}, {100, 60});
    Canvas::Pixel half = painted->pixel(25, 25);
    EXPECT_NEAR(half.b, 128, 3) << "half of the blue shows through";
    Canvas::Pixel frost = painted->pixel(75, 25);
    EXPECT_GT(frost.r, 150) << "a material lightens what is behind it";
    EXPECT_GT(frost.b, 200) << "and lets it show through";
}

// An alert's or a menu's material hides what is under it: a saturated red
// beneath stays no more than a tint.
TEST(Renderer, TheAlertMaterialHidesWhatIsBeneath) {
    auto painted = paintCommands({fillCommand({0, 0, 100, 60}, Rectangle(), kRed), fillCommand({0, 0, 100, 60}, Rectangle(), Material::ultraThick)},
                                 {100, 60});
    Canvas::Pixel p = painted->pixel(50, 30);
    EXPECT_GT(p.g, 240);
    EXPECT_GT(p.b, 240);
}

// A shadow belongs to what casts it: a clear shape inside a card that casts
// one leaves no grey disc.
TEST(Renderer, AClearFillCastsNoShadow) {
    DrawCommand clear = fillCommand({20, 20, 20, 20}, Circle(), Color::clear);
    clear.shadow = Shadow{Color::black.opacity(0.5), 4, 0, 2};
    auto painted = paintCommands({clear}, {60, 60});
    EXPECT_TRUE(near(painted->pixel(30, 32), Color::white));
}

// A card's shadow lies beneath the whole card: a divider or a text inside it
// casts nothing onto the card's own fill, while the card still casts its
// shadow below it.
TEST(Renderer, ACardsShadowFallsBeneathTheCardNotOnItsContent) {
    View divider = Rectangle().fill(kRed).frame({.width = 80, .height = 1});
    // Nor does what follows a clipped picture inside it (its own run of the
    // shadow, the card painted already).
    View picture = Rectangle().fill(kGreen).frame({.width = 20, .height = 10}).cornerRadius(4);
    struct Case {
        const char* name;
        std::vector<View> content;
        int dividerY;
    };
    // Nor what follows a thumb with a shadow of its own (a picker's).
    View thumb = RoundedRectangle(4).fill(kGreen).frame({.width = 20, .height = 10}).shadow(Shadow{Color::black.opacity(0.5), 2, 0, 1});
    const Case cases[] = {{"a divider", {divider}, 19},
                          {"a divider after a clipped picture", {picture, divider}, 29},
                          {"a divider after a thumb of its own shadow", {thumb, divider}, 29}};
    for (const Case& k : cases) {
        View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, k.content)
                        .padding(Edges::vertical, 19)
                        .background(kBlue)
                        .shadow(Shadow{Color::black, 0, 0, 4});
        OffscreenScreen screen(topLeading({card}), {120, 80});
        const Canvas& c = *screen.canvas;
        EXPECT_TRUE(near(c.pixel(40, k.dividerY), kRed)) << k.name << ": the divider is drawn";
        EXPECT_TRUE(near(c.pixel(40, k.dividerY + 4), kBlue)) << k.name << ": the divider casts nothing onto the card";
        EXPECT_TRUE(near(c.pixel(40, k.dividerY + 22), Color::black)) << k.name << ": the card casts its shadow below it";
    }
}

// A card whose picture is cut to its rounded corners, its border drawn over
// it and the whole lifted by a shadow (the task's hero card): each corner
// shows one arc, as it would with the shadow cast by the card's outline
// beneath it all; no shadow of the picture inside the card darkens the
// clip's soft edge into a second arc, at either pixel scale.
TEST(Renderer, ACardsRoundedCornerIsDrawnOnce) {
    Bitmap picture{4, 4, 1, std::make_shared<const std::vector<std::uint8_t>>(pngOf(kGreen, 4, 4)), "green"};
    const Shadow shadow{Color::black.opacity(0.45), 8, 0, 3};
    auto card = [&] {
        return VStack({.spacing = 0}, {BitmapImage(picture).resizable().frame({.width = 100, .height = 40}).clipped(),
                                       Rectangle().fill(kBlue).frame({.width = 100, .height = 20})})
            .background(Color::white)
            .clipShape(RoundedRectangle(16))
            .overlay(RoundedRectangle(16).stroke(Color::black.opacity(0.14), 1));
    };
    for (const double scale : {1.0, 2.0}) {
        OffscreenScreen cast(topLeading({card().shadow(shadow).padding(20)}), {140, 100}, scale);
        OffscreenScreen beneath(
            topLeading({ZStack({RoundedRectangle(16).fill(Color::white).frame({.width = 100, .height = 60}).shadow(shadow), card()})
                            .padding(20)}),
            {140, 100}, scale);
        // Inside the card, a point in from its edge, nothing of any shadow:
        // only the picture, the band and the border's line, as beneath.
        int inside = 0;
        for (int y = 0; y < cast.canvas->height(); ++y)
            for (int x = 0; x < cast.canvas->width(); ++x) {
                const double px = (x + 0.5) / scale - 20, py = (y + 0.5) / scale - 20;
                const double cx = std::clamp(px, 17.0, 83.0), cy = std::clamp(py, 17.0, 43.0);
                if (std::hypot(px - cx, py - cy) > 15) continue;
                const Canvas::Pixel a = cast.canvas->pixel(x, y), b = beneath.canvas->pixel(x, y);
                inside = std::max({inside, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        EXPECT_LE(inside, 3) << "inside the card at " << scale << " pixels a point";
        // Around it, the card's shadow (and the border's faint one).
        EXPECT_LE(largestDifference(*cast.canvas, *beneath.canvas), 24) << "at " << scale << " pixels a point";
    }
}

// Shadows are not drawn where an opaque card will cover them: what shows
// is what a card that lets a trace through would show, at every pixel, in
// and out of soft clip edges, at fractional places and either pixel scale.
TEST(Renderer, ACardHidesItsShadowAsIfItWereDrawnBeneath) {
    struct Case {
        const char* name;
        ShapeValue shape;
        Rect card;
        std::optional<Rect> clip;
        double scale;
        double chipX = 1.5;  // where a chip inside starts, from the card's side
        ShapeValue clipShape = Circle();
    };
    const Case cases[] = {
        {"rounded card", RoundedRectangle(8), {10.3, 7.6, 70, 40}, std::nullopt, 1},
        {"a chip past the card's side", RoundedRectangle(8), {10.3, 7.6, 70, 40}, std::nullopt, 1, -3},
        {"rectangle at 2x", Rectangle(), {10.3, 7.6, 70, 40}, std::nullopt, 2},
        {"capsule", Capsule(), {10.5, 12.25, 75, 24}, std::nullopt, 1},
        {"under a round clip's soft edge", RoundedRectangle(8), {10.3, 7.6, 70, 40}, Rect{5, 0, 70, 70}, 1},
        {"under a round clip at 2x", RoundedRectangle(4), {10.3, 7.6, 70, 40}, Rect{5, 0, 70, 70}, 2},
        {"cut by a list's edge", RoundedRectangle(8), {10.3, 7.6, 70, 40}, Rect{0, 0, 100, 70}, 1, 1.5, Rectangle()},
        {"cut by a list's edge at 2x", RoundedRectangle(8), {10.3, 7.6, 70, 40}, Rect{0, 0, 100, 70.5}, 2, 1.5, Rectangle()},
    };
    const Shadow shadow{kRed, 6, 2, 3};
    for (const Case& k : cases) {
        auto paintWith = [&](double alpha) {
            std::vector<DrawCommand> list;
            if (k.clip) {
                DrawCommand push = fillCommand(*k.clip, k.clipShape);
                push.kind = DrawCommand::Kind::pushClip;
                list.push_back(push);
            }
            // Two cards of one shadow and a text on each: all shadows first.
            for (double dy : {0.0, 45.0}) {
                DrawCommand card = fillCommand(k.card.offsetBy(0, dy), k.shape, kBlue.opacity(alpha));
                card.shadow = shadow;
                DrawCommand text;
                text.kind = DrawCommand::Kind::text;
                text.rect = {k.card.x + 8, k.card.y + dy + 8, 50, 20};
                text.text = "Card";
                text.font = Font::system(14);
                text.style = Color::white;
                text.shadow = shadow;
                // Across the card's side and its middle (or past its edge).
                DrawCommand chip = fillCommand({k.card.x + k.chipX, k.card.y + dy + 26, 40, 10}, Rectangle(), kRed.opacity(0.5));
                chip.shadow = shadow;
                list.push_back(card);
                list.push_back(text);
                list.push_back(chip);
            }
            if (k.clip) {
                DrawCommand pop;
                pop.kind = DrawCommand::Kind::popClip;
                list.push_back(pop);
            }
            return paintCommands(list, {100, 100}, k.scale);
        };
        auto opaque = paintWith(1), trace = paintWith(0.999);
        EXPECT_LE(largestDifference(*opaque, *trace), 2) << k.name;
    }
}

// A shadow or an outline kept as a mask (its middle repeated from its edges)
// looks as one filled or stroked anew, on a canvas it fits in and on one cut
// through its middle, by a renderer that has kept the masks of the cases
// before it. Beneath a round clip, which passes all of it, it is filled anew.
TEST(Renderer, AKeptShadowLooksAsOneFilledAnew) {
    struct Case {
        const char* name;
        ShapeValue shape;
        Rect card;
        Shadow shadow;
        double scale;
        double line = 0;  // an outline this wide, with its shadow
    };
    const Shadow soft{Color::black.opacity(0.8), 6, 0, 3};
    const Case cases[] = {
        {"rounded card", RoundedRectangle(10), {12.3, 9.6, 60, 34}, soft, 1},
        {"rounded card at 2x", RoundedRectangle(10), {12.3, 9.6, 60, 34}, soft, 2},
        {"the same card half a pixel across", RoundedRectangle(10), {12.8, 9.6, 60, 34}, soft, 1},
        {"taller", RoundedRectangle(10), {12.3, 9.6, 60, 50}, soft, 1},
        {"rectangle", Rectangle(), {10.5, 10.25, 55, 30}, Shadow{kRed.opacity(0.5), 4, 3, -2}, 1},
        {"capsule at 2x", Capsule(), {14, 12.5, 58, 22}, soft, 2},
        {"a hard shadow", RoundedRectangle(6), {11, 11, 50, 30}, Shadow{kBlue, 0, 4, 4}, 1},
        {"a corner larger than the card", RoundedRectangle(40), {12, 12, 40, 30}, soft, 1},
        {"a card's border", RoundedRectangle(12), {12.3, 9.6, 60, 34}, Shadow{kRed, 0, 0, 2}, 1, 1},
        {"a border at 2x", RoundedRectangle(12), {12.3, 9.6, 60, 34}, Shadow{kRed, 0, 0, 2}, 2, 1},
        {"a thick border on a small corner", RoundedRectangle(2), {12.5, 10.5, 60, 34}, Shadow{kRed, 0, 0, 2}, 1, 6},
        {"a capsule's outline", Capsule(), {14, 12.5, 58, 22}, Shadow{kRed, 0, 0, 2}, 2, 1.5},
    };
    const Renderer kept(sharedMeasurer(), std::filesystem::path());
    for (const Case& k : cases) {
        DrawCommand card = fillCommand(k.card, k.shape, kGreen.opacity(0.5));
        card.shadow = k.shadow;
        if (k.line > 0) {
            card.kind = DrawCommand::Kind::stroke;
            card.lineWidth = k.line;
            card.style = kBlue.opacity(0.8);
        }
        DrawCommand round = fillCommand({-200, -200, 500, 480}, Circle());
        round.kind = DrawCommand::Kind::pushClip;
        DrawCommand pop;
        pop.kind = DrawCommand::Kind::popClip;
        auto whole = paintCommands({card}, {100, 80}, k.scale, &kept);
        auto cut = paintCommands({card}, {k.card.midX(), 80}, k.scale, &kept);
        EXPECT_LE(largestDifference(*paintCommands({round, card, pop}, {100, 80}, k.scale), *whole), 3) << k.name;
        EXPECT_LE(largestDifference(*paintCommands({round, card, pop}, {k.card.midX(), 80}, k.scale), *cut), 3) << k.name << ", cut";
        // A list's edge across it, on whole pixels and between them.
        for (double bottom : {20.0, 20.3}) {
            DrawCommand edge = fillCommand({0, 0, 100, bottom}, Rectangle());
            edge.kind = DrawCommand::Kind::pushClip;
            auto clipped = paintCommands({edge, card, pop}, {100, 80}, k.scale, &kept);
            EXPECT_LE(largestDifference(*paintCommands({round, edge, card, pop, pop}, {100, 80}, k.scale), *clipped), 3)
                << k.name << ", clipped at " << bottom;
        }
        EXPECT_FALSE(near(whole->pixel(int(k.card.midX() * k.scale), int((k.card.maxY() + k.shadow.y - (k.line > 0 ? 0 : 1)) * k.scale)), Color::white, 10))
            << k.name << ": the shadow shows";
    }
}

// A shadow or an outline kept as its ring alone (and a tile of its middle)
// paints the very pixels of one kept as a mask as large as its shape:
// beneath an opaque body (composited around it) or a clear one, off whole
// pixels, at 1x and 2x, whole on the canvas, cut by its edge and by a
// list's clip, and again from the kept masks. It keeps a card's ring, not
// its middle.
TEST(Renderer, AMaskKeptAsItsRingPaintsTheWholeMasksPixels) {
    struct Case {
        const char* name;
        ShapeValue shape;
        Rect rect;
        double scale;
        std::optional<Shadow> shadow;
        double line = 0;  // a stroke this wide, else a fill
        Color colour = Color::white;
    };
    const Shadow soft{Color::black.opacity(0.3), 8, 0, 3};
    const Shadow ring{kRed.opacity(0.6), 0, 1, 2};
    const Case cases[] = {
        {"an opaque card", RoundedRectangle(12), {20.3, 14.6, 300, 180}, 1, soft},
        {"an opaque card at 2x", RoundedRectangle(12), {20.3, 14.6, 300, 180}, 2, soft},
        {"a card wider than the window at 2x", RoundedRectangle(12), {20.3, 14.6, 700, 180}, 2, soft},
        {"a clear card off whole pixels", RoundedRectangle(10), {20.7, 14.2, 250, 140}, 1, soft, 0, kGreen.opacity(0.4)},
        {"a clear card at 2x", RoundedRectangle(10), {20.55, 14.35, 250, 140}, 2, soft, 0, kGreen.opacity(0.4)},
        {"a rectangle's offset shadow", Rectangle(), {30.5, 20.25, 200, 120}, 2, Shadow{kBlue.opacity(0.5), 4, 3, -2}},
        {"a wide capsule", Capsule(), {30.5, 40.25, 260, 36}, 2, soft},
        {"a tall narrow card", RoundedRectangle(8), {40.4, 10.6, 44, 200}, 1, soft},
        {"a corner larger than the card", RoundedRectangle(60), {40, 30, 90, 70}, 1, soft},
        {"a hard shadow", RoundedRectangle(6), {30, 30, 200, 100}, 2, Shadow{kBlue, 0, 4, 4}},
        {"a card's border", RoundedRectangle(12), {20.3, 14.6, 300, 180}, 1, std::nullopt, 1, kBlue.opacity(0.8)},
        {"a card's border at 2x", RoundedRectangle(12), {20.3, 14.6, 300, 180}, 2, std::nullopt, 1, kBlue.opacity(0.8)},
        {"a hairline at 2x", RoundedRectangle(16), {20.25, 14.75, 260, 150}, 2, std::nullopt, 0.5, Color::black},
        {"a thick border on a small corner", RoundedRectangle(4), {20.5, 14.5, 240, 160}, 1, std::nullopt, 6, kRed},
        {"a chip's outline", Capsule(), {30.5, 30.5, 90, 24}, 2, std::nullopt, 1.5, kRed},
        {"a border casting its shadow", RoundedRectangle(12), {20.3, 14.6, 300, 180}, 2, ring, 1, kBlue},
    };
    const Size canvas{360, 240};
    for (const Case& k : cases) {
        DrawCommand c = fillCommand(k.rect, k.shape, k.colour);
        c.shadow = k.shadow;
        if (k.line > 0) {
            c.kind = DrawCommand::Kind::stroke;
            c.lineWidth = k.line;
        }
        DrawCommand list = fillCommand({0, 0, canvas.width, 100}, Rectangle());
        list.kind = DrawCommand::Kind::pushClip;
        DrawCommand pop;
        pop.kind = DrawCommand::Kind::popClip;
        const std::vector<DrawCommand> alone{c}, clipped{list, c, pop};
        Renderer corners(sharedMeasurer(), std::filesystem::path()), whole(sharedMeasurer(), std::filesystem::path());
        whole.setKeepsWholeMasks(true);
        for (const auto* commands : {&alone, &clipped})
            for (const Size size : {canvas, Size{k.rect.midX(), canvas.height}}) {
                const std::string where = std::string(k.name) + (commands == &clipped ? ", in a list" : "") +
                                          (size.width < canvas.width ? ", cut by the canvas" : "");
                auto expected = paintCommands(*commands, size, k.scale, &whole);
                auto painted = paintCommands(*commands, size, k.scale, &corners);
                EXPECT_EQ(differingPixels(*painted, *expected), 0u) << where;
                EXPECT_GT(corners.keptMaskBytes(), 0u) << where << ": kept as a mask";
                const std::size_t kept = corners.keptMaskBytes();
                EXPECT_EQ(differingPixels(*paintCommands(*commands, size, k.scale, &corners), *expected), 0u) << where << ", again";
                EXPECT_EQ(corners.keptMaskBytes(), kept) << where << ": the kept masks are used again";
            }
        // Its ring: under a third of a 1400 x 360 card's.
        if (k.rect.width * k.scale >= 1000)
            EXPECT_LT(corners.keptMaskBytes() * 3, whole.keptMaskBytes()) << k.name << ": " << corners.keptMaskBytes() << " bytes against "
                                                                          << whole.keptMaskBytes();
    }
}

// Sizes that are no numbers (a layout gone wrong) draw nothing odd and
// stop nothing: a card and its border are still drawn beside them.
TEST(Renderer, ShadowedShapesWithoutNumbersPaintNothingOdd) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::vector<DrawCommand> list;
    for (double odd : {nan, inf, -inf}) {
        DrawCommand card = fillCommand({10, 10, 40, 20}, RoundedRectangle(odd), kBlue);
        card.shadow = Shadow{Color::black.opacity(0.5), 4, 0, 2};
        DrawCommand border = card;
        border.kind = DrawCommand::Kind::stroke;
        border.lineWidth = 1;
        DrawCommand blurred = fillCommand({60, 10, 30, 20}, RoundedRectangle(4), kBlue);
        blurred.shadow = Shadow{Color::black.opacity(0.5), odd, odd, 2};
        list.insert(list.end(), {card, border, blurred});
    }
    auto painted = paintCommands(list, {100, 60});
    EXPECT_TRUE(near(painted->pixel(30, 20), kBlue));
    EXPECT_TRUE(near(painted->pixel(5, 50), Color::white));
}

TEST(Renderer, PaintsAtThePixelScale) {
    auto canvas = paintCommands({fillCommand({0, 0, 100, 40}, Rectangle(), kRed)}, {150, 60}, 2);
    EXPECT_EQ(canvas->width(), 300);
    EXPECT_TRUE(near(canvas->pixel(199, 79), kRed));
    EXPECT_TRUE(near(canvas->pixel(201, 20), Color::white));
    EXPECT_TRUE(near(canvas->pixel(20, 81), Color::white));
}

TEST(Renderer, NestedClipsEndWhereTheirViewsEnd) {
    DrawCommand push;
    push.kind = DrawCommand::Kind::pushClip;
    push.rect = {0, 0, 50, 50};
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::popClip;
    auto canvas = paintCommands({push, fillCommand({0, 0, 100, 25}, Rectangle(), kRed), pop, pop,
                                 fillCommand({0, 25, 100, 25}, Rectangle(), kBlue)},
                                {100, 50});
    EXPECT_TRUE(near(canvas->pixel(25, 10), kRed));
    EXPECT_TRUE(near(canvas->pixel(75, 10), Color::white)) << "clipped";
    EXPECT_TRUE(near(canvas->pixel(75, 40), kBlue)) << "after the clip ends, a pop too many is ignored";
}

TEST(Renderer, TextInkStaysInsideItsFrame) {
    OffscreenScreen screen(topLeading({Text("Hello, neighbour").font(Font::title).padding(20)}), {300, 120});
    const DrawCommand* text = screen.first(DrawCommand::Kind::text);
    ASSERT_NE(text, nullptr);
    const Canvas& c = *screen.canvas;
    int x0 = int(std::floor(text->rect.x)) - 1, y0 = int(std::floor(text->rect.y)) - 1;
    int x1 = int(std::ceil(text->rect.maxX())) + 1, y1 = int(std::ceil(text->rect.maxY())) + 1;
    InkBox inside = inkIn(c, x0, y0, x1, y1);
    EXPECT_GT(inside.count, 50) << "the text is drawn";
    EXPECT_EQ(inkIn(c).count, inside.count) << "and nothing of it outside " << describe(text->rect);
    EXPECT_GT(inside.maxX - inside.minX, text->rect.width * 0.8) << "it fills its measured width";
}

// Each line sits in its frame as its alignment and direction say: leading
// starts where the line's script starts (a right-to-left line at the
// right), trailing ends at the other side, centred lines in the middle.
TEST(Renderer, EachLineIsAlignedInItsFrameByItsDirection) {
    struct Case {
        const char* name;
        std::string text;
        TextAlignment alignment;
        enum { left, middle, right } side;
    };
    const Case cases[] = {
        {"leading", "Fix the fence", TextAlignment::leading, Case::left},
        {"trailing", "Fix the fence", TextAlignment::trailing, Case::right},
        {"centred", "Fix the fence", TextAlignment::center, Case::middle},
        {"right-to-left leading", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", TextAlignment::leading, Case::right},
        {"right-to-left trailing", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", TextAlignment::trailing, Case::left},
    };
    const Rect frame{20, 10, 260, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCommand text;
        text.kind = DrawCommand::Kind::text;
        text.text = c.text;
        text.font = Font::body;
        text.rect = frame;
        text.alignment = c.alignment;
        text.style = Color::black;
        auto canvas = paintCommands({text}, {300, 50});
        InkBox ink = inkIn(*canvas);
        ASSERT_FALSE(ink.empty());
        const double middle = (ink.minX + ink.maxX) / 2.0;
        switch (c.side) {
        case Case::left: EXPECT_LT(ink.minX, frame.x + 4); break;
        case Case::right: EXPECT_GT(ink.maxX, frame.maxX() - 4); break;
        case Case::middle: EXPECT_NEAR(middle, frame.midX(), 3); break;
        }
    }
}

TEST(Renderer, TextTakesItsColourAndTruncatesAsLaidOut) {
    OffscreenScreen screen(topLeading({Text("A long line of text that cannot fit in the space it has")
                                           .foregroundStyle(kRed)
                                           .lineLimit(1)
                                           .frame({.width = 120})}),
                           {200, 60});
    const DrawCommand* text = screen.first(DrawCommand::Kind::text);
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->rect.width, 120);
    InkBox ink = inkIn(*screen.canvas);
    EXPECT_LE(ink.maxX, int(std::ceil(text->rect.maxX())) + 1) << "cut at the frame, not overflowing it";
    bool red = false;
    for (int y = ink.minY; y <= ink.maxY && !red; ++y)
        for (int x = ink.minX; x <= ink.maxX && !red; ++x) red = near(screen.canvas->pixel(x, y), kRed, 10);
    EXPECT_TRUE(red);
}

TEST(Renderer, BitmapsDecodeAndBytesOfNoPictureShowAPlaceholder) {
    Bitmap png{4, 4, 1, std::make_shared<const std::vector<std::uint8_t>>(pngOf(kBlue, 4, 4)), "blue"};
    Bitmap jpeg{4, 4, 1, std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}),
                "jpeg"};
    OffscreenScreen screen(topLeading({BitmapImage(png).resizable().frame({.width = 40, .height = 40}),
                                       BitmapImage(jpeg).resizable().frame({.width = 40, .height = 40})}),
                           {60, 100});
    EXPECT_TRUE(near(screen.canvas->pixel(20, 20), kBlue)) << "the PNG, scaled to its frame";
    EXPECT_TRUE(near(screen.canvas->pixel(39, 39), kBlue)) << "the placeholder below stays in its own frame";
    Canvas::Pixel placeholder = screen.canvas->pixel(30, 50);
    EXPECT_FALSE(near(placeholder, Color::white)) << "something stands where the picture would be";
    EXPECT_FALSE(near(placeholder, kBlue));
    EXPECT_TRUE(near(screen.canvas->pixel(50, 60), Color::white));
}

TEST(Renderer, AssetsComeFromTheAssetFolderByPlainName) {
    auto dir = std::filesystem::temp_directory_path() / "tundo-desktop-assets";
    std::filesystem::create_directories(dir);
    auto bytes = pngOf(kGreen, 2, 2);
    std::ofstream(dir / "Mascot.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto outside = dir.parent_path() / "tundo-desktop-outside.png";
    std::ofstream(outside, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Renderer renderer(sharedMeasurer(), dir);
    OffscreenScreen screen(topLeading({AssetImage("Mascot").resizable().frame({.width = 30, .height = 30}),
                                       AssetImage("../tundo-desktop-outside").resizable().frame({.width = 30, .height = 30}),
                                       AssetImage("Missing").resizable().frame({.width = 30, .height = 30})}),
                           {40, 90}, 1, &renderer);
    EXPECT_TRUE(near(screen.canvas->pixel(15, 15), kGreen));
    EXPECT_FALSE(near(screen.canvas->pixel(22, 45), kGreen)) << "a name never reaches outside the folder";
    EXPECT_FALSE(near(screen.canvas->pixel(22, 45), Color::white)) << "it gets the placeholder";
    EXPECT_FALSE(near(screen.canvas->pixel(22, 75), Color::white)) << "so does a missing asset";
    std::filesystem::remove_all(dir);
    std::filesystem::remove(outside);
}

// A window decodes pictures on a thread beside the one that paints: what it
// keeps paints as a decode while painting would, and paint decodes nothing
// more. Each picture is named once (the same bytes twice are one), a
// missing asset too (it keeps its placeholder); raw pixels and symbols need
// no decoding.
TEST(Renderer, PicturesDecodedOnAnotherThreadPaintAsThoseDecodedWhilePainting) {
    auto dir = std::filesystem::temp_directory_path() / ("tundo-decoded-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = pngOf(kGreen, 2, 2);
    std::ofstream(dir / "Mascot.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Bitmap blue{4, 4, 1, std::make_shared<const std::vector<std::uint8_t>>(pngOf(kBlue, 4, 4)), "blue"};
    Bitmap raw{1, 1, 1, std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 0, 255, 0}), "raw", 4};
    auto screen = [&](const Renderer& renderer) {
        return OffscreenScreen(topLeading({AssetImage("Mascot").resizable().frame({.width = 20, .height = 20}),
                                           AssetImage("Missing").resizable().frame({.width = 20, .height = 20}),
                                           BitmapImage(blue).resizable().frame({.width = 20, .height = 20}),
                                           BitmapImage(blue).resizable().frame({.width = 10, .height = 10}),
                                           BitmapImage(raw).resizable().frame({.width = 10, .height = 10}),
                                           SystemImage("star.fill").frame({.width = 10, .height = 10})}),
                               {30, 100}, 2, &renderer);
    };
    Renderer whilePainting(sharedMeasurer(), dir);
    const auto expected = screen(whilePainting);
    EXPECT_EQ(whilePainting.picturesDecodedWhilePainting(), 3u);

    Renderer beside(sharedMeasurer(), dir);
    auto pictures = beside.picturesToDecode(expected.commands);
    std::set<std::string> keys;
    for (const auto& d : pictures) keys.insert(d.key());
    EXPECT_EQ(pictures.size(), 3u);
    EXPECT_EQ(keys.size(), 3u);
    std::thread([&] {
        for (auto& d : pictures) d.decode();
    }).join();
    for (auto& d : pictures) beside.keep(std::move(d));
    EXPECT_TRUE(beside.picturesToDecode(expected.commands).empty());
    const auto shown = screen(beside);
    EXPECT_EQ(beside.picturesDecodedWhilePainting(), 0u);
    EXPECT_EQ(largestDifference(*expected.canvas, *shown.canvas), 0);
    EXPECT_TRUE(near(shown.canvas->pixel(20, 20), kGreen));

    // Decoded ahead: the folder's pictures, within the bytes allowed.
    Renderer ahead(sharedMeasurer(), dir);
    auto bundled = ahead.bundledPictures(1 << 20);
    ASSERT_EQ(bundled.size(), 1u);
    EXPECT_EQ(bundled[0].key(), "asset:Mascot");
    EXPECT_TRUE(ahead.bundledPictures(0).empty());
    std::filesystem::remove_all(dir);
}

// A bundled picture drawn smaller than it is, on whole pixels, at a scale
// the compositor samples exactly, is made at that size from its file and
// then drawn from that alone: each one of the app's, at both scales, draws
// exactly the pixels its whole decode scaled down drew, and the whole decode
// goes. One drawn at another scale, off whole pixels, at its own size or
// larger, is not made again.
TEST(Renderer, ABundledPictureDrawnSmallerIsMadeAtItsSizeToTheSamePixels) {
    const auto assets = Renderer::defaultAssetsDirectory();
    ASSERT_TRUE(std::filesystem::exists(assets / "TundoMascot.png")) << assets;
    struct Case {
        const char* picture;
        double scale;
        Rect rect;
        bool madeAgain;
        Size then;  // drawn next at, once the whole decode is gone
    };
    const Case cases[] = {
        {"TundoMascot", 1, {10, 7, 260, 260}, true, {130, 130}},  // Welcome's, at 1x
        {"TundoMascot", 2, {10, 7, 130, 130}, true, {65, 65}},
        {"TundoMascot", 1, {3, 4, 104, 52}, true, {52, 26}},      // squeezed
        {"TundoMascot", 1, {0, 0, 20, 20}, true, {13, 13}},       // more than 16 rows a row
        {"TundoMascot", 2, {3, 4, 32.5, 32.5}, true, {20, 20}},
        {"AppIcon", 1, {5, 5, 64, 64}, true, {32, 32}},
        {"AppIcon", 2, {5, 5, 16, 16}, true, {8, 8}},
        {"TundoMascot", 1, {3, 4, 173, 173}, false, {}},           // no exact scale
        {"TundoMascot", 2, {10, 7, 260, 260}, false, {}},          // its own size
        {"AppIcon", 1, {5, 5, 200, 200}, false, {}},               // larger
        {"TundoMascot", 1, {10.5, 7, 130, 130}, false, {}},        // off whole pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.rect.width) + " x" + std::to_string(int(c.scale)));
        DrawCommand image;
        image.kind = DrawCommand::Kind::image;
        image.imageKind = DrawCommand::ImageKind::asset;
        image.imageName = c.picture;
        image.rect = c.rect;
        const Size canvas{c.rect.maxX() + 3, c.rect.maxY() + 3};
        Renderer renderer(sharedMeasurer(), assets);
        const auto whole = paintCommands({image}, canvas, c.scale, &renderer);
        auto made = renderer.picturesToShrink();
        ASSERT_EQ(made.size(), c.madeAgain ? 1u : 0u);
        if (!c.madeAgain) continue;
        std::thread([&] { made[0].decode(); }).join();
        EXPECT_TRUE(renderer.keep(std::move(made[0]))) << "the whole decode goes";
        const int w = int(std::lround(c.rect.width * c.scale)), h = int(std::lround(c.rect.height * c.scale));
        EXPECT_EQ(renderer.keptPictureBytes(), std::size_t(w) * std::size_t(h) * 4);
        const auto shrunk = paintCommands({image}, canvas, c.scale, &renderer);
        EXPECT_EQ(largestDifference(*whole, *shrunk), 0);
        EXPECT_TRUE(renderer.picturesToShrink().empty());

        // Drawn at another size once the whole decode is gone: made at that
        // size beside the painting, never whole.
        DrawCommand other = image;
        other.rect.width = c.then.width;
        other.rect.height = c.then.height;
        auto again = renderer.picturesToDecode({other}, c.scale);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_NE(again[0].key().find('@'), std::string::npos) << again[0].key();
        std::thread([&] { again[0].decode(); }).join();
        renderer.keep(std::move(again[0]));
        const auto decodedBefore = renderer.picturesDecodedWhilePainting();
        const auto resized = paintCommands({other}, canvas, c.scale, &renderer);
        EXPECT_EQ(renderer.picturesDecodedWhilePainting(), decodedBefore);
        Renderer fresh(sharedMeasurer(), assets);
        EXPECT_EQ(largestDifference(*paintCommands({other}, canvas, c.scale, &fresh), *resized), 0);
    }
}

// A name the symbol table lacks (tests/Platform/Desktop/SymbolsAndPicturesTests
// has the icons themselves).
TEST(Renderer, AnUnknownSymbolDrawsAPlaceholderGlyphInItsColour) {
    OffscreenScreen screen(topLeading({SystemImage("no.such.symbol").font(Font::system(40)).foregroundStyle(kRed)}), {80, 80});
    const DrawCommand* image = screen.first(DrawCommand::Kind::image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageKind, DrawCommand::ImageKind::systemSymbol);
    InkBox ink = inkIn(*screen.canvas);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.minX, int(image->rect.x) - 1);
    EXPECT_LE(ink.maxX, int(std::ceil(image->rect.maxX())) + 1);
    EXPECT_TRUE(near(screen.canvas->pixel(int(image->rect.x) + 2, int(image->rect.midY())), kRed, 60)) << "the glyph's frame";
}

TEST(Renderer, TheNavigationTitleSitsInTheMiddleOfTheBar) {
    OffscreenScreen screen(NavigationStack(Text("Body").navigationTitle(L("screen.title", "Home"))), {300, 200});
    const DrawCommand* bar = screen.first(DrawCommand::Kind::fill);
    ASSERT_NE(bar, nullptr);
    InkBox title = inkIn(*screen.canvas, 0, int(bar->rect.y), -1, int(bar->rect.maxY()));
    ASSERT_FALSE(title.empty());
    EXPECT_NEAR((title.minX + title.maxX) / 2.0, 150, 3);
}

// A text given less height than its lines need shows only the lines that
// fit, the last one cut, as a line limit would.
TEST(Renderer, TextGivenLessHeightShowsTheLinesThatFit) {
    const std::string text = "Helpers nearby can mow the lawn, walk the dog and fix the fence on Saturday morning";
    auto full = sharedMeasurer()->measure(text, Font::body, 150.0, std::nullopt);
    ASSERT_GT(full.lines, 2);
    double line = full.size.height / full.lines;
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.text = text;
    c.font = Font::body;
    c.style = Color::black;
    c.rect = {10, 10, 150, line * 1.5};
    auto canvas = paintCommands({c}, {180, 10 + full.size.height + 20});
    InkBox ink = inkIn(*canvas);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.maxY - ink.minY, int(std::ceil(line)) + 1) << "one whole line";
    EXPECT_LE(ink.maxY, int(std::ceil(c.rect.maxY())) + 1) << "nothing below the rectangle";
}

// Colour emoji paint their own colours, so fading one takes more than the
// source's alpha: a half-faded one is about halfway to the white behind it.
TEST(Renderer, FadedTextFadesColourGlyphsToo) {
    auto darkest = [](double opacity) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::text;
        c.text = "\xF0\x9F\x93\xA3";  // a megaphone emoji
        c.font = Font::system(40);
        c.style = Color::black;
        c.rect = {10, 10, 80, 60};
        c.opacity = opacity;
        auto canvas = paintCommands({c}, {100, 80});
        int least = 3 * 255;
        for (int y = 0; y < canvas->height(); ++y)
            for (int x = 0; x < canvas->width(); ++x) {
                Canvas::Pixel p = canvas->pixel(x, y);
                least = std::min(least, int(p.r) + int(p.g) + int(p.b));
            }
        return least;
    };
    int whole = darkest(1), half = darkest(0.5);
    ASSERT_LT(whole, 3 * 255 - 150) << "the glyph is drawn";
    EXPECT_NEAR(half, (whole + 3 * 255) / 2.0, 40) << "whole " << whole;
    EXPECT_EQ(darkest(0), 3 * 255) << "fully faded draws nothing";
}

// A picture of one pixel a device pixel (fetched at the window's scale) is
// put on whole pixels as it is, however its frame falls: each of its pixels
// one on the canvas, none resampled into a blend of two.
TEST(Renderer, APictureOfTheDevicesPixelsIsPutOnWholePixelsUnblended) {
    auto halves = paintCommands({fillCommand({0, 0, 2, 4}, Rectangle(), kRed), fillCommand({2, 0, 2, 4}, Rectangle(), kBlue)}, {4, 4});
    auto path = std::filesystem::temp_directory_path() / "tundo-desktop-halves.png";
    ASSERT_TRUE(halves->writePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(std::to_string(int(scale)) + "x");
        Bitmap picture{4 / scale, 4 / scale, scale, bytes, "halves"};
        DrawCommand image;
        image.kind = DrawCommand::Kind::image;
        image.imageKind = DrawCommand::ImageKind::bitmap;
        image.bitmap = &picture;
        image.rect = {10.4 / scale, 10.3 / scale, 4 / scale, 4 / scale};
        auto canvas = paintCommands({image}, {30, 30}, scale);
        // At 10 to 14 across and down, where 10.4 and 10.3 round to.
        for (int y : {10, 13})
            for (int x = 10; x < 14; ++x) {
                SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
                EXPECT_TRUE(near(canvas->pixel(x, y), x < 12 ? kRed : kBlue, 0));
            }
        EXPECT_TRUE(near(canvas->pixel(14, 12), Color::white, 0));
        EXPECT_TRUE(near(canvas->pixel(12, 14), Color::white, 0));
    }
}

// A whole paint writes every pixel: nothing of what the canvas held shows
// through (a window's canvas starts with whatever its memory held), whether
// the first drawing covers the canvas, stops short of it at a fraction of a
// pixel, lets the background through, or there is none.
TEST(Renderer, AWholePaintLeavesNothingOfWhatTheCanvasHeld) {
    DrawCommand text;
    text.kind = DrawCommand::Kind::text;
    text.text = "Maple Grove";
    text.font = Font::body;
    text.style = Color::black;
    text.rect = {12.3, 40.6, 120, 20};
    DrawCommand shadowed = fillCommand({0, 0, 160, 100}, Rectangle(), Color::white);
    shadowed.shadow = Shadow{Color::black.opacity(0.3), 4, 0, 2};
    const struct {
        const char* name;
        std::vector<DrawCommand> commands;
    } cases[] = {
        {"a background over all of it", {fillCommand({0, 0, 160, 100}, Rectangle(), Color::white), text}},
        {"a background a fraction short of its edges", {fillCommand({0.4, 0, 159.3, 99.6}, Rectangle(), kBlue), text}},
        {"a translucent first fill", {fillCommand({0, 0, 160, 100}, Rectangle(), kGreen.opacity(0.5)), text}},
        {"a shadowed first fill", {shadowed, text}},
        {"a round card first", {fillCommand({10, 10, 140, 80}, RoundedRectangle(16), Color::white), text}},
        {"nothing drawn", {}},
    };
    Renderer renderer(sharedMeasurer(), std::filesystem::path());
    for (const auto& k : cases)
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(scale)) + "x");
            Canvas held(int(160 * scale), int(100 * scale));
            renderer.paint({fillCommand({0, 0, 160, 100}, Rectangle(), kRed)}, held, scale, Color::rgb(1, 0, 1));
            renderer.paint(k.commands, held, scale);
            auto fresh = paintCommands(k.commands, {160, 100}, scale, &renderer);
            int differing = 0;
            for (int y = 0; y < held.height(); ++y)
                for (int x = 0; x < held.width(); ++x) differing += held.pixel(x, y) == fresh->pixel(x, y) ? 0 : 1;
            EXPECT_EQ(differing, 0);
        }
}

// A screen's background under opaque cards is left to the cards, which
// paint those pixels anyway: what shows is what painting all of it gives,
// wherever a clip, a translucent colour or the canvas's edge keeps a card
// from painting some of them. Painted over a canvas that held other pixels,
// beside the same list with the background painted again second (which
// paints every pixel of it).
TEST(Renderer, ABackgroundIsLeftOnlyWhereLaterFillsPaintEveryPixel) {
    const Color paper = Color::rgb(0.95, 0.94, 0.9);
    const DrawCommand background = fillCommand({0, 0, 240, 160}, Rectangle(), paper);
    const DrawCommand card = fillCommand({20.3, 20.6, 180, 110}, RoundedRectangle(14), Color::white);
    DrawCommand push = fillCommand({40, 30, 120, 80}, RoundedRectangle(20));
    push.kind = DrawCommand::Kind::pushClip;
    DrawCommand sharp = fillCommand({0, 0, 120, 160}, Rectangle());
    sharp.kind = DrawCommand::Kind::pushClip;
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::popClip;
    DrawCommand faded = card;
    faded.opacity = 0.5;
    DrawCommand text;
    text.kind = DrawCommand::Kind::text;
    text.text = "Maple Grove";
    text.font = Font::body;
    text.style = Color::black;
    text.rect = {30.3, 60.6, 120, 20};
    const struct {
        const char* name;
        std::vector<DrawCommand> commands;
    } cases[] = {
        {"a card", {card, text}},
        {"a card within a rounded clip", {push, card, pop, text}},
        {"a card within a list's clip", {sharp, card, pop}},
        {"a card after a clip has ended", {push, pop, card}},
        {"a translucent card", {fillCommand(card.rect, card.shape, Color::white.opacity(0.6))}},
        {"a faded card", {faded}},
        {"a gradient card",
         {fillCommand(card.rect, card.shape, LinearGradient::of({kRed, kBlue}, UnitPoint::top, UnitPoint::bottom))}},
        {"a card over the canvas's edge", {fillCommand({120.2, 80.4, 200, 120}, RoundedRectangle(14), Color::white)}},
        {"a translucent fill over a card", {card, fillCommand({60, 50, 100, 50}, Rectangle(), paper.opacity(0.5))}},
    };
    Renderer renderer(sharedMeasurer(), std::filesystem::path());
    for (const auto& k : cases)
        for (double scale : {1.0, 2.0})
            for (int bands : {1, 2}) {
                SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(scale)) + "x in " +
                             std::to_string(bands) + " bands");
                renderer.setPaintBands(bands, 0);
                std::vector<DrawCommand> list{background}, again{background, background};
                list.insert(list.end(), k.commands.begin(), k.commands.end());
                again.insert(again.end(), k.commands.begin(), k.commands.end());
                Canvas held(int(240 * scale), int(160 * scale)), whole(held.width(), held.height());
                renderer.paint({fillCommand({0, 0, 240, 160}, Rectangle(), kRed)}, held, scale);
                renderer.paint(list, held, scale);
                renderer.paint(again, whole, scale);
                EXPECT_EQ(differingPixels(held, whole), 0u);
                // A repaint of a part of it: a rectangle across the card.
                renderer.paint({fillCommand({0, 0, 240, 160}, Rectangle(), kRed)}, held, scale);
                renderer.paintWithin(list, held,
                                     {{int(50 * scale), int(10 * scale), int(100 * scale), int(120 * scale)}}, scale);
                renderer.paint({fillCommand({0, 0, 240, 160}, Rectangle(), kRed)}, whole, scale);
                renderer.paintWithin(again, whole,
                                     {{int(50 * scale), int(10 * scale), int(100 * scale), int(120 * scale)}}, scale);
                EXPECT_EQ(differingPixels(held, whole), 0u);
            }
}

namespace {

// Cairo's own outline of a shape (rectangle, rounded rectangle, capsule or
// circle), as the renderer draws it.
void cairoOutline(cairo_t* cr, const ShapeValue& shape, const Rect& r) {
    const double half = std::min(r.width, r.height) / 2;
    double radius = shape.kind == ShapeKind::roundedRectangle ? std::clamp(shape.cornerRadius, 0.0, half) : half;
    cairo_new_sub_path(cr);
    if (shape.kind == ShapeKind::circle) {
        cairo_arc(cr, r.midX(), r.midY(), half, 0, 2 * M_PI);
    } else if (shape.kind == ShapeKind::rectangle || radius <= 0) {
        return cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    } else {
        cairo_arc(cr, r.maxX() - radius, r.y + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, r.x + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    }
    cairo_close_path(cr);
}

// Cairo's stroke of `stroke` cut by the clip's outline, on white (what the
// renderer drew for every stroke within a rounded clip), and the clip's own
// coverage of each pixel.
struct CairoCut {
    std::vector<Canvas::Pixel> pixels;
    std::vector<int> clipCoverage;
};
CairoCut cairoStrokeInClip(const DrawCommand& stroke, const ShapeValue& clipShape, const Rect& clip, int w, int h,
                           double scale) {
    CairoCut out;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairoOutline(cr, clipShape, clip);
    cairo_clip(cr);
    const Color c = std::get<Color>(stroke.style);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairoOutline(cr, stroke.shape, stroke.rect);
    cairo_set_line_width(cr, stroke.lineWidth);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cr = cairo_create(coverage);
    cairo_scale(cr, scale, scale);
    cairoOutline(cr, clipShape, clip);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_flush(coverage);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                   y * cairo_image_surface_get_stride(surface)) +
                            x;
            out.pixels.push_back({int(*p >> 16 & 255), int(*p >> 8 & 255), int(*p & 255), int(*p >> 24)});
            out.clipCoverage.push_back(
                cairo_image_surface_get_data(coverage)[y * cairo_image_surface_get_stride(coverage) + x]);
        }
    cairo_surface_destroy(surface);
    cairo_surface_destroy(coverage);
    return out;
}

DrawCommand strokeCommand(Rect rect, ShapeValue shape, ShapeStyle style, double lineWidth) {
    DrawCommand c = fillCommand(rect, shape, style);
    c.kind = DrawCommand::Kind::stroke;
    c.lineWidth = lineWidth;
    return c;
}

// `c` within a clip of `shape` in `rect` of its own.
std::vector<DrawCommand> within(const ShapeValue& shape, const Rect& rect, const DrawCommand& c) {
    DrawCommand push = fillCommand(rect, shape);
    push.kind = DrawCommand::Kind::pushClip;
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::popClip;
    return {push, c, pop};
}

// Whether the clip passes nothing of pixel (x, y) and its neighbours.
bool clipsNothingAround(const CairoCut& cut, int w, int h, int x, int y) {
    for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v)
        for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1); ++u)
            if (cut.clipCoverage[std::size_t(v * w + u)] > 0) return false;
    return true;
}

} // namespace

// A border inside its own rounded clip (a chip's, a card's, an avatar's
// ring) is drawn as it would be unclipped: the clip cuts none of its ink.
// Against Cairo's stroke cut by the clip it differs beyond the kept
// outline's step only on soft edges: pixels the clip's edge crosses or
// the stroke covers in part.
TEST(Renderer, AStrokeInsideItsClipLosesNoInk) {
    struct Case {
        const char* name;
        ShapeValue clipShape;
        Rect clip;
        ShapeValue shape;
        Rect stroke; // the stroke's path
        double line;
    };
    auto inset = [](Rect r, double d) { return Rect{r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d}; };
    const Rect card{10.3, 7.6, 60, 34}, chip{14, 12.5, 58, 22}, ring{20.25, 6.5, 40, 40};
    const Case cases[] = {
        {"a card's border", RoundedRectangle(12), card, RoundedRectangle(12), inset(card, 0.5), 1},
        {"a thick border on a small corner", RoundedRectangle(2), card, RoundedRectangle(2), inset(card, 3), 6},
        {"a chip's outline", Capsule(), chip, Capsule(), inset(chip, 0.5), 1},
        {"an avatar's ring", Circle(), ring, Circle(), inset(ring, 0.75), 1.5},
        {"a rounder border well inside", RoundedRectangle(6), card, RoundedRectangle(14), inset(card, 2), 1},
        {"a rectangle across the card's middle",
         RoundedRectangle(12),
         card,
         Rectangle(),
         {card.x + 1, card.y + 12, card.width - 2, 8},
         1},
    };
    for (const Case& k : cases)
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(scale)) + "x");
            const DrawCommand stroke = strokeCommand(k.stroke, k.shape, Color::rgb(0.1, 0.2, 0.6).opacity(0.9), k.line);
            auto clipped = paintCommands(within(k.clipShape, k.clip, stroke), {90, 56}, scale);
            auto alone = paintCommands({stroke}, {90, 56}, scale);
            EXPECT_EQ(differingPixels(*clipped, *alone), 0u);
            const CairoCut cut =
                cairoStrokeInClip(stroke, k.clipShape, k.clip, clipped->width(), clipped->height(), scale);
            // The stroke's own colour, where it covers a pixel wholly.
            const std::size_t fullAt = std::size_t(
                std::distance(cut.pixels.begin(), std::min_element(cut.pixels.begin(), cut.pixels.end(),
                                                                   [](const Canvas::Pixel& a, const Canvas::Pixel& b) {
                                                                       return a.r + a.g + a.b < b.r + b.g + b.b;
                                                                   })));
            int onEdge = 0, elsewhere = 0;
            for (int y = 0; y < clipped->height(); ++y)
                for (int x = 0; x < clipped->width(); ++x) {
                    const std::size_t i = std::size_t(y * clipped->width() + x);
                    const Canvas::Pixel a = clipped->pixel(x, y), b = cut.pixels[i];
                    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    const bool blank = b == Canvas::Pixel{255, 255, 255, 255}, full = b == cut.pixels[fullAt];
                    const bool edge = (cut.clipCoverage[i] > 0 && cut.clipCoverage[i] < 255) || !(blank || full);
                    (edge ? onEdge : elsewhere) = std::max(edge ? onEdge : elsewhere, d);
                }
            EXPECT_LE(elsewhere, 3);
            // A stroke moved or left out would differ by most of its colour.
            EXPECT_LE(onEdge, 32);
            std::printf("%s at %dx: largest difference from Cairo's cut stroke %d on soft edges, %d elsewhere\n",
                        k.name, int(scale), onEdge, elsewhere);
        }
}

// A stroke the clip's outline crosses is still cut by it: nothing of it
// shows where the clip passes nothing.
TEST(Renderer, AStrokeAcrossItsClipsEdgeIsCutThere) {
    struct Case {
        const char* name;
        ShapeValue clipShape;
        Rect clip;
        ShapeValue shape;
        Rect stroke;
        double line;
        std::optional<Shadow> shadow;
    };
    const Rect card{10.3, 7.6, 60, 34};
    const Case cases[] = {
        {"centred on the clip's own outline", RoundedRectangle(12), card, RoundedRectangle(12), card, 1, std::nullopt},
        {"sharper corners a point inside",
         RoundedRectangle(12),
         card,
         RoundedRectangle(2),
         {11.3, 8.6, 58, 32},
         1,
         std::nullopt},
        {"a rectangle inside a capsule's bounds", Capsule(), card, Rectangle(), {12, 9, 56, 30}, 1, std::nullopt},
        {"a ring wider than its circle", Circle(), {20, 5, 40, 40}, Circle(), {20.5, 5.5, 39, 39}, 3, std::nullopt},
        {"its shadow below the clip",
         RoundedRectangle(12),
         card,
         RoundedRectangle(12),
         {10.8, 8.1, 59, 33},
         1,
         Shadow{kRed, 0, 0, 4}},
    };
    for (const Case& k : cases)
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(int(scale)) + "x");
            DrawCommand stroke = strokeCommand(k.stroke, k.shape, Color::black, k.line);
            stroke.shadow = k.shadow;
            auto clipped = paintCommands(within(k.clipShape, k.clip, stroke), {90, 56}, scale);
            const CairoCut cut =
                cairoStrokeInClip(stroke, k.clipShape, k.clip, clipped->width(), clipped->height(), scale);
            int outside = 0, inkOutside = 0;
            for (int y = 0; y < clipped->height(); ++y)
                for (int x = 0; x < clipped->width(); ++x)
                    if (clipsNothingAround(cut, clipped->width(), clipped->height(), x, y)) {
                        ++outside;
                        inkOutside += clipped->pixel(x, y) == Canvas::Pixel{255, 255, 255, 255} ? 0 : 1;
                    }
            EXPECT_GT(outside, 0);
            EXPECT_EQ(inkOutside, 0);
        }
}
