#include "Offscreen.h"

#include "Platform/Desktop/detail/ColourGlyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using tundo::platform::desktop::ColourGlyphCounts;
using tundo::platform::desktop::colourGlyphCounts;
using tundo::platform::desktop::keepColourGlyphs;
using tundo::platform::desktop::PangoTextMeasurer;
using tundo::platform::desktop::Renderer;
using tundo::platform::desktop::testing::paintCommands;
using tundo::platform::ui::Color;
using tundo::platform::ui::DrawCommand;
using tundo::platform::ui::Font;
using tundo::platform::ui::FontWeight;
using tundo::platform::ui::Shadow;

namespace {

// Texts with emoji in several sizes and weights, one wrapped, one faded,
// one with a shadow: each is measured, then painted at 1x and 2x.
struct EmojiText {
    std::string text;
    Font font;
    double width;
    double opacity = 1;
    bool shadowed = false;
};

// (Made when asked: the fonts are statics of another file.)
std::vector<EmojiText> emojiTexts() {
    return {
        {"Lost & Found \xF0\x9F\x93\x8C", Font::caption, 200},
        {"Sunflowers \xF0\x9F\x8C\xBB for the fair \xF0\x9F\x93\x8C", Font::body, 400},
        {"\xF0\x9F\x94\xA7 Fix the fence", Font::title2.bold(), 400},
        {"Garden help \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x8C\xBE on Saturday morning, bring gloves \xF0\x9F\x8C\xBB", Font::subheadline, 150},
        {"\xF0\x9F\x8C\xBB\xF0\x9F\x94\xA7", Font::headline, 100, 0.6},
        {"Tools \xF0\x9F\x94\xA7", Font::footnote.weighted(FontWeight::semibold), 200, 1, true},
    };
}
// The distinct emoji above: a pin, a sunflower, a wrench, a farmer.
constexpr std::uint64_t kDistinctEmoji = 4;

const char* kReportVariable = "TUNDO_COLOUR_GLYPHS_REPORT";
const char* kKeepVariable = "TUNDO_COLOUR_GLYPHS_KEEP";

// What a fresh process measures and paints, written to `path`: sizes as
// exact numbers and pixels byte for byte; beside it, the glyph counts after
// each step.
void measureAndPaintInto(const std::string& path, bool keep) {
    keepColourGlyphs(keep);
    auto measurer = std::make_shared<PangoTextMeasurer>(std::filesystem::path());
    std::ofstream out(path, std::ios::binary);
    std::ofstream countsOut(path + ".counts");
    std::vector<DrawCommand> commands;
    double y = 4;
    for (const EmojiText& t : emojiTexts()) {
        const auto measured = measurer->measure(t.text, t.font, t.width, std::nullopt);
        char exact[80];
        std::snprintf(exact, sizeof exact, "%a %a %d\n", measured.size.width, measured.size.height, measured.lines);
        out << exact;
        DrawCommand c;
        c.kind = DrawCommand::Kind::text;
        c.text = t.text;
        c.font = t.font;
        c.rect = {6.3, y + 0.4, t.width, measured.size.height};
        c.style = Color::black;
        c.opacity = t.opacity;
        if (t.shadowed) c.shadow = Shadow{Color{0, 0, 0, 0.4}, 2, 1, 2};
        commands.push_back(c);
        y += measured.size.height + 6;
    }
    auto counts = [&](const char* step) {
        const ColourGlyphCounts n = colourGlyphCounts();
        countsOut << step << ' ' << n.interposed << ' ' << n.decoded << ' ' << n.reused << ' ' << n.metricsOnly << ' '
                  << n.grey << '\n';
    };
    counts("measured");
    Renderer renderer(measurer, std::filesystem::path());
    for (double scale : {1.0, 2.0}) {
        auto canvas = paintCommands(commands, {420, y}, scale, &renderer);
        out << "painted at " << scale << '\n';
        out.write(reinterpret_cast<const char*>(canvas->data()), std::streamsize(canvas->stride()) * canvas->height());
        out << '\n';
        counts(scale == 1 ? "at1x" : "at2x");
    }
}

struct FreshRun {
    std::string output;  // sizes and pixels
    std::map<std::string, std::vector<std::uint64_t>> counts;
};

FreshRun runFresh(bool keep) {
    char self[4096];
    const auto length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = '\0';
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tundo-colour-glyphs-" + std::to_string(::getpid()) + (keep ? "-kept" : "-plain")))
                                 .string();
    // Unsharded: a sharded run would deal the one filtered case to shard 0 alone.
    const std::string command = std::string("env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE ") + kReportVariable + "='" + path + "' " + kKeepVariable + "=" + (keep ? "1" : "0") +
                                " '" + self + "' --gtest_filter=ColourGlyphs.* >/dev/null 2>&1";
    FreshRun run;
    const bool ran = std::system(command.c_str()) == 0;
    std::ifstream in(path, std::ios::binary);
    std::ifstream counts(path + ".counts");
    if (ran) run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (std::string line; ran && std::getline(counts, line);) {
        std::istringstream words(line);
        std::string step;
        words >> step;
        for (std::uint64_t n; words >> n;) run.counts[step].push_back(n);
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::filesystem::remove(path + ".counts", ignored);
    return run;
}

// The file of the font fontconfig matches `name` with ("" when none).
std::string matchedFontFile(const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    std::string path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    return path;
}

} // namespace

// Emoji are pictures FreeType decodes from their font: measured, a text's
// emoji are not decoded at all; painted, each emoji is decoded once for
// every size and scale it is drawn at. Sizes and pixels are those of
// FreeType's own loads, each process fresh (Cairo keeps glyphs per process).
TEST(ColourGlyphs, AreDecodedOnceAndMeasureAndDrawAsFreeTypeLoadsThem) {
    if (const char* report = std::getenv(kReportVariable)) {
        const char* keep = std::getenv(kKeepVariable);
        measureAndPaintInto(report, keep && std::string(keep) == "1");
        return;
    }
    const FreshRun plain = runFresh(false);
    const FreshRun kept = runFresh(true);
    ASSERT_FALSE(plain.output.empty()) << "the plain run wrote nothing";
    ASSERT_FALSE(kept.output.empty()) << "the run keeping glyphs wrote nothing";
    EXPECT_TRUE(plain.output == kept.output) << "sizes or pixels differ (" << plain.output.size() << " against "
                                              << kept.output.size() << " bytes)";
    // interposed, decoded, reused, metrics only, grey
    const auto& measured = kept.counts.at("measured");
    const auto& at1x = kept.counts.at("at1x");
    const auto& at2x = kept.counts.at("at2x");
    ASSERT_EQ(measured.size(), 5u);
    EXPECT_EQ(measured[0], 1u) << "FreeType's loads do not pass through the program's";
    EXPECT_EQ(measured[1], 0u) << "measuring decoded emoji";
    EXPECT_GT(measured[3], 0u);
    EXPECT_GT(at1x[1], 0u);
    EXPECT_LE(at1x[1], kDistinctEmoji);
    EXPECT_EQ(at2x[1], at1x[1]) << "drawn at 2x, emoji were decoded again";
    EXPECT_GT(at2x[2], at1x[2]);
    // Cairo's grey masks of the emoji come from the same decoded pictures.
    EXPECT_GT(at1x[4], 0u);
    EXPECT_GT(at2x[4], at1x[4]);
    EXPECT_EQ(plain.counts.at("at2x")[1], 0u) << "glyphs were kept while keeping was off";
}

// A colour glyph loaded without FT_LOAD_COLOR is a grey mask of its
// picture: made from the kept picture (decoded for it the first time, or
// kept from a colour load), it is FreeType's own to the byte.
TEST(ColourGlyphs, GreyMasksAreFreeTypesOwn) {
    const std::string file = matchedFontFile("emoji:color=true");
    ASSERT_FALSE(file.empty());
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    ASSERT_TRUE(FT_HAS_COLOR(face));
    if (FT_Set_Char_Size(face, 0, 20 * 64, 96, 96) != 0) ASSERT_EQ(FT_Select_Size(face, 0), 0);
    struct Loaded {
        FT_Error error = 0;
        FT_Glyph_Metrics metrics{};
        FT_Vector advance{};
        int left = 0, top = 0;
        unsigned width = 0, rows = 0;
        int pitch = 0;
        unsigned char mode = 0;
        unsigned short grays = 0;
        std::string bytes;
        bool operator==(const Loaded& o) const {
            return error == o.error && std::memcmp(&metrics, &o.metrics, sizeof metrics) == 0 &&
                   advance.x == o.advance.x && advance.y == o.advance.y && left == o.left && top == o.top &&
                   width == o.width && rows == o.rows && pitch == o.pitch && mode == o.mode && grays == o.grays &&
                   bytes == o.bytes;
        }
    };
    auto load = [&](FT_UInt glyph, FT_Int32 flags) {
        Loaded l;
        l.error = FT_Load_Glyph(face, glyph, flags);
        const FT_GlyphSlot s = face->glyph;
        l.metrics = s->metrics;
        l.advance = s->advance;
        l.left = s->bitmap_left;
        l.top = s->bitmap_top;
        l.width = s->bitmap.width;
        l.rows = s->bitmap.rows;
        l.pitch = s->bitmap.pitch;
        l.mode = s->bitmap.pixel_mode;
        l.grays = s->bitmap.num_grays;
        if (s->bitmap.buffer && s->bitmap.pitch > 0)
            l.bytes.assign(reinterpret_cast<const char*>(s->bitmap.buffer),
                           std::size_t(s->bitmap.pitch) * s->bitmap.rows);
        return l;
    };
    // As Cairo asks for a mask (antialiased and not), then for the colours.
    const FT_Int32 grey[] = {FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH,
                             FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH};
    // A sunflower, then a wrench, kept first by its colour load.
    const FT_UInt sunflower = FT_Get_Char_Index(face, 0x1F33B), wrench = FT_Get_Char_Index(face, 0x1F527);
    ASSERT_NE(sunflower, 0u);
    ASSERT_NE(wrench, 0u);
    for (const FT_Int32 flags : grey) {
        keepColourGlyphs(false);
        const Loaded own[] = {load(sunflower, flags), load(wrench, flags)};
        ASSERT_EQ(own[0].error, 0);
        EXPECT_EQ(own[0].mode, FT_PIXEL_MODE_GRAY);
        keepColourGlyphs(true);
        const std::uint64_t greyBefore = colourGlyphCounts().grey;
        EXPECT_TRUE(load(sunflower, flags) == own[0]) << "decoded for the mask, flags " << flags;
        EXPECT_TRUE(load(sunflower, flags) == own[0]) << "from the kept picture, flags " << flags;
        EXPECT_EQ(load(wrench, flags | FT_LOAD_COLOR).mode, FT_PIXEL_MODE_BGRA);
        EXPECT_TRUE(load(wrench, flags) == own[1]) << "from the colour load's picture, flags " << flags;
        EXPECT_EQ(colourGlyphCounts().grey - greyBefore, 3u);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// A load counts once, however it is hinted: the autohinter loads the
// outline unscaled within it, through the same FT_Load_Glyph.
TEST(ColourGlyphs, CountEachCallersLoadOnce) {
    if (!colourGlyphCounts().interposed) {
        // Nothing has loaded a glyph yet: a measurer's text does.
        PangoTextMeasurer measurer{std::filesystem::path()};
        measurer.measure("Count", Font::body, 200, std::nullopt);
    }
    ASSERT_TRUE(colourGlyphCounts().interposed);
    const std::string file = matchedFontFile("sans-serif");
    ASSERT_FALSE(file.empty());
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Char_Size(face, 0, 15 * 64, 96, 96), 0);
    const FT_UInt glyph = FT_Get_Char_Index(face, 'g');
    ASSERT_NE(glyph, 0u);
    const struct {
        const char* name;
        FT_Int32 flags;
    } loads[] = {
        {"light, autohinted", FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT},
        {"unhinted", FT_LOAD_NO_HINTING},
        {"unscaled", FT_LOAD_NO_SCALE},
    };
    for (const auto& load : loads) {
        const std::uint64_t before = colourGlyphCounts().loads;
        EXPECT_EQ(FT_Load_Glyph(face, glyph, load.flags), 0) << load.name;
        EXPECT_EQ(colourGlyphCounts().loads - before, 1u) << load.name;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
