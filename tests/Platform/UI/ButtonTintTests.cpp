// What colour a control's label (its text and its symbol) is drawn in, by
// the control's style and by where it stands: on a screen, in a list row, in
// an open menu, in a navigation bar (a light one and a dark one), in an alert
// or a confirmation dialog, or as a row's swipe action.

#include "Platform/UI/Testing/ScreenDriver.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Checks the drawn colour of a control's text and symbol against a table of cases. Each row goes
// through screenFor, which calls control to build the styled control and sets it in its place
// beside a neutral text, "elsewhere". A fresh driver shows that screen, opens the menu or swipes
// the row where needed, and its draw list is searched with find. The label must have the row's
// colour, while the neighbour and an alert's or dialog's title must not pick it up. The screen has
// to be brought to the right state before the draw list is taken.
enum class Place { screen, listRow, menuItem, menuLabel, toolbar, darkToolbar, alert, dialog, swipeAction };
enum class Kind { button, destructive, cancel, navigationLink, link, photosPicker };
// Where the screen itself gave a colour: none, the label, the control, or a
// container around it (with a plain button style as well).
enum class Colouring { none, label, labelPrimary, control, container };

// Two fixed colours that tell where a label's colour came from: kTint is given only through
// tint(), kInk only through foregroundStyle(). Neither has a dark value of its own, so a tinted
// item on the dark bar is still expected in plain kTint.
const Color kTint = Color::hex(0x2F6F4E);
const Color kInk = Color::hex(0x1F2A24);

const char* placeName(Place p) {
    switch (p) {
    case Place::screen: return "on a screen";
    case Place::listRow: return "in a list row";
    case Place::menuItem: return "in a menu";
    case Place::menuLabel: return "as a menu's label";
    case Place::toolbar: return "in a toolbar";
    case Place::darkToolbar: return "in a dark toolbar";
    case Place::alert: return "in an alert";
    case Place::dialog: return "in a confirmation dialog";
    case Place::swipeAction: return "as a swipe action";
    }
    // Reached only by a value outside the enum. A new place needs its own case here and in
    // screenFor.
    return "?";
}

// One row of the table, filled by position, so the order of the fields matters. The flag for
// disabled comes last with a default, which lets rows leave it out.
struct Case {
    Place place;
    Kind kind;
    ButtonStyle style;
    bool tinted;  // .tint() given on the control
    Colouring colouring;
    // The colour expected of both the text and the symbol, before any dimming. A disabled tinted
    // button still lists kTint here, as its dimming is checked through the opacity.
    Color shown;
    bool disabled = false;
};

// Builds the control from the inside out: the label with its own colour, the control around it,
// then style, tint, colour and disabled state on the outside. Colouring::container does nothing
// here; screenFor applies it.
View control(const Case& c) {
    View label = Label("Go", "star");
    if (c.colouring == Colouring::label) label = label.foregroundStyle(kInk);
    // Primary is also what an uncoloured plain button shows, so this tells a primary that was
    // asked for from one that is a default. On a tinted automatic button the row expects primary,
    // where an uncoloured label would be kTint.
    if (c.colouring == Colouring::labelPrimary) label = label.foregroundColor(Color::primary);
    View v;
    switch (c.kind) {
    case Kind::button: v = Button(label, [] {}); break;
    case Kind::destructive: v = Button(label, [] {}, ButtonRole::destructive); break;
    case Kind::cancel: v = Button(label, [] {}, ButtonRole::cancel); break;
    case Kind::navigationLink: v = NavigationLink(Text("next"), label); break;
    case Kind::link: v = Link(label, "https://tundo.test/help"); break;
    case Kind::photosPicker: v = PhotosPicker(Binding<std::vector<PhotoPickerItem>>::constant({}), 1, label); break;
    }
    // A menu's label replaces the control built above, so the kind has no effect in this place,
    // though the label's own colouring does. This has to come before the modifiers below, or they
    // would land on the discarded control and not on the menu.
    if (c.place == Place::menuLabel) v = Menu(label, {Button("Item", [] {})});
    v = v.buttonStyle(c.style);
    if (c.tinted) v = v.tint(kTint);
    // Set around the control and not on its label, and still expected to win over the tint: a row
    // with both kTint and this colouring shows kInk.
    if (c.colouring == Colouring::control) v = v.foregroundStyle(kInk);
    if (c.disabled) v = v.disabled(true);
    return v;
}

// The screen showing the case's control, and what a user does to bring it up.
View screenFor(const Case& c) {
    // The neighbour in each layout. It is given no colour of its own, so a tint or ink that leaks
    // out of the control shows up on it.
    View other = Text("elsewhere");
    switch (c.place) {
    case Place::screen:
    // A menu's label needs no layout of its own, as control has already made the menu.
    case Place::menuLabel: return VStack({control(c), other});
    case Place::listRow: return List({Section({control(c), other})});
    case Place::menuItem: {
        View item = control(c);
        // The item is not on screen until the menu is opened, which the test does by tapping
        // "Open". That label differs from "Go", so the two can't be confused in the draw list.
        return VStack({Menu(Text("Open"), {item}), other});
    }
    case Place::toolbar:
    case Place::darkToolbar: {
        View content = other.toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing, control(c)}});
        // The dark scheme is asked for the bar alone. The neighbour is the page's content, so it
        // is still expected in the light primary colour while the bar's items take their dark
        // colours.
        if (c.place == Place::darkToolbar) content = content.toolbarColorScheme(ColorScheme::dark);
        return NavigationStack(content.navigationTitle("Title"));
    }
    case Place::alert:
    case Place::dialog: {
        View presenter = other;
        // Colours what presents the alert or dialog, not its actions. Such a row expects the
        // accent colour: kInk would mean the surrounding colour got in, and primary would mean the
        // plain style did.
        if (c.colouring == Colouring::container) presenter = presenter.foregroundStyle(kInk).buttonStyle(ButtonStyle::plain);
        // The constant binding has it presented from the start, so the test needs no tap to bring
        // it up.
        if (c.place == Place::alert) return presenter.alert(Text("Sure?"), Binding<bool>::constant(true), {control(c)});
        // The title is asked to be visible because the test looks for "Sure?" in a dialog as well
        // as in an alert.
        return presenter.confirmationDialog(Text("Sure?"), Binding<bool>::constant(true), Visibility::visible, {control(c)});
    }
    case Place::swipeAction:
        // The identifier is what the test drags by. The action belongs to the first row and
        // "elsewhere" is a row of its own.
        return List({Text("row").accessibilityIdentifier("row").swipeActions({control(c)}), other});
    }
    return other;
}

// Returns the first matching command, or null if there is none. The pointer points into the list
// passed in, so that list must be kept alive and unchanged while the result is used; a temporary
// would leave it dangling.
const DrawCommand* find(const std::vector<DrawCommand>& list, DrawCommand::Kind kind, const std::string& what) {
    auto it = std::find_if(list.begin(), list.end(), [&](const DrawCommand& d) {
        // Texts are matched by their string, and any other kind by its image name.
        return d.kind == kind && (kind == DrawCommand::Kind::text ? d.text == what : d.imageName == what);
    });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TEST(ButtonLabelColour, FollowsTheStyleAndWhereTheControlStands) {
    VirtualRuntime rt;
    using S = ButtonStyle;
    using C = Colouring;
    const Color accent = Color::accentColor, primary = Color::primary, red = Color::red, white = Color::white;
    const std::vector<Case> cases = {
        // On a screen: tinted unless plain; prominent is white on its fill.
        {Place::screen, Kind::button, S::automatic, true, C::none, kTint},
        {Place::screen, Kind::button, S::automatic, false, C::none, accent},
        {Place::screen, Kind::button, S::borderless, true, C::none, kTint},
        {Place::screen, Kind::button, S::plain, true, C::none, primary},
        {Place::screen, Kind::button, S::bordered, true, C::none, kTint},
        {Place::screen, Kind::button, S::borderedProminent, true, C::none, white},
        {Place::screen, Kind::destructive, S::automatic, true, C::none, red},
        {Place::screen, Kind::destructive, S::plain, false, C::none, red},
        {Place::screen, Kind::navigationLink, S::automatic, true, C::none, kTint},
        {Place::screen, Kind::navigationLink, S::plain, true, C::none, primary},
        {Place::screen, Kind::link, S::automatic, false, C::none, accent},
        {Place::screen, Kind::photosPicker, S::automatic, true, C::none, kTint},
        {Place::screen, Kind::photosPicker, S::plain, true, C::none, primary},
        // What the screen coloured keeps its colour, the primary colour too.
        {Place::screen, Kind::button, S::automatic, true, C::label, kInk},
        {Place::screen, Kind::button, S::automatic, true, C::labelPrimary, primary},
        {Place::screen, Kind::button, S::automatic, true, C::control, kInk},
        {Place::screen, Kind::destructive, S::automatic, true, C::label, kInk},
        {Place::screen, Kind::button, S::borderedProminent, true, C::label, kInk},
        // Disabled: the same colour, dimmed.
        {Place::screen, Kind::button, S::automatic, true, C::none, kTint, true},
        // A list row: buttons and links are tinted, a navigation link's row is not.
        {Place::listRow, Kind::button, S::automatic, true, C::none, kTint},
        {Place::listRow, Kind::button, S::automatic, false, C::none, accent},
        {Place::listRow, Kind::button, S::plain, true, C::none, primary},
        {Place::listRow, Kind::destructive, S::automatic, true, C::none, red},
        {Place::listRow, Kind::navigationLink, S::automatic, true, C::none, primary},
        {Place::listRow, Kind::navigationLink, S::borderless, true, C::none, kTint},
        {Place::listRow, Kind::link, S::automatic, true, C::none, kTint},
        {Place::listRow, Kind::photosPicker, S::automatic, false, C::none, accent},
        // A menu's items are in the primary colour; its label is tinted.
        {Place::menuItem, Kind::button, S::automatic, true, C::none, primary},
        {Place::menuItem, Kind::destructive, S::automatic, true, C::none, red},
        {Place::menuItem, Kind::navigationLink, S::automatic, true, C::none, primary},
        {Place::menuLabel, Kind::button, S::automatic, true, C::none, kTint},
        {Place::menuLabel, Kind::button, S::automatic, false, C::none, accent},
        {Place::menuLabel, Kind::button, S::plain, true, C::none, primary},
        {Place::menuLabel, Kind::button, S::automatic, true, C::label, kInk},
        // A navigation bar's items; on a dark bar white stands for the accent colour.
        {Place::toolbar, Kind::button, S::automatic, false, C::none, accent},
        {Place::toolbar, Kind::button, S::automatic, true, C::none, kTint},
        {Place::toolbar, Kind::button, S::plain, false, C::none, primary},
        {Place::toolbar, Kind::destructive, S::automatic, false, C::none, red},
        {Place::toolbar, Kind::navigationLink, S::automatic, false, C::none, accent},
        {Place::darkToolbar, Kind::button, S::automatic, false, C::none, white},
        {Place::darkToolbar, Kind::button, S::automatic, true, C::none, kTint},
        {Place::darkToolbar, Kind::button, S::plain, false, C::none, white},
        {Place::darkToolbar, Kind::destructive, S::automatic, false, C::none, red.resolved(ColorScheme::dark)},
        {Place::darkToolbar, Kind::button, S::borderedProminent, false, C::none, white},
        // An alert's and a dialog's actions, whatever the screen around them set.
        {Place::alert, Kind::button, S::automatic, false, C::none, accent},
        {Place::alert, Kind::cancel, S::automatic, false, C::none, accent},
        {Place::alert, Kind::destructive, S::automatic, false, C::none, red},
        {Place::alert, Kind::button, S::automatic, false, C::container, accent},
        {Place::dialog, Kind::button, S::automatic, true, C::none, kTint},
        {Place::dialog, Kind::cancel, S::automatic, false, C::none, accent},
        {Place::dialog, Kind::destructive, S::automatic, false, C::none, red},
        {Place::dialog, Kind::button, S::automatic, false, C::container, accent},
        // A swipe action's label is white on its red or grey.
        {Place::swipeAction, Kind::button, S::automatic, true, C::none, white},
        {Place::swipeAction, Kind::destructive, S::automatic, false, C::none, white},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message. Kind, style and colouring appear as their enum
        // numbers, so "kind 0" with "colouring 0" is a button the screen gave no colour;
        // reordering those enums changes what the numbers mean.
        const std::string at = std::string("kind ") + std::to_string(int(c.kind)) + " in style " + std::to_string(int(c.style)) +
                               " " + placeName(c.place) + (c.tinted ? ", tinted" : "") + ", colouring " +
                               std::to_string(int(c.colouring)) + (c.disabled ? ", disabled" : "");
        // A new driver for each row, so an opened menu or a swiped row does not carry over into
        // the next.
        ScreenDriver ui{screenFor(c)};
        if (c.place == Place::menuItem) ASSERT_TRUE(ui.tap(withText("Open"))) << at;
        // The action is drawn only once the row has been pulled 80 to the left. A failed ASSERT
        // here leaves the whole test, so later rows are not run, whereas a failed EXPECT lets them
        // go on.
        if (c.place == Place::swipeAction) ASSERT_TRUE(ui.drag(withIdentifier("row"), {-80, 0})) << at;
        const auto list = ui.drawList();
        const DrawCommand* text = find(list, DrawCommand::Kind::text, "Go");
        const DrawCommand* icon = find(list, DrawCommand::Kind::image, "star");
        // Both pointers are dereferenced below, so a missing text or symbol has to stop the test
        // here.
        ASSERT_TRUE(text && icon) << at << "\n" << ui.dump();
        EXPECT_EQ(text->style, ShapeStyle(c.shown)) << at << ": " << describe(text->style);
        EXPECT_EQ(icon->style, ShapeStyle(c.shown)) << at << ": the symbol, " << describe(icon->style);
        // Disabling changes the opacity and not the style: the disabled row expects kTint at 0.35,
        // the others their colour at 1.
        EXPECT_DOUBLE_EQ(text->opacity, c.disabled ? 0.35 : 1) << at;
        // The colour stays inside the control.
        const DrawCommand* other = find(list, DrawCommand::Kind::text, "elsewhere");
        ASSERT_TRUE(other) << at;
        // With a coloured container the neighbour is itself the presenter drawn in kInk, so it
        // can't be expected in primary.
        if (c.colouring != Colouring::container) EXPECT_EQ(other->style, ShapeStyle(primary)) << at << ": beside it";
        if (c.place == Place::alert || c.place == Place::dialog) {
            const DrawCommand* title = find(list, DrawCommand::Kind::text, "Sure?");
            ASSERT_TRUE(title) << at;
            // Holds for the container rows too: the title stays primary although the view
            // presenting it is in kInk.
            EXPECT_EQ(title->style, ShapeStyle(primary)) << at << ": the title";
        }
    }
}
