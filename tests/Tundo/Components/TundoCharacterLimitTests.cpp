// The character limit on a text field and its counter.

#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Theme/ThemeColors.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::ThemeScope;

namespace {

// A family of four joined by zero-width joiners: seven code points, one character.
const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6";
// "e" with a combining acute accent.
const std::string accented = "e\xCC\x81";

// The owner of the text: keeps every value the field hands it.
struct Note : Component {
    // Shared, not owned: note() returns a copy and the driver takes another, and all of them must
    // log into the vector the test reads.
    std::shared_ptr<std::vector<std::string>> seen;
    int max = 10;
    bool showCounter = true;
    State<std::string> text{std::string()};

    View body() override {
        auto log = seen;
        Binding<std::string> binding([this] { return *text; },
                                     [this, log](const std::string& v) {
                                         // Logged before it is stored, so the log holds values in
                                         // the order they arrive, including text still over the
                                         // limit.
                                         log->push_back(v);
                                         text = v;
                                     });
        // The editor and the limit share one binding. A cut made by the modifier therefore goes
        // through the same setter as typing and shows up in the log.
        return TextEditor(binding).accessibilityIdentifier("field").modifier(
            TundoCharacterLimit{.text = binding, .max = max, .showCounter = showCounter});
    }
};

class CharacterLimitTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;
    std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();

    Note note(int max, bool showCounter = true) {
        Note n;
        n.seen = seen;
        n.max = max;
        n.showCounter = showCounter;
        return n;
    }
    static std::string text(ScreenDriver& ui) { return ui.find(withIdentifier("field")).value(); }
};

} // namespace

TEST_F(CharacterLimitTest, TypingPastTheLimitKeepsTheFirstCharacters) {
    ScreenDriver ui{note(500)};
    ui.replaceText(withIdentifier("field"), std::string(499, 'a'));
    // 499 plus 2 characters make 501, one over the limit, so the "c" goes and the "b" stays.
    ui.typeText(withIdentifier("field"), "bc");
    EXPECT_EQ(text(ui), std::string(499, 'a') + "b");
    auto counter = ui.find(withText("500/500"));
    EXPECT_EQ(counter.foregroundStyle(), ShapeStyle(tundoError()));
    // The owner saw the longer text, then the cut one.
    ASSERT_GE(seen->size(), 2u);
    // Counted from the end, because the earlier replaceText has already put entries in the log.
    EXPECT_EQ(seen->at(seen->size() - 2), std::string(499, 'a') + "bc");
    EXPECT_EQ(seen->back(), std::string(499, 'a') + "b");
}

TEST_F(CharacterLimitTest, APasteIsCutToItsBeginningWhereverItLands) {
    ScreenDriver ui{note(500)};
    std::string pasted;
    // The alphabet repeats every 26 characters, so a cut from the wrong end would show: the second
    // half starts at index 500, which is "g" (500 % 26 = 6), not "a".
    for (int i = 0; i < 1000; ++i) pasted += char('a' + i % 26);
    ui.replaceText(withIdentifier("field"), pasted);
    EXPECT_EQ(text(ui), pasted.substr(0, 500));
    // Exactly two writes: the paste and its cut. Writing the cut text back must not trigger
    // another write.
    EXPECT_EQ(*seen, (std::vector<std::string>{pasted, pasted.substr(0, 500)}));
    // Pasting into the middle of a full field pushes the end off.
    ui.replaceText(withIdentifier("field"), "XY" + pasted.substr(0, 500));
    // The 2 new characters leave room for 498 old ones.
    EXPECT_EQ(text(ui), "XY" + pasted.substr(0, 498));
}

TEST_F(CharacterLimitTest, CountsUserPerceivedCharacters) {
    ScreenDriver ui{note(3)};
    // Ten code points but three characters: seven code points in the family, two in the accented
    // letter and one in "b". A limit counted in bytes or code points would cut this text.
    ui.replaceText(withIdentifier("field"), family + accented + "b");
    EXPECT_EQ(text(ui), family + accented + "b");
    EXPECT_TRUE(ui.exists(withText("3/3")));
    ui.typeText(withIdentifier("field"), "c");
    EXPECT_EQ(text(ui), family + accented + "b");
    // Typed code point by code point, a family still ends up as one character.
    ui.replaceText(withIdentifier("field"), "ab");
    // "ab" and the first person already make three characters. A joiner and the person after it
    // extend that last character, so no intermediate text goes over the limit and gets cut
    // halfway.
    ui.typeText(withIdentifier("field"), family);
    EXPECT_EQ(text(ui), "ab" + family);
    EXPECT_TRUE(ui.exists(withText("3/3")));
}

TEST_F(CharacterLimitTest, WithoutTheCounterTheTextIsStillCut) {
    ScreenDriver ui{note(10, false)};
    ui.replaceText(withIdentifier("field"), "0123456789abc");
    EXPECT_EQ(text(ui), "0123456789");
    // Matches a counter with any number in front, not just "10/10".
    EXPECT_FALSE(ui.exists(containingText("/10")));
}

TEST_F(CharacterLimitTest, RestoredTextStaysWholeUntilItsFirstEdit) {
    Note restored = note(10);
    // Set on the state directly and before the driver exists, so it bypasses the binding's setter,
    // and a later log entry can only come from the field or its limit.
    restored.text = std::string(12, 'x');
    ScreenDriver ui{restored};
    EXPECT_EQ(text(ui), std::string(12, 'x'));
    EXPECT_EQ(ui.find(withText("12/10")).foregroundStyle(), ShapeStyle(tundoError()));
    // Showing text that is too long must not write to the owner; 12/10 stays on screen until an
    // edit.
    EXPECT_TRUE(seen->empty());
    // The edit makes 13 characters and the cut keeps the first ten, so the new "y" is lost along
    // with two restored ones.
    ui.typeText(withIdentifier("field"), "y");
    EXPECT_EQ(text(ui), std::string(10, 'x'));
    EXPECT_TRUE(ui.exists(withText("10/10")));
}

TEST_F(CharacterLimitTest, TheCounterWarnsFromNinetyPercentAndTurnsRedAtTheLimit) {
    // The hex values below belong to this theme, so it has to be chosen before a counter is drawn.
    ThemeScope::use("theme-03");
    const Color soft = Color::hex(0x6C6F85), warn = Color::hex(0xDF8E1D), error = Color::hex(0xD20F39);
    struct Case {
        int count, max;
        Color expected;
    };
    // The warning starts at 90 percent: 450 of 500, 144 of 160, 18000 of 20000. With a limit of 1
    // even an empty text warns, which fits 0.9 cut down to a whole number, 0.
    const Case cases[] = {
        {0, 500, soft},  {449, 500, soft}, {450, 500, warn}, {499, 500, warn}, {500, 500, error}, {612, 500, error},
        {8, 10, soft},   {9, 10, warn},    {10, 10, error},  {143, 160, soft}, {144, 160, warn},  {0, 1, warn},
        {1, 1, error},   {18000, 20000, warn}, {17999, 20000, soft},
    };
    for (const auto& c : cases) {
        const std::string shown = std::to_string(c.count) + "/" + std::to_string(c.max);
        // The counter is built without a field, so a count over the limit, such as 612 of 500, can
        // be shown without being cut first.
        ScreenDriver ui{View(TundoCharacterCounter{c.count, c.max})};
        auto counter = ui.find(withText(shown));
        EXPECT_EQ(counter.foregroundStyle(), ShapeStyle(c.expected)) << shown;
        // Screen readers get a sentence in place of the "450/500" that is drawn.
        EXPECT_EQ(counter.label(), std::to_string(c.count) + " of " + std::to_string(c.max) + " characters used");
        EXPECT_TRUE(counter.font().monospacedDigits);
        EXPECT_EQ(counter.font().style, TextStyle::caption2);
    }
}

TEST_F(CharacterLimitTest, TheCounterSitsUnderTheFieldAtItsTrailingEdge) {
    ScreenDriver ui{note(10)};
    ui.replaceText(withIdentifier("field"), "abc");
    Rect field = ui.find(withIdentifier("field")).frame();
    Rect counter = ui.find(withText("3/10")).frame();
    // A gap of 2 points separates the field's bottom edge from the counter.
    EXPECT_EQ(counter.y, field.maxY() + 2);
    EXPECT_EQ(counter.maxX(), field.maxX());
}
