// What a person sees of symbols, emoji and photos: every symbol the app names
// has an icon, icons draw in their colour, weight and palette, emoji in
// colour, text of other scripts without missing glyphs, and pictures of
// every format upright.

#include "Offscreen.h"

#include "Platform/Desktop/SymbolTable.h"
#include "Platform/Desktop/detail/PangoText.h"
#include "tests/Platform/Images/TestPictures.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;
using tundo::testing::encodedWith;
using tundo::testing::halves;

namespace {

// Checks symbols, text and pictures against what really gets painted. The symbol table is first
// held against names scanned out of the app's sources and against the installed icon font. The
// drawing tests then build a small view, let OffscreenScreen lay it out and paint it, and read the
// result twice: the draw command gives the frame in points, the canvas gives pixels. The two agree
// only after multiplying by the screen's scale, which is 2 for screens made by symbolScreen.
// Pictures take the same path, starting from freshly encoded bytes.
const Color kRed = Color::rgb(1, 0, 0);

// Pins the content to the top left corner with no spacing, which is what lets the tests sample
// fixed pixel positions such as (10, 16) without asking where the layout put the view.
View topLeading(std::vector<View> rows) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, std::move(rows))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

// ---- the symbol names the app uses, found in its sources ---------------------------------------

// A lower-case text of words joined by dots, as symbol names are.
bool looksLikeSymbolName(const std::string& s) {
    // Only the first word must begin with a letter, so "line.3.horizontal" matches, and so does a
    // single word such as "bell". An empty text, a capital, a space or two dots in a row do not.
    // The pattern is static because it is tried on each literal of the scanned sources.
    static const std::regex name("[a-z][a-z0-9]*(\\.[a-z0-9]+)*");
    return std::regex_match(s, name);
}

// Works in one pass and keeps string literals, since a "//" inside one, as in a web address, would
// otherwise swallow the rest of its line along with the closing quote, and the literals after it
// would be read inside out.
std::string withoutComments(const std::string& source) {
    std::string out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '"') {  // a literal is copied whole
            std::size_t j = i + 1;
            while (j < source.size() && source[j] != '"') j += source[j] == '\\' ? 2 : 1;
            // For a literal that is never closed, j runs past the end. append cuts the length to
            // what is there, and the loop then stops.
            out.append(source, i, j + 1 - i);
            i = j;
        } else if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            // The line break goes back in because the search has stepped onto it and the loop is
            // about to pass it. Without it the words of two lines would run together.
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i);
            if (i == std::string::npos) break;
            // i stands on the star of the closing mark; this step and the loop's own pass both of
            // its characters.
            ++i;
        } else {
            out += source[i];
        }
    }
    return out;
}

// The names in one source: the first argument of SystemImage and the second
// of Label, the button builders and the drawer's groups (also through a `?:`), literals given to
// an `icon`, `symbol` or `systemImage` member or returned by a function
// named for a symbol or an icon, and dotted literals whose
// first word begins and whose last word ends some name of the table (rows of
// tables and helpers returning names).
struct Vocabulary {
    // The test fills these from the table. For "line.3.horizontal", first gains "line", while last
    // gains every word, "line", "3" and "horizontal", because a shorter name may end at any of
    // them.
    std::set<std::string> first, last;
};

// Walks the text once with a stack of open brackets, so that at each literal it knows which call
// and which argument it is in. Results are added to names, which is shared by all the files
// scanned; a file that cannot be opened adds nothing.
void collectSymbolNames(const std::string& file, const Vocabulary& words, std::map<std::string, std::string>& names) {
    // This pattern and the next are tried on text that ends with the open parenthesis, so the
    // closing `$` ties them to the name directly before it and not to some earlier call in the
    // same stretch.
    static const std::regex symbolCall("SystemImage\\s*\\($");
    static const std::regex titledCall("(Label|[A-Za-z]*Button|DrawerGroup)\\s*\\($");
    // Tried on the text just before a literal. A comparison does not match: in `icon == "x"` the
    // second equals sign stands where only spaces may.
    static const std::regex member("(icon|Icon|symbol|Symbol|systemImage)\\s*=\\s*$");
    std::ifstream in(file);
    const std::string source = withoutComments(std::string(std::istreambuf_iterator<char>(in), {}));
    struct Open {
        std::string before;  // the text before an open parenthesis
        int argument = 0;    // which argument the scan is in, from 0
    };
    // Square brackets and braces are stacked as well as parentheses, so a comma inside a nested
    // list or lambda counts for that bracket and does not move the outer call to its next
    // argument.
    std::vector<Open> open;
    // Where the body of a function named for a symbol or icon ends, while in
    // one (a currency's symbol is text, not an icon).
    static const std::regex namedFunction("(^|[^A-Za-z_])(?![A-Za-z_]*[Cc]urrency)[A-Za-z_]*(Symbol|symbol|Icon|icon)[A-Za-z_]*\\([^;{}]*\\)\\s*(const\\s*)?$");
    // The height of the stack just before the function's brace was pushed. When a closing bracket
    // brings the stack back to this height, the body has ended.
    std::size_t namedDepth = 0;
    bool inNamed = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < source.size() && source[j] != '"') j += source[j] == '\\' ? 2 : 1;
            std::string literal = source.substr(i + 1, j - i - 1);
            if (looksLikeSymbolName(literal)) {
                // Up to 40 characters, ending just before the opening quote, are enough to see an
                // assignment or a `return`, and keep the regex searches short. Near the start of
                // the file the stretch is shorter.
                const std::string before = source.substr(i >= 40 ? i - 40 : 0, i >= 40 ? 40 : i);
                // Only the innermost bracket and the argument's position count, not what stands
                // right before the literal. So in `Label(title, open ? "eye" : "eye.slash")` both
                // names are taken: the comma has moved the count to 1.
                bool passed = !open.empty() && ((open.back().argument == 0 && std::regex_search(open.back().before, symbolCall)) ||
                                                (open.back().argument == 1 && std::regex_search(open.back().before, titledCall)));
                bool inMember = std::regex_search(before, member);
                static const std::regex returned("return\\s*$");
                // A returned literal counts only inside a function named for a symbol or icon, and
                // only directly after `return`. Elsewhere a returned word is likely to be ordinary
                // text.
                inMember = inMember || (inNamed && std::regex_search(before, returned));
                auto dot = literal.find('.');
                // Catches names that no call or member gives away. A dot is required, since a lone
                // word such as "trash" is also plain text; "eye.slash" passes when some table name
                // starts with "eye", because "slash" is among the last words.
                bool dottedKnown = dot != std::string::npos && words.first.count(literal.substr(0, dot)) &&
                                   words.last.count(literal.substr(literal.rfind('.') + 1));
                // emplace keeps the first file a name was found in, and that is the file the
                // failure message names.
                if (passed || inMember || dottedKnown) names.emplace(literal, file);
            }
            // Jumps to the closing quote, so brackets and commas inside a literal never reach the
            // stack.
            i = j;
        } else if (c == '(' || c == '[' || c == '{') {
            // Looks back up to 200 characters for a function's name and parameter list ending at
            // this brace. While already inside such a body the test is skipped, so an inner block
            // cannot move the recorded depth.
            if (c == '{' && !inNamed && std::regex_search(source.substr(i >= 200 ? i - 200 : 0, i >= 200 ? 200 : i), namedFunction)) {
                inNamed = true;
                // Must be read before the brace is pushed below; taken afterwards, the depth would
                // be one too high and the body would seem to end at its first inner closing
                // bracket.
                namedDepth = open.size();
            }
            // A parenthesis keeps up to 60 characters before it plus itself, which the call
            // patterns need at their end. Other brackets keep an empty text, which neither call
            // pattern can match.
            open.push_back({c == '(' ? source.substr(i >= 60 ? i - 60 : 0, i >= 60 ? 61 : i + 1) : std::string(), 0});
        } else if ((c == ')' || c == ']' || c == '}') && !open.empty()) {
            open.pop_back();
            if (inNamed && open.size() == namedDepth) inNamed = false;
        } else if (c == ',' && !open.empty()) {
            ++open.back().argument;
        }
    }
}

} // namespace

// Builds the vocabulary from the table, scans the app's sources with it, then asks symbolGlyph for
// each name found. The scan itself is checked first, because one that found nothing would let the
// final loop pass without testing anything.
TEST(SymbolTable, EveryNameTheAppUsesHasAnIcon) {
    Vocabulary words;
    for (const auto& entry : symbolTable()) {
        std::string name(entry.name);
        words.first.insert(name.substr(0, name.find('.')));
        // Cuts the name at its dots and adds each word. For "eye.slash" the first round adds "eye"
        // and moves to 4; the second finds no further dot, adds "slash" and sets `at` to npos,
        // which ends the loop.
        for (std::size_t at = 0; at != std::string::npos;) {
            std::size_t next = name.find('.', at);
            words.last.insert(name.substr(at, next == std::string::npos ? next : next - at));
            at = next == std::string::npos ? next : next + 1;
        }
    }
    // Variants may be found through their base name without a row of their own, so their endings
    // are added by hand; otherwise a dotted name with such an ending could slip past the scan.
    for (const char* variant : {"fill", "circle", "slash"}) words.last.insert(variant);
    std::map<std::string, std::string> names;
    // The iterator throws if the directory is missing, so a wrong source path fails the test
    // instead of scanning nothing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TUNDO_SOURCE_DIR) / "Tundo")) {
        auto ext = entry.path().extension();
        if (ext == ".cpp" || ext == ".h") collectSymbolNames(entry.path().string(), words, names);
    }
    // The scan finds what it should: names passed in each of the ways above.
    for (const char* known : {"line.3.horizontal", "bell", "chevron.right", "eye.slash", "xmark.circle.fill", "trash", "shippingbox", "hammer", "banknote"})
        EXPECT_TRUE(names.count(known)) << known;
    // A low floor under the whole scan: the names above could all still be found while one of the
    // patterns had stopped matching elsewhere.
    EXPECT_GT(names.size(), 100u);
    for (const auto& [name, file] : names)
        EXPECT_TRUE(symbolGlyph(name)) << "\"" << name << "\" (" << file << ") has no icon in Platform/Desktop/SymbolTable.cpp";
}

TEST(SymbolTable, VariantsAreFoundThroughTheirBaseName) {
    using Frame = SymbolGlyph::Frame;
    const auto star = symbolGlyph("star")->codePoint, filledStar = symbolGlyph("star.fill")->codePoint;
    EXPECT_NE(star, filledStar) << "outline and filled icons differ where the font has both";
    // Here the filled variant falls back to the plain lock: same code point and no frame.
    EXPECT_EQ(symbolGlyph("lock.fill"), (SymbolGlyph{symbolGlyph("lock")->codePoint, Frame::none}));
    // The fill applies to the envelope too: the icon inside the disc is that of "envelope.fill",
    // not of "envelope".
    EXPECT_EQ(symbolGlyph("envelope.circle.fill"), (SymbolGlyph{symbolGlyph("envelope.fill")->codePoint, Frame::disc}));
    EXPECT_EQ(symbolGlyph("ellipsis.circle"), (SymbolGlyph{symbolGlyph("ellipsis")->codePoint, Frame::ring}));
    EXPECT_EQ(symbolGlyph("xmark.circle.fill")->frame, Frame::none) << "the font's own icon";
    EXPECT_EQ(symbolGlyph("xmark.circle.fill", true), (SymbolGlyph{symbolGlyph("xmark")->codePoint, Frame::disc}))
        << "with a palette, the cross and the disc are separate";
    // An unknown base gives no glyph, and neither does a name that is nothing but a variant
    // ending, whose base would be empty.
    EXPECT_FALSE(symbolGlyph("no.such.symbol"));
    EXPECT_FALSE(symbolGlyph(".fill"));
}

TEST(SymbolTable, EveryIconIsInTheInstalledIconFont) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(symbolFontFamily));
    // Fontconfig expects both substitutions, the configuration's and then the defaults, before a
    // pattern is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // This returns the closest font there is, not necessarily the one asked for, which is why the
    // family name is compared below before its characters are looked at.
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(font, nullptr);
    // Both pointers will refer to data owned by the matched font pattern, so they are not freed
    // here and are valid only until that pattern is destroyed.
    FcChar8* family = nullptr;
    FcCharSet* chars = nullptr;
    ASSERT_EQ(FcPatternGetString(font, FC_FAMILY, 0, &family), FcResultMatch);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(family)), symbolFontFamily)
        << "the icon font is missing: scripts/setup installs fonts-material-design-icons-iconfont";
    ASSERT_EQ(FcPatternGetCharSet(font, FC_CHARSET, 0, &chars), FcResultMatch);
    for (const auto& entry : symbolTable()) EXPECT_TRUE(FcCharSetHasChar(chars, FcChar32(entry.codePoint))) << entry.name;
    FcPatternDestroy(font);
    FcPatternDestroy(pattern);
}

// ---- drawing symbols -------------------------------------------------------------------------

namespace {

// Pixels of a painted canvas near `colour`.
int pixelsNear(const Canvas& canvas, const Color& colour) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) count += near(canvas.pixel(x, y), colour, 40) ? 1 : 0;
    return count;
}

// Leaves 8 points of room beyond the given size and paints at two pixels a point: the usual 40
// gives a canvas of 96 by 96 pixels. Callers double the points of a frame to find its pixels.
std::unique_ptr<OffscreenScreen> symbolScreen(View symbol, double size = 40) {
    return std::make_unique<OffscreenScreen>(topLeading({std::move(symbol)}), Size{size + 8, size + 8}, 2);
}

// Colours row by row from the top, without alpha, so two canvases can be compared as plain
// vectors.
std::vector<std::uint8_t> pixelsOf(const Canvas& canvas) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            auto p = canvas.pixel(x, y);
            out.insert(out.end(), {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b)});
        }
    return out;
}

} // namespace

TEST(SymbolDrawing, ASymbolDrawsItsIconInItsColourInsideItsFrame) {
    // The names cover plain outlines, a filled icon, and the two composed forms, a disc and a
    // ring, which take a different way through the drawing.
    for (const char* name : {"bell", "line.3.horizontal", "chevron.right", "eye", "star.fill", "envelope.circle.fill", "ellipsis.circle"}) {
        SCOPED_TRACE(name);
        auto screen = symbolScreen(SystemImage(name).font(Font::system(40)).foregroundStyle(kRed));
        const DrawCommand* image = screen->first(DrawCommand::Kind::image);
        ASSERT_NE(image, nullptr);
        InkBox ink = inkIn(*screen->canvas);
        ASSERT_GT(ink.count, 40) << "an icon, not a dot";
        // The frame is in points and the ink in pixels, hence the doubling. One pixel of slack on
        // each side allows for soft edges where the frame falls between pixels.
        EXPECT_GE(ink.minX, int(image->rect.x * 2) - 1);
        EXPECT_LE(ink.maxX, int(std::ceil(image->rect.maxX() * 2)) + 1);
        EXPECT_GE(ink.minY, int(image->rect.y * 2) - 1);
        EXPECT_LE(ink.maxY, int(std::ceil(image->rect.maxY() * 2)) + 1);
        EXPECT_GT(pixelsNear(*screen->canvas, kRed), 40);
    }
}

TEST(SymbolDrawing, DifferentSymbolsDrawDifferentIcons) {
    auto eye = symbolScreen(SystemImage("eye").font(Font::system(40)));
    auto slashed = symbolScreen(SystemImage("eye.slash").font(Font::system(40)));
    auto menu = symbolScreen(SystemImage("line.3.horizontal").font(Font::system(40)));
    EXPECT_NE(pixelsOf(*eye->canvas), pixelsOf(*slashed->canvas));
    EXPECT_NE(pixelsOf(*eye->canvas), pixelsOf(*menu->canvas));
    // No rounded square with an initial: the menu's three bars leave the
    // middle of the gaps between them empty.
    InkBox ink = inkIn(*menu->canvas);
    int rows = 0;
    // inkIn leaves out its right and lower bounds, hence the `+ 1` on both. Each call looks at a
    // single row, and rows without ink between the first and the last are the gaps.
    for (int y = ink.minY; y <= ink.maxY; ++y) rows += inkIn(*menu->canvas, ink.minX, y, ink.maxX + 1, y + 1).empty() ? 1 : 0;
    EXPECT_GT(rows, 4) << "gaps between the bars";
}

TEST(SymbolDrawing, TheSizeAndWeightOfTheFontShapeTheIcon) {
    // The canvas stays at the size for 40 points although the icon is half that, so the font is
    // the only thing that differs between the screens.
    auto small = symbolScreen(SystemImage("star").font(Font::system(20)), 40);
    auto large = symbolScreen(SystemImage("star").font(Font::system(40)), 40);
    auto bold = symbolScreen(SystemImage("star").font(Font::system(40, FontWeight::bold)), 40);
    InkBox s = inkIn(*small->canvas), l = inkIn(*large->canvas), b = inkIn(*bold->canvas);
    // Doubling the font size should double the width of the ink. The tolerance takes in rounding
    // to whole pixels, which weighs most on the smaller icon.
    EXPECT_NEAR(double(l.maxX - l.minX) / (s.maxX - s.minX), 2.0, 0.25);
    // In whole numbers, this asks for over a tenth more inked pixels than the regular weight,
    // beyond what soft edges alone would add.
    EXPECT_GT(b.count, l.count * 11 / 10) << "a bold symbol has thicker lines";
}

namespace {

// Pango's own drawing of an icon, as the renderer drew one before it kept
// glyphs rather than layouts: its code point laid out in the icon font at
// the shaped size, drawn scaled to `side` with its ink centred on (cx, cy),
// its outline thickened by `thicken` of the side for a heavy weight.
void drawLaidOut(cairo_t* cr, char32_t codePoint, double side, double cx, double cy, double thicken) {
    PangoLayout* layout = pango_layout_new(sharedMeasurer()->impl().context);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, symbolFontFamily);
    // An absolute size is taken in Pango units and does not depend on the screen's resolution, so
    // the glyph is shaped at exactly kShapedSize.
    pango_font_description_set_absolute_size(d, kShapedSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    char utf8[8];
    // g_unichar_to_utf8 writes no closing NUL, so its returned length is passed on. As an argument
    // it runs before Pango reads the buffer, so the bytes are there in time.
    pango_layout_set_text(layout, utf8, g_unichar_to_utf8(gunichar(codePoint), utf8));
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const double shapedScale = side / kShapedSize;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, shapedScale, shapedScale);
    // Extents come in Pango units, 1024 to a unit of drawing. With ink.x 1024 and a width of 20480
    // the middle is at 11264, so the layout starts 11 to the left and its ink is centred on the
    // origin, which the translation put at (cx, cy).
    cairo_move_to(cr, -(ink.x + ink.width / 2.0) / PANGO_SCALE, -(ink.y + ink.height / 2.0) / PANGO_SCALE);
    if (thicken > 0) {
        pango_cairo_layout_path(cr, layout);
        // The width is divided by the scale because the stroke is scaled again when drawn. For a
        // side of 22 and 0.06 it comes out 1.32 points wide, half of it outside the outline.
        cairo_set_line_width(cr, side * thicken / shapedScale);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Keeps the path after filling, since the stroke that follows needs the same outline.
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    } else {
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
    g_object_unref(layout);
}

} // namespace

// The renderer draws an icon from its glyph alone (a layout would make the
// icon font's metrics, which shape a sample text through its ligatures):
// every icon of the table, at text sizes, weights and scales, draws the
// pixels of its code point laid out in the icon font, in a ring too.
TEST(SymbolDrawing, AnIconDrawsThePixelsOfItsCodePointLaidOutInTheIconFont) {
    for (const SymbolEntry& entry : symbolTable())
        for (const char* variant : {"", ".circle"})
            for (const double size : {13.0, 22.0})
                for (const FontWeight weight : {FontWeight::regular, FontWeight::black})
                    for (const double scale : {1.0, 1.5, 2.0}) {
                        const std::string name = std::string(entry.name) + variant;
                        const auto found = symbolGlyph(name, false);
                        // Names without a glyph and those drawn on a disc are left out: the
                        // comparison below knows how to draw a bare icon and a ring, not an icon
                        // cut out of a disc.
                        if (!found || found->frame == SymbolGlyph::Frame::disc) continue;
                        const bool ring = found->frame == SymbolGlyph::Frame::ring;
                        SCOPED_TRACE(name + " at " + std::to_string(size) +
                                     (weight == FontWeight::black ? " black" : "") + ", scale " +
                                     std::to_string(scale));
                        // This screen serves only to obtain the image command with its laid-out
                        // frame. The command is then painted by itself, so both sides of the
                        // comparison start from the same empty paint.
                        OffscreenScreen screen(
                            topLeading({SystemImage(name).font(Font::system(size, weight)).foregroundStyle(kRed)}),
                            Size{size + 8, size + 8}, scale);
                        const DrawCommand* image = screen.first(DrawCommand::Kind::image);
                        ASSERT_NE(image, nullptr);
                        const Size area{size + 8, size + 8};
                        auto drawn = paintCommands({*image}, area, scale);
                        ASSERT_GT(inkIn(*drawn).count, 0);
                        // What an empty paint leaves, with Pango's icon drawn over it.
                        auto empty = paintCommands({}, area, scale);
                        cairo_surface_t* surface =
                            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, empty->width(), empty->height());
                        // Cairo must finish its own work before the pixels are written directly,
                        // and be told afterwards that they changed; without the pair it may go on
                        // using what it held before.
                        cairo_surface_flush(surface);
                        // Copied row by row because the two buffers may pad their rows
                        // differently. Only the width times four bytes a pixel is taken.
                        for (int y = 0; y < empty->height(); ++y)
                            std::memcpy(
                                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface),
                                empty->data() + y * empty->stride(), std::size_t(empty->width()) * 4);
                        cairo_surface_mark_dirty(surface);
                        cairo_t* cr = cairo_create(surface);
                        cairo_scale(cr, scale, scale);
                        cairo_set_source_rgba(cr, 1, 0, 0, 1);
                        const Rect& r = image->rect;
                        const double side = std::min(r.width, r.height);
                        const double thicken = weight == FontWeight::black ? 0.06 : 0;
                        if (ring) {
                            // The ring's outer edge lies at 0.46 of the side, so half the line is
                            // taken off the radius. For a side of 22 at regular weight the line is
                            // 1.76 and the radius 10.12 - 0.88 = 9.24; at black weight they are
                            // 2.2 and 9.02.
                            const double line = side * (weight == FontWeight::black ? 0.1 : 0.08);
                            cairo_new_sub_path(cr);
                            cairo_arc(cr, r.midX(), r.midY(), side * 0.46 - line / 2, 0, 2 * M_PI);
                            cairo_close_path(cr);
                            cairo_set_line_width(cr, line);
                            cairo_stroke(cr);
                        }
                        // Inside a ring the icon takes 0.6 of the side, so 13.2 of 22, and its
                        // thickening shrinks along with it, being a share of the icon's own side.
                        drawLaidOut(cr, found->codePoint, ring ? side * 0.6 : side, r.midX(), r.midY(), thicken);
                        cairo_destroy(cr);
                        cairo_surface_flush(surface);
                        int differing = 0;
                        // Compares bytes with no tolerance, so a single differing channel marks
                        // its row. Row padding is left out, as its contents mean nothing.
                        for (int y = 0; y < drawn->height(); ++y)
                            differing += std::memcmp(drawn->data() + y * drawn->stride(),
                                                     cairo_image_surface_get_data(surface) +
                                                         y * cairo_image_surface_get_stride(surface),
                                                     std::size_t(drawn->width()) * 4) != 0;
                        cairo_surface_destroy(surface);
                        EXPECT_EQ(differing, 0) << "rows that differ";
                    }
}

TEST(SymbolDrawing, AFilledCircleSymbolCutsItsIconOutOfTheDisc) {
    auto screen = symbolScreen(SystemImage("xmark.circle.fill").font(Font::system(40)).foregroundStyle(kRed));
    const DrawCommand* image = screen->first(DrawCommand::Kind::image);
    ASSERT_NE(image, nullptr);
    // The frame's width in points equals half its width in pixels at this scale, so r is the
    // distance from the centre to the frame's edge: a frame 40 wide gives 40 pixels. The samples
    // below are fractions of it.
    const int cx = int(image->rect.midX() * 2), cy = int(image->rect.midY() * 2), r = int(image->rect.width);
    EXPECT_TRUE(near(screen->canvas->pixel(cx, cy), Color::white, 20)) << "the cross shows the background";
    EXPECT_TRUE(near(screen->canvas->pixel(cx, cy - r * 3 / 4), kRed, 20)) << "the disc";
    EXPECT_TRUE(near(screen->canvas->pixel(cx - r / 2, cy), kRed, 20));
    EXPECT_TRUE(near(screen->canvas->pixel(cx, cy - r), Color::white, 20)) << "outside the disc";
    // Composed the same way where the font has no such icon: inside the
    // disc, the envelope shows the background.
    auto composed = symbolScreen(SystemImage("envelope.circle.fill").font(Font::system(40)).foregroundStyle(kRed));
    // Counts both colours in a square around the centre, reusing the first icon's centre and r
    // since both symbols have the same font size. With r 40 the square is 21 by 21, 441 pixels, of
    // which more than 100 must be background.
    int white = 0, red = 0;
    for (int y = cy - r / 4; y <= cy + r / 4; ++y)
        for (int x = cx - r / 4; x <= cx + r / 4; ++x) {
            white += near(composed->canvas->pixel(x, y), Color::white, 20) ? 1 : 0;
            red += near(composed->canvas->pixel(x, y), kRed, 20) ? 1 : 0;
        }
    EXPECT_GT(white, r * r / 16) << "the envelope cut out";
    EXPECT_GT(red, 0) << "the flap's line";
    EXPECT_TRUE(near(composed->canvas->pixel(cx, cy - r * 3 / 4), kRed, 20)) << "the disc";
}

TEST(SymbolDrawing, APaletteDrawsTheDiscInTheSecondaryColourBehindTheGlyph) {
    // The photo remove button: a white cross on a dark disc, over a blue photo.
    const Color blue = Color::rgb(0, 0, 1);
    auto screen = symbolScreen(SystemImage("xmark.circle.fill")
                                   .font(Font::system(40))
                                   .foregroundStyle(Color::white, Color::black.opacity(0.6))
                                   .background(blue));
    const DrawCommand* image = screen->first(DrawCommand::Kind::image);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->secondaryStyle.has_value());
    const int cx = int(image->rect.midX() * 2), cy = int(image->rect.midY() * 2), r = int(image->rect.width);
    // Black at 0.6 lets through 0.4 of what lies behind it, so pure blue comes out as 0.4 blue.
    const Color dimmedBlue = Color::rgb(0, 0, 0.4);
    EXPECT_TRUE(near(screen->canvas->pixel(cx, cy), Color::white, 20)) << "the cross in the primary colour";
    EXPECT_TRUE(near(screen->canvas->pixel(cx, cy - r * 3 / 4), dimmedBlue, 20)) << "the disc, translucent black";
    EXPECT_TRUE(near(screen->canvas->pixel(cx - r * 3 / 4, cy), dimmedBlue, 20));
    // One pixel in from the frame's corner is still inside the frame but beyond the round disc, so
    // the photo must show there undimmed.
    EXPECT_TRUE(near(screen->canvas->pixel(int(image->rect.x * 2) + 1, int(image->rect.y * 2) + 1), blue, 20))
        << "the corner, outside the disc";
    // A ring's palette: the ring in the secondary colour, the glyph in the primary.
    auto ring = symbolScreen(SystemImage("ellipsis.circle").font(Font::system(40)).foregroundStyle(kRed, blue));
    EXPECT_GT(pixelsNear(*ring->canvas, kRed), 20) << "the dots";
    EXPECT_GT(pixelsNear(*ring->canvas, blue), 200) << "the ring";
    // A single colour set nearer the symbol than a palette ends the palette.
    auto plain = symbolScreen(SystemImage("xmark.circle.fill").font(Font::system(40)).foregroundStyle(kRed).foregroundStyle(Color::white, blue));
    EXPECT_FALSE(plain->first(DrawCommand::Kind::image)->secondaryStyle.has_value());
}

// ---- emoji and other scripts -------------------------------------------------------------------

TEST(Emoji, EmojiDrawInColourAndMeasureAsWideAsTheyDraw) {
    // Black text: any saturated pixel comes from the colour emoji font.
    OffscreenScreen screen(topLeading({Text("\xF0\x9F\xA7\xB9 Cleaning \xF0\x9F\x8C\xB1").font(Font::system(28)).foregroundStyle(Color::black).fixedSize()}),
                           {300, 60}, 1);
    int saturated = 0;
    for (int y = 0; y < screen.canvas->height(); ++y)
        for (int x = 0; x < screen.canvas->width(); ++x) {
            auto p = screen.canvas->pixel(x, y);
            // The soft edges of black text on white are grey, with their channels close together,
            // so a spread above 80 between the strongest and the weakest cannot come from the
            // letters.
            if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80) ++saturated;
        }
    EXPECT_GT(saturated, 100) << "the emoji are in colour";
    const DrawCommand* text = screen.first(DrawCommand::Kind::text);
    ASSERT_NE(text, nullptr);
    InkBox ink = inkIn(*screen.canvas);
    EXPECT_GE(ink.minX, int(text->rect.x) - 1);
    EXPECT_LE(ink.maxX, int(std::ceil(text->rect.maxX())) + 1) << "the measured width holds the emoji";
    // The ink must reach at least 40 pixels beyond the word alone, so that an emoji missing at
    // either end is noticed even if the other is in colour.
    EXPECT_GT(ink.maxX - ink.minX, int(sharedMeasurer()->measure("Cleaning", Font::system(28), std::nullopt, 1).size.width) + 40);
}

TEST(Emoji, TextInOtherScriptsFindsAFontForEveryCharacter) {
    // The system's fonts, as the window finds them through fontconfig.
    PangoFontMap* fonts = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fonts);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* d = pango_font_description_from_string("sans-serif 20");
    pango_layout_set_font_description(layout, d);
    const char* samples[] = {
        "Caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC",  // Latin with accents, the euro
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",         // Cyrillic
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",                 // Arabic
        "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",  // Devanagari
        "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",  // Thai
        "\xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D",                     // Ethiopic
        "\u641C\u5BB6\u5E2E\u624B \u8B1D\u8B1D",                            // Chinese, simplified and traditional
        "\u3072\u3089\u304C\u306A \u30AB\u30BF\u30AB\u30CA \u6F22\u5B57",  // Japanese
        "\uC774\uC6C3\uC744 \uB3D5\uC2B5\uB2C8\uB2E4",                     // Korean
        "\u05E9\u05DC\u05D5\u05DD",                                        // Hebrew
        "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD \xF0\x9F\x8F\xA1 \xE2\x9D\xA4\xEF\xB8\x8F",  // emoji, a skin tone
    };
    for (const char* sample : samples) {
        pango_layout_set_text(layout, sample, -1);
        // Pango counts here the characters it found no font for, those that would show as boxes.
        // The layout is reused, so each count belongs to the sample just set.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0) << sample;
    }
    pango_font_description_free(d);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fonts);
}

// ---- pictures -------------------------------------------------------------------------------

namespace {

// The bytes stay encoded, and the size is given by the caller as the picture is to be shown: a
// photo stored 32 by 16 on its side is declared 16 by 32.
Bitmap bitmapOf(std::vector<std::uint8_t> bytes, double width, double height) {
    return Bitmap{width, height, 1, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), "picture"};
}

// Wide limits, since lossy formats and limited palettes shift colours a little. No pixel can
// satisfy both this test and the next one.
bool reddish(const Canvas::Pixel& p) { return p.r > 150 && p.b < 90; }
bool bluish(const Canvas::Pixel& p) { return p.b > 150 && p.r < 90; }

} // namespace

TEST(PictureDrawing, EveryFormatDrawsItsPixels) {
    for (const char* saver : {"jpegsave_buffer", "pngsave_buffer", "webpsave_buffer", "gifsave_buffer"}) {
        SCOPED_TRACE(saver);
        Bitmap picture = bitmapOf(encodedWith(saver, halves(32, 16)), 32, 16);
        // The picture is drawn at twice its size, so its halves meet at x 32. The samples at 10
        // and 54 lie 22 pixels to either side, clear of the blending at the seam.
        OffscreenScreen screen(topLeading({BitmapImage(picture).resizable().frame({.width = 64, .height = 32})}), {70, 40});
        EXPECT_PRED1(reddish, screen.canvas->pixel(10, 16));
        EXPECT_PRED1(bluish, screen.canvas->pixel(54, 16));
    }
}

TEST(PictureDrawing, APhotoIsDrawnUprightByItsExifOrientation) {
    // Stored on its side (orientation 6): shown turned, its left half on top.
    Bitmap photo = bitmapOf(encodedWith("jpegsave_buffer", halves(32, 16), 6), 16, 32);
    OffscreenScreen screen(topLeading({BitmapImage(photo).resizable().frame({.width = 16, .height = 32})}), {20, 40});
    // Upright, the halves meet at y 16, and the samples stand 10 pixels above and below that.
    // Drawn as stored, the colours would change from left to right instead.
    EXPECT_PRED1(reddish, screen.canvas->pixel(8, 6));
    EXPECT_PRED1(bluish, screen.canvas->pixel(8, 26));
}

// A PNG draws as the image layer decodes it, whichever reader takes it: the
// loader's own (translucent pixels over what lies below) and one of 16 bits
// a channel.
TEST(PictureDrawing, PngsDrawTheirPixelsOverWhatLiesBelow) {
    // The frame has the picture's own size, so nothing is enlarged. The white behind it is what
    // translucent pixels are blended with.
    auto drawn = [](std::vector<std::uint8_t> bytes, double width, double height) {
        Bitmap picture = bitmapOf(std::move(bytes), width, height);
        return OffscreenScreen(
            topLeading({BitmapImage(picture).resizable().frame({.width = width, .height = height}).background(Color::white)}),
            {width + 4, height + 4});
    };
    {
        SCOPED_TRACE("half transparent, eight bits");
        auto png = encodePNG(tundo::testing::filled(8, 8, {200, 40, 40, 128}));
        ASSERT_TRUE(png);
        auto p = drawn(*png, 8, 8).canvas->pixel(4, 4);
        // Alpha 128 of 255 gives about half of each: 200 * 128 / 255 + 255 * 127 / 255 is about
        // 227 for red, and the same sum with 40 gives 147 for green and blue.
        EXPECT_NEAR(p.r, 227, 2);
        EXPECT_NEAR(p.g, 147, 2);
        EXPECT_NEAR(p.b, 147, 2);
    }
    {
        SCOPED_TRACE("sixteen bits");
        if (VIPS_INIT("tests") != 0) FAIL() << "libvips does not start";
        auto eight = tundo::testing::filled(8, 8, {200, 40, 40, 255});
        VipsImage* image = vips_image_new_from_memory_copy(eight.rgba.data(), eight.rgba.size(), 8, 8, 4, VIPS_FORMAT_UCHAR);
        VipsImage* wide = nullptr;
        ASSERT_EQ(vips_cast_ushort(image, &wide, nullptr), 0);
        VipsImage* scaled = nullptr;
        // Multiplying by 257 spreads eight bits evenly over sixteen: 255 becomes 65535 and 200
        // becomes 51400. The result is kept out of eight bits here and made a sixteen-bit image by
        // the next cast.
        ASSERT_EQ(vips_linear1(wide, &scaled, 257, 0, "uchar", FALSE, nullptr), 0);
        VipsImage* sixteen = nullptr;
        ASSERT_EQ(vips_cast_ushort(scaled, &sixteen, nullptr), 0);
        void* buffer = nullptr;
        std::size_t size = 0;
        ASSERT_EQ(vips_pngsave_buffer(sixteen, &buffer, &size, "bitdepth", 16, nullptr), 0) << vips_error_buffer();
        // Copied out first, because the buffer belongs to the caller of the save and is freed by
        // the next line.
        std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size);
        g_free(buffer);
        for (VipsImage* i : {image, wide, scaled, sixteen}) g_object_unref(i);
        // Makes sure the file really is sixteen bits deep, or the test would run through the
        // eight-bit reader. In a PNG the depth follows 8 bytes of signature, 8 of chunk length and
        // type, and 4 each of width and height, which puts it at byte 24.
        ASSERT_EQ(bytes[24], 16);
        auto p = drawn(bytes, 8, 8).canvas->pixel(4, 4);
        EXPECT_NEAR(p.r, 200, 2);
        EXPECT_NEAR(p.g, 40, 2);
        EXPECT_NEAR(p.b, 40, 2);
    }
}
