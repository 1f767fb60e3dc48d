// Texts the controls draw show whole in a narrow window, as the platform's
// controls fit theirs: a bar's title shrinks, takes two lines or a row of its
// own; segments share the track by their texts and shrink together; a menu
// picker's choice keeps its room; a field's hint shrinks to its line.
// The fixed measurer: a character is half the font size wide, a line 1.2 ×.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Platform/UI/DrawnText.h"

#include <gtest/gtest.h>

#include <set>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drawn whole in its box: no line cut or cut short, no word broken.
void expectWhole(const DrawCommand& d) {
    FixedTextMeasurer m;
    // The text is measured again with the width and line limit it was drawn with, so the result
    // speaks for what the screen shows. The half point here and below absorbs rounding.
    const auto fit = m.measure(d.text, d.font, d.rect.width, d.lineLimit);
    EXPECT_FALSE(fit.truncated) << d.text;
    EXPECT_LE(fit.size.height, d.rect.height + 0.5) << d.text;
    // A wrapped text can fit its box and still have a word split across lines. Each stretch
    // between spaces is therefore measured alone, on one line with no width limit, and must be no
    // wider than the box.
    std::size_t start = 0;
    while (start < d.text.size()) {
        std::size_t end = d.text.find(' ', start);
        if (end == std::string::npos) end = d.text.size();
        EXPECT_LE(m.measure(d.text.substr(start, end - start), d.font, std::nullopt, 1).size.width, d.rect.width + 0.5) << d.text;
        start = end + 1;
    }
}

} // namespace

TEST(BarTitle, ALongTitleShrinksThenTakesTwoLinesThenARowOfItsOwn) {
    struct Case {
        const char* what;
        std::string title;
        double trailingWidth;  // an item at the bar's trailing edge; 0: none
        double size;           // the title's font size
        std::optional<int> lines;
        bool ownRow;
    };
    // Widths at size 17, where a character takes 8.5, in a window 300 wide: "Short" needs 42.5.
    // The 25 characters of the second title need 212.5, or about 178 at 14.25. The third, 40
    // characters, still needs 238 at the smallest size, 11.9, so it wraps. "Confidentialite" needs
    // 127.5, but an item 200 wide leaves at most 100, so it moves to its own row at full size.
    const Case cases[] = {
        {"fits: whole at its size", "Short", 0, 17, 1, false},
        {"too wide: shrunk on its line", "Rechercher les voisins ok", 0, 14.25, 1, false},
        {"too wide even shrunk: two lines", "Politique de confidentialite des donnees", 0, 17 * 0.7, 2, false},
        {"no room between the items: a row of its own", "Confidentialite", 200, 17, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualRuntime rt;
        std::vector<ToolbarItem> items;
        if (c.trailingWidth > 0)
            items.push_back({ToolbarPlacement::topBarTrailing, Text("x").frame({.width = c.trailingWidth, .height = 20})});
        View screen = VStack({Text("First line of the screen").accessibilityIdentifier("content"), Spacer()})
                          .navigationTitle(c.title)
                          .toolbar(std::move(items));
        ScreenDriver ui{NavigationStack(screen), {300, 400}};
        const auto list = ui.drawList();
        const DrawCommand* title = textCommand(list, c.title);
        // ASSERT leaves the whole test, so a title that isn't drawn also ends the cases after it;
        // the EXPECT checks let them go on.
        ASSERT_TRUE(title);
        EXPECT_DOUBLE_EQ(title->font.size, c.size);
        EXPECT_EQ(title->lineLimit, c.lines);
        expectWhole(*title);
        const Rect content = ui.find(withIdentifier("content")).frame();
        if (c.ownRow) {
            // Under the items, across the bar, and the screen below it.
            EXPECT_GE(title->rect.y, 44);
            EXPECT_GE(content.y, title->rect.maxY());
        } else {
            // With the title inside the bar, even on two lines, the bar keeps its height of 44 and
            // the content starts right there.
            EXPECT_LE(title->rect.maxY(), 44);
            EXPECT_DOUBLE_EQ(content.y, 44);
        }
    }
}

// The four labels have 36 characters, 306 wide at size 17, so they can't fit a 300 window at full
// size even without padding.
TEST(Segments, TheTrackIsSharedByTheirTextsWhichShrinkTogetherAndStayWhole) {
    VirtualRuntime rt;
    State<int> chosen{0};
    const std::vector<std::string> labels{"Tout", "Evenements", "Enregistrees", "Brouillons"};
    std::vector<View> options;
    for (std::size_t i = 0; i < labels.size(); ++i) options.push_back(Text(labels[i]).tag(int(i)));
    ScreenDriver ui{VStack({Picker(LKey("tabs"), chosen.binding(), std::move(options)).pickerStyle(PickerStyle::segmented), Spacer()}),
                    {300, 400}};
    const auto list = ui.drawList();
    // A set keeps equal sizes once, so a single entry at the end proves that the labels were all
    // drawn at the same size.
    std::set<double> sizes;
    std::vector<Rect> boxes;
    for (const auto& label : labels) {
        const DrawCommand* d = textCommand(list, label);
        ASSERT_TRUE(d) << label;
        expectWhole(*d);
        sizes.insert(d->font.size);
        boxes.push_back(d->rect);
    }
    ASSERT_EQ(sizes.size(), 1u) << "one size for all";
    EXPECT_LT(*sizes.begin(), 17);
    EXPECT_GE(*sizes.begin(), 17 * 0.6);
    // A longer text has the wider segment; a tap on one chooses it.
    EXPECT_LT(boxes[0].width, boxes[1].width);
    // The last label is left out of the comparison: "Brouillons" has 10 characters, as many as
    // "Evenements".
    EXPECT_LT(boxes[1].width, boxes[2].width);
    // The choice starts at 0, so the third segment is tapped first to make a change visible, and
    // the first one then brings it back.
    ui.tapAt({boxes[2].midX(), boxes[2].midY()});
    EXPECT_EQ(*chosen, 2);
    ui.tapAt({boxes[0].midX(), boxes[0].midY()});
    EXPECT_EQ(*chosen, 0);
}

TEST(Segments, TextsThatFitTheirShareKeepItAndTheirSize) {
    VirtualRuntime rt;
    State<int> chosen{0};
    ScreenDriver ui{VStack({Picker(LKey("tabs"), chosen.binding(), {Text("A").tag(0), Text("Longer").tag(1)}).pickerStyle(PickerStyle::segmented),
                            Spacer()}),
                    {300, 400}};
    const auto list = ui.drawList();
    EXPECT_DOUBLE_EQ(textCommand(list, "A")->font.size, 17);
    EXPECT_DOUBLE_EQ(textCommand(list, "Longer")->font.size, 17);
    // 74 and 226 lie 76 to either side of the middle, 150. Were the track split in proportion to
    // the texts, 8.5 to 51, "A" would end near 43 and this tap would choose "Longer".
    ui.tapAt({74, textCommand(list, "A")->rect.midY()});
    EXPECT_EQ(*chosen, 0);
    ui.tapAt({226, textCommand(list, "A")->rect.midY()});
    EXPECT_EQ(*chosen, 1) << "even halves";
}

// The label's 37 characters need 314.5 and the choice's 15 need 127.5, together more than the 320
// window, so one of them has to give way.
TEST(MenuPicker, ItsChoiceKeepsItsWholeTextAndTheLabelWrapsBeside) {
    VirtualRuntime rt;
    State<std::string> who{"all"};
    View picker = Picker(LKey("A label long enough to need two lines"), who.binding(),
                         {Text("Everyone nearby").tag(std::string("all")), Text("Nobody").tag(std::string("none"))});
    ScreenDriver ui{Form({Section({picker})}), {320, 500}};
    const auto list = ui.drawList();
    const DrawCommand* choice = textCommand(list, "Everyone nearby");
    ASSERT_TRUE(choice);
    expectWhole(*choice);
    EXPECT_DOUBLE_EQ(choice->font.size, 17);
    const DrawCommand* label = textCommand(list, "A label long enough to need two lines");
    ASSERT_TRUE(label);
    EXPECT_LE(label->rect.maxX(), choice->rect.x);
    // One line is 20.4 high, so anything above 21.4 means the label wrapped.
    EXPECT_GT(label->rect.height, 17 * 1.2 + 1) << "on more than one line";
}

TEST(FieldHint, AHintLongerThanItsFieldShrinksToItsLineOrGivesAnEmptyEditorItsLines) {
    VirtualRuntime rt;
    // Both values are empty, so the fields draw their hints.
    State<std::string> one{""}, many{""};
    const std::string hint = "A hint wider than its field";  // 27 characters: 229.5 at 17
    ScreenDriver ui{VStack({TextField(LKey(hint), one.binding()).frame({.width = 200}),
                            TextField(LKey(hint + " again"), many.binding(), Axis::vertical).frame({.width = 200}).accessibilityIdentifier("many"),
                            Spacer()}),
                    {300, 400}};
    const auto list = ui.drawList();
    const DrawCommand* shrunk = textCommand(list, hint);
    ASSERT_TRUE(shrunk);
    EXPECT_LT(shrunk->font.size, 17);
    expectWhole(*shrunk);
    // The longer hint has 33 characters, 280.5 wide at 17, which takes two lines in a width of
    // 200. The editor must grow to about 40.8 for them although it holds no text.
    EXPECT_GT(ui.find(withIdentifier("many")).frame().height, 17 * 1.2 * 2 - 0.5) << "two lines for its hint";
    const DrawCommand* wrapped = textCommand(list, hint + " again");
    ASSERT_TRUE(wrapped);
    expectWhole(*wrapped);
}
