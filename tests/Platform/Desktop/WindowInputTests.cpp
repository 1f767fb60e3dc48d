/*
 * Feeds hand-made SDL events to a WindowInput and checks what they do to a screen that is laid out
 * without a window. Events go in through handle, the driver then settles the host, and the result
 * is read from a plain model, from the frames of the views or from the editing state of the
 * focused field. Time is virtual, so holds and scrolling drags are played by advancing the clock.
 * The fixture's tests share one small form, while the wheel, scrolling key and alert tests build
 * their own screens.
 */
#include "Platform/Desktop/WindowInput.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/UI.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace std::chrono_literals;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace tundo::platform::desktop;

namespace {

// Coordinates are cut to whole numbers, as SDL's button events hold integers, so a fractional
// point loses less than one window unit. The click count stays 0 here; a test that needs a double
// click sets it itself.
SDL_Event mouseButton(Uint32 type, Point p, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = int(p.x);
    e.button.y = int(p.y);
    return e;
}
// Reports the left button as held, so this stands for a drag. A bare hover has to be built without
// it.
SDL_Event motion(Point p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(p.x);
    e.motion.y = int(p.y);
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}
// The modifiers travel in the event itself, unlike those of a wheel event, which has no field for
// them.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event textInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most size - 1 bytes are copied into a zeroed event, so the text is terminated even when
    // it is cut.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}
SDL_Event wheel(Point at, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // Only preciseY keeps a fraction: a step of -0.013 leaves the whole-number y at 0, so fine
    // scrolling can be seen in this field alone.
    e.wheel.preciseY = dy;
    e.wheel.y = int(dy);
    e.wheel.mouseX = int(at.x);
    e.wheel.mouseY = int(at.y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// A small form: two fields, a button, a long-press target, a sheet.
struct FormModel {
    std::string name;
    std::string city;
    int taps = 0;
    int longPresses = 0;
    // Counted apart from longPresses because one label carries both gestures, and a press may
    // count for at most one of them.
    int labelTaps = 0;
    int submits = 0;
    bool sheet = false;
};

// The closures share ownership of the model, so it lives as long as the views do. The field helper
// turns a pointer to a member into a two-way binding, so typed text can be read straight from the
// model. The sheet's binding writes back too, which is how a dismissal shows up in the test.
View form(std::shared_ptr<FormModel> m) {
    auto field = [m](std::string FormModel::*member) {
        return Binding<std::string>([m, member] { return (*m).*member; }, [m, member](const std::string& v) { (*m).*member = v; });
    };
    return VStack({.spacing = 20}, {
                                       TextField(L("form.name", "Name"), field(&FormModel::name)).onSubmit([m] { ++m->submits; }),
                                       TextField(L("form.city", "City"), field(&FormModel::city)),
                                       Button("Send", [m] { ++m->taps; }),
                                       Text("Hold me")
                                           .onTapGesture([m] { ++m->labelTaps; })
                                           .onLongPressGesture([m] { ++m->longPresses; }, 0.5),
                                   })
        .sheet(Binding<bool>([m] { return m->sheet; }, [m](const bool& v) { m->sheet = v; }), [] { return Text("Sheet"); });
}

class WindowInputTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    std::shared_ptr<FormModel> model = std::make_shared<FormModel>();
    // Members are built in the order written, so the model has to stand before the driver whose
    // form captures it. The input comes last and is therefore destroyed first, before the host and
    // loop it was made with.
    ScreenDriver ui{form(model), {390, 600}};
    std::unique_ptr<WindowInput> input;

    void SetUp() override {
        ui.settle();
        input = std::make_unique<WindowInput>(ui.host(), ui.loop());
    }
    // Settles after each event, so the next one meets an updated screen. The outcome is dropped;
    // tests that check it call handle themselves.
    void send(const SDL_Event& e) {
        input->handle(e);
        ui.settle();
    }
    void click(Point p) {
        send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
        send(mouseButton(SDL_MOUSEBUTTONUP, p));
    }
    // Looks the view up anew on each call, so the point is right for the layout of that moment.
    Point centre(const Query& q) { return ui.find(q).frame().center(); }
};

} // namespace

TEST_F(WindowInputTest, AClickOnAButtonRunsItsActionAndOnlyThere) {
    click(centre(withText("Send")));
    EXPECT_EQ(model->taps, 1);
    Rect button = ui.find(withText("Send")).frame();
    // Forty points past the button's right edge but at its own height, so only the horizontal
    // position can rule the click out.
    click({button.maxX() + 40, button.midY()});
    send(mouseButton(SDL_MOUSEBUTTONDOWN, centre(withText("Send")), SDL_BUTTON_RIGHT));
    send(mouseButton(SDL_MOUSEBUTTONUP, centre(withText("Send")), SDL_BUTTON_RIGHT));
    EXPECT_EQ(model->taps, 1) << "a click beside it and the right button do nothing";
}

// Sized in pixels at the desktop's scale (X11), a window's coordinates are
// that many times its points: a click lands on the point it was drawn at,
// and a drag is measured in points.
TEST_F(WindowInputTest, AtTheDesktopsScaleAClickLandsWhereItIsDrawn) {
    for (double units : {2.0, 1.5}) {
        SCOPED_TRACE(units);
        input->setUnitsPerPoint(units);
        // The model lives through both rounds, so counts are compared with this starting value and
        // not with fixed numbers.
        const int before = model->taps;
        const Rect button = ui.find(withText("Send")).frame();
        click({button.midX() * units, button.midY() * units});
        EXPECT_EQ(model->taps, before + 1);
        click({(button.maxX() + 40) * units, button.midY() * units});
        EXPECT_EQ(model->taps, before + 1) << "beside it";
        // Six points at most: still a tap, however many pixels it spans.
        const Point p{button.midX() * units, button.midY() * units};
        send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
        // Six points are 12 window units at a scale of 2 and 9 at 1.5. Were the distance compared
        // in window units, the limit for a tap would shrink as the scale grows.
        send(motion({p.x + 6 * units, p.y}));
        send(mouseButton(SDL_MOUSEBUTTONUP, {p.x + 6 * units, p.y}));
        EXPECT_EQ(model->taps, before + 2);
    }
}

TEST_F(WindowInputTest, APressThatMovesIsADragNotATap) {
    Point p = centre(withText("Send"));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
    // The first move is small enough to pass as a tremble, so the press becomes a drag only at the
    // second one, 60 points from where it began.
    send(motion({p.x + 3, p.y + 1}));
    send(motion({p.x + 60, p.y}));
    send(mouseButton(SDL_MOUSEBUTTONUP, {p.x + 60, p.y}));
    EXPECT_EQ(model->taps, 0);
    // A small tremble is still a tap.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
    send(motion({p.x + 3, p.y + 2}));
    send(mouseButton(SDL_MOUSEBUTTONUP, {p.x + 3, p.y + 2}));
    EXPECT_EQ(model->taps, 1);
}

TEST_F(WindowInputTest, HoldingStillIsALongPressAndNotATap) {
    Point p = centre(withText("Hold me"));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
    // The form asks for 0.5 seconds: nothing has happened at 400 ms, and the action runs at 500 ms
    // with the button still down. The release that follows must not count as a tap as well.
    ui.advance(400ms);
    EXPECT_EQ(model->longPresses, 0);
    ui.advance(100ms);
    EXPECT_EQ(model->longPresses, 1);
    send(mouseButton(SDL_MOUSEBUTTONUP, p));
    EXPECT_EQ(model->labelTaps, 0);

    // Released early: a tap. Moved away while held: neither.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
    ui.advance(200ms);
    send(mouseButton(SDL_MOUSEBUTTONUP, p));
    // Waiting well past the half second shows that the release ended the pending long press;
    // longPresses is still 1 at the end of the test.
    ui.advance(1s);
    EXPECT_EQ(model->labelTaps, 1);
    send(mouseButton(SDL_MOUSEBUTTONDOWN, p));
    // Thirty points is too far for a tap and also gives up the hold, so neither count changes
    // although the button stays down for a second.
    send(motion({p.x, p.y + 30}));
    ui.advance(1s);
    send(mouseButton(SDL_MOUSEBUTTONUP, {p.x, p.y + 30}));
    EXPECT_EQ(model->longPresses, 1);
    EXPECT_EQ(model->labelTaps, 1);
}

TEST_F(WindowInputTest, TypingGoesToTheFocusedFieldAndTheKeysMoveAndSubmit) {
    send(textInput("ignored"));
    EXPECT_EQ(model->name, "") << "no field has the keyboard yet";
    click(centre(withKey("form.name")));
    send(textInput("Zo"));
    send(textInput("\xC3\xAB"));  // ë
    send(textInput("x"));
    send(key(SDLK_BACKSPACE));
    EXPECT_EQ(model->name, "Zo\xC3\xAB");
    // The last character takes two bytes in UTF-8. Removing just one would leave broken text in
    // the model.
    send(key(SDLK_BACKSPACE));
    EXPECT_EQ(model->name, "Zo") << "backspace removes a whole character";
    send(key(SDLK_RETURN));
    EXPECT_EQ(model->submits, 1);
    // Puts the keyboard in the name field again, so that the Tab below starts from a known place
    // whatever Return did to the focus.
    click(centre(withKey("form.name")));
    send(key(SDLK_TAB));
    send(textInput("Oslo"));
    EXPECT_EQ(model->city, "Oslo");
    send(key(SDLK_TAB, KMOD_LSHIFT));
    // The letter lands after "Zo", so coming back with Shift+Tab leaves the caret at the end of
    // the text.
    send(textInput("e"));
    EXPECT_EQ(model->name, "Zoe");
}

// Tab goes on past the fields to the button, where Space and Return press
// it; back in a field, Space is typed (SDL sends it as text too) and nothing
// is pressed.
TEST_F(WindowInputTest, SpaceAndReturnPressTheControlTabReached) {
    // From no focus at all, the three Tabs reach the name, the city and then the button.
    for (int i = 0; i < 3; ++i) send(key(SDLK_TAB));
    send(key(SDLK_SPACE));
    // One press of the space bar arrives as a key and as text. The count of 1 shows that the text
    // half does not press the button again.
    send(textInput(" "));
    EXPECT_EQ(model->taps, 1);
    send(key(SDLK_RETURN));
    EXPECT_EQ(model->taps, 2);
    EXPECT_EQ(model->submits, 0);
    // One step back is the city field. The same pair of events now types a single space, from the
    // text event, and leaves the button's count at 2.
    send(key(SDLK_TAB, KMOD_LSHIFT));
    send(key(SDLK_SPACE));
    send(textInput(" "));
    EXPECT_EQ(model->city, " ");
    EXPECT_EQ(model->taps, 2);
}

TEST_F(WindowInputTest, EscapeDismissesTheSheetAndCloseRequestsQuit) {
    model->sheet = true;
    // The model is a plain struct that reports no change, so the host is told to build the screen
    // again before the sheet can appear.
    ui.host().invalidate();
    ui.settle();
    ASSERT_TRUE(ui.exists(withText("Sheet")));
    send(key(SDLK_ESCAPE));
    EXPECT_FALSE(model->sheet);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Both the application's quit and the window's close button have to come out as the same
    // outcome. Calling handle directly is what lets the test see it.
    EXPECT_EQ(input->handle(quit), WindowInput::Outcome::quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(input->handle(close), WindowInput::Outcome::quit);
}

TEST(WindowInput, TheWheelScrollsTheScrollViewUnderThePointer) {
    std::vector<View> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame({.height = 44}));
    VirtualRuntime rt;
    ScreenDriver ui(ScrollView(VStack(rows)), {300, 400});
    ui.settle();
    WindowInput input(ui.host(), ui.loop());
    double before = ui.find(withText("Row 5")).frame().y;
    // The rows are far taller than the 400 point view, so neither turn meets an end of the list. A
    // negative step moves the content up, so Row 5's y falls by two wheel steps, and one notch
    // back leaves it one step from where it began.
    input.handle(wheel({150, 200}, -2));  // two notches towards the user: further down the list
    ui.settle();
    EXPECT_NEAR(ui.find(withText("Row 5")).frame().y, before - 2 * WindowInput::wheelStep, 0.5);
    input.handle(wheel({150, 200}, 1));
    ui.settle();
    EXPECT_NEAR(ui.find(withText("Row 5")).frame().y, before - WindowInput::wheelStep, 0.5);
}

// A touchpad's fine steps scroll by whole units of the window (pixels on
// X11, half points at twice the scale), what they add up to all told: what
// is shown moves by whole pixels, to be moved instead of painted again.
TEST(WindowInput, FineWheelStepsScrollByWholeUnitsOfTheWindow) {
    std::vector<View> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame({.height = 44}));
    for (double unitsPerPoint : {1.0, 2.0}) {
        SCOPED_TRACE("units per point " + std::to_string(unitsPerPoint));
        VirtualRuntime rt;
        ScreenDriver ui(ScrollView(VStack({.spacing = 0}, rows)), {300, 400});
        ui.settle();
        WindowInput input(ui.host(), ui.loop());
        input.setUnitsPerPoint(unitsPerPoint);
        const double top = ui.find(withText("Row 5")).frame().y;
        // Positive when the list has moved on towards its end, as Row 5's y falls by that amount.
        auto scrolled = [&] { return top - ui.find(withText("Row 5")).frame().y; };
        const float step = -0.013f;  // about half a point
        for (int i = 1; i <= 10; ++i) {
            input.handle(wheel({150, 200}, step));
            ui.settle();
            const double units = scrolled() * unitsPerPoint;
            EXPECT_NEAR(units, std::round(units), 1e-9) << "after step " << i;
            // What a step leaves over has to be carried to the next. At one unit a point, ten
            // steps of about half a point make about five; cutting each to whole units on its own
            // would never move the list. The total may lag the exact sum by one unit at most.
            EXPECT_NEAR(scrolled(), -i * double(step) * WindowInput::wheelStep, 1 / unitsPerPoint) << "after step " << i;
        }
        // Turned back, what was left over is dropped: the first unit back is
        // a unit back.
        const double before = scrolled();
        // This turn is worth exactly one unit. With a downward remainder still held against it,
        // the list would not move back by the whole unit.
        input.handle(wheel({150, 200}, 1.0f / float(WindowInput::wheelStep * unitsPerPoint)));
        ui.settle();
        EXPECT_NEAR(scrolled(), before - 1 / unitsPerPoint, 1e-9);
    }
}

// With Shift the wheel scrolls a row that scrolls across; without, the
// list around it.
TEST(WindowInput, ShiftTurnsTheWheelSideways) {
    std::vector<View> chips, rows;
    // Twelve chips of 80 make 960 points in a 300 point window, so the row has room to scroll
    // across.
    for (int i = 0; i < 12; ++i) chips.push_back(Text("Chip " + std::to_string(i)).frame({.width = 80, .height = 30}));
    for (int i = 0; i < 30; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame({.height = 44}));
    rows.insert(rows.begin(), ScrollView(Axis::horizontal, HStack({.spacing = 0}, chips)));
    VirtualRuntime rt;
    ScreenDriver ui(ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, rows)), {300, 400});
    ui.settle();
    WindowInput input(ui.host(), ui.loop());
    // The middle of the chip row, which is 30 high and first in the list. Both turns happen here,
    // so only Shift decides which view scrolls.
    const Point chipsAt{150, 15};
    const double chipX = ui.find(withText("Chip 0")).frame().x, rowY = ui.find(withText("Row 5")).frame().y;
    // SDL keeps the modifier state for the whole process. It is set just around this one event and
    // put back, or the next turn and later tests would scroll sideways too.
    SDL_SetModState(KMOD_LSHIFT);
    input.handle(wheel(chipsAt, -1));
    SDL_SetModState(KMOD_NONE);
    ui.settle();
    EXPECT_NEAR(ui.find(withText("Chip 0")).frame().x, chipX - WindowInput::wheelStep, 0.5);
    EXPECT_NEAR(ui.find(withText("Row 5")).frame().y, rowY, 0.5);
    input.handle(wheel(chipsAt, -1));
    ui.settle();
    // The chips keep the offset from the first turn while the list moves by one step, although the
    // pointer is still over the chips.
    EXPECT_NEAR(ui.find(withText("Chip 0")).frame().x, chipX - WindowInput::wheelStep, 0.5);
    EXPECT_NEAR(ui.find(withText("Row 5")).frame().y, rowY - WindowInput::wheelStep, 0.5);
}

// Without a mouse wheel the keys scroll: the view under the pointer, else
// the screen's own; a field with the keyboard keeps them for its caret.
TEST(WindowInput, TheScrollingKeysScrollWhenNoFieldHasTheKeyboard) {
    std::vector<View> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(Text("Row " + std::to_string(i)).frame({.height = 44}));
    auto text = std::make_shared<std::string>("abc");
    auto field = Binding<std::string>([text] { return *text; }, [text](const std::string& v) { *text = v; });
    VirtualRuntime rt;
    ScreenDriver ui(VStack({.spacing = 0}, {TextField(L("k.field", "Field"), field).frame({.height = 40}),
                                            ScrollView(VStack({.spacing = 0}, rows))}),
                    {300, 400});
    ui.settle();
    WindowInput input(ui.host(), ui.loop());
    // Takes away the field's height of 40, so it is 0 at rest and negative once the list has
    // moved. The checks therefore use its negation.
    auto offset = [&] { return ui.find(withText("Row 0")).frame().y - 40; };  // how far the list has scrolled up
    // A page is the window's height of 400 less one wheel step. The end is the rows' 1760 less the
    // 360 points left for the list, which is 1400.
    const double page = 400 - WindowInput::wheelStep;
    const double end = 40 * 44 - (400 - 40);
    struct Case {
        const char* name;
        SDL_Keycode key;
        double offsetAfter;
    };
    // Each key starts from where the one before it left the list, so the order of the rows
    // matters: down and page down add up, up takes one step off again, and page down at the end
    // changes nothing. No pointer event has come yet, so the screen's own scroll view answers.
    for (Case c : {Case{"down", SDLK_DOWN, WindowInput::wheelStep}, Case{"page down", SDLK_PAGEDOWN, WindowInput::wheelStep + page},
                   Case{"up", SDLK_UP, page}, Case{"end", SDLK_END, end}, Case{"page down at the end", SDLK_PAGEDOWN, end},
                   Case{"page up", SDLK_PAGEUP, end - page}, Case{"home", SDLK_HOME, 0}}) {
        SCOPED_TRACE(c.name);
        input.handle(key(c.key));
        ui.settle();
        EXPECT_NEAR(-offset(), c.offsetAfter, 0.5);
    }
    // The pointer over the field, which does not scroll: the screen's list does.
    SDL_Event over{};
    over.type = SDL_MOUSEMOTION;
    over.motion.x = 150;
    over.motion.y = 20;
    input.handle(over);
    input.handle(key(SDLK_PAGEDOWN));
    ui.settle();
    EXPECT_NEAR(-offset(), page, 0.5);

    ui.tap(withKey("k.field"));
    // Home comes after End, and the Up and Page Up that follow must leave the caret at the start.
    // That is why the X typed next goes before "abc".
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_PAGEDOWN, SDLK_END, SDLK_HOME, SDLK_UP, SDLK_PAGEUP}) input.handle(key(k));
    ui.settle();
    EXPECT_NEAR(-offset(), page, 0.5) << "the keys stayed with the field";
    input.handle(textInput("X"));
    ui.settle();
    EXPECT_EQ(*text, "Xabc") << "Home took the caret to the start";
}

TEST_F(WindowInputTest, TheEditingKeysMoveSelectAndEditAtTheCaret) {
    model->name = "big red fox";
    click(centre(withKey("form.name")));
    HostInput keyboard(ui.host());
    auto state = [&] { return keyboard.editingState().value(); };
    send(key(SDLK_END));
    // From the end, Ctrl+Left stops before "fox". With Shift it goes on to the start of "red", so
    // the selection takes in the space after the word.
    send(key(SDLK_LEFT, KMOD_LCTRL));
    send(key(SDLK_LEFT, KMOD_LCTRL | KMOD_LSHIFT));
    EXPECT_EQ(state().selectedText(), "red ");
    send(key(SDLK_c, KMOD_LCTRL));
    EXPECT_EQ(Pasteboard::general().string(), "red ");
    send(key(SDLK_HOME));
    send(key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(model->name, "red big red fox");
    // The paste left the caret after "red ", so deleting a word backwards takes the word and its
    // space and restores the old text, with the caret at 0.
    send(key(SDLK_BACKSPACE, KMOD_LCTRL));
    EXPECT_EQ(model->name, "big red fox");
    // Deleting a word forwards stops at the end of "big" and leaves the space, which the next two
    // keys select and cut.
    send(key(SDLK_DELETE, KMOD_LCTRL));
    EXPECT_EQ(model->name, " red fox");
    send(key(SDLK_RIGHT, KMOD_LSHIFT));
    send(key(SDLK_x, KMOD_LCTRL));
    EXPECT_EQ(model->name, "red fox");
    EXPECT_EQ(Pasteboard::general().string(), " ");
    send(key(SDLK_a, KMOD_LCTRL));
    send(textInput("gone"));
    EXPECT_EQ(model->name, "gone");
    // The pasteboard is shared by the whole process, so it is emptied for the tests that run
    // later.
    Pasteboard::general().clear();
}

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo; without Ctrl the keys type.
TEST_F(WindowInputTest, TheUndoKeysUndoAndRedoInTheFieldBeingEdited) {
    click(centre(withKey("form.name")));
    send(textInput("o"));
    send(textInput("a"));
    send(textInput("k"));
    send(key(SDLK_BACKSPACE));
    ASSERT_EQ(model->name, "oa");
    struct Step {
        SDL_Keycode sym;
        Uint16 mod;
        std::string name;
    };
    // The three letters typed in a row undo as one step, the backspace as another: the first undo
    // gives "oak", the second an empty field. Redo walks the same two steps forward and then stays
    // put. Either Ctrl key will do.
    const Step steps[] = {
        {SDLK_z, KMOD_LCTRL, "oak"},
        {SDLK_z, KMOD_RCTRL, ""},
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, "oak"},
        {SDLK_y, KMOD_LCTRL, "oa"},
        {SDLK_y, KMOD_LCTRL, "oa"},  // nothing more to redo
    };
    for (const Step& step : steps) {
        send(key(step.sym, step.mod));
        EXPECT_EQ(model->name, step.name) << SDL_GetKeyName(step.sym) << " with " << step.mod;
    }
    // The letter itself would come as a text event, so the key event has to be left unused.
    EXPECT_EQ(input->handle(key(SDLK_z)), WindowInput::Outcome::ignored) << "a plain z is typed, not a command";
}

TEST_F(WindowInputTest, AnInputMethodsCompositionIsShownAndItsCommitTyped) {
    click(centre(withKey("form.city")));
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strncpy(editing.edit.text, "to", sizeof editing.edit.text - 1);
    send(editing);
    HostInput keyboard(ui.host());
    // Text still being composed shows in the field's editing state only; the model is untouched
    // until the commit.
    EXPECT_EQ(keyboard.editingState()->composition, "to");
    EXPECT_EQ(model->city, "");
    // An empty editing event ends the composition, and the committed text then comes as ordinary
    // input: one character of three bytes.
    editing.edit.text[0] = '\0';
    send(editing);
    send(textInput("\xE6\x9D\xB1"));
    EXPECT_EQ(model->city, "\xE6\x9D\xB1");
    EXPECT_EQ(keyboard.editingState()->composition, "");
}

TEST_F(WindowInputTest, APressInAFieldPlacesTheCaretAndADragSelects) {
    model->city = "Lisbon harbour";
    Rect field = ui.find(withKey("form.city")).contentFrame();
    // Pressing just inside the left edge puts the anchor before the first letter, and dragging to
    // the right edge passes the end of the text, so all of it is selected.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, {field.x + 1, field.midY()}));
    send(motion({field.maxX() - 1, field.midY()}));
    send(mouseButton(SDL_MOUSEBUTTONUP, {field.maxX() - 1, field.midY()}));
    HostInput keyboard(ui.host());
    EXPECT_EQ(keyboard.editingState()->selectedText(), "Lisbon harbour");
    SDL_Event twice = mouseButton(SDL_MOUSEBUTTONDOWN, {field.x + 1, field.midY()});
    // The count in the event makes this a double click, which selects the word under the pointer
    // without the space after it.
    twice.button.clicks = 2;
    send(twice);
    send(mouseButton(SDL_MOUSEBUTTONUP, {field.x + 1, field.midY()}));
    EXPECT_EQ(keyboard.editingState()->selectedText(), "Lisbon");
}

// Held past the field's edge, a drag selects on as the text scrolls, until
// the button comes up.
TEST_F(WindowInputTest, ADragHeldPastAFieldsEdgeScrollsUntilTheButtonIsReleased) {
    // Twelve words make 96 characters, too many for the field's width, so there is hidden text to
    // scroll to.
    for (int i = 0; i < 12; ++i) model->city += "harbour ";
    Rect field = ui.find(withKey("form.city")).contentFrame();
    send(mouseButton(SDL_MOUSEBUTTONDOWN, {field.x + 1, field.midY()}));
    send(motion({field.maxX() + 40, field.midY()}));
    HostInput keyboard(ui.host());
    const std::size_t atTheEdge = keyboard.editingState()->caret;
    // No further motion is sent, so the caret can move on only by the passing of time while the
    // button is held.
    ui.advance(std::chrono::milliseconds(300));
    const std::size_t scrolled = keyboard.editingState()->caret;
    EXPECT_GT(scrolled, atTheEdge);
    send(mouseButton(SDL_MOUSEBUTTONUP, {field.maxX() + 40, field.midY()}));
    const std::size_t released = keyboard.editingState()->caret;
    ui.advance(std::chrono::seconds(2));
    EXPECT_EQ(keyboard.editingState()->caret, released);
    // The caret has not reached the end of the text, so it was the release that stopped it and not
    // a lack of text. The anchor is still where the press began.
    EXPECT_LT(released, model->city.size());
    EXPECT_EQ(keyboard.editingState()->anchor, 0u);
}

// Return over an alert answers it with the button its focus starts on: its
// one plain action that is not destructive, else its cancel action, else
// its first. A field under the alert is not submitted either way.
TEST(WindowInput, ReturnOverAnAlertRunsItsDefaultAction) {
    struct Case {
        const char* name;
        std::vector<ButtonRole> roles;  // ButtonRole::none: a plain action
        int ran;                        // which action Return runs, -1 none
    };
    // Two plain actions count as no single one, so the last row falls to its cancel action at
    // index 1. The row before it has no cancel action and falls to its first. A destructive action
    // is passed over in favour of cancel.
    const Case cases[] = {
        {"OK alone", {ButtonRole::none}, 0},
        {"cancel and save", {ButtonRole::cancel, ButtonRole::none}, 1},
        {"cancel and delete", {ButtonRole::cancel, ButtonRole::destructive}, 0},
        {"two plain choices", {ButtonRole::none, ButtonRole::none}, 0},
        {"cancel and two plain choices", {ButtonRole::none, ButtonRole::cancel, ButtonRole::none}, 1},
    };
    for (const Case& c : cases) {
        VirtualRuntime rt;
        auto shown = std::make_shared<bool>(false);
        // Starts at -1, which no action's index can be, so an alert that ran nothing is told apart
        // from one that ran its first action.
        auto ran = std::make_shared<int>(-1);
        auto submits = std::make_shared<int>(0);
        auto text = std::make_shared<std::string>();
        std::vector<View> actions;
        for (std::size_t i = 0; i < c.roles.size(); ++i)
            actions.push_back(Button("Action " + std::to_string(i), [ran, i] { *ran = int(i); }, c.roles[i]));
        View screen = TextField(L("f", "Field"), Binding<std::string>([text] { return *text; }, [text](const std::string& v) { *text = v; }))
                          .onSubmit([submits] { ++*submits; })
                          .accessibilityIdentifier("field")
                          .alert(Text("Saved"), Binding<bool>([shown] { return *shown; }, [shown](const bool& v) { *shown = v; }), actions);
        ScreenDriver ui{screen, {390, 600}};
        ui.settle();
        WindowInput input(ui.host(), ui.loop());
        // The field has the keyboard when the alert comes up.
        ASSERT_TRUE(ui.tap(withIdentifier("field")));
        *shown = true;
        // The flag is a plain bool behind a pointer, so the host has to be told to build again
        // before the alert shows.
        ui.host().invalidate();
        ui.settle();
        ASSERT_TRUE(ui.alert()) << c.name;
        input.handle(key(SDLK_RETURN));
        ui.settle();
        EXPECT_EQ(*ran, c.ran) << c.name;
        // Every row expects an action to run, so the binding must have been written back to false
        // by now.
        EXPECT_EQ(*shown, c.ran < 0) << c.name << ": an answered alert closes";
        EXPECT_EQ(*submits, 0) << c.name;
    }
}
