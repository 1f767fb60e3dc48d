// Putting the keyboard away on a form screen: the "Done" bar and the drag.

#include "Tundo/Shell/TundoKeyboardDismiss.h"

#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// A form with a field and an editor in a scroll view; `dismissible` applies the modifier.
struct FormScreen : Component {
    bool dismissible = true;
    State<std::string> name{""};
    State<std::string> notes{""};
    // The parameter hides the member of the same name; in the initializer the outer name is the
    // member and the inner one the parameter.
    explicit FormScreen(bool dismissible = true) : dismissible(dismissible) {}
    View body() override {
        View form = ScrollView(VStack({TextField(L("form.name", "Name"), name.binding()),
                                       TextEditor(notes.binding()).accessibilityIdentifier("notes"),
                                       Spacer(2000)}))
                        .navigationTitle(std::string("Form"));
        // The modifier wraps the scroll view inside the stack, so both variants differ in nothing
        // else.
        return NavigationStack(dismissible ? tundoDismissKeyboardOnScroll(form) : form);
    }
};

// Looks at the placement alone, so toolbar items placed elsewhere do not count as the keyboard's
// bar.
bool keyboardBarShown(ScreenDriver& ui) {
    for (auto& item : ui.toolbarItems())
        if (item.placement == ToolbarPlacement::keyboard) return true;
    return false;
}

} // namespace

class DoneButtonTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DoneButtonTest, DoneBarShowsWhileEditingAndPutsTheKeyboardAway) {
    VirtualRuntime rt;
    ScreenDriver ui{FormScreen{}};
    // The parameter becomes a std::string because comparing two const char* would compare
    // addresses, not text.
    Query field = std::string(GetParam()) == "field" ? withKey("form.name") : withIdentifier("notes");
    // Checked before focusing, so the bar found later must have come with the focus.
    EXPECT_FALSE(keyboardBarShown(ui));
    EXPECT_FALSE(ui.exists(withKey("keyboard.done")));

    ui.focus(field);
    // ASSERT ends the test here if the bar is missing, before the button is looked up and
    // measured.
    ASSERT_TRUE(keyboardBarShown(ui));
    auto done = ui.find(withKey("keyboard.done"));
    EXPECT_EQ(done.text(), "Done");
    // The flexible space puts the button at the trailing end of the bar.
    EXPECT_GT(done.frame().x, 390 / 2.0);

    EXPECT_TRUE(ui.tap(withKey("keyboard.done")));
    EXPECT_FALSE(ui.find(field).isFocused());
    EXPECT_FALSE(keyboardBarShown(ui));
}

// Runs the test once per input kind; the parameter also serves as the test's name suffix.
INSTANTIATE_TEST_SUITE_P(KeyboardDismiss, DoneButtonTest, ::testing::Values("field", "editor"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A row pairs the screen variant with the focus expected after the drag: "modified" loses it,
// "plain" keeps it.
struct DragCase {
    const char* name;
    bool dismissible;
    bool stillFocused;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ScrollDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(ScrollDragTest, DraggingTheContentLowersTheKeyboardOnlyOnAModifiedScreen) {
    VirtualRuntime rt;
    ScreenDriver ui{FormScreen(GetParam().dismissible)};
    // The field needs focus first, or the modified screen would pass without the drag doing
    // anything.
    ui.focus(withKey("form.name"));
    ui.drag(ofKind(ViewKind::scrollView), {0, 120});
    EXPECT_EQ(ui.find(withKey("form.name")).isFocused(), GetParam().stillFocused);
}

INSTANTIATE_TEST_SUITE_P(KeyboardDismiss, ScrollDragTest,
                         ::testing::Values(DragCase{"modified", true, false}, DragCase{"plain", false, true}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// The call is static and gets no reference to the screen, and FormScreen(false) leaves out the
// modifier, so losing focus can only come from resignFirstResponder().
TEST(KeyboardDismiss, ResigningReachesAFieldOfAnotherScreenAndIsHarmlessWithoutOne) {
    VirtualRuntime rt;
    ScreenDriver ui{FormScreen(false)};
    TundoKeyboardDismiss::resignFirstResponder();  // nothing focused: nothing happens
    ui.focus(withKey("form.name"));
    TundoKeyboardDismiss::resignFirstResponder();
    // The call did not go through the driver, so the screen is settled before its focus is read.
    ui.settle();
    EXPECT_FALSE(ui.find(withKey("form.name")).isFocused());
}
