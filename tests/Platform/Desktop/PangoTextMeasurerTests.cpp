#include "Offscreen.h"

#include "Platform/Desktop/detail/PangoText.h"
#include "Platform/UI/detail/HostImpl.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <limits>
#include <set>
#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

const std::string kLong = "Helpers nearby can mow the lawn, walk the dog and fix the fence on Saturday morning";

double widthOf(const TextMeasurer& m, const std::string& s, const Font& f) { return m.measure(s, f, std::nullopt, std::nullopt).size.width; }

DrawCommand textCommand(const std::string& s, const Font& font, Rect rect, std::optional<int> lineLimit = {}) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.text = s;
    c.font = font;
    c.rect = rect;
    c.lineLimit = lineLimit;
    c.style = Color::black;
    return c;
}

// A body text's request, cut as asked.
TextRequest bodyRequest(const std::string& text, std::optional<double> width, std::optional<int> lineLimit = {},
                        std::optional<double> maxHeight = {}, TruncationMode truncation = TruncationMode::tail) {
    TextRequest r;
    r.text = text;
    r.font = Font::body;
    r.width = width;
    r.lineLimit = lineLimit;
    r.maxHeight = maxHeight;
    r.truncation = truncation;
    return r;
}

} // namespace

TEST(PangoTextMeasurer, TextStylesMeasureAtTheirPointSizes) {
    const auto& m = *sharedMeasurer();
    const TextStyle styles[] = {TextStyle::largeTitle, TextStyle::title, TextStyle::title2, TextStyle::title3, TextStyle::headline,
                                TextStyle::subheadline, TextStyle::body, TextStyle::callout, TextStyle::footnote, TextStyle::caption,
                                TextStyle::caption2};
    for (TextStyle s : styles) {
        Font f = Font::textStyle(s);
        double h = m.measure("Hg", f, std::nullopt, std::nullopt).size.height;
        // A line is a little taller than the font's size in points (not in
        // pixels at another resolution).
        EXPECT_GT(h, f.size * 1.0) << f.describe();
        EXPECT_LT(h, f.size * 1.45) << f.describe();
    }
    EXPECT_GT(m.measure("Hg", Font::largeTitle, std::nullopt, std::nullopt).size.height,
              m.measure("Hg", Font::caption2, std::nullopt, std::nullopt).size.height * 2.5);
}

TEST(PangoTextMeasurer, WeightsAndDesignsPickDifferentFaces) {
    const auto& m = *sharedMeasurer();
    Font body = Font::system(17);
    EXPECT_GT(widthOf(m, "Wages paid", body.bold()), widthOf(m, "Wages paid", body));
    EXPECT_LT(widthOf(m, "Wages paid", body.weighted(FontWeight::ultraLight)), widthOf(m, "Wages paid", body.weighted(FontWeight::black)));
    Font mono = body.withDesign(FontDesign::monospaced);
    EXPECT_DOUBLE_EQ(widthOf(m, "iiii", mono), widthOf(m, "MMMM", mono));
    EXPECT_LT(widthOf(m, "iiii", body), widthOf(m, "MMMM", body));
    EXPECT_NE(m.resolvedFamily(mono), m.resolvedFamily(body));
    EXPECT_NE(m.resolvedFamily(body.withDesign(FontDesign::serif)), m.resolvedFamily(body));
    EXPECT_FALSE(m.resolvedFamily(body.withDesign(FontDesign::rounded)).empty());
    EXPECT_GT(widthOf(m, "Wages", body.italicized()), 0);
}

TEST(PangoTextMeasurer, WrapsToTheWidthAndStopsAtTheLineLimit) {
    const auto& m = *sharedMeasurer();
    auto one = m.measure(kLong, Font::body, std::nullopt, std::nullopt);
    EXPECT_EQ(one.lines, 1) << "without a width nothing wraps";
    for (double unbounded : {std::numeric_limits<double>::infinity(), 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        auto offered = m.measure(kLong, Font::body, unbounded, std::nullopt);
        EXPECT_EQ(offered.lines, 1) << unbounded << ": an unbounded offer wraps nothing";
        EXPECT_EQ(offered.size.width, one.size.width) << unbounded;
    }
    auto wrapped = m.measure(kLong, Font::body, 150.0, std::nullopt);
    EXPECT_GT(wrapped.lines, 3);
    EXPECT_LE(wrapped.size.width, 150);
    EXPECT_NEAR(wrapped.size.height, one.size.height * wrapped.lines, 1);
    EXPECT_FALSE(wrapped.truncated);
    auto limited = m.measure(kLong, Font::body, 150.0, 2);
    EXPECT_EQ(limited.lines, 2);
    EXPECT_TRUE(limited.truncated);
    EXPECT_NEAR(limited.size.height, one.size.height * 2, 1);
    auto paragraphs = m.measure("one\ntwo\nthree\nfour", Font::body, 150.0, 2);
    EXPECT_EQ(paragraphs.lines, 2) << "the limit counts lines across paragraphs";
    EXPECT_TRUE(paragraphs.truncated);
    auto unwrapped = m.measure("one\ntwo\nthree", Font::body, std::nullopt, 2);
    EXPECT_EQ(unwrapped.lines, 2);
    EXPECT_EQ(m.measure("one\ntwo", Font::body, std::nullopt, std::nullopt).lines, 2);
    auto empty = m.measure("", Font::body, std::nullopt, std::nullopt);
    EXPECT_EQ(empty.size.width, 0);
    EXPECT_NEAR(empty.size.height, one.size.height, 0.01) << "an empty text keeps a line's height";
}

// A line limit cuts a text only where it would take more lines than that,
// also at widths narrower than a letter (a stack asking how small a text
// gets): one letter wider than its line keeps its line and is not cut.
TEST(PangoTextMeasurer, ALineLimitCutsOnlyTextsThatTakeMoreLines) {
    const auto& m = *sharedMeasurer();
    struct Case {
        std::string text;
        double width;
        int limit;
    } cases[] = {
        {"W", 0, 1},           {"W", 1, 1},          {"ab", 0, 1},        {"a ", 0, 1},
        {"e\xCC\x81", 0, 1},  {"\xF0\x9F\x91\x8D", 1, 1}, {"Rake leaves", 0, 2}, {"Rake leaves", 0, 20},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 0, 1}, {kLong, 150, 2}, {kLong, 150, 20}, {kLong, 0, 3},
    };
    for (const auto& c : cases) {
        auto whole = m.measure(c.text, Font::body, c.width, std::nullopt);
        auto limited = m.measure(c.text, Font::body, c.width, c.limit);
        EXPECT_EQ(limited.truncated, whole.lines > c.limit) << c.text << " at " << c.width;
        EXPECT_EQ(limited.lines, std::min(whole.lines, c.limit)) << c.text << " at " << c.width;
        if (!limited.truncated) {
            EXPECT_EQ(limited.size.width, whole.size.width) << c.text << " at " << c.width;
            EXPECT_EQ(limited.size.height, whole.size.height) << c.text << " at " << c.width;
        }
    }
}

// Preparing a font and its fallbacks (as the window does while idle) keeps
// no text, and what is measured in it after is what a measurer that never
// prepared it gives, also for a text with a symbol and an emoji in it.
TEST(PangoTextMeasurer, APreparedFontKeepsNothingAndMeasuresTheSame) {
    PangoTextMeasurer fresh, prepared;
    const Font font = Font::system(13.75, FontWeight::heavy);
    prepared.prepareFont(font);
    prepared.prepareFallbackFonts(font);
    EXPECT_EQ(prepared.layoutsMade(), 0u);
    for (const std::string& text :
         {kLong, std::string("Rated \xE2\x98\x85 4.9 by neighbours \xF0\x9F\x9A\x9A on the way")})
        for (std::optional<double> width :
             {std::optional<double>(), std::optional<double>(0), std::optional<double>(90)})
            for (std::optional<int> limit : {std::optional<int>(), std::optional<int>(1)}) {
                SCOPED_TRACE(text);
                auto a = prepared.measure(text, font, width, limit), b = fresh.measure(text, font, width, limit);
                EXPECT_EQ(a.size.width, b.size.width);
                EXPECT_EQ(a.size.height, b.size.height);
                EXPECT_EQ(a.lines, b.lines);
                EXPECT_EQ(a.truncated, b.truncated);
            }
}

namespace {

// The font files mapped into the process (by FreeType and HarfBuzz).
std::set<std::string> mappedFontFiles() {
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (const auto at = line.find('/'); at != std::string::npos)
            if (const std::string path = line.substr(at);
                path.ends_with(".ttf") || path.ends_with(".otf") || path.ends_with(".ttc"))
                files.insert(path);
    return files;
}

} // namespace

// Preparing a face reads its own font files and no other: the fonts a
// symbol or an emoji falls back to are read by preparing its fallbacks,
// which a window does only once data is coming (their files cost Welcome
// memory).
TEST(PangoTextMeasurer, PreparingAFaceReadsNoFallbackFontFile) {
    PangoTextMeasurer m;
    const Font font = Font::body;
    m.measure("Ag", font, std::nullopt, std::nullopt);
    const auto own = mappedFontFiles();
    m.prepareFont(font);
    const auto prepared = mappedFontFiles();
    m.prepareFallbackFonts(font);
    if (mappedFontFiles() == own) GTEST_SKIP() << "the fallback fonts were read before this test";
    for (const std::string& file : prepared) EXPECT_TRUE(own.contains(file)) << "preparing the face read " << file;
}

// A word broken across lines keeps its letters and nothing else: no hyphen
// is added at the break (it would read as part of a code or a link).
TEST(PangoTextMeasurer, AWordBrokenAcrossLinesGetsNoHyphen) {
    const auto& m = *sharedMeasurer();
    const double letter = widthOf(m, "x", Font::body);
    auto broken = m.measure(std::string(40, 'x'), Font::body, letter * 12.5, std::nullopt);
    ASSERT_GT(broken.lines, 2);
    const double letters = broken.size.width / letter;
    EXPECT_NEAR(letters, std::round(letters), 0.05) << "the widest line is whole letters, no hyphen after them";
}

// What is measured is what is drawn: the ink of a text painted into its
// measured box stays inside it, at every scale and with wrapping and limits.
TEST(PangoTextMeasurer, DrawnInkStaysInsideTheMeasuredBox) {
    struct Case {
        const char* name;
        std::string text;
        Font font;
        std::optional<double> width;
        std::optional<int> lineLimit;
        double scale;
    };
    const Case cases[] = {
        {"one line", "Book a helper", Font::body, std::nullopt, std::nullopt, 1},
        {"large title", "Tasks nearby", Font::largeTitle, std::nullopt, std::nullopt, 1},
        {"bold caption", "2 offers", Font::caption.bold(), std::nullopt, std::nullopt, 1},
        {"wrapped", kLong, Font::body, 160.0, std::nullopt, 1},
        {"limited", kLong, Font::body, 160.0, 2, 1},
        {"wrapped at twice the pixels", kLong, Font::callout, 140.0, std::nullopt, 2},
        {"monospaced digits", "$1,234.56", Font::body.monospacedDigit(), std::nullopt, std::nullopt, 2},
    };
    const auto& m = *sharedMeasurer();
    for (const Case& k : cases) {
        auto measured = m.measure(k.text, k.font, k.width, k.lineLimit);
        Rect box{10, 10, measured.size.width, measured.size.height};
        Size area{box.maxX() + 20, box.maxY() + 20};
        auto canvas = paintCommands({textCommand(k.text, k.font, box, k.lineLimit)}, area, k.scale);
        InkBox ink = inkIn(*canvas);
        ASSERT_FALSE(ink.empty()) << k.name;
        double s = k.scale;
        EXPECT_GE(ink.minX, int(box.x * s) - 1) << k.name;
        EXPECT_GE(ink.minY, int(box.y * s) - 1) << k.name;
        EXPECT_LE(ink.maxX, int(std::ceil(box.maxX() * s)) + 1) << k.name;
        EXPECT_LE(ink.maxY, int(std::ceil(box.maxY() * s)) + 1) << k.name;
        if (measured.lines > 1) {
            // Every measured line is drawn: ink reaches into the last one.
            double lineHeight = measured.size.height / measured.lines;
            EXPECT_GT(ink.maxY, int((box.maxY() - lineHeight) * s)) << k.name;
        }
    }
}

// Texts of every size are shaped in one font of their face and drawn
// scaled: they measure as their own size's font lays them out (metrics are
// unhinted) and show its very pixels, so a screen of many sizes (a text
// shrinking to fit tries several) makes one font per face, not per size.
TEST(PangoTextMeasurer, EverySizeIsShapedInItsFacesOneFontAndDrawsAsItsOwnSize) {
    auto& m = sharedMeasurer()->impl();
    struct Case {
        std::string text;
        Font font;
        std::optional<double> width;
        std::optional<int> lineLimit;
        TextAlignment alignment = TextAlignment::leading;
    };
    Font spaced = Font::system(13);
    spaced.tracking = 0.6;
    const Case cases[] = {
        {"Available balance $1,234.56", Font::system(14.25, FontWeight::bold), 400.0, 1},
        {kLong, Font::caption, 150.0, 3, TextAlignment::center},
        {"Gr\xC3\xB6\xC3\x9F" "e \xC2\xB7 \xC3\x89T\xC3\x89 \xF0\x9F\x91\x8D", Font::largeTitle, 400.0, {}, TextAlignment::trailing},
        {"9:00\u202FAM", Font::system(8.5), 400.0, 1},
        {"$1,234.56", Font::title2.monospacedDigit(), 400.0, 1},
        {"Wednesday, January 10", spaced, 400.0, 1, TextAlignment::center},
    };
    for (const Case& c : cases)
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(c.text + " at " + c.font.describe() + " x" + std::to_string(int(scale)));
            TextRequest request;
            request.text = c.text;
            request.font = c.font;
            request.width = c.width;
            request.lineLimit = c.lineLimit;
            request.alignment = c.alignment;
            const TextBlock own = m.layout(request);
            const ShapedText shaped = m.shaped(request, false);
            PangoLayoutRun* run = pango_layout_get_line_readonly(shaped.block->parts.front().layout, 0)->runs
                                      ? static_cast<PangoLayoutRun*>(pango_layout_get_line_readonly(shaped.block->parts.front().layout, 0)->runs->data)
                                      : nullptr;
            ASSERT_TRUE(run);
            PangoFontDescription* shapedIn = pango_font_describe_with_absolute_size(run->item->analysis.font);
            EXPECT_EQ(pango_font_description_get_size(shapedIn), int(kShapedSize * PANGO_SCALE));
            pango_font_description_free(shapedIn);
            EXPECT_NEAR(shaped.size().width, own.size.width, own.size.width * 1e-4 + 0.01);
            EXPECT_NEAR(shaped.size().height, own.size.height, own.size.height * 1e-4 + 0.01);
            EXPECT_EQ(shaped.block->lines, own.lines);
            EXPECT_EQ(shaped.block->truncated, own.truncated);
            // Drawn as the renderer draws them, at the same place.
            const int w = int(440 * scale), h = int(std::ceil((own.size.height + 20) * scale));
            auto draw = [&](const TextBlock& block, double by) {
                cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
                cairo_t* cr = cairo_create(surface);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
                cairo_scale(cr, scale, scale);
                cairo_set_source_rgb(cr, 0, 0, 0);
                for (const auto& part : block.parts) showLines(cr, part.layout, 10.3, 8.6 + part.y * by, *c.width, c.alignment, by);
                cairo_destroy(cr);
                cairo_surface_flush(surface);
                std::vector<unsigned char> pixels(cairo_image_surface_get_data(surface),
                                                  cairo_image_surface_get_data(surface) + cairo_image_surface_get_stride(surface) * h);
                cairo_surface_destroy(surface);
                return pixels;
            };
            const auto ownPixels = draw(own, 1), shapedPixels = draw(*shaped.block, shaped.scale);
            int inked = 0, differing = 0;
            for (std::size_t i = 0; i < ownPixels.size(); ++i) {
                inked += ownPixels[i] != 255;
                differing += std::abs(int(ownPixels[i]) - int(shapedPixels[i])) > 8;
            }
            EXPECT_GT(inked, 0);
            EXPECT_LE(differing, inked / 100) << "the same pixels";
        }
}

namespace {

// A fonts folder holding one system font file under a name of the test's,
// gone with it.
struct FontsFolder {
    std::filesystem::path dir;
    FontsFolder(const std::filesystem::path& font, const std::string& folder, const std::string& fileName)
        : dir(std::filesystem::temp_directory_path() / folder) {
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(font, dir / fileName, std::filesystem::copy_options::overwrite_existing);
    }
    ~FontsFolder() { std::filesystem::remove_all(dir); }
};

} // namespace

TEST(PangoTextMeasurer, LoadsTheBrandFontFromTheFontsFolderElseFallsBack) {
    const std::filesystem::path mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(mono)) GTEST_SKIP() << "no font file to stand in for the brand font";
    const FontsFolder fonts(mono, "tundo-desktop-fonts", "BrandFace-Regular.ttf");
    const auto& dir = fonts.dir;
    PangoTextMeasurer withBrand(dir);
    Font brand = Font::custom("BrandFace-Regular", 20);
    EXPECT_DOUBLE_EQ(widthOf(withBrand, "iiii", brand), widthOf(withBrand, "MMMM", brand)) << "the bundled (monospaced) face";
    EXPECT_EQ(withBrand.resolvedFamily(brand), withBrand.resolvedFamily(Font::custom("DejaVu Sans Mono", 20)))
        << "named by file or by family";

    PangoTextMeasurer without(dir / "none");
    EXPECT_LT(widthOf(without, "iiii", brand), widthOf(without, "MMMM", brand)) << "the system font stands in";
    EXPECT_GT(without.measure("Tundo", brand, std::nullopt, std::nullopt).size.height, 20);
}

// A face that has only some of the ASCII letters (digits and lower case,
// not capitals nor signs): offered no room, its letters and the fallback's
// stand on lines of their own fonts' heights, as Pango lays them.
TEST(PangoTextMeasurer, ATextOfferedNoRoomInAFaceWithFallbackLettersIsAsTallAsPangoLaysIt) {
    const std::filesystem::path icons = "/usr/share/fonts/woff/material-design-icons-iconfont/MaterialIcons-Regular.woff";
    if (!std::filesystem::exists(icons)) GTEST_SKIP() << "no face with a part of ASCII";
    const FontsFolder fonts(icons, "tundo-partial-face", "PartialFace.ttf");
    const auto& dir = fonts.dir;
    for (const char* text : {"Pay$5now", "ab", "A-Z", "x_y9", "99%"})
        for (double size : {12.0, 17.0}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(size));
            PangoTextMeasurer m(dir);
            TextRequest narrowest;
            narrowest.text = text;
            narrowest.font = Font::custom("PartialFace", size);
            narrowest.width = 1.0 / PANGO_SCALE;
            const ShapedText pango = m.impl().shaped(narrowest, false);
            const auto measured = m.measure(text, narrowest.font, 0.0, std::nullopt);
            EXPECT_NEAR(measured.size.height, pango.size().height, 1.0 / PANGO_SCALE);
            EXPECT_EQ(measured.size.width, 0);
            EXPECT_EQ(measured.lines, pango.block->lines);
        }
    PangoTextMeasurer m(dir);
    const Font face = Font::custom("PartialFace", 17);
    const double capitals = m.measure("PQ", face, 0.0, std::nullopt).size.height;
    const double small = m.measure("pq", face, 0.0, std::nullopt).size.height;
    EXPECT_NE(capitals, small) << "the face and its fallback differ in line height";
}

// Answers are kept between calls: a kept answer must never stand for
// another font, width or limit.
TEST(PangoTextMeasurer, KeptAnswersAreKeptPerFontWidthAndLimit) {
    PangoTextMeasurer m(std::filesystem::path{});
    Font headline = Font::headline;
    Font regularHeadline = headline.weighted(FontWeight::regular);
    double semibold = widthOf(m, "Weekly schedule", headline);
    EXPECT_LT(widthOf(m, "Weekly schedule", regularHeadline), semibold);
    EXPECT_EQ(widthOf(m, "Weekly schedule", headline), semibold);
    EXPECT_NE(widthOf(m, "Weekly schedule", headline.italicized()), 0);
    EXPECT_EQ(m.measure(kLong, Font::body, 150.0, std::nullopt).lines, m.measure(kLong, Font::body, 150.0, std::nullopt).lines);
    EXPECT_GT(m.measure(kLong, Font::body, 150.0, std::nullopt).lines, m.measure(kLong, Font::body, 300.0, std::nullopt).lines);
    EXPECT_EQ(m.measure(kLong, Font::body, 150.0, 2).lines, 2);
    EXPECT_GT(m.measure(kLong, Font::body, 150.0, 3).lines, 2);
}

// A text offered its own measured width keeps its one line, as measured:
// word-less texts (a time or an amount held together by no-break spaces)
// included, which would otherwise lose their last letter to a second line.
TEST(PangoTextMeasurer, ATextOfferedItsOwnWidthKeepsItsLine) {
    const auto& m = *sharedMeasurer();
    auto tracked = [](Font f, double by) {
        f.tracking = by;
        return f;
    };
    struct Case {
        std::string text;
        Font font;
    };
    const Case cases[] = {
        {"Verified", Font::caption2.bold()},
        {"Handyman", Font::caption},
        {"General", Font::subheadline},
        {"Decline", Font::subheadline.weighted(FontWeight::semibold)},
        {"1:00\u202FAM", Font::caption2},
        {"$166.50\u00A0USD", Font::title2.bold()},
        {"Request payout", Font::body.bold()},
        {"SPACED OUT", tracked(Font::caption.bold(), 1.5)},
        {"$1,234.56", Font::body.monospacedDigit()},
    };
    for (const Case& c : cases) {
        auto natural = m.measure(c.text, c.font, std::nullopt, std::nullopt);
        ASSERT_EQ(natural.lines, 1) << c.text;
        auto offered = m.measure(c.text, c.font, natural.size.width, std::nullopt);
        EXPECT_EQ(offered.lines, 1) << c.text;
        EXPECT_EQ(offered.size.width, natural.size.width) << c.text;
        auto short_ = m.measure(c.text, c.font, natural.size.width - 1, std::nullopt);
        EXPECT_GT(short_.lines, 1) << c.text << ": a point less does not fit";
    }
}

namespace {

// A review's header: an avatar, the name over a line of stars and a badge,
// a spacer and the date.
View reviewHeader() {
    std::vector<View> stars;
    for (int i = 0; i < 5; ++i) stars.push_back(SystemImage("star.fill").font(Font::caption2));
    stars.push_back(Text("Verified")
                        .font(Font::caption2.bold())
                        .padding(EdgeInsets{2, 8, 2, 8})
                        .background(ShapeStyle(Color::green.opacity(0.15)), Capsule())
                        .padding(Edges::leading, 4));
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {Circle().fill(Color::gray).frame({.width = 40, .height = 40}),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text("Morgan M.").font(Font::subheadline.bold()), HStack({.spacing = 2}, std::move(stars))}),
                   Spacer(), Text("Dec 10, 2026").font(Font::caption2)});
}

} // namespace

// Laid out with real metrics, a badge beside a spacer is drawn on one line
// while the row has room for it, and wraps only once it has not.
TEST(PangoTextMeasurer, StackedTextsDrawOnTheLineTheyWereMeasuredOn) {
    const auto& m = *sharedMeasurer();
    const double badgeWidth = m.measure("Verified", Font::caption2.bold(), std::nullopt, std::nullopt).size.width;
    // Avatar, spacings, stars, the badge's padding and the date: the row's
    // ideal width, about 280 pt.
    struct Case {
        double width;
        bool fits;
    };
    for (const Case& c : {Case{326, true}, Case{300, true}, Case{282, true}, Case{250, false}}) {
        OffscreenScreen screen(VStack({reviewHeader()}).frame({.width = c.width}), {c.width, 120});
        const DrawCommand* badge = nullptr;
        for (const auto& d : screen.commands)
            if (d.kind == DrawCommand::Kind::text) {
                if (d.text == "Verified") badge = &d;
                else EXPECT_EQ(m.measure(d.text, d.font, d.rect.width, d.lineLimit).lines, 1) << d.text << " at " << c.width;
            }
        ASSERT_TRUE(badge) << screen.host->dump();
        int lines = m.measure(badge->text, badge->font, badge->rect.width, badge->lineLimit).lines;
        if (c.fits) {
            EXPECT_EQ(badge->rect.width, badgeWidth) << c.width << "\n" << screen.host->dump();
            EXPECT_EQ(lines, 1) << c.width;
        } else {
            EXPECT_LT(badge->rect.width, badgeWidth) << c.width;
            EXPECT_GT(lines, 1) << c.width << ": without room it still wraps";
        }
    }
}

// Hour labels of a week grid in their 44-point column, 4 points from its
// edge: those too wide are drawn smaller on one line, never cut or wrapped,
// and their ink stays in the column.
TEST(PangoTextMeasurer, ShrunkLabelsAreDrawnWholeInTheirColumn) {
    const auto& m = *sharedMeasurer();
    const Font font = Font::caption2;
    const std::string labels[] = {"9:00\u202FAM", "12:00\u202FPM", "11:00\u202FPM", "12:00 PM"};
    std::vector<View> rows;
    for (const auto& label : labels)
        rows.push_back(HStack({.spacing = 0}, {Text(label)
                                                   .font(font)
                                                   .lineLimit(1)
                                                   .minimumScaleFactor(0.6)
                                                   .padding(Edges::trailing, 4)
                                                   .frame({.width = 44, .height = 40, .alignment = Alignment::trailing}),
                                               Spacer()}));
    OffscreenScreen screen(VStack({.spacing = 0}, rows).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
                           {200, 200});
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        SCOPED_TRACE(labels[i]);
        const DrawCommand* d = nullptr;
        for (const auto& c : screen.commands)
            if (c.kind == DrawCommand::Kind::text && c.text == labels[i]) d = &c;
        ASSERT_TRUE(d) << screen.host->dump();
        const double natural = widthOf(m, labels[i], font);
        if (natural <= 40) EXPECT_EQ(d->font.size, font.size) << "a label that fits keeps its size";
        else EXPECT_LT(d->font.size, font.size);
        EXPECT_GE(d->font.size, font.size * 0.6);
        auto drawn = m.measure(d->text, d->font, d->rect.width, d->lineLimit);
        EXPECT_FALSE(drawn.truncated);
        EXPECT_EQ(drawn.lines, 1);
        EXPECT_LE(d->rect.maxX(), 40);
        InkBox ink = inkIn(*screen.canvas, 0, int(i) * 40, 200, int(i + 1) * 40);
        ASSERT_FALSE(ink.empty());
        EXPECT_LE(ink.maxX, 41);
        EXPECT_LE(ink.maxY - ink.minY, int(std::ceil(d->rect.height)) + 1) << "one line";
    }
}

namespace {

// Passes measuring on, noting the font sizes asked for.
struct SizeCountingMeasurer final : TextMeasurer {
    explicit SizeCountingMeasurer(const TextMeasurer& m) : inner(m) {}
    Result measure(const std::string& text, const Font& font, std::optional<double> width, std::optional<int> lineLimit) const override {
        sizes.insert(font.size);
        return inner.measure(text, font, width, lineLimit);
    }
    const TextMeasurer& inner;
    mutable std::set<double> sizes;
};

// The size a one-line text shrinks to when every quarter point from just
// below its own down to the factor's is tried in turn.
double sizeFoundByTryingEach(const TextMeasurer& m, const std::string& text, Font font, double width, double factor) {
    if (!m.measure(text, font, width, 1).truncated) return font.size;
    const double least = font.size * factor;
    for (double size = std::ceil(font.size * 4 - 1) / 4; size > least; size -= 0.25) {
        Font f = font;
        f.size = size;
        if (!m.measure(text, f, width, 1).truncated) return size;
    }
    return least;
}

// A block's glyphs line by line, with their advances and offsets: two
// layouts that draw alike give the same.
struct ShapedGlyph {
    int line, glyph, width, x, y;
    bool operator==(const ShapedGlyph&) const = default;
};
std::vector<ShapedGlyph> glyphsOf(const TextBlock& block) {
    std::vector<ShapedGlyph> glyphs;
    for (const auto& part : block.parts)
        for (int i = 0; i < pango_layout_get_line_count(part.layout); ++i)
            for (GSList* r = pango_layout_get_line_readonly(part.layout, i)->runs; r; r = r->next) {
                const PangoGlyphString* g = static_cast<PangoLayoutRun*>(r->data)->glyphs;
                for (int k = 0; k < g->num_glyphs; ++k)
                    glyphs.push_back({i, int(g->glyphs[k].glyph), g->glyphs[k].geometry.width, g->glyphs[k].geometry.x_offset,
                                      g->glyphs[k].geometry.y_offset});
            }
    return glyphs;
}

} // namespace

// A one-line text that shrinks to fit finds the size trying each would
// (or a quarter point below it, still whole) and shapes only the sizes it
// ends on: each size shaped is a font Pango makes.
TEST(PangoTextMeasurer, AShrunkLineFindsItsSizeShapingOnlyTheOneItEndsOn) {
    const auto& m = *sharedMeasurer();
    struct Case {
        std::string text;
        Font font;
        double factor;
    };
    const Case cases[] = {
        {"$550.06 USD", Font::title3.bold(), 0.5},
        {"$1,234,567.89", Font::title3.bold(), 0.5},
        {"12:00\u202FPM", Font::caption2, 0.6},
        {"11:00 PM", Font::subheadline, 0.7},
        {"Wednesday, January 10", Font::headline, 0.7},
        {"Jobs completed", Font::system(10), 0.5},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85", Font::body, 0.5},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x91\x8D", Font::title2, 0.5},
        {"Fix the fence ", Font::body, 0.5},  // trailing space: hangs past the line
        {"AVAVAVAV WAWA", Font::largeTitle, 0.3},
        {"W", Font::title3.bold(), 0.5},  // one letter: never cut, so never shrunk
        {"WW", Font::title3.bold(), 0.5},
    };
    int exact = 0, total = 0, searched = 0, shaped = 0;
    for (const Case& c : cases) {
        const double natural = widthOf(m, c.text, c.font);
        for (double share = 0.3; share <= 1.05; share += 0.035) {
            const double width = std::round(natural * share * 8) / 8;
            SCOPED_TRACE(c.text + " in " + std::to_string(width));
            ui::detail::Env env;
            env.font = c.font;
            env.lineLimit = 1;
            env.minimumScaleFactor = c.factor;
            SizeCountingMeasurer counted(m);
            const ui::detail::FittedText fit = ui::detail::fitText(counted, c.text, env, width);
            const double tried = sizeFoundByTryingEach(m, c.text, c.font, width, c.factor);
            ++total;
            exact += fit.font.size == tried;
            if (fit.font.size != tried) EXPECT_EQ(fit.font.size, tried - 0.25);
            EXPECT_EQ(fit.measured.truncated, m.measure(c.text, fit.font, width, 1).truncated);
            if (fit.font.size > c.font.size * c.factor) EXPECT_FALSE(fit.measured.truncated) << "drawn whole";
            counted.sizes.erase(c.font.size);
            if (c.text.back() != ' ') {
                ++searched;
                shaped += int(counted.sizes.size());
            }
        }
    }
    EXPECT_GE(exact, total * 9 / 10) << "mostly the very size";
    EXPECT_LE(shaped, searched * 11 / 10) << "about one size shaped besides its own (trying halves shapes two or more)";
}

// Home and End in an editor ask for the boundary at a point far beyond the
// line's ends; such a point is still on its line.
TEST(PangoTextMeasurer, APointFarBesideALineFindsThatLinesEnds) {
    const auto& m = *sharedMeasurer();
    const Font f = Font::system(17);
    const std::string t = "line two\nline three\nline four";
    struct Line {
        std::size_t start, end;
    };
    for (Line line : {Line{0, 8}, Line{9, 19}, Line{20, 29}}) {
        const Rect c = m.caretRect(t, f, 300, line.start + 2);
        for (double far : {1e4, 1e9, 1e300}) {
            EXPECT_EQ(m.indexAt(t, f, 300, {far, c.midY()}), line.end) << line.start << " at " << far;
            EXPECT_EQ(m.indexAt(t, f, 300, {-far, c.midY()}), line.start) << line.start << " at " << -far;
        }
    }
}

// A screen reader reads an editor by its lines: they start where Pango's
// layout starts them, each where the caret steps down a line (wrapped at a
// space, or after a newline), in byte offsets of the text past accented
// letters and a tab.
TEST(PangoTextMeasurer, LinesStartWhereTheCaretGoesDownALine) {
    const auto& m = *sharedMeasurer();
    const Font f = Font::system(17);
    const std::string t = "Deux personnes pour monter un canapé au troisième étage, l'escalier est étroit.\n\tApportez des gants.";
    const std::vector<std::size_t> starts = m.lineStarts(t, f, 180);
    ASSERT_GE(starts.size(), 5u) << "wrapped at 180 points, and split at its newline";
    std::vector<std::size_t> expected{0};
    double top = m.caretRect(t, f, 180, 0).y;
    for (std::size_t i = 1; i <= t.size(); ++i) {
        if (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;  // inside a character
        const double y = m.caretRect(t, f, 180, i).y;
        if (y > top) expected.push_back(i);
        top = y;
    }
    EXPECT_EQ(starts, expected);
    for (std::size_t k = 1; k < starts.size(); ++k) EXPECT_TRUE(t[starts[k] - 1] == ' ' || t[starts[k] - 1] == '\n') << k;
    EXPECT_EQ(m.lineStarts(t, f, std::nullopt), (std::vector<std::size_t>{0, t.find('\n') + 1})) << "unwrapped: at its newline";
    EXPECT_EQ(m.lineStarts("", f, 180), (std::vector<std::size_t>{0}));
}

// Layout asks a text's size at several widths, and every frame draws it: a
// text is shaped once for the room it is given, and a layout whose lines
// fit a narrower room serves it too; measuring again, or painting in the
// frame layout gave it, frame after frame, shapes nothing new.
TEST(PangoTextMeasurer, ATextIsShapedOncePerRoomNotPerPassOrFrame) {
    auto m = std::make_shared<PangoTextMeasurer>(std::filesystem::path{});
    Renderer renderer(m, std::filesystem::path());
    const std::uint64_t before = m->layoutsMade();
    auto offered = m->measure("Fix the fence", Font::body, 300.0, std::nullopt);
    m->measure("Fix the fence", Font::body, 250.0, std::nullopt);
    m->measure("Fix the fence", Font::body, std::nullopt, std::nullopt);
    EXPECT_EQ(m->layoutsMade() - before, 1u);
    Canvas canvas(320, 40);
    auto frame = std::vector<DrawCommand>{textCommand("Fix the fence", Font::body, {10, 5, offered.size.width, offered.size.height})};
    renderer.paint(frame, canvas);
    renderer.paint(frame, canvas);
    EXPECT_EQ(m->layoutsMade() - before, 1u) << "painted from the layout that measured it";
    EXPECT_FALSE(inkIn(canvas).empty());
    m->clearCache();
    renderer.paint(frame, canvas);
    EXPECT_EQ(m->layoutsMade() - before, 2u) << "forgotten, it is shaped again";
}

// Pango shapes a run that fits a wrapped line twice: a text likely to fit
// its room is laid out unwrapped first, and kept so only where that gives
// the lines, glyphs and carets a layout at the width gives.
TEST(PangoTextMeasurer, ATextThatFitsItsRoomIsLaidOutUnwrappedWithTheSameLines) {
    auto caretsOf = [](const TextBlock& block, const std::string& text) {
        std::vector<int> carets;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            PangoRectangle pos;
            pango_layout_index_to_pos(block.parts.front().layout, int(i), &pos);
            carets.insert(carets.end(), {pos.x, pos.y, pos.height});
        }
        return carets;
    };
    Font tracked = Font::body;
    tracked.tracking = 1;
    struct Case {
        const char* name;
        std::string text;
        Font font;
        double width;
        std::optional<int> lineLimit;
        std::optional<double> maxHeight;
        bool unwrapped;
        std::uint64_t layouts;
    };
    const Case cases[] = {
        {"fits", "Fix the fence", Font::body, 300, {}, {}, true, 1},
        {"fits within its line limit", "Fix the fence", Font::body, 300, 1, {}, true, 1},
        {"fits the height it is drawn in", "Fix the fence", Font::body, 300, 2, 30.0, true, 1},
        {"emoji that fit", "\xF0\x9F\x93\x85 Upcoming events", Font::body, 400, {}, {}, true, 1},
        {"guessed to fit, but wider", "WWWWWWWWWW", Font::body, 130, {}, {}, false, 2},
        {"trailing spaces that fit", "Fix the fence   ", Font::body, 300, {}, {}, true, 1},
        {"too long to guess", kLong, Font::body, 300, {}, {}, false, 1},
        {"too long, cut", kLong, Font::body, 300, 2, {}, false, 1},
        {"right to left keeps its width", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", Font::body, 300, {}, {}, false, 1},
        {"letter spacing keeps its width", "Fix the fence", tracked, 300, {}, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PangoTextMeasurer m(std::filesystem::path{});
        TextRequest request;
        request.text = c.text;
        request.font = c.font;
        request.width = c.width;
        request.lineLimit = c.lineLimit;
        request.maxHeight = c.maxHeight;
        auto served = m.impl().block(request);
        EXPECT_EQ(m.layoutsMade(), c.layouts);
        EXPECT_EQ(pango_layout_get_width(served->parts.front().layout) == -1, c.unwrapped);
        TextBlock fresh = m.impl().layout(request);
        EXPECT_EQ(served->lines, fresh.lines);
        EXPECT_EQ(served->size, fresh.size);
        EXPECT_EQ(served->truncated, fresh.truncated);
        EXPECT_TRUE(glyphsOf(*served) == glyphsOf(fresh));
        EXPECT_EQ(caretsOf(*served, c.text), caretsOf(fresh, c.text));
        EXPECT_EQ(m.impl().block(request), served) << "kept";
    }
}

// A kept layout stands in for a new one only where the new one would break
// the text into the same lines.
TEST(PangoTextMeasurer, AKeptLayoutServesOnlyRoomsItBreaksTheSameIn) {
    auto lineStarts = [](const TextBlock& block) {
        std::vector<int> starts;
        for (const auto& part : block.parts)
            for (int i = 0; i < pango_layout_get_line_count(part.layout); ++i)
                starts.push_back(pango_layout_get_line_readonly(part.layout, i)->start_index);
        return starts;
    };
    const std::string shortText = "Fix the fence", twoLines = "Fix the fence\nBring a ladder";
    struct Room {
        std::optional<double> width;
        std::optional<int> lineLimit;
        std::optional<double> maxHeight = {};
    };
    struct Case {
        const char* name;
        std::string text;
        Room first, then;
        bool kept;
    };
    // kLong is about 650 points wide on one line at the body size.
    const Case cases[] = {
        {"one line, a narrower room it fits", shortText, {300.0, {}}, {250.0, {}}, true},
        {"one line, unbounded then bounded", shortText, {{}, {}}, {300.0, {}}, true},
        {"one line, a room it does not fit", shortText, {300.0, {}}, {40.0, {}}, false},
        {"paragraphs that never wrapped", twoLines, {{}, {}}, {400.0, {}}, true},
        {"wrapped, then a wider room", kLong, {200.0, {}}, {300.0, {}}, false},
        {"wrapped, then unbounded", kLong, {300.0, {}}, {{}, {}}, false},
        {"unbounded, then a room it must wrap in", kLong, {{}, {}}, {300.0, {}}, false},
        {"wrapped, then a line limit it passes", kLong, {300.0, {}}, {300.0, 2}, false},
        {"wrapped, then a line limit it keeps", kLong, {300.0, {}}, {300.0, 9}, true},
        {"cut short, then the same", kLong, {300.0, 2}, {300.0, 2}, true},
        {"cut short, then more lines", kLong, {300.0, 2}, {300.0, 3}, false},
        {"cut short, then narrower", kLong, {300.0, 2}, {280.0, 2}, false},
        {"wrapped, then a height it passes", kLong, {300.0, {}}, {300.0, {}, 40.0}, false},
        {"wrapped, then a height and a line limit", kLong, {300.0, {}}, {300.0, 3, 50.0}, false},
        {"wrapped, then a height it fits", kLong, {300.0, {}}, {300.0, {}, 500.0}, true},
        {"wrapped, then a height below a line", kLong, {300.0, {}}, {300.0, 2, 5.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PangoTextMeasurer m(std::filesystem::path{});
        TextRequest first = bodyRequest(c.text, c.first.width, c.first.lineLimit, c.first.maxHeight);
        TextRequest then = bodyRequest(c.text, c.then.width, c.then.lineLimit, c.then.maxHeight);
        auto kept = m.impl().block(first);
        auto served = m.impl().block(then);
        EXPECT_EQ(served == kept, c.kept);
        TextBlock fresh = m.impl().layout(then);
        EXPECT_EQ(lineStarts(*served), lineStarts(fresh));
        EXPECT_EQ(served->size, fresh.size);
        EXPECT_EQ(served->truncated, fresh.truncated);
    }
    // A layout that wrapped serves a narrower room its widest line still
    // fits, where greedy breaking finds the same lines.
    PangoTextMeasurer m(std::filesystem::path{});
    auto wrapped = m.impl().block(bodyRequest(kLong, 300.0));
    ASSERT_TRUE(wrapped->wrapped);
    const double widest = double(wrapped->widestLine) / PANGO_SCALE;
    const double room = std::ceil(widest * 8 + 1) / 8;
    auto narrower = m.impl().block(bodyRequest(kLong, room));
    EXPECT_EQ(narrower, wrapped);
    EXPECT_LT(room, 300);
    EXPECT_EQ(lineStarts(*narrower), lineStarts(m.impl().layout(bodyRequest(kLong, room))));
}

// Layout cuts a text to the lines its frame has room for and the frame
// draws it at a height and a limit of its own: a text cut at a width to as
// many lines, the same way, is drawn from the layout that measured it, with
// the lines, size, glyphs and ellipsis a new layout gives.
TEST(PangoTextMeasurer, ATextCutToTheSameLinesIsLaidOutOnce) {
    // The height that holds the first `lines` lines of a layout and no more.
    auto heightOf = [](const TextBlock& block, int lines) {
        PangoLayoutIter* it = pango_layout_get_iter(block.parts.front().layout);
        for (int i = 1; i < lines; ++i) pango_layout_iter_next_line(it);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        pango_layout_iter_free(it);
        return double(logical.y + logical.height) / PANGO_SCALE + 1;
    };
    std::string arabic, japanese;
    for (int i = 0; i < 5; ++i)
        arabic += "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 ";
    for (int i = 0; i < 4; ++i)
        japanese += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88";
    const std::string emoji =
        "\xF0\x9F\x99\x8B Ask neighbors \xF0\x9F\x93\x85 Upcoming events \xF0\x9F\x94\xA7 Fix the fence "
        "\xF0\x9F\x8C\xB1 Plant the garden \xF0\x9F\x90\xBE Walk the dog";
    struct Then {
        std::optional<int> lineLimit;
        int heightHolds = 0; // lines the frame's height holds, 0 for no height
        TruncationMode truncation = TruncationMode::tail;
    };
    struct Case {
        const char* name;
        std::string text;
        double width;
        int cutTo;
        Then then;
        bool kept;
    };
    const Case cases[] = {
        {"a limit the height cuts to one line", kLong, 150, 1, {2, 1}, true},
        {"no limit, a height of two lines", kLong, 150, 2, {{}, 2}, true},
        {"the same limit, a height that holds more", kLong, 150, 2, {2, 4}, true},
        {"several lines end cut whatever the mode", kLong, 150, 2, {2, 0, TruncationMode::middle}, true},
        {"a height of more lines", kLong, 150, 2, {3, 3}, false},
        {"one line cut at its head", kLong, 150, 1, {1, 0, TruncationMode::head}, false},
        {"right to left", arabic, 150, 1, {2, 1}, true},
        {"right to left, more lines", arabic, 150, 1, {2, 2}, false},
        {"kana and Han", japanese, 150, 2, {{}, 2}, true},
        {"emoji", emoji, 150, 1, {3, 1}, true},
        {"emoji, two lines", emoji, 150, 2, {3, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PangoTextMeasurer m(std::filesystem::path{});
        auto whole = m.impl().block(bodyRequest(c.text, c.width, std::nullopt));
        ASSERT_GT(whole->lines, 3);
        auto cut = m.impl().block(bodyRequest(c.text, c.width, c.cutTo));
        ASSERT_TRUE(cut->truncated);
        ASSERT_EQ(cut->lines, c.cutTo);
        const std::optional<double> height =
            c.then.heightHolds ? std::optional(heightOf(*whole, c.then.heightHolds)) : std::nullopt;
        const TextRequest then = bodyRequest(c.text, c.width, c.then.lineLimit, height, c.then.truncation);
        const std::uint64_t before = m.layoutsMade();
        auto served = m.impl().block(then);
        EXPECT_EQ(served == cut, c.kept);
        EXPECT_EQ(m.layoutsMade() - before, c.kept ? 0u : 1u);
        TextBlock fresh = m.impl().layout(then);
        EXPECT_EQ(served->lines, fresh.lines);
        EXPECT_EQ(served->size, fresh.size);
        EXPECT_EQ(served->truncated, fresh.truncated);
        EXPECT_TRUE(glyphsOf(*served) == glyphsOf(fresh));
        EXPECT_EQ(m.impl().block(then), served) << "kept";
    }
}

// Offered no room at all, a text takes a letter to a line, up to its line
// limit: laid out as Pango lays it out at the narrowest room it has (one
// unit), whatever the script, clusters, spaces and marks.
TEST(PangoTextMeasurer, ATextOfferedNoRoomIsLaidOutAsPangoBreaksItALetterToALine) {
    const std::string texts[] = {
        "$35 USD/hr \xC2\xB7 max $175 USD",
        "Yard work",
        "ab",
        "a b  c ",
        "na\xC3\xAFve cafe\xCC\x81",  // precomposed and combining marks
        // An emoji with a skin tone, a family joined by zero-width joiners.
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88",  // Japanese
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",  // Arabic
        "mixed \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D text",                  // Hebrew inside Latin
        "co\xC2\xADoperate a\xE2\x80\x8B" "b 10\xC2\xA0kg",  // soft hyphen, zero-width space, no-break space
        "tab\there",
    };
    const Font fonts[] = {Font::body, Font::caption.bold(), Font::title};
    const std::optional<int> limits[] = {std::nullopt, 1, 2, 3};
    for (const auto& text : texts)
        for (const auto& font : fonts)
            for (const auto& limit : limits) {
                SCOPED_TRACE(text + " at " + std::to_string(font.size) + " in " + (limit ? std::to_string(*limit) : "any") + " lines");
                PangoTextMeasurer m(std::filesystem::path{});
                TextRequest none, narrowest;
                none.text = narrowest.text = text;
                none.font = narrowest.font = font;
                none.lineLimit = narrowest.lineLimit = limit;
                none.width = 0.0;
                narrowest.width = 1.0 / PANGO_SCALE;
                const TextBlock fast = m.impl().layout(none), pango = m.impl().layout(narrowest);
                EXPECT_EQ(fast.lines, pango.lines);
                EXPECT_EQ(fast.size, pango.size);
                EXPECT_EQ(fast.widestLine, pango.widestLine);
                EXPECT_EQ(fast.wrapped, pango.wrapped);
                EXPECT_EQ(fast.truncated, pango.truncated);
                // What layout is told, from letters seen already (in the
                // same text uncut): no width, Pango's lines.
                m.measure(text, font, 0.0, std::nullopt);
                const auto measured = m.measure(text, font, 0.0, limit);
                const ShapedText shaped = m.impl().shaped(narrowest, false);
                EXPECT_NEAR(measured.size.height, shaped.size().height, 1.0 / PANGO_SCALE);
                EXPECT_EQ(measured.size.width, 0);
                EXPECT_EQ(measured.lines, shaped.block->lines);
                EXPECT_EQ(measured.truncated, shaped.block->truncated);
            }
}

// A text drawn by the renderer, alone or well inside a rounded clip (a
// card's), has the very pixels of Pango's drawing of its lines with no
// clip at all: nothing of its soft edge is lost, at fractional places,
// either scale, in colour glyphs too. One running past the clip's edge is
// still cut there.
TEST(PangoTextMeasurer, ATextIsDrawnWithAllTheInkOfItsLines) {
    auto& m = sharedMeasurer()->impl();
    struct Case {
        std::string text;
        Font font;
        Rect frame;
        std::optional<ShapeValue> clip; // around the frame, 12 points out
        double clipWidth = 0;           // else this wide
    };
    const Case cases[] = {
        {"Maple Grove neighbours", Font::body, {14.3, 14.6, 220, 0}, std::nullopt},
        {"Lost & Found \xF0\x9F\x93\x8C", Font::caption, {14.55, 13.35, 140, 0}, RoundedRectangle(10)},
        {kLong, Font::subheadline.bold(), {14.7, 14.2, 180, 0}, RoundedRectangle(12)},
        {"Maple Grove neighbours", Font::caption, {14.3, 13.85, 200, 0}, Capsule()},
        {"Lost & Found \xF0\x9F\x93\x8C", Font::body, {14.55, 13.35, 140, 0}, RoundedRectangle(10), 90},
    };
    // Where within a pixel the text starts decides which row Cairo's mask
    // would lose.
    const double eighths[] = {0, 0.13, 0.25, 0.38, 0.5, 0.63, 0.75, 0.88};
    for (const Case& c : cases)
        for (double scale : {1.0, 2.0})
            for (double by : eighths) {
                SCOPED_TRACE(c.text.substr(0, 12) + " x" + std::to_string(int(scale)) + " moved " + std::to_string(by));
                DrawCommand command = textCommand(c.text, c.font, c.frame.offsetBy(by, by * 0.7));
                TextRequest request;
                request.text = c.text;
                request.font = c.font;
                request.width = c.frame.width;
                const ShapedText shaped = m.shaped(request, false);
                command.rect.height = shaped.size().height;
                request.maxHeight = command.rect.height;
                Rect clip{command.rect.x - 12, command.rect.y - 12, command.rect.width + 24, command.rect.height + 24};
                if (c.clipWidth > 0) clip.width = c.clipWidth;
                std::vector<DrawCommand> list{command};
                if (c.clip) {
                    DrawCommand push;
                    push.kind = DrawCommand::Kind::pushClip;
                    push.shape = *c.clip;
                    push.rect = clip;
                    DrawCommand pop;
                    pop.kind = DrawCommand::Kind::popClip;
                    list = {push, command, pop};
                }
                const int w = int(260 * scale), h = int(std::ceil((clip.maxY() + 4) * scale));
                auto painted = paintCommands(list, {w / scale, h / scale}, scale);
                // Pango's own, unclipped; and the clip's coverage.
                cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
                cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
                cairo_t* cr = cairo_create(surface);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
                cairo_scale(cr, scale, scale);
                cairo_set_source_rgb(cr, 0, 0, 0);
                const ShapedText drawn = m.shaped(request, false);
                for (const auto& part : drawn.block->parts)
                    showLines(cr, part.layout, command.rect.x, command.rect.y + part.y * drawn.scale,
                              command.rect.width, TextAlignment::leading, drawn.scale);
                cairo_destroy(cr);
                cr = cairo_create(coverage);
                cairo_scale(cr, scale, scale);
                cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
                cairo_fill(cr);
                cairo_destroy(cr);
                cairo_surface_flush(surface);
                cairo_surface_flush(coverage);
                int differing = 0, inked = 0, inkOutside = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface))[x];
                        const Canvas::Pixel own{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
                        inked += own == Canvas::Pixel{255, 255, 255, 255} ? 0 : 1;
                        differing += own == painted->pixel(x, y) ? 0 : 1;
                        const bool beyond =
                            x > 0 && cairo_image_surface_get_data(
                                         coverage)[y * cairo_image_surface_get_stride(coverage) + x - 1] == 0;
                        inkOutside += beyond && !(painted->pixel(x, y) == Canvas::Pixel{255, 255, 255, 255});
                    }
                cairo_surface_destroy(surface);
                cairo_surface_destroy(coverage);
                EXPECT_GT(inked, 0);
                if (c.clipWidth > 0) {
                    EXPECT_GT(differing, 0) << "cut by the clip";
                    EXPECT_EQ(inkOutside, 0);
                } else {
                    EXPECT_EQ(differing, 0);
                }
            }
}
