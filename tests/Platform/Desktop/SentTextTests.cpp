// Text a person sent is drawn whole and inside its frame: a NUL or a byte
// that is no UTF-8 does not end it, a letter carrying thousands of combining
// marks is cut at its row, and letters that legitimately reach their line's
// edges are not cut.

#include "Offscreen.h"

#include <gtest/gtest.h>

#include <string>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

std::string marked(const std::string& before, const std::vector<std::string>& marks, int count, const std::string& after = "") {
    std::string s = before;
    for (int i = 0; i < count; ++i) s += marks[std::size_t(i) % marks.size()];
    return s + after;
}

const std::string kAcute = "\u0301", kGraveBelow = "\u0316";

DrawCommand textCommand(const std::string& s, const Font& font, Rect rect, TextAlignment alignment) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.text = s;
    c.font = font;
    c.rect = rect;
    c.alignment = alignment;
    c.style = Color::black;
    return c;
}

// Rows of a list: each text padded as a list row is.
View rows(const std::vector<std::string>& texts, const Font& font) {
    std::vector<View> children;
    for (const auto& t : texts)
        children.push_back(Text(t).font(font).foregroundColor(Color::black).padding(Edges::vertical, 11).padding(Edges::horizontal, 16));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, std::move(children))
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

std::vector<const DrawCommand*> texts(const OffscreenScreen& screen) {
    std::vector<const DrawCommand*> out;
    for (const auto& c : screen.commands)
        if (c.kind == DrawCommand::Kind::text) out.push_back(&c);
    return out;
}

bool samePixel(const Canvas::Pixel& a, const Canvas::Pixel& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 && std::abs(a.a - b.a) <= 2;
}

} // namespace

// A NUL, or a byte that is no part of a UTF-8 character, shows as U+FFFD:
// the text after it is measured and drawn, and what is drawn is what was
// measured.
TEST(SentText, ANulOrABrokenByteDoesNotEndTheText) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;  // as it is drawn
        std::string before; // the part a NUL used to end it at
    };
    const Case cases[] = {
        {"a NUL inside", std::string("Call me\0at six", 14), "Call me\uFFFDat six", "Call me"},
        {"a NUL first", std::string("\0Call me at six", 15), "\uFFFDCall me at six", ""},
        {"two NULs", std::string("Call\0\0me", 8), "Call\uFFFD\uFFFDme", "Call"},
        {"a stray byte", "Call me\xFF" "at six", "Call me\uFFFDat six", "Call me"},
        {"a cut-off character", "Caf\xC3", "Caf\uFFFD", "Caf"},
    };
    const Font font = Font::system(20);
    const auto& m = *sharedMeasurer();
    for (const Case& c : cases) {
        const double width = m.measure(c.text, font, std::nullopt, std::nullopt).size.width;
        EXPECT_NEAR(width, m.measure(c.shown, font, std::nullopt, std::nullopt).size.width, 0.01) << c.what << ": measured whole";
        const double beforeWidth = c.before.empty() ? 0 : m.measure(c.before, font, std::nullopt, std::nullopt).size.width;
        ASSERT_GT(width, beforeWidth + 10) << c.what;

        OffscreenScreen screen(rows({c.text}, font), {400, 80});
        const DrawCommand* drawn = screen.first(DrawCommand::Kind::text);
        ASSERT_NE(drawn, nullptr) << c.what;
        EXPECT_NEAR(drawn->rect.width, width, 0.5) << c.what;
        const InkBox ink = inkIn(*screen.canvas);
        ASSERT_FALSE(ink.empty()) << c.what;
        EXPECT_GT(ink.maxX, drawn->rect.x + beforeWidth + 8) << c.what << ": the text after it is drawn";
        EXPECT_GE(ink.maxX, drawn->rect.maxX() - 4) << c.what << ": drawn as far as it was measured";
        EXPECT_GE(ink.minX, drawn->rect.x - 1) << c.what;
        EXPECT_LE(ink.maxX, drawn->rect.maxX() + 1) << c.what << ": and no further";
    }
}

// A letter carrying a run of combining marks (3,000 of them) draws within
// its row: outside it, the list is as it would be with a plain letter there.
TEST(SentText, ARunOfCombiningMarksIsCutAtItsRow) {
    struct Case {
        const char* what;
        std::string text;
        Font font = Font::body;
        double scale = 1;
        double opacity = 1;
    };
    const Case cases[] = {
        {"marks above", marked("a", {kAcute}, 3000)},
        {"marks below", marked("a", {kGraveBelow}, 3000)},
        {"marks both ways", marked("a", {kAcute, kGraveBelow}, 3000)},
        {"between words", marked("Hello a", {kAcute, kGraveBelow}, 3000, " neighbour")},
        {"on a bold title", marked("a", {kAcute, kGraveBelow}, 3000), Font::title.bold()},
        {"at twice the pixels", marked("a", {kAcute, kGraveBelow}, 3000), Font::body, 2},
        {"faded", marked("a", {kAcute, kGraveBelow}, 3000), Font::body, 1, 0.6},
    };
    for (const Case& c : cases) {
        auto screenWith = [&](const std::string& middle) {
            View list = rows({"Above", middle, "Below"}, c.font);
            if (c.opacity < 1) list = list.opacity(c.opacity);
            return std::make_unique<OffscreenScreen>(std::move(list), Size{320, 300}, c.scale);
        };
        const auto marks = screenWith(c.text), plain = screenWith("a");
        const auto frames = texts(*marks);
        ASSERT_EQ(frames.size(), 3u) << c.what;
        ASSERT_EQ(frames[1]->rect.y, texts(*plain)[1]->rect.y) << c.what << ": a row as high as a plain letter's";
        // The row: its text and the list row's padding around it.
        const Rect row{0, frames[1]->rect.y - 11, 320, frames[1]->rect.height + 22};
        const int top = int(std::floor(row.y * c.scale)), bottom = int(std::ceil(row.maxY() * c.scale));
        EXPECT_GT(inkIn(*marks->canvas, 0, top, -1, bottom).count, 10) << c.what << ": the marked text is drawn";
        int changed = 0;
        for (int y = 0; y < marks->canvas->height(); ++y)
            for (int x = 0; x < marks->canvas->width(); ++x)
                if (y < top || y >= bottom) changed += !samePixel(marks->canvas->pixel(x, y), plain->canvas->pixel(x, y));
        EXPECT_EQ(changed, 0) << c.what << ": pixels changed outside its row";
    }
}

// Letters whose ink reaches their line's edges (stacked accents, marks
// above and below, an italic's lean, emoji) are drawn whole: the same as in
// a frame with room to spare on every side.
TEST(SentText, LettersReachingTheirLineEdgesAreNotCut) {
    struct Case {
        const char* what;
        std::string text;
        Font font;
    };
    const Case cases[] = {
        {"Vietnamese capitals", "\u1EA4 \u1EC4 \u1EB6 \u1EF8", Font::body},
        {"accented capitals", "\u00C5\u00C9\u01FA", Font::largeTitle},
        {"Thai marks", "\u0E17\u0E35\u0E48 \u0E1B\u0E39\u0E49", Font::body},
        {"Tibetan stack", "\u0F66\u0F90\u0FB1\u0F7C\u0F0B", Font::body},
        {"Devanagari", "\u0930\u094D\u0915\u093F", Font::body},
        {"Arabic marks", "\u0625\u0650\u0646\u0651", Font::body},
        {"an italic's lean", "ff fjord", Font::title.italicized()},
        {"emoji", "\U0001F600\U0001F468\u200D\U0001F469", Font::body},
    };
    const auto& m = *sharedMeasurer();
    for (double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            const Size size = m.measure(c.text, c.font, std::nullopt, std::nullopt).size;
            const Rect box{60, 60, size.width, size.height};
            // Centred in a frame 50 points larger on every side: drawn at
            // the same place, with nothing near to cut it.
            const Rect roomy{box.x - 50, box.y - 50, box.width + 100, box.height + 100};
            const Size area{box.maxX() + 60, box.maxY() + 60};
            auto tight = paintCommands({textCommand(c.text, c.font, box, TextAlignment::center)}, area, scale);
            auto loose = paintCommands({textCommand(c.text, c.font, roomy, TextAlignment::center)}, area, scale);
            int differ = 0;
            for (int y = 0; y < tight->height(); ++y)
                for (int x = 0; x < tight->width(); ++x) differ += !samePixel(tight->pixel(x, y), loose->pixel(x, y));
            EXPECT_FALSE(inkIn(*tight).empty()) << c.what;
            EXPECT_EQ(differ, 0) << c.what << " at " << scale << "x";
        }
}
