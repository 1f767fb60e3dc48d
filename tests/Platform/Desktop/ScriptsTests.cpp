// Text in every script is drawn: Chinese, Japanese and Korean with glyphs of
// their own (not the boxes of a missing font), right-to-left text shaped and
// each paragraph starting at its own side.

#include "Offscreen.h"

#include <gtest/gtest.h>

#include <string>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

// A neighbour's post in one text, drawn large on white.
struct DrawnText {
    std::string text;
    Font font = Font::system(40);
    std::unique_ptr<OffscreenScreen> screen;
    Rect rect;

    explicit DrawnText(std::string t, double width = 900) : text(std::move(t)) {
        screen = std::make_unique<OffscreenScreen>(
            Text(text).font(font).foregroundColor(Color::black).padding(10).frame({.maxWidth = infinity, .alignment = Alignment::leading}),
            Size{width, 300});
        const DrawCommand* drawn = screen->first(DrawCommand::Kind::text);
        if (drawn) rect = drawn->rect;
    }
    // The ink of the character starting at byte `index` (up to `next`).
    InkBox inkOf(std::size_t index, std::size_t next) const {
        const Rect from = sharedMeasurer()->caretRect(text, font, rect.width, index);
        const Rect to = sharedMeasurer()->caretRect(text, font, rect.width, next);
        return inkIn(*screen->canvas, int(rect.x + from.x), int(rect.y), int(std::ceil(rect.x + to.x)), int(rect.maxY()));
    }
    // How many rows of the box have ink in column `x`.
    int columnInk(const InkBox& box, int x) const {
        int n = 0;
        for (int y = box.minY; y <= box.maxY; ++y) n += isInk(screen->canvas->pixel(x, y));
        return n;
    }
};

enum class Shape { flatStroke, openLeftWithBarRight, box, other };

// What a character's ink looks like: a flat stroke (一, ー); an open left
// side and a full-height bar on the right (이: a circle beside a bar); or the
// box a font draws for a character it lacks, with both sides full height.
Shape shapeOf(const DrawnText& drawn, const InkBox& ink) {
    const int width = ink.maxX - ink.minX + 1, height = ink.maxY - ink.minY + 1;
    if (height * 10 <= width * 3) return Shape::flatStroke;
    const bool leftFull = drawn.columnInk(ink, ink.minX) * 10 >= height * 8;
    const bool rightFull = drawn.columnInk(ink, ink.maxX) * 10 >= height * 8;
    return leftFull && rightFull ? Shape::box : rightFull ? Shape::openLeftWithBarRight : Shape::other;
}

} // namespace

TEST(Scripts, ChineseJapaneseAndKoreanAreDrawnWithGlyphsNotBoxes) {
    // "Let's have coffee together — coffee — neighbour", one script after another.
    const std::string post = "\u4E00\u8D77\u559D\u5496\u5561 \u30B3\u30FC\u30D2\u30FC \uC774\uC6C3";
    DrawnText drawn(post);
    ASSERT_GT(drawn.rect.width, 0);
    struct Case {
        const char* what;
        std::string character;
        Shape shape;
    };
    const Case cases[] = {
        {"Chinese one", "\u4E00", Shape::flatStroke},
        {"Japanese long vowel mark", "\u30FC", Shape::flatStroke},
        {"Korean i", "\uC774", Shape::openLeftWithBarRight},
    };
    for (const Case& c : cases) {
        const std::size_t at = post.find(c.character);
        ASSERT_NE(at, std::string::npos);
        const InkBox ink = drawn.inkOf(at, at + c.character.size());
        ASSERT_FALSE(ink.empty()) << c.what;
        EXPECT_EQ(shapeOf(drawn, ink), c.shape) << c.what;
    }
    // Every character has ink of its own: none is left out.
    for (std::size_t at = 0; at < post.size();) {
        std::size_t next = at + 1;
        while (next < post.size() && (static_cast<unsigned char>(post[next]) & 0xC0) == 0x80) ++next;
        if (post[at] != ' ') EXPECT_FALSE(drawn.inkOf(at, next).empty()) << "character at byte " << at;
        at = next;
    }
}

// What the check above counts as a box is what a missing font draws: a
// character no font has (an unassigned one) is one.
TEST(Scripts, ACharacterNoFontHasIsDrawnAsABox) {
    DrawnText drawn("\u0378");
    const InkBox ink = drawn.inkOf(0, 2);
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(shapeOf(drawn, ink), Shape::box);
}

// Arabic letters join into their word's connected forms (one unbroken run of
// ink, unlike the same letters kept apart), and a right-to-left paragraph
// starts at the right of the text's frame while a left-to-right one starts
// at its left.
TEST(Scripts, RightToLeftTextIsShapedAndEachParagraphStartsAtItsOwnSide) {
    auto gaps = [](const DrawnText& d) {
        const InkBox ink = inkIn(*d.screen->canvas);
        int gaps = 0;
        bool inGap = false;
        for (int x = ink.minX; x <= ink.maxX; ++x) {
            const bool empty = d.columnInk(ink, x) == 0;
            if (empty && !inGap) ++gaps;
            inGap = empty;
        }
        return gaps;
    };
    const DrawnText joined("\u0633\u0644\u0633\u0644");
    const DrawnText apart("\u0633\u200C\u0644\u200C\u0633\u200C\u0644");
    EXPECT_EQ(gaps(joined), 0);
    EXPECT_GE(gaps(apart), 3);

    // "Hello neighbours, who can help on Saturday?" then "Hello neighbours" in Hebrew.
    const DrawnText paragraphs("Hello neighbours, who can help on Saturday?\n\u05E9\u05DC\u05D5\u05DD \u05E9\u05DB\u05E0\u05D9\u05DD");
    const Rect r = paragraphs.rect;
    ASSERT_GT(r.width, 0);
    // Each line's middle third, clear of the other's ascenders and descenders.
    const double line = r.height / 2;
    const InkBox english = inkIn(*paragraphs.screen->canvas, 0, int(r.y + line / 3), -1, int(r.y + 2 * line / 3));
    const InkBox hebrew = inkIn(*paragraphs.screen->canvas, 0, int(r.y + line + line / 3), -1, int(r.y + line + 2 * line / 3));
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(hebrew.empty());
    EXPECT_LE(english.minX - r.x, 4);
    EXPECT_GT(r.maxX() - english.maxX, -1);
    EXPECT_LE(r.maxX() - hebrew.maxX, 4) << "the Hebrew paragraph starts at the right";
    EXPECT_GT(hebrew.minX - r.x, r.width / 3) << "and is short of the left";
}
