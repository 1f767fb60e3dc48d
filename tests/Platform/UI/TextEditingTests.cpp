// Editing text in fields: boundaries by character, word and line, the caret
// and selection commands, the clipboard, input method compositions, the
// mouse in a field, and what is drawn for them.

#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/TextEditing.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ woman ZWJ girl
const std::string kAccented = "e\xCC\x81";                                                            // e + combining acute
const std::string kFlag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xA6";                                          // regional indicators C A

} // namespace

TEST(TextBoundaries, CharactersAreWhatAPersonSeesAsOne) {
    struct Case {
        std::string text;
        std::size_t from;
        std::size_t next;
        std::size_t previous;
    };
    const std::string family = "a" + kFamily + "b";
    const std::string accented = "x" + kAccented + "y";
    const std::string flags = kFlag + kFlag;
    const Case cases[] = {
        {"abc", 1, 2, 0},
        {family, 1, 1 + kFamily.size(), 0},
        {family, 1 + kFamily.size(), 2 + kFamily.size(), 1},
        {accented, 1, 1 + kAccented.size(), 0},
        {accented, 1 + kAccented.size(), 2 + kAccented.size(), 1},
        {flags, kFlag.size(), flags.size(), 0},
        {"abc", 3, 3, 2},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editing::nextGrapheme(c.text, c.from), c.next) << c.text << " @" << c.from;
        EXPECT_EQ(editing::previousGrapheme(c.text, c.from), c.previous) << c.text << " @" << c.from;
    }
    // An offset inside a cluster falls back to the cluster's start.
    EXPECT_EQ(editing::graphemeBoundaryAtOrBefore(family, 3), 1u);
    EXPECT_EQ(editing::graphemeCount(family, 0, family.size()), 3u);
    EXPECT_EQ(editing::advanceGraphemes(family, 0, 2), 1 + kFamily.size());
}

TEST(TextBoundaries, WordsSkipSpacesAndPunctuation) {
    const std::string text = "Hello, big  world!";
    struct Case {
        std::size_t from;
        std::size_t nextEnd;
        std::size_t previousStart;
    };
    const Case cases[] = {
        {0, 5, 0}, {5, 10, 0}, {6, 10, 0}, {8, 10, 7}, {10, 17, 7}, {12, 17, 7}, {17, 18, 12}, {18, 18, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editing::nextWordEnd(text, c.from), c.nextEnd) << "@" << c.from;
        EXPECT_EQ(editing::previousWordStart(text, c.from), c.previousStart) << "@" << c.from;
    }
    EXPECT_EQ(editing::wordAround(text, 8), (std::pair<std::size_t, std::size_t>{7, 10}));
    EXPECT_EQ(editing::wordAround(text, 10), (std::pair<std::size_t, std::size_t>{7, 10}));  // just after the word
    EXPECT_EQ(editing::wordAround(text, 0), (std::pair<std::size_t, std::size_t>{0, 5}));
    EXPECT_EQ(editing::lineStart("ab\ncd", 4), 3u);
    EXPECT_EQ(editing::lineEnd("ab\ncd", 1), 2u);
}

// An e-mail address or a mention is words around its "@", as the platforms
// step and select them: a double click in the address takes its name part,
// Ctrl+arrows stop at the "@", and the domain stays one word.
TEST(TextBoundaries, AnAtSignSeparatesWords) {
    using Range = std::pair<std::size_t, std::size_t>;
    const std::string mail = "write paula@tundo.test now";  // paula 6-11, @ 11, tundo.test 12-22
    struct Case {
        std::string text;
        std::size_t at;
        Range word;
    };
    const Case cases[] = {
        {mail, 8, {6, 11}},
        {mail, 11, {6, 11}},  // just after "paula", on the "@"
        {mail, 15, {12, 22}},
        {mail, 19, {12, 22}},
        {"@hector thanks", 3, {1, 7}},
        {"a@@b", 3, {3, 4}},
        {"x@1.5", 4, {2, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(editing::wordAround(c.text, c.at), c.word) << c.text << " @" << c.at;
    EXPECT_EQ(editing::nextWordEnd(mail, 6), 11u);
    EXPECT_EQ(editing::nextWordEnd(mail, 11), 22u);
    EXPECT_EQ(editing::previousWordStart(mail, 22), 12u);
    EXPECT_EQ(editing::previousWordStart(mail, 12), 6u);
}

// A screen reader's say all reads by sentences: each with the spaces and
// the newline after it, a newline ending one that has no stop, a decimal
// point or an e-mail address inside none.
TEST(TextBoundaries, SentencesEndAtTheirStopsAndAtNewlines) {
    using Range = std::pair<std::size_t, std::size_t>;
    const std::string text = "Bring gloves. Is 2.5 m enough? Write paula@tundo.test\nThe door code is 4512!";
    // "Bring gloves. " 0-14, "Is 2.5 m enough? " 14-31, "Write paula@tundo.test\n" 31-54, the last 54-76
    struct Case {
        std::string text;
        std::size_t at;
        Range sentence;
    };
    const Case cases[] = {
        {text, 0, {0, 14}},   {text, 13, {0, 14}},  {text, 14, {14, 31}}, {text, 18, {14, 31}},
        {text, 40, {31, 54}}, {text, 53, {31, 54}}, {text, 60, {54, 76}}, {text, 76, {54, 76}},  // at the very end, the last
        {"", 0, {0, 0}},      {"été à Noël. Oui", 5, {0, 16}},  // byte offsets: "été à Noël. " is 16 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(editing::sentenceAround(c.text, c.at), c.sentence) << c.text << " @" << c.at;
}

TEST(CaretGeometry, TheFixedMeasurerPutsTheCaretAfterEachCharacterAndWrapsAtSpaces) {
    FixedTextMeasurer m;  // 17-point body: 8.5 points a character, 20.4 a line
    Font font = Font::body;
    EXPECT_DOUBLE_EQ(m.caretRect("abc", font, std::nullopt, 2).x, 17);
    EXPECT_DOUBLE_EQ(m.caretRect("ab ", font, std::nullopt, 3).x, 25.5);  // a trailing space moves the caret
    // "abc def" in 40 points: "abc " on the first line, "def" on the second.
    Rect onSecond = m.caretRect("abc def", font, 40.0, 5);
    EXPECT_DOUBLE_EQ(onSecond.x, 8.5);
    EXPECT_DOUBLE_EQ(onSecond.y, 20.4);
    EXPECT_EQ(m.indexAt("abc def", font, 40.0, {9, 25}), 5u);
    EXPECT_EQ(m.indexAt("abc def", font, 40.0, {100, 5}), 3u);  // before the space that wrapped
    EXPECT_EQ(m.indexAt("ab\ncd", font, std::nullopt, {0, 30}), 3u);
}

// An empty line (two line breaks in a row, or one at the very end) is one
// line, wrapped or not: the caret after it stands on the line below.
TEST(CaretGeometry, AnEmptyLineIsOneLineWhenTheTextWraps) {
    FixedTextMeasurer m;
    Font font = Font::body;
    for (std::optional<double> width : {std::optional<double>{}, std::optional<double>{200.0}}) {
        EXPECT_DOUBLE_EQ(m.caretRect("ab\n\ncd", font, width, 5).y, 2 * 20.4);
        EXPECT_DOUBLE_EQ(m.caretRect("ab\n", font, width, 3).y, 20.4);
        EXPECT_EQ(m.indexAt("ab\n\ncd", font, width, {0, 2.5 * 20.4}), 4u);
        EXPECT_DOUBLE_EQ(m.caretRect("ab\n\ncd", font, width, 6).maxY(), m.measure("ab\n\ncd", font, width, std::nullopt).size.height);
    }
}

namespace {

struct EditFixture : ::testing::Test {
    VirtualRuntime rt;
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
    std::unique_ptr<ScreenDriver> ui;
    std::unique_ptr<HostInput> input;

    Binding<std::string> binding() {
        auto t = text;
        return Binding<std::string>([t] { return *t; }, [t](const std::string& v) { *t = v; });
    }
    void show(View field) {
        ui = std::make_unique<ScreenDriver>(VStack({.alignment = HorizontalAlignment::leading}, {field.frame({.width = 200}), Spacer()}));
        start();
    }
    void show(View screen, Size size) {
        ui = std::make_unique<ScreenDriver>(std::move(screen), size);
        start();
    }
    void start() {
        input = std::make_unique<HostInput>(ui->host());
        ui->settle();
    }
    void edit(const std::string& initial, bool secure = false) {
        *text = initial;
        show(secure ? SecureField(L("f", "Field"), binding()) : TextField(L("f", "Field"), binding()));
        ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField)));
    }
    HostInput::EditingState state() {
        ui->settle();
        auto s = input->editingState();
        EXPECT_TRUE(s.has_value());
        return s.value_or(HostInput::EditingState{});
    }
    void TearDown() override { Pasteboard::general().clear(); }
};

using Move = HostInput::CaretMove;

} // namespace

TEST_F(EditFixture, TypingGoesInAtTheCaretAndReplacesTheSelection) {
    edit("Hello world");
    EXPECT_EQ(state().caret, 11u);  // a field given the keyboard starts at its end
    input->moveCaret(Move::wordLeft);
    input->insertText("big ");
    EXPECT_EQ(*text, "Hello big world");
    EXPECT_EQ(state().caret, 10u);
    input->moveCaret(Move::wordRight, true);
    EXPECT_EQ(state().selectedText(), "world");
    input->insertText("day");
    EXPECT_EQ(*text, "Hello big day");
    input->moveCaret(Move::textStart);
    input->moveCaret(Move::right, true);
    input->moveCaret(Move::right, true);
    input->moveCaret(Move::left, true);
    EXPECT_EQ(state().selectedText(), "H");
    // Left without Shift collapses the selection to its start.
    input->moveCaret(Move::left);
    EXPECT_EQ(state().caret, 0u);
    EXPECT_EQ(state().anchor, 0u);
}

// A field on a number pad takes only what its pad can type from the
// keyboard: letters typed into an amount stay out of it. Pasting is not typing.
TEST_F(EditFixture, AKeypadFieldTypesOnlyWhatItsPadHas) {
    struct Case {
        KeyboardType pad;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {KeyboardType::decimalPad, "90AM", "90"},
        {KeyboardType::decimalPad, "1,234.5Ã©", "1,234.5"},
        {KeyboardType::numberPad, "4242 4242", "42424242"},
        {KeyboardType::phonePad, "+1 (555) 010-0100 ext", "+1 (555) 010-0100 "},
        {KeyboardType::standard, "90AM Ã©", "90AM Ã©"},
        {KeyboardType::emailAddress, "mia@example.com", "mia@example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        *text = "";
        show(TextField(L("f", "Field"), binding()).keyboardType(c.pad));
        ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField)));
        input->insertText(c.typed);
        EXPECT_EQ(*text, c.kept);
    }
    Pasteboard::general().setString("12 apples");
    *text = "";
    show(TextField(L("f", "Field"), binding()).keyboardType(KeyboardType::decimalPad));
    ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField)));
    EXPECT_TRUE(input->insertText("x")) << "the key is the field's, though it types nothing";
    EXPECT_TRUE(input->paste());
    EXPECT_EQ(*text, "12 apples");
}

TEST_F(EditFixture, DeletingTakesCharactersWordsOrTheSelection) {
    const std::string emoji = "ok " + kFamily;
    struct Case {
        std::string text;
        std::function<void(HostInput&)> act;
        std::string expected;
    };
    const Case cases[] = {
        {emoji, [](HostInput& in) { in.deleteBackward(); }, "ok "},
        {"caf" + kAccented, [](HostInput& in) { in.deleteBackward(); }, "caf"},
        {"one two three", [](HostInput& in) { in.deleteBackward(true); }, "one two "},
        {"one two", [](HostInput& in) { in.moveCaret(Move::textStart); in.deleteForward(); }, "ne two"},
        {"one two", [](HostInput& in) { in.moveCaret(Move::textStart); in.deleteForward(true); }, " two"},
        {"one two", [](HostInput& in) { in.moveCaret(Move::wordLeft, true); in.deleteForward(); }, "one "},
        {"one", [](HostInput& in) { in.moveCaret(Move::textStart); in.deleteBackward(); }, "one"},
        {"one", [](HostInput& in) { in.deleteForward(); }, "one"},
    };
    for (const Case& c : cases) {
        edit(c.text);
        c.act(*input);
        ui->settle();
        EXPECT_EQ(*text, c.expected) << c.text;
    }
}

TEST_F(EditFixture, CopyCutAndPasteGoThroughThePasteboard) {
    edit("alpha beta");
    input->moveCaret(Move::wordLeft, true);
    EXPECT_TRUE(input->copy());
    EXPECT_EQ(Pasteboard::general().string(), "beta");
    EXPECT_TRUE(input->cut());
    EXPECT_EQ(*text, "alpha ");
    input->moveCaret(Move::textStart);
    EXPECT_TRUE(input->paste());
    EXPECT_EQ(*text, "betaalpha ");
    // A one-line field takes a pasted text with a space for each line break.
    Pasteboard::general().setString("x\r\ny");
    input->paste();
    EXPECT_EQ(*text, "betax yalpha ");
    // Nothing selected: nothing to copy.
    EXPECT_FALSE(input->copy());
    EXPECT_EQ(Pasteboard::general().string(), "x\r\ny");
}

// A pasted text's lines, whatever ended them (a Windows CR LF, an old Mac
// CR, the Unicode separators a word processor copies), stay lines in a
// field that grows over several lines; a one-line field takes them without
// the breaks, and none of the text around them is dropped.
TEST_F(EditFixture, PastedLineBreaksStayInAGrowingFieldAndAreSpacesInAOneLineField) {
    const std::string lineSeparator = "\xE2\x80\xA8", paragraphSeparator = "\xE2\x80\xA9", nextLine = "\xC2\x85";
    struct Case {
        std::string pasted;
        std::string inGrowingField;
        std::string inOneLineField;
    };
    const Case cases[] = {
        {"one\ntwo", "one\ntwo", "one two"},
        {"one\r\ntwo\r\n", "one\ntwo\n", "one two "},
        {"one\rtwo\rthree", "one\ntwo\nthree", "one two three"},
        {"one" + lineSeparator + "two" + paragraphSeparator + "three", "one\ntwo\nthree", "one two three"},
        {"one" + nextLine + "two\r\n\r\nthree", "one\ntwo\n\nthree", "one two  three"},
    };
    struct Field {
        const char* name;
        std::function<View(Binding<std::string>)> make;
        std::string Case::*expected;
    };
    const Field fields[] = {
        {"vertical field", [](auto b) { return TextField(L("f", "Field"), b, Axis::vertical).lineLimit(1, 6); }, &Case::inGrowingField},
        {"editor", [](auto b) { return TextEditor(b).frame({.height = 120}); }, &Case::inGrowingField},
        {"one-line field", [](auto b) { return TextField(L("f", "Field"), b); }, &Case::inOneLineField},
    };
    for (const Field& f : fields)
        for (const Case& c : cases) {
            *text = "[]";
            show(f.make(binding()));
            ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField))) << f.name;
            input->moveCaret(Move::left);
            Pasteboard::general().setString(c.pasted);
            EXPECT_TRUE(input->paste());
            ui->settle();
            EXPECT_EQ(*text, "[" + c.*f.expected + "]") << f.name << ": " << c.pasted;
            EXPECT_EQ(state().caret, 1 + (c.*f.expected).size()) << f.name << ": " << c.pasted;
        }
}

TEST_F(EditFixture, ASecureFieldNeverGivesItsTextOut) {
    edit("s3cret pass", true);
    Pasteboard::general().setString("before");
    input->selectAll();
    EXPECT_FALSE(input->copy());
    EXPECT_FALSE(input->cut());
    EXPECT_EQ(Pasteboard::general().string(), "before");
    EXPECT_EQ(*text, "s3cret pass");
    // Its words cannot be told apart: word steps go to the ends.
    input->moveCaret(Move::wordLeft);
    EXPECT_EQ(state().caret, 0u);
    // Pasting into it is fine.
    input->paste();
    EXPECT_EQ(*text, "befores3cret pass");
    // What is drawn is one bullet per character, never the text.
    for (const DrawCommand& d : ui->drawList()) EXPECT_EQ(d.text.find("s3cret"), std::string::npos);
}

TEST_F(EditFixture, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    edit("ab");
    input->moveCaret(Move::left);
    input->setComposition("ni");
    ui->settle();
    EXPECT_EQ(*text, "ab");  // not yet part of the text
    bool shown = false;
    for (const DrawCommand& d : ui->drawList()) shown = shown || d.text == "anib";
    EXPECT_TRUE(shown);
    input->setComposition("");
    input->insertText("\xE4\xBD\xA0");  // the committed character
    EXPECT_EQ(*text, "a\xE4\xBD\xA0" "b");
    EXPECT_EQ(state().composition, "");
}

// Undo goes back a step at a time, redo forward again to where the edits
// ended. A run of typing, or of deleting one way, is one step; anything
// else that edits is a step of its own, and a move of the caret ends a run.
TEST_F(EditFixture, UndoAndRedoStepThroughEditsATypedRunAtATime) {
    auto type = [](HostInput& in, const std::string& s) {
        for (char c : s) in.insertText(std::string(1, c));
    };
    struct Case {
        const char* what;
        std::string initial;
        std::function<void(HostInput&)> act;
        // The text after each undo in turn, until there is nothing to undo.
        std::vector<std::string> undone;
    };
    const Case cases[] = {
        {"a typed run, spaces too", "", [&](HostInput& in) { type(in, "hello world"); }, {""}},
        {"a caret moved between", "", [&](HostInput& in) {
             type(in, "abc");
             in.moveCaret(Move::left);
             in.moveCaret(Move::right);
             type(in, "def");
         }, {"abc", ""}},
        {"deleting after typing", "", [&](HostInput& in) {
             type(in, "hello");
             in.deleteBackward();
             in.deleteBackward();
         }, {"hello", ""}},
        {"backspaces and word deletes in a row", "one two three", [](HostInput& in) {
             in.deleteBackward();
             in.deleteBackward(true);
         }, {"one two three"}},
        {"deleting forward after backward", "abcdef", [](HostInput& in) {
             in.moveCaret(Move::left);
             in.moveCaret(Move::left);
             in.deleteBackward();
             in.deleteForward();
             in.deleteForward();
         }, {"abcef", "abcdef"}},
        {"typing over a selection", "one two", [&](HostInput& in) {
             in.selectAll();
             type(in, "xy");
         }, {"one two"}},
        {"a paste between typing", "", [&](HostInput& in) {
             type(in, "ab");
             Pasteboard::general().setString("XY");
             in.paste();
             type(in, "cd");
         }, {"abXY", "ab", ""}},
        {"a cut", "alpha beta", [](HostInput& in) {
             in.moveCaret(Move::wordLeft, true);
             in.cut();
         }, {"alpha beta"}},
        {"a committed composition", "ab", [](HostInput& in) {
             in.setComposition("ni");
             in.setComposition("");
             in.insertText("\xE4\xBD\xA0");
         }, {"ab"}},
    };
    for (const Case& c : cases) {
        edit(c.initial);
        c.act(*input);
        ui->settle();
        std::vector<std::string> states{*text};
        for (const std::string& expected : c.undone) {
            EXPECT_TRUE(input->undo()) << c.what;
            ui->settle();
            EXPECT_EQ(*text, expected) << c.what;
            states.push_back(*text);
        }
        EXPECT_FALSE(input->undo()) << c.what << ": nothing more to undo";
        for (std::size_t i = states.size() - 1; i-- > 0;) {
            EXPECT_TRUE(input->redo()) << c.what;
            ui->settle();
            EXPECT_EQ(*text, states[i]) << c.what;
        }
        EXPECT_FALSE(input->redo()) << c.what << ": nothing more to redo";
    }
}

TEST_F(EditFixture, UndoBringsTheSelectionBackAndANewEditDropsWhatCouldBeRedone) {
    edit("one two");
    input->moveCaret(Move::wordLeft, true);
    input->deleteBackward();
    ASSERT_EQ(*text, "one ");
    ASSERT_TRUE(input->undo());
    EXPECT_EQ(*text, "one two");
    EXPECT_EQ(state().selectedText(), "two");
    input->insertText("2");
    EXPECT_EQ(*text, "one 2");
    EXPECT_FALSE(input->redo());
    EXPECT_TRUE(input->undo());
    EXPECT_EQ(*text, "one two");
}

// The history belongs to the text being edited: a secure field keeps none,
// and a text replaced from outside, or another field given the keyboard,
// starts afresh.
TEST_F(EditFixture, UndoKeepsNoHistoryForASecureFieldOrATextReplacedFromOutside) {
    edit("", true);
    input->insertText("s");
    input->insertText("3");
    EXPECT_FALSE(input->undo());
    EXPECT_EQ(*text, "s3");

    edit("abc");
    input->insertText("d");
    *text = "replaced";
    ui->host().invalidate();
    EXPECT_EQ(state().text, "replaced");
    EXPECT_FALSE(input->undo());
    EXPECT_EQ(*text, "replaced");
}

TEST_F(EditFixture, AChangeFromOutsidePutsTheCaretAtTheEnd) {
    edit("abc");
    input->moveCaret(Move::textStart);
    *text = "replaced";
    ui->host().invalidate();
    EXPECT_EQ(state().caret, 8u);
}

TEST_F(EditFixture, TheMousePlacesTheCaretSelectsAWordAndDragsASelection) {
    *text = "one two three";
    show(TextField(L("f", "Field"), binding()));
    Rect field = ui->find(ofKind(ViewKind::textField)).contentFrame();
    // The fixed measurer: 8.5 points a character, the text starts at the field's x.
    auto at = [&](double chars) { return Point{field.x + chars * 8.5, field.midY()}; };
    ASSERT_TRUE(input->pressInField(at(5.2)));
    EXPECT_EQ(state().caret, 5u);
    EXPECT_TRUE(ui->find(ofKind(ViewKind::textField)).isFocused());
    input->dragSelection(at(9.9));
    EXPECT_EQ(state().selectedText(), "wo th");
    input->pressInField(at(1), 1, true);  // shift-click
    EXPECT_EQ(state().selectedText(), "ne t");
    input->pressInField(at(9), 2);
    EXPECT_EQ(state().selectedText(), "three");
    input->pressInField(at(9), 3);
    EXPECT_EQ(state().selectedText(), "one two three");
    EXPECT_FALSE(input->pressInField({field.x, field.maxY() + 200}));
}

// A selection dragged past the edge of a field, or of the scroll view around
// a field taller than it, goes on scrolling the text on the main loop's
// clock while the pointer stays out there, the selection growing with it,
// up to the text's start or end.
TEST_F(EditFixture, DraggingASelectionPastAnEdgeScrollsOnUntilTheTextEnds) {
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += (i ? "\n" : "") + std::string("line ") + char('a' + i % 26);
    const std::string longLine = [] {
        std::string t;
        for (int i = 0; i < 6; ++i) t += "abcdefghij";
        return t;  // 510 points in a 200-point field
    }();
    struct Case {
        const char* name;
        std::string text;
        std::function<View(Binding<std::string>)> make;
        // Where the press and the drag go, from the field's frame and the visible area.
        std::function<Point(Rect field, Rect view)> press;
        std::function<Point(Rect field, Rect view)> drag;
        bool forwards;
    };
    const Case cases[] = {
        {"one-line field, past its right edge", longLine, [](auto b) { return TextField(L("f", "Field"), b); },
         [](Rect f, Rect) { return Point{f.x + 4, f.midY()}; }, [](Rect f, Rect) { return Point{f.maxX() + 30, f.midY()}; }, true},
        {"one-line field, past its left edge", longLine, [](auto b) { return TextField(L("f", "Field"), b); },
         [](Rect f, Rect) { return Point{f.maxX() - 4, f.midY()}; }, [](Rect f, Rect) { return Point{f.x - 30, f.midY()}; }, false},
        {"editor, under its bottom", lines, [](auto b) { return TextEditor(b).frame({.height = 80}); },
         [](Rect f, Rect) { return Point{f.x + 2, f.y + 5}; }, [](Rect f, Rect) { return Point{f.maxX() - 2, f.maxY() + 40}; }, true},
        {"growing field in a scroll view, under the view", lines,
         [](auto b) { return ScrollView(VStack({TextField(L("f", "Field"), b, Axis::vertical).lineLimit(1, 100)})); },
         [](Rect f, Rect) { return Point{f.x + 2, f.y + 5}; }, [](Rect f, Rect v) { return Point{f.maxX() - 2, v.maxY() + 40}; }, true},
    };
    for (const Case& c : cases) {
        *text = c.text;
        if (std::string(c.name).find("scroll view") != std::string::npos) show(c.make(binding()), Size{300, 300});
        else show(c.make(binding()));
        const Rect field = ui->find(ofKind(ViewKind::textField)).contentFrame();
        const Rect view{0, 0, 300, 300};
        ASSERT_TRUE(input->pressInField(c.press(field, view))) << c.name;
        ui->settle();
        if (!c.forwards) {  // pressed at the end of a field scrolled to its end
            input->moveCaret(Move::textEnd);
            ui->settle();
        }
        const std::size_t anchor = state().anchor;
        ASSERT_TRUE(input->dragSelection(c.drag(field, view))) << c.name;
        const std::size_t first = state().caret;
        for (int i = 0; i < 10; ++i) ui->advance(std::chrono::milliseconds(20));
        const std::size_t later = state().caret;
        EXPECT_TRUE(c.forwards ? later > first : later < first) << c.name << ": " << first << " then " << later;
        for (int i = 0; i < 300; ++i) ui->advance(std::chrono::milliseconds(20));
        EXPECT_EQ(state().caret, c.forwards ? c.text.size() : 0u) << c.name;
        EXPECT_EQ(state().anchor, anchor) << c.name;
        // What the selection reached is shown: the caret is inside the visible area.
        const auto caret = input->caretRect();
        ASSERT_TRUE(caret) << c.name;
        const Rect shown = ui->find(ofKind(ViewKind::textField)).contentFrame().intersection(view);
        EXPECT_TRUE(shown.intersects(*caret)) << c.name;
        input->endDragSelection();
    }
}

// The scrolling stops when the pointer comes back over the field and when
// the button is released.
TEST_F(EditFixture, DragAutoscrollStopsWhenThePointerComesBackOrTheButtonIsReleased) {
    text->clear();
    for (int i = 0; i < 10; ++i) *text += "abcdefghij";
    show(TextField(L("f", "Field"), binding()));
    const Rect field = ui->find(ofKind(ViewKind::textField)).contentFrame();
    ASSERT_TRUE(input->pressInField({field.x + 4, field.midY()}));
    ui->settle();
    auto held = [&](int ms) {
        for (int i = 0; i < ms / 20; ++i) ui->advance(std::chrono::milliseconds(20));
        return state().caret;
    };
    input->dragSelection({field.maxX() + 30, field.midY()});
    const std::size_t outside = held(200);
    input->dragSelection({field.midX(), field.midY()});
    const std::size_t back = held(0);
    EXPECT_LT(back, outside);
    EXPECT_EQ(held(1000), back) << "the pointer over the field";
    input->dragSelection({field.maxX() + 30, field.midY()});
    const std::size_t again = held(100);
    input->endDragSelection();
    EXPECT_EQ(held(1000), again) << "released";
    EXPECT_LT(again, text->size());
}

TEST_F(EditFixture, AButtonInFrontOfAFieldTakesThePressAndTheFieldStaysUnfocused) {
    // A drawer's row over a screen's field: the press reaches the row, not the field through it.
    int taps = 0;
    show(ZStack(Alignment::topLeading,
                {TextField(L("f", "Field"), binding()),
                 Button(Text("Row").frame({.width = 300, .height = 60}).contentShape(Rectangle()), [&] { ++taps; })
                     .background(Color::white)}));
    const Rect field = ui->find(ofKind(ViewKind::textField)).contentFrame();
    const Point inBoth{field.x + 10, field.midY()};
    EXPECT_FALSE(input->pressInField(inBoth));
    EXPECT_FALSE(ui->find(ofKind(ViewKind::textField)).isFocused());
    EXPECT_TRUE(input->tapAt(inBoth));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(ui->find(ofKind(ViewKind::textField)).isFocused());
}

TEST_F(EditFixture, UpAndDownMoveBetweenLinesOfAnEditorKeepingTheColumn) {
    *text = "first line\nab\nthird line";
    show(TextEditor(binding()).frame({.height = 200}));
    ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField)));
    input->moveCaret(Move::textStart);
    for (int i = 0; i < 7; ++i) input->moveCaret(Move::right);
    input->moveCaret(Move::down);
    EXPECT_EQ(state().caret, 13u);  // the end of "ab"
    input->moveCaret(Move::down);
    EXPECT_EQ(state().caret, 21u);  // back in column 7
    input->moveCaret(Move::lineStart);
    EXPECT_EQ(state().caret, 14u);
    input->moveCaret(Move::lineEnd, true);
    EXPECT_EQ(state().selectedText(), "third line");
    input->moveCaret(Move::up);
    input->moveCaret(Move::up);
    EXPECT_EQ(state().caret, 10u);
}

TEST_F(EditFixture, TheSelectionAndCaretAreDrawnAndALongLineScrollsToTheCaret) {
    edit(std::string(60, 'x'));  // 510 points of text in a 200-point field
    auto list = ui->drawList();
    const DrawCommand* shown = nullptr;
    const DrawCommand* caret = nullptr;
    for (const DrawCommand& d : list) {
        if (d.kind == DrawCommand::Kind::text && d.text == *text) shown = &d;
        if (d.kind == DrawCommand::Kind::fill && d.rect.width == 2) caret = &d;
    }
    ASSERT_TRUE(shown && caret) << ui->dump();
    Rect field = ui->find(ofKind(ViewKind::textField)).contentFrame();
    // The end of the text, where the caret is, is in view.
    EXPECT_LE(caret->rect.maxX(), field.maxX() + 0.01);
    EXPECT_LT(shown->rect.x, field.x - 300);
    input->moveCaret(Move::textStart);
    ui->settle();
    input->moveCaret(Move::right, true);
    input->moveCaret(Move::right, true);
    list = ui->drawList();
    bool highlighted = false;
    for (const DrawCommand& d : list)
        if (d.kind == DrawCommand::Kind::fill && std::abs(d.rect.width - 17) < 0.01 && std::abs(d.rect.x - field.x) < 0.01) highlighted = true;
    EXPECT_TRUE(highlighted);
}

// Return in a field that grows over several lines (a description) starts a
// new line there, unless the field sends with it (a chat's composer), where
// Shift+Return breaks the line; a one-line field is submitted either way.
TEST_F(EditFixture, ReturnBreaksTheLineOfAGrowingFieldAndSubmitsAOneLineField) {
    struct Case {
        const char* name;
        std::function<View(Binding<std::string>, std::function<void()>)> make;
        bool shift;
        std::string expected;
        int submits;
    };
    auto sending = [](auto b, auto s) {
        return TextField(L("f", "Field"), b, Axis::vertical).lineLimit(1, 4).submitLabel(SubmitLabel::send).onSubmit(s);
    };
    const Case cases[] = {
        {"one-line field", [](auto b, auto s) { return TextField(L("f", "Field"), b).onSubmit(s); }, false, "ab", 1},
        {"one-line field, Shift", [](auto b, auto s) { return TextField(L("f", "Field"), b).onSubmit(s); }, true, "ab", 1},
        {"vertical field", [](auto b, auto s) { return TextField(L("f", "Field"), b, Axis::vertical).lineLimit(1, 4).onSubmit(s); }, false, "a\nb", 0},
        {"editor", [](auto b, auto s) { return TextEditor(b).frame({.height = 80}).onSubmit(s); }, false, "a\nb", 0},
        {"editor that says send", [](auto b, auto s) { return TextEditor(b).frame({.height = 80}).submitLabel(SubmitLabel::send).onSubmit(s); },
         false, "a\nb", 0},
        {"vertical field that sends", sending, false, "ab", 1},
        {"vertical field that sends, Shift", sending, true, "a\nb", 0},
    };
    for (const Case& c : cases) {
        *text = "ab";
        int submits = 0;
        show(c.make(binding(), [&submits] { ++submits; }));
        ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField))) << c.name;
        input->moveCaret(Move::left);
        EXPECT_TRUE(input->pressKey(c.shift ? HostInput::Key::shiftReturn : HostInput::Key::returnKey)) << c.name;
        ui->settle();
        EXPECT_EQ(*text, c.expected) << c.name;
        EXPECT_EQ(submits, c.submits) << c.name;
    }
}

// A field that becomes narrower, as when the window is resized, scrolls its
// text again so that the caret stays in view.
TEST_F(EditFixture, TheCaretStaysInViewWhenTheFieldIsResized) {
    *text = std::string(60, 'x');  // 510 points of text
    show(VStack({TextField(L("f", "Field"), binding()), Spacer()}), Size{400, 300});
    ASSERT_TRUE(ui->focus(ofKind(ViewKind::textField)));
    for (double width : {400.0, 800.0, 300.0, 200.0}) {
        ui->setViewport({width, 300});
        ui->settle();
        const Rect field = ui->find(ofKind(ViewKind::textField)).contentFrame();
        const auto caret = input->caretRect();
        ASSERT_TRUE(caret) << width;
        EXPECT_LE(caret->maxX(), field.maxX() + 0.01) << width;
        EXPECT_GE(caret->x, field.x - 0.01) << width;
    }
}

// In a scrolling form, the view follows the caret: a field given the keyboard
// below the fold, and a growing field whose new line passes the bottom, are
// scrolled into view. Scrolling away by hand while editing is left alone.
TEST_F(EditFixture, AScrollViewFollowsTheCaretOfTheFieldBeingEdited) {
    auto other = std::make_shared<std::string>();
    show(
        ScrollView(VStack({TextField(L("top", "Top"), Binding<std::string>([other] { return *other; }, [other](const std::string& v) { *other = v; })),
                           Spacer().frame({.height = 260}),
                           TextField(L("notes", "Notes"), binding(), Axis::vertical).lineLimit(1, 20)})),
        Size{300, 300});
    auto inView = [&](const char* what) {
        ui->settle();
        const Rect view = ui->find(ofKind(ViewKind::scrollView)).frame();
        const auto caret = input->caretRect();
        ASSERT_TRUE(caret) << what;
        EXPECT_GE(caret->y, view.y - 0.01) << what;
        EXPECT_LE(caret->maxY(), view.maxY() + 0.01) << what;
    };
    ASSERT_TRUE(ui->focus(withKey("top")));
    ASSERT_TRUE(input->focusNext());
    inView("tabbed to");
    for (int i = 0; i < 6; ++i) {
        input->insertText("line");
        input->submitFocusedField();
    }
    inView("grown");
    input->moveCaret(Move::textStart);
    inView("back at its start");
    input->moveCaret(Move::textEnd);
    inView("at its end");
    // The wheel takes the view away from the caret, and it stays there.
    const double scrolledTo = ui->find(withKey("top")).frame().y;
    input->scrollAt({150, 150}, 0, -400);
    ui->settle();
    ui->settle();
    EXPECT_GT(ui->find(withKey("top")).frame().y, scrolledTo);
    EXPECT_EQ(ui->find(withKey("top")).frame().y, 0);
}

// A field given the keyboard below the fold comes wholly into view, its
// padding too, not just its caret's line; one taller than the view (a long
// editor) shows the caret's line.
TEST_F(EditFixture, AFieldGivenTheKeyboardIsScrolledWhollyIntoView) {
    show(
        ScrollView(VStack({TextField(L("top", "Top"), Binding<std::string>::constant("")),
                           Spacer().frame({.height = 400}),
                           TextField(L("code", "Referral code"), Binding<std::string>::constant("")).padding(24),
                           Spacer().frame({.height = 400}),
                           TextField(L("long", "Long"), binding(), Axis::vertical).frame({.height = 500})})),
        Size{300, 300});
    const Rect view = ui->find(ofKind(ViewKind::scrollView)).frame();
    ASSERT_TRUE(ui->focus(withKey("top")));
    ASSERT_TRUE(input->focusNext());
    ui->settle();
    const Rect code = ui->find(withKey("code")).frame();
    EXPECT_GE(code.y, view.y - 0.01);
    EXPECT_LE(code.maxY(), view.maxY() + 0.01) << "padding under the box shown";
    ASSERT_TRUE(input->focusNext());
    ui->settle();
    const auto caret = input->caretRect();
    ASSERT_TRUE(caret);
    EXPECT_GE(caret->y, view.y - 0.01);
    EXPECT_LE(caret->maxY(), view.maxY() + 0.01);
}

// In a form, the field's whole row comes into view, the row's insets too.
TEST_F(EditFixture, AFieldInAFormIsScrolledIntoViewWithItsRow) {
    std::vector<View> rows{TextField(L("top", "Top"), Binding<std::string>::constant(""))};
    for (int i = 0; i < 12; ++i) rows.push_back(Text("Row " + std::to_string(i)));
    rows.push_back(TextField(L("code", "Referral code"), Binding<std::string>::constant("")));
    show(Form({Section(rows)}), Size{300, 300});
    const Rect view = ui->find(ofKind(ViewKind::form)).frame();
    ASSERT_TRUE(ui->focus(withKey("top")));
    ASSERT_TRUE(input->focusNext());
    ui->settle();
    const Rect code = ui->find(withKey("code")).frame();
    EXPECT_LE(code.maxY() + 11, view.maxY() + 0.01) << "the row's inset under the field shown";
    EXPECT_GT(code.maxY() + 11, view.maxY() - 1) << "and no further";
}

// Tab goes through every field of a scrolling form, those below the fold
// too, and the form scrolls to each.
TEST_F(EditFixture, TabReachesFieldsScrolledOutOfViewAndScrollsToThem) {
    std::vector<View> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(TextField(L("row" + std::to_string(i), "Row " + std::to_string(i)), Binding<std::string>::constant("")).frame({.height = 80}));
    show(ScrollView(VStack(rows)), Size{300, 300});
    ASSERT_TRUE(ui->focus(withKey("row0")));
    const Rect view = ui->find(ofKind(ViewKind::scrollView)).frame();
    for (int i = 1; i < 8; ++i) {
        ASSERT_TRUE(input->focusNext());
        ui->settle();
        EXPECT_TRUE(ui->find(withKey("row" + std::to_string(i))).isFocused()) << i;
        EXPECT_TRUE(view.intersects(ui->find(withKey("row" + std::to_string(i))).frame())) << i;
    }
    input->focusNext();
    ui->settle();
    EXPECT_TRUE(ui->find(withKey("row0")).isFocused()) << "wraps around";
    input->focusNext(true);
    ui->settle();
    EXPECT_TRUE(ui->find(withKey("row7")).isFocused());
}

// Tab and Shift-Tab go through the fields of a lazy stack's, list's or form's rows
// in order, those in rows not built yet too: the container scrolls to the
// row, which is built there, and only the rows near the view stay built.
TEST_F(EditFixture, TabReachesFieldsInLazyRowsNotBuiltYet) {
    struct FieldRow : Component {
        int index;
        std::shared_ptr<std::set<int>> built;
        FieldRow(int i, std::shared_ptr<std::set<int>> b) : index(i), built(std::move(b)) {}
        View body() override {
            built->insert(index);
            return TextField(L("row" + std::to_string(index), "Row " + std::to_string(index)), Binding<std::string>::constant(""))
                .frame({.height = 80});
        }
    };
    constexpr int rows = 30;
    struct Case {
        const char* name;
        std::function<View(View)> container;
        ViewKind scroller;
    };
    const Case cases[] = {
        {"lazy stack", [](View rows) { return ScrollView(LazyVStack({rows})); }, ViewKind::scrollView},
        {"list", [](View rows) { return List({rows}); }, ViewKind::list},
        {"form section", [](View rows) { return Form({Section({rows})}); }, ViewKind::form},
    };
    for (const Case& c : cases) {
        auto built = std::make_shared<std::set<int>>();
        show(c.container(ForEach(rows, [built](int i) { return View(FieldRow(i, built)); })), Size{300, 300});
        ASSERT_LT(built->size(), std::size_t(rows)) << c.name << ": rows are left unbuilt";
        ASSERT_TRUE(ui->focus(withKey("row0"))) << c.name;
        const Rect view = ui->find(ofKind(c.scroller)).frame();
        auto focusedIn = [&](int i) {
            ui->settle();
            const std::string key = "row" + std::to_string(i);
            Element field = ui->find(withKey(key));
            EXPECT_TRUE(field.isFocused()) << c.name << " " << key;
            EXPECT_TRUE(view.intersects(field.frame())) << c.name << " " << key;
        };
        for (int i = 1; i < rows; ++i) {
            ASSERT_TRUE(input->focusNext()) << c.name << " " << i;
            focusedIn(i);
        }
        // Back at the top by wrapping around, then Shift-Tab to the last row again.
        ASSERT_TRUE(input->focusNext()) << c.name;
        focusedIn(0);
        ASSERT_TRUE(input->focusNext(true)) << c.name;
        focusedIn(rows - 1);
        built->clear();
        ui->host().invalidate();
        ui->settle();
        EXPECT_LT(built->size(), std::size_t(rows)) << c.name << ": only the rows near the view are built again";
        EXPECT_TRUE(built->count(rows - 1)) << c.name;
    }
}

// An alert or a sheet over the field being edited takes the keyboard from
// it: typing, deleting, pasting and Return leave the field beneath alone, a
// field in the alert takes them, and once it is gone the field edits again.
TEST_F(EditFixture, AFieldUnderAnAlertOrSheetTakesNoKeys) {
    struct Case {
        const char* name;
        bool sheet;
    };
    for (Case c : {Case{"alert", false}, Case{"sheet", true}}) {
        *text = "kept";
        auto shown = std::make_shared<bool>(false);
        auto password = std::make_shared<std::string>();
        auto submits = std::make_shared<int>(0);
        Binding<bool> presented([shown] { return *shown; }, [shown](const bool& v) { *shown = v; });
        Binding<std::string> secret([password] { return *password; }, [password](const std::string& v) { *password = v; });
        View field = TextField(L("f", "Field"), binding()).onSubmit([submits] { ++*submits; });
        View screen = c.sheet ? VStack({field, Spacer()}).sheet(presented, [] { return Text("Sheet"); })
                              : VStack({field, Spacer()}).alert(Text("Confirm"), presented, {SecureField(L("pw", "Password"), secret), Button("OK", [] {})});
        show(screen, Size{390, 600});
        ASSERT_TRUE(ui->focus(withKey("f"))) << c.name;
        *shown = true;
        ui->host().invalidate();
        ui->settle();
        Pasteboard::general().setString("pasted");
        input->insertText("x");
        input->deleteBackward();
        input->paste();
        input->submitFocusedField();
        ui->settle();
        EXPECT_EQ(*text, "kept") << c.name;
        EXPECT_EQ(*submits, 0) << c.name;
        if (!c.sheet) {
            EXPECT_EQ(*password, "pasted") << "the alert's field had the keyboard";
            ASSERT_TRUE(ui->focus(withKey("pw")));
            input->selectAll();
            input->insertText("s3cret");
            ui->settle();
            EXPECT_EQ(*password, "s3cret");
            EXPECT_EQ(*text, "kept");
        }
        *shown = false;
        ui->host().invalidate();
        ui->settle();
        ASSERT_TRUE(ui->focus(withKey("f"))) << c.name;
        input->insertText("!");
        ui->settle();
        EXPECT_EQ(*text, "kept!") << c.name;
    }
}

// An alert that opens with a field gives it the keyboard, so what is typed
// at once goes there; closed, the alert hands the keyboard back to the field
// that had it. An alert without a field leaves the keyboard where it was.
TEST_F(EditFixture, AnAlertsFieldHasTheKeyboardWhileItIsOpen) {
    struct Case {
        const char* name;
        bool alertHasField;
        const char* alertText;  // what the alert's field holds after typing
        const char* fieldText;  // and the field beneath
    };
    for (Case c : {Case{"with a field", true, "hi", "kept!"}, Case{"without", false, "", "kept!"}}) {
        SCOPED_TRACE(c.name);
        *text = "kept";
        auto shown = std::make_shared<bool>(false);
        auto message = std::make_shared<std::string>();
        Binding<bool> presented([shown] { return *shown; }, [shown](const bool& v) { *shown = v; });
        Binding<std::string> note([message] { return *message; }, [message](const std::string& v) { *message = v; });
        std::vector<View> actions;
        if (c.alertHasField) actions.push_back(TextField(L("note", "Optional message"), note));
        actions.push_back(Button("Send", [] {}));
        actions.push_back(Button("Cancel", [] {}, ButtonRole::cancel));
        show(VStack({TextField(L("f", "Field"), binding()), Spacer()}).alert(Text("Send?"), presented, actions), Size{390, 600});
        ASSERT_TRUE(ui->focus(withKey("f")));
        *shown = true;
        ui->host().invalidate();
        ui->settle();
        input->insertText("hi");
        ui->settle();
        if (c.alertHasField) {
            ASSERT_TRUE(input->editingState());
            EXPECT_EQ(input->editingState()->text, "hi");
        }
        EXPECT_EQ(*message, c.alertText);
        *shown = false;
        ui->host().invalidate();
        ui->settle();
        EXPECT_FALSE(ui->alert());
        input->insertText("!");
        ui->settle();
        EXPECT_EQ(*text, c.fieldText);
    }
}
