// What the navigation bar, date pickers, letter spacing and unsmoothed
// pictures look like once painted.

#include "Offscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);

// The outer frame takes up the whole canvas and pins the rows to its top left corner, so drawn
// positions start near the origin and do not depend on how a lone view would be placed.
View topLeading(std::vector<View> rows) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, std::move(rows))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

// A flat 24 by 24 square gives a fixed sample point some slack: a leading item that starts at 8
// covers x from 8 to 32, with 20 at its middle.
View swatch(Color c) { return Rectangle().fill(c).frame({.width = 24, .height = 24}); }

// Brightness in whole numbers on the 0 to 255 scale of the channels, weighted 3, 6 and 1 out of
// 10. White gives 255, pure red 76 and pure blue 25.
int luminance(const Canvas::Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

// A picture of `w`×`h` pixels, its left half red and its right half blue, as PNG bytes.
std::vector<std::uint8_t> halvesPng(int w, int h) {
    DrawCommand left, right;
    left.kind = right.kind = DrawCommand::Kind::fill;
    // Dividing by 2.0 keeps the halves equal for an odd width as well. At 2 by 1, red fills the
    // first pixel and blue the second.
    left.rect = {0, 0, w / 2.0, double(h)};
    right.rect = {w / 2.0, 0, w / 2.0, double(h)};
    left.style = kRed;
    right.style = kBlue;
    auto canvas = paintCommands({left, right}, {double(w), double(h)});
    auto path = std::filesystem::temp_directory_path() / "tundo-desktop-halves.png";
    // This has to be an EXPECT: a failing ASSERT returns without a value, which a function that
    // returns bytes cannot do.
    EXPECT_TRUE(canvas->writePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

} // namespace

// Items of a screen whose content clips itself (a list, a scroll view) are
// painted on the bar all the same.
TEST(NavigationBarPainting, ToolbarItemsArePaintedOnTheBar) {
    struct Case {
        const char* name;
        View content;
    };
    const Case cases[] = {{"list", List({Text("Row")})}, {"scroll view", ScrollView(VStack({Text("Row")}))}, {"text", Text("Row")}};
    for (const Case& c : cases) {
        View screen = c.content.navigationTitle(std::string("Inbox"))
                          .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(swatch(kBlue), [] {})},
                                    ToolbarItem{ToolbarPlacement::topBarTrailing, Button(swatch(kRed), [] {})}});
        OffscreenScreen painted(NavigationStack(screen), {300, 200});
        // Leading items start 8 points in; trailing ones end 8 points before the edge.
        EXPECT_TRUE(near(painted.canvas->pixel(20, 22), kBlue)) << c.name;
        // On a canvas 300 wide, a 24 point item that ends at 292 starts at 268, so 280 is its
        // middle.
        EXPECT_TRUE(near(painted.canvas->pixel(280, 22), kRed)) << c.name;
    }
}

TEST(NavigationBarPainting, ADarkSchemeGetsADarkBarWithALightTitle) {
    struct Case {
        const char* name;
        std::optional<ColorScheme> barScheme;
        std::optional<ColorScheme> theme;
        bool dark;
    };
    // The last case sets the two schemes against each other: the bar's own scheme must win over
    // the theme around it.
    const Case cases[] = {{"light", std::nullopt, std::nullopt, false},
                          {"toolbarColorScheme dark", ColorScheme::dark, std::nullopt, true},
                          {"dark theme", std::nullopt, ColorScheme::dark, true},
                          {"light bar in a dark theme", ColorScheme::light, ColorScheme::dark, false}};
    for (const Case& c : cases) {
        View screen = Text("Body").navigationTitle(std::string("Settings"));
        // Left unset, no modifier is applied at all, so those cases test what the bar does by
        // default.
        if (c.barScheme) screen = screen.toolbarColorScheme(*c.barScheme);
        View stack = NavigationStack(screen);
        // The theme is set outside the navigation stack, while the bar scheme belongs to the
        // screen inside it.
        if (c.theme) stack = stack.environment<ColorSchemeKey>(*c.theme);
        OffscreenScreen painted(stack, {300, 200});
        // This corner lies to the left of the area scanned for the title below, so it samples the
        // bar's background.
        int bar = luminance(painted.canvas->pixel(10, 10));
        if (c.dark) EXPECT_LT(bar, 60) << c.name;
        else EXPECT_GT(bar, 200) << c.name;
        // The title's lightest and darkest pixels: on a dark bar the text is the light one.
        int lightest = 0, darkest = 255;
        for (int y = 12; y < 34; ++y)
            for (int x = 110; x < 190; ++x) {
                int l = luminance(painted.canvas->pixel(x, y));
                lightest = std::max(lightest, l);
                darkest = std::min(darkest, l);
            }
        // An empty bar would have nearly the same brightness throughout, so a wide spread shows
        // that something is drawn on it. The next check tells light text from dark.
        EXPECT_GT(lightest - darkest, 100) << c.name << ": the title is drawn";
        if (c.dark) EXPECT_GT(lightest, 200) << c.name;
        else EXPECT_LT(darkest, 60) << c.name;
    }
}

TEST(DatePickerPainting, TheValueIsPaintedInsideItsBox) {
    // A fixed moment, a whole number of days after the clock's epoch, keeps the painted date from
    // changing with the day of the run.
    auto when = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    OffscreenScreen painted(topLeading({DatePicker(L("due", "Due"), Binding<std::chrono::system_clock::time_point>::constant(when),
                                                   {.displayedComponents = DatePickerComponents::date})
                                            .labelsHidden()
                                            .padding(10)}),
                            {300, 80});
    // Both pointers point into painted.commands, so they are good for as long as painted lives.
    const DrawCommand* box = nullptr;
    const DrawCommand* value = nullptr;
    for (const auto& c : painted.commands) {
        // The first fill is taken as the box and later fills are ignored, whereas for text the
        // last command wins.
        if (c.kind == DrawCommand::Kind::fill && !box) box = &c;
        if (c.kind == DrawCommand::Kind::text) value = &c;
    }
    ASSERT_TRUE(box && value);
    InkBox ink = inkIn(*painted.canvas);
    EXPECT_GT(ink.count, 40) << "the date is drawn";
    EXPECT_GE(ink.minX, int(box->rect.x));
    // The box may lie on fractions of a pixel, so its bounds are rounded outwards: a box from 10.3
    // to 95.2 accepts ink from 10 to 96.
    EXPECT_LE(ink.maxX, int(std::ceil(box->rect.maxX())));
    EXPECT_GE(ink.minY, int(box->rect.y));
    EXPECT_LE(ink.maxY, int(std::ceil(box->rect.maxY())));
    // After 24 points are taken off the width, the ink must span more than 80 percent of the rest:
    // a box 124 wide needs over 80. A box much too wide for its date fails here.
    EXPECT_GT(ink.maxX - ink.minX, (box->rect.width - 24) * 0.8) << "the box is as wide as the date needs";
}

TEST(TrackingPainting, LetterSpacingWidensWhatIsMeasuredAndDrawnAlike) {
    // Returns the width of the painted ink and that of the measured frame, so that the two can be
    // compared separately with and without tracking.
    auto inkWidth = [](View text) {
        OffscreenScreen painted(topLeading({text.padding(10)}), {400, 60});
        const DrawCommand* c = painted.first(DrawCommand::Kind::text);
        InkBox ink = inkIn(*painted.canvas);
        EXPECT_FALSE(ink.empty());
        EXPECT_LE(ink.maxX, int(std::ceil(c->rect.maxX())) + 1) << "the ink stays in the measured frame";
        return std::pair{ink.maxX - ink.minX, c->rect.width};
    };
    auto [plainInk, plainFrame] = inkWidth(Text("Tracking").font(Font::system(20)));
    auto [spacedInk, spacedFrame] = inkWidth(Text("Tracking").font(Font::system(20)).tracking(4));
    // Seven gaps of four points.
    EXPECT_NEAR(spacedInk - plainInk, 28, 3);
    // The tolerance is wider than for the ink because a frame may also count a gap after the
    // eighth letter, which ink cannot show. That would make 32, still within 5 of 28.
    EXPECT_NEAR(spacedFrame - plainFrame, 28, 5);

    // Centred in a wider frame, the spaced line stays in the middle.
    OffscreenScreen centred(topLeading({Text("Spaced out").font(Font::system(20)).tracking(4).multilineTextAlignment(TextAlignment::center)
                                            .frame({.width = 300})}),
                            {300, 40});
    const DrawCommand* c = centred.first(DrawCommand::Kind::text);
    InkBox ink = inkIn(*centred.canvas);
    ASSERT_FALSE(ink.empty());
    // Compares the middle of the ink with the middle of the text's own rectangle. Dividing by 2.0
    // keeps a half pixel: ink from 101 to 200 has its middle at 150.5.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, c->rect.midX(), 2);
}

TEST(InterpolationPainting, NoneScalesAPictureWithHardPixelEdges) {
    Bitmap halves{2, 1, 1, std::make_shared<const std::vector<std::uint8_t>>(halvesPng(2, 1)), "halves"};
    // An empty optional leaves the image without the modifier, which is how the default smoothing
    // is reached.
    auto paint = [&](std::optional<ImageInterpolation> interpolation) {
        View image = BitmapImage(halves).resizable();
        if (interpolation) image = image.interpolation(*interpolation);
        return std::make_unique<OffscreenScreen>(topLeading({image.frame({.width = 100, .height = 50})}), Size{100, 50});
    };
    auto sharp = paint(ImageInterpolation::none);
    // Stretched from 2 by 1 to 100 by 50, each source pixel covers 50 columns, so the seam falls
    // between columns 49 and 50.
    EXPECT_TRUE(near(sharp->canvas->pixel(49, 25), kRed));
    EXPECT_TRUE(near(sharp->canvas->pixel(50, 25), kBlue));
    auto smooth = paint(std::nullopt);
    EXPECT_FALSE(near(smooth->canvas->pixel(49, 25), kRed, 20)) << "smoothing blends the two halves";
    // Far from the seam the smoothed picture must still be red. Without this check a blank canvas
    // would pass the one above.
    EXPECT_TRUE(near(smooth->canvas->pixel(2, 25), kRed, 20));
}

TEST(StrikethroughPainting, ALineCrossesTheMiddleOfTheText) {
    // The letters are blue and the line red, so a red pixel cannot come from a letter. Equal words
    // on both sides of the space put the gap at the middle of the text.
    auto paint = [](bool struck) {
        return std::make_unique<OffscreenScreen>(
            topLeading({Text("mmmm mmmm").font(Font::system(24)).foregroundStyle(kBlue).strikethrough(struck, kRed).padding(10)}),
            Size{200, 50});
    };
    auto struck = paint(true);
    auto plain = paint(false);
    const DrawCommand* c = struck->first(DrawCommand::Kind::text);
    ASSERT_NE(c, nullptr);
    // Between the two words there is no letter: only the line is there.
    int gapX = int(c->rect.midX());
    // Counts red pixels down the single column gapX. The rows come from the struck text's
    // rectangle and serve for both canvases, which works because the two texts differ in nothing
    // but the line.
    auto redIn = [&](const Canvas& canvas) {
        int red = 0;
        for (int y = int(c->rect.y); y < int(c->rect.maxY()); ++y)
            if (near(canvas.pixel(gapX, y), kRed, 60)) ++red;
        return red;
    };
    EXPECT_GT(redIn(*struck->canvas), 0) << "the line is drawn in its colour across the gap";
    EXPECT_EQ(redIn(*plain->canvas), 0);
    // A strip one pixel wide over the full height must be empty without the line, which proves
    // that the column really falls between the words.
    EXPECT_EQ(inkIn(*plain->canvas, gapX, 0, gapX + 1, 50).count, 0) << "nothing else stands in the gap";
}
