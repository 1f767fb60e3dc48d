// The accessibility snapshot a screen reader reads (roles, names, values,
// states, hidden and combined elements, bars and presented layers) and the
// actions it takes through it.

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Passes the same text for both arguments of L, so a test can look for the very words it wrote.
LocalizedString spokenKey(const char* text) { return L(text, text); }

// Settles the screen first, so that changes still pending are in the snapshot. The result is a
// copy of one moment: after an action, take another to see its effect. "Tundo" becomes the name of
// the window node.
AccessibilitySnapshot readerSnapshot(ScreenDriver& ui) {
    ui.settle();
    return accessibilitySnapshot(ui.host(), "Tundo");
}

// Returns the first match, or null. The pointer leads into the snapshot's own nodes, so it ends
// with that snapshot and must be looked up again once the variable is assigned a new one.
const AccessibleNode* nodeWithId(const AccessibilitySnapshot& s, const std::string& id) {
    for (const auto& n : s.nodes)
        if (n.identifier == id) return &n;
    return nullptr;
}
// Finds by spoken name with the same rules as nodeWithId. Names may repeat on a screen, in which
// case the first in node order is returned.
const AccessibleNode* nodeNamed(const AccessibilitySnapshot& s, const std::string& name) {
    for (const auto& n : s.nodes)
        if (n.name == name) return &n;
    return nullptr;
}
// Keeps the order of the nodes, so comparing the whole list checks the reading order too, and that
// nothing extra is read.
std::vector<std::string> namesWithRole(const AccessibilitySnapshot& s, AccessibleRole role) {
    std::vector<std::string> out;
    for (const auto& n : s.nodes)
        if (n.role == role) out.push_back(n.name);
    return out;
}
// Children are positions in the snapshot's node list, unlike the ids that actions take; the two
// must not be mixed.
std::vector<AccessibleRole> rolesUnder(const AccessibilitySnapshot& s, const AccessibleNode& n) {
    std::vector<AccessibleRole> out;
    for (std::size_t c : n.children) out.push_back(s.nodes[c].role);
    return out;
}

// A component whose body is a symbol's button, labelled where it is used.
struct SymbolButton : Component {
    // The button has no words of its own. A label set on the component from outside has to reach
    // the button inside it, which the "wrapped" case checks.
    View body() override { return Button(SystemImage("photo"), [] {}); }
};

} // namespace

TEST(AccessibilitySnapshot, EachKindIsReadWithItsRoleNameAndValue) {
    VirtualRuntime rt;
    State<bool> on{true};
    State<std::string> email{"mia@tundo.test"};
    // Eight characters but nine bytes in UTF-8, because of the ä. The eight bullets expected
    // further down show that the mask counts characters, not bytes.
    State<std::string> secret{"pässword"};
    State<double> level{0.5};
    State<int> helpers{2};
    State<std::string> category{"garden"};
    struct Case {
        const char* id;
        AccessibleRole role;
        const char* name;
        const char* value;
    };
    // Each id matches an accessibilityIdentifier in the tree below, so a new kind needs an entry
    // in both. Text fields have an empty value here because their contents come in the node's
    // text. Values are what the user would hear: 0.5 on the slider is "50%", step 1 of 4 is "25%",
    // and the picker gives the title "Garden" for the tag "garden".
    const Case cases[] = {
        {"button", AccessibleRole::pushButton, "Save", ""},
        {"symbol", AccessibleRole::pushButton, "Close", ""},
        {"labelled", AccessibleRole::pushButton, "Edit, Mia", ""},
        {"wrapped", AccessibleRole::pushButton, "Attach photo", ""},
        {"toggle", AccessibleRole::toggleButton, "Notify me", ""},
        {"email", AccessibleRole::entry, "E-mail", ""},
        {"password", AccessibleRole::passwordText, "Password", ""},
        {"link", AccessibleRole::link, "Terms", ""},
        {"heading", AccessibleRole::heading, "Your tasks", ""},
        {"text", AccessibleRole::label, "3 offers", ""},
        {"photo", AccessibleRole::image, "Profile photo", ""},
        {"slider", AccessibleRole::slider, "", "50%"},
        {"stepper", AccessibleRole::spinButton, "Helpers", "2"},
        {"progress", AccessibleRole::progressBar, "", "25%"},
        {"picker", AccessibleRole::comboBox, "Category", "Garden"},
        {"row", AccessibleRole::label, "Mia Chen, 4.9 stars", ""},
        {"tap", AccessibleRole::pushButton, "Open the map", ""},
        {"valued", AccessibleRole::label, "Budget", "$40"},
    };
    // The "labelled" button joins its text and its symbol's label into "Edit, Mia". The "row" is
    // joined in the same way, but its star has no label and so adds nothing to the name.
    ScreenDriver ui{ScrollView(VStack({
        Button(spokenKey("Save"), [] {}).accessibilityIdentifier("button"),
        Button(SystemImage("xmark"), [] {}).accessibilityLabel(spokenKey("Close")).accessibilityIdentifier("symbol"),
        Button(HStack({Text("Edit"), SystemImage("pencil").accessibilityLabel(spokenKey("Mia"))}), [] {}).accessibilityIdentifier("labelled"),
        View(SymbolButton()).accessibilityLabel(spokenKey("Attach photo")).accessibilityIdentifier("wrapped"),
        Toggle(spokenKey("Notify me"), on.binding()).accessibilityIdentifier("toggle"),
        TextField(spokenKey("E-mail"), email.binding()).accessibilityIdentifier("email"),
        SecureField(spokenKey("Password"), secret.binding()).accessibilityIdentifier("password"),
        Link(spokenKey("Terms"), "https://tundo.test/terms").accessibilityIdentifier("link"),
        Text("Your tasks").accessibilityAddTraits(AccessibilityTraits::isHeader).accessibilityIdentifier("heading"),
        Text("3 offers").accessibilityIdentifier("text"),
        SystemImage("person.crop.circle").accessibilityLabel(spokenKey("Profile photo")).accessibilityIdentifier("photo"),
        Slider(level.binding()).accessibilityIdentifier("slider"),
        Stepper(spokenKey("Helpers"), helpers.binding(), 1, 5).accessibilityIdentifier("stepper"),
        ProgressView(1, 4).accessibilityIdentifier("progress"),
        Picker(spokenKey("Category"), category.binding(), {Text("Garden").tag(std::string("garden")), Text("Moving").tag(std::string("moving"))})
            .accessibilityIdentifier("picker"),
        HStack({Text("Mia Chen"), SystemImage("star.fill"), Text("4.9 stars")})
            .accessibilityElement(AccessibilityChildBehavior::combine)
            .accessibilityIdentifier("row"),
        Text("Open the map").onTapGesture([] {}).accessibilityIdentifier("tap"),
        Text("Budget").accessibilityValue(std::string("$40")).accessibilityIdentifier("valued"),
    }))};
    const auto s = readerSnapshot(ui);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const AccessibleNode* n = nodeWithId(s, c.id);
        // A missing node ends the whole test here, since the checks after it would read through a
        // null pointer; the trace says which id it was.
        ASSERT_NE(n, nullptr);
        // Compares the names of the roles rather than the enum values, so a failure prints words.
        EXPECT_STREQ(roleName(n->role), roleName(c.role));
        EXPECT_EQ(n->name, c.name);
        EXPECT_EQ(n->value, c.value);
        EXPECT_TRUE(n->children.empty()) << "a control's label is read as its name, not as elements of its own";
    }
    EXPECT_TRUE(has(nodeWithId(s, "toggle")->states, AccessibleState::checked));
    EXPECT_EQ(nodeWithId(s, "email")->text->text, "mia@tundo.test");
    EXPECT_EQ(nodeWithId(s, "password")->text->text, "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022") << "never the password itself";
    EXPECT_TRUE(has(nodeWithId(s, "email")->states, AccessibleState::editable | AccessibleState::singleLine));
    const auto range = nodeWithId(s, "stepper")->range;
    ASSERT_TRUE(range);
    // The current value 2 comes first, then the bounds 1 and 5 given to the Stepper.
    EXPECT_EQ(*range, (AccessibleNode::Range{2, 1, 5, 1}));
    EXPECT_EQ(s.nodes[0].role, AccessibleRole::window);
    EXPECT_EQ(s.nodes[0].name, "Tundo");
}

TEST(AccessibilitySnapshot, HiddenAndDecorativeViewsAreLeftOutAndCombinedOnesAreOneNode) {
    VirtualRuntime rt;
    // Four ways of being out of sight are tried: hidden from readers directly, hidden through a
    // parent, not drawn, and fully transparent. The parent's case matters because its text carries
    // no mark of its own.
    ScreenDriver ui{VStack({
        Text("Shown"),
        Text("Hidden by the screen").accessibilityHidden(),
        VStack({Text("Inside a hidden stack")}).accessibilityHidden(),
        Text("Never drawn").hidden(),
        Text("Transparent").opacity(0),
        SystemImage("sparkles"),  // no label: decorative
        HStack({Text("Paula"), Text("Poster")}).accessibilityElement(AccessibilityChildBehavior::combine),
        VStack({Text("One"), Text("Two")}).accessibilityElement(AccessibilityChildBehavior::contain).accessibilityIdentifier("group"),
    })};
    const auto s = readerSnapshot(ui);
    // The combined stack is one label, "Paula, Poster", while the contained one keeps "One" and
    // "Two" as labels of their own.
    EXPECT_EQ(namesWithRole(s, AccessibleRole::label), (std::vector<std::string>{"Shown", "Paula, Poster", "One", "Two"}));
    EXPECT_TRUE(namesWithRole(s, AccessibleRole::image).empty());
    const AccessibleNode* group = nodeWithId(s, "group");
    ASSERT_NE(group, nullptr);
    // A contained group is a node in its own right, a panel around its two texts, and can be found
    // by its identifier.
    EXPECT_EQ(group->role, AccessibleRole::panel);
    EXPECT_EQ(group->children.size(), 2u);
}

TEST(AccessibilitySnapshot, ATappedViewIsAButtonNamedByWhatItShowsAndKeepsTheControlsInIt) {
    VirtualRuntime rt;
    // The tap alone must already make the card a button; adding the trait as well must change
    // neither its name nor its children.
    for (const bool traitToo : {false, true}) {
        SCOPED_TRACE(traitToo ? "tapped, with the button trait" : "tapped");
        int opened = 0, dismissed = 0;
        View card = HStack({Text("9:00 AM"), SystemImage("checkmark").accessibilityLabel(spokenKey("Available")),
                            VStack({Button(SystemImage("xmark"), [&] { ++dismissed; }).accessibilityLabel(spokenKey("Dismiss"))})})
                        .onTapGesture([&] { ++opened; });
        if (traitToo) card = card.accessibilityAddTraits(AccessibilityTraits::isButton);
        ScreenDriver ui{VStack({card.accessibilityIdentifier("card")})};
        const auto s = readerSnapshot(ui);
        const AccessibleNode* n = nodeWithId(s, "card");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->role, AccessibleRole::pushButton);
        EXPECT_EQ(n->name, "9:00 AM, Available") << "its own buttons are not part of its name";
        ASSERT_EQ(rolesUnder(s, *n), std::vector<AccessibleRole>{AccessibleRole::pushButton}) << "nor hidden in it";
        // Reached by position in the node list, while the action below goes by id.
        const AccessibleNode& dismiss = s.nodes[n->children[0]];
        EXPECT_EQ(dismiss.name, "Dismiss");
        EXPECT_TRUE(performAccessibleAction(ui.host(), dismiss.id, AccessibleAction::press));
        ui.settle();
        EXPECT_TRUE(performAccessibleAction(ui.host(), n->id, AccessibleAction::press));
        ui.settle();
        // Each press reached just its own action: pressing Dismiss did not open the card around
        // it, and pressing the card did not dismiss it.
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(opened, 1);
    }
}

TEST(AccessibilitySnapshot, StatesFollowTheScreen) {
    VirtualRuntime rt;
    State<std::string> text;
    // Starts as true, so the field takes the focus without a tap, once the screen has settled.
    FocusState<bool> focused{true};
    ScreenDriver ui{VStack({
        Button(spokenKey("Send"), [] {}).disabled(true),
        Button(spokenKey("Pay"), [] {}).accessibilityAddTraits(AccessibilityTraits::isSelected),
        TextField(spokenKey("Message"), text.binding()).focused(focused.binding()),
    })};
    ui.settle();
    const auto s = readerSnapshot(ui);
    const AccessibleNode* send = nodeNamed(s, "Send");
    const AccessibleNode* pay = nodeNamed(s, "Pay");
    const AccessibleNode* field = nodeNamed(s, "Message");
    EXPECT_FALSE(has(send->states, AccessibleState::enabled));
    // A disabled button is still read, but the keyboard cannot land on it.
    EXPECT_FALSE(has(send->states, AccessibleState::focusable));
    EXPECT_TRUE(has(pay->states, AccessibleState::enabled | AccessibleState::focusable | AccessibleState::showing));
    EXPECT_TRUE(has(pay->states, AccessibleState::selected));
    EXPECT_TRUE(has(field->states, AccessibleState::focused));
    // The snapshot names the focused node by id, so it has to agree with the state on the node
    // itself.
    EXPECT_EQ(s.focused, field->id);
    EXPECT_GT(field->extents.width, 0);
}

TEST(AccessibilitySnapshot, ListRowsAreItemsAndSegmentsAreTabs) {
    VirtualRuntime rt;
    // The second segment is chosen at first, so the selected state cannot pass merely by falling
    // on the first tab.
    State<int> tab{1};
    ScreenDriver ui{VStack({
        Picker(spokenKey("Show"), tab.binding(), {Text("Tasks").tag(0), Text("People").tag(1)}).pickerStyle(PickerStyle::segmented),
        // A row that shows nothing (an error line with no error) is no item.
        List({when(false, [] { return Text("No connection"); }), HStack({Text("Fix the fence"), Text("$40")}),
              Button(spokenKey("Add a task"), [] {})}),
    })};
    const auto s = readerSnapshot(ui);
    const AccessibleNode* tabs = nullptr;
    const AccessibleNode* list = nullptr;
    for (const auto& n : s.nodes) {
        if (n.role == AccessibleRole::pageTabList) tabs = &n;
        if (n.role == AccessibleRole::list) list = &n;
    }
    ASSERT_TRUE(tabs && list);
    EXPECT_EQ(rolesUnder(s, *tabs), (std::vector<AccessibleRole>{AccessibleRole::pageTab, AccessibleRole::pageTab}));
    EXPECT_FALSE(has(s.nodes[tabs->children[0]].states, AccessibleState::selected));
    EXPECT_TRUE(has(s.nodes[tabs->children[1]].states, AccessibleState::selected));
    EXPECT_EQ(s.nodes[tabs->children[1]].name, "People");
    // Three rows are given and two are read. The empty one disappears, the stack becomes a list
    // item holding its two texts, and a row that is itself a button is read as the button, with no
    // item around it.
    EXPECT_EQ(rolesUnder(s, *list), (std::vector<AccessibleRole>{AccessibleRole::listItem, AccessibleRole::pushButton}));
    EXPECT_EQ(s.nodes[list->children[0]].children.size(), 2u);
    // Choosing a tab through the reader chooses it on the screen.
    EXPECT_TRUE(performAccessibleAction(ui.host(), s.nodes[tabs->children[0]].id, AccessibleAction::press));
    // The binding has already changed when the action returns; no settling is needed to read it.
    EXPECT_EQ(*tab, 0);
}

TEST(AccessibilitySnapshot, ABarHasItsTitleAndBackButtonAndModalLayersHideWhatTheyCover) {
    VirtualRuntime rt;
    State<std::vector<std::string>> path;
    State<bool> asking{false};
    // The screen and the alert both have a button called Delete. Before the alert opens there is
    // only the screen's, which makes the tap by text below unambiguous.
    ScreenDriver ui{NavigationStack(path.binding(), VStack({Button(spokenKey("Delete"), [&] { asking = true; })})
                                        .navigationTitle(spokenKey("Tasks"))
                                        .navigationDestination<std::string>([](const std::string& id) {
                                            return Text("Task " + id).navigationTitle(spokenKey("Task"));
                                        })
                                        .alert(Text("Delete the task?"), asking.binding(),
                                               {Button(spokenKey("Cancel"), [] {}, ButtonRole::cancel),
                                                Button(spokenKey("Delete"), [] {}, ButtonRole::destructive)},
                                               Text("It cannot be undone.")))};
    auto s = readerSnapshot(ui);
    EXPECT_EQ(namesWithRole(s, AccessibleRole::heading), (std::vector<std::string>{"Tasks"}));
    EXPECT_EQ(nodeNamed(s, "Back"), nullptr) << "no back button at the root";

    ui.tap(withText("Delete"));
    // Replaces the snapshot, so node pointers taken from the earlier one may not be used from here
    // on.
    s = readerSnapshot(ui);
    const AccessibleNode* alert = nodeNamed(s, "Delete the task?");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role, AccessibleRole::alert);
    EXPECT_EQ(alert->description, "It cannot be undone.");
    EXPECT_TRUE(has(alert->states, AccessibleState::modal));
    EXPECT_EQ(namesWithRole(s, AccessibleRole::heading), std::vector<std::string>{}) << "the screen under the alert is out of reach";
    // Two buttons, not three: the screen's own Delete is covered by the alert, and the list holds
    // only what the alert offers.
    EXPECT_EQ(namesWithRole(s, AccessibleRole::pushButton), (std::vector<std::string>{"Cancel", "Delete"}));
    EXPECT_TRUE(performAccessibleAction(ui.host(), nodeNamed(s, "Cancel")->id, AccessibleAction::press));
    ui.settle();
    // The Cancel button's action is empty, so it is the alert itself that sets the binding back to
    // false.
    EXPECT_FALSE(*asking);

    // Writing to the path pushes the screen for task 7, whose title replaces "Tasks" as the only
    // heading.
    path = std::vector<std::string>{"7"};
    ui.settle();
    s = readerSnapshot(ui);
    EXPECT_EQ(namesWithRole(s, AccessibleRole::heading), (std::vector<std::string>{"Task"}));
    const AccessibleNode* back = nodeNamed(s, "Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->role, AccessibleRole::pushButton);
    EXPECT_TRUE(performAccessibleAction(ui.host(), back->id, AccessibleAction::press));
    ui.settle();
    // The back button takes the entry off the bound path, so the screen and the state agree after
    // a press through the reader.
    EXPECT_TRUE(path->empty());
}

TEST(AccessibilitySnapshot, AnOpenMenuIsAMenuOfItems) {
    VirtualRuntime rt;
    State<std::string> sort{"new"};
    ScreenDriver ui{VStack({Picker(spokenKey("Sort"), sort.binding(),
                                   {Text("Newest").tag(std::string("new")), Text("Closest").tag(std::string("near"))})})};
    auto s = readerSnapshot(ui);
    const AccessibleNode* box = nodeNamed(s, "Sort");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(has(box->states, AccessibleState::expanded));
    // The press opens the picker's menu. The box pointer is not used after this, because the next
    // snapshot takes the place of the one it points into.
    ASSERT_TRUE(performAccessibleAction(ui.host(), box->id, AccessibleAction::press));
    ui.settle();
    s = readerSnapshot(ui);
    EXPECT_TRUE(has(nodeNamed(s, "Sort")->states, AccessibleState::expanded));
    EXPECT_EQ(namesWithRole(s, AccessibleRole::menuItem), (std::vector<std::string>{"Newest", "Closest"}));
    ASSERT_TRUE(performAccessibleAction(ui.host(), nodeNamed(s, "Closest")->id, AccessibleAction::press));
    ui.settle();
    // The state takes the tag of the chosen item, "near", not its title "Closest".
    EXPECT_EQ(*sort, "near");
    EXPECT_TRUE(namesWithRole(readerSnapshot(ui), AccessibleRole::menuItem).empty()) << "choosing closes the menu";
}

TEST(AccessibilitySnapshot, ActionsActAsTheUserWouldAndRefuseWhatCannotBeDone) {
    VirtualRuntime rt;
    int saved = 0;
    State<bool> on{false};
    State<double> level{0.5};
    State<int> count{5};
    State<std::string> name;
    ScreenDriver ui{VStack({
        Button(spokenKey("Save"), [&] { ++saved; }),
        Button(spokenKey("Locked"), [&] { ++saved; }).disabled(true),
        Toggle(spokenKey("On"), on.binding()),
        Slider(level.binding(), 0, 1, 0.25).accessibilityIdentifier("slider"),
        Stepper(spokenKey("Count"), count.binding(), 1, 5),
        TextField(spokenKey("Name"), name.binding()),
    })};
    const auto s = readerSnapshot(ui);
    // Works from the one snapshot taken before any action, relying on ids that stay good as the
    // screen changes. It also returns false when no node has the name, so a mistyped name in an
    // EXPECT_FALSE would pass unnoticed.
    auto act = [&](const std::string& n, AccessibleAction a) {
        const AccessibleNode* node = nodeNamed(s, n);
        return node && performAccessibleAction(ui.host(), node->id, a);
    };
    EXPECT_TRUE(act("Save", AccessibleAction::press));
    EXPECT_FALSE(act("Locked", AccessibleAction::press));
    EXPECT_FALSE(act("Save", AccessibleAction::increment));
    // One save from three attempts: the disabled button refused the press, and a plain button has
    // nothing to increment.
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(act("On", AccessibleAction::toggle));
    EXPECT_TRUE(*on);
    EXPECT_TRUE(performAccessibleAction(ui.host(), nodeWithId(s, "slider")->id, AccessibleAction::increment));
    EXPECT_EQ(*level, 0.75);
    EXPECT_FALSE(act("Count", AccessibleAction::increment)) << "at its maximum";
    EXPECT_TRUE(act("Count", AccessibleAction::decrement));
    EXPECT_EQ(*count, 4);
    // The snapshot dates from when the count stood at its maximum of 5, so increment was not on
    // offer, even though the count is 4 by now.
    EXPECT_FALSE(has(nodeNamed(s, "Count")->actions, AccessibleAction::increment));
    EXPECT_TRUE(setAccessibleValue(ui.host(), nodeWithId(s, "slider")->id, 0.3));
    // Steps of 0.25 from 0 put 0.25 and 0.5 on either side of 0.3; the nearer one is kept.
    EXPECT_EQ(*level, 0.25) << "kept to its steps";

    const std::uint64_t field = nodeNamed(s, "Name")->id;
    EXPECT_TRUE(setAccessibleText(ui.host(), field, "Mia\nChen"));
    ui.settle();
    // A single-line field cannot hold a line break, so the one in the given text becomes a space.
    EXPECT_EQ(*name, "Mia Chen");
    // Selects the first three characters, "Mia", and, as checked below, moves the focus to the
    // field. That is why the typed text lands there and replaces them.
    EXPECT_TRUE(setAccessibleSelection(ui.host(), field, 0, 3));
    ui.settle();
    const auto after = readerSnapshot(ui);
    const AccessibleNode* edited = after.find(field);
    ASSERT_TRUE(edited && edited->text);
    EXPECT_EQ(edited->text->selectionStart, 0u);
    EXPECT_EQ(edited->text->selectionEnd, 3u);
    EXPECT_EQ(after.focused, field);
    HostInput(ui.host()).insertText("Paula");
    ui.settle();
    EXPECT_EQ(*name, "Paula Chen") << "typing replaces what the reader selected";
    // The caret stands after the five letters just typed, not at the end of the whole text.
    EXPECT_EQ(readerSnapshot(ui).find(field)->text->caret, 5u);
    EXPECT_TRUE(focusAccessible(ui.host(), nodeNamed(s, "Save")->id));
    ui.settle();
    EXPECT_EQ(readerSnapshot(ui).focused, nodeNamed(s, "Save")->id) << "the reader's focus is the keyboard's";
    EXPECT_FALSE(focusAccessible(ui.host(), nodeNamed(s, "Locked")->id));
    // An id that belongs to no node: the action reports false instead of acting on something else.
    EXPECT_FALSE(performAccessibleAction(ui.host(), 12345u << 8, AccessibleAction::press)) << "gone";
}

// A reader reads an editor line by line (say all, the review keys) as it
// shows its text: wrapped at the editor's width, each line where it sits.
TEST(AccessibilitySnapshot, AnEditorIsReadByTheLinesItShows) {
    VirtualRuntime rt;
    // The first paragraph is too long for one line at 160 wide, and the newline adds a break of
    // the other kind, so both ways of starting a line are covered.
    const std::string text = "Two people to carry a couch up to the third floor, the stairs are narrow.\nBring gloves.";
    State<std::string> body{text}, grown{text}, note{"One line only"}, empty;
    ScreenDriver ui{VStack({
        TextEditor(body.binding()).frame({.width = 160, .height = 300}).accessibilityIdentifier("editor"),
        TextField(spokenKey("Description"), grown.binding(), Axis::vertical).frame({.width = 160}).accessibilityIdentifier("growing"),
        TextField(spokenKey("Note"), note.binding()).accessibilityIdentifier("field"),
        TextEditor(empty.binding()).frame({.width = 160, .height = 80}).accessibilityIdentifier("empty"),
    })};
    const auto s = readerSnapshot(ui);
    for (const char* id : {"editor", "growing"}) {
        SCOPED_TRACE(id);
        const AccessibleNode* editor = nodeWithId(s, id);
        ASSERT_TRUE(editor && editor->text);
        // The text is given whole, as typed; the wrapping shows only in the list of lines and adds
        // no breaks to it.
        EXPECT_EQ(editor->text->text, text);
        const auto& lines = editor->text->lines;
        ASSERT_GE(lines.size(), 4u) << "wrapped, not only split at its newline";
        EXPECT_EQ(lines.front().start, 0u);
        // The offset of the first character after the newline, where some line has to begin.
        const std::size_t paragraph = text.find('\n') + 1;
        bool newParagraph = false;
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const std::size_t at = lines[k].start;
            // Starts must strictly increase and lie inside the text, so no line is empty or given
            // twice. Asserting it here also makes the look at the character before the start
            // valid.
            ASSERT_GT(at, lines[k - 1].start);
            ASSERT_LT(at, text.size());
            EXPECT_TRUE(text[at - 1] == ' ' || text[at - 1] == '\n') << "line " << k << " starts inside a word: " << text.substr(at);
            newParagraph = newParagraph || at == paragraph;
            // Each line lies exactly one line height below the last, within a hundredth, with the
            // same left edge as the first.
            EXPECT_NEAR(lines[k].frame.y - lines[k - 1].frame.y, lines[0].frame.height, 0.01) << "one under the other";
            EXPECT_EQ(lines[k].frame.x, lines[0].frame.x);
        }
        EXPECT_TRUE(newParagraph) << "the second paragraph starts a line";
        // Takes a point just inside the bottom left corner of the last line, so the check does not
        // depend on how edges are counted.
        EXPECT_TRUE(editor->extents.contains({lines.back().frame.x + 1, lines.back().frame.maxY() - 1})) << "inside the editor";
        EXPECT_LE(lines[0].frame.maxX(), editor->extents.maxX() + 0.01);
    }

    // A single-line field, and an editor showing its placeholder, have no lines of their own.
    EXPECT_TRUE(nodeWithId(s, "field")->text->lines.empty());
    EXPECT_TRUE(nodeWithId(s, "empty")->text->lines.empty());
}

TEST(AccessibilitySnapshot, IdsStayWhileViewsKeepTheirIdentity) {
    VirtualRuntime rt;
    State<int> count{0};
    ScreenDriver ui{VStack({Text("Count"), Button(spokenKey("Add"), [&] { count = *count + 1; })})};
    // The snapshot is a temporary that is gone at the end of this statement, so the id is copied
    // out rather than the node pointer kept.
    const std::uint64_t before = nodeNamed(readerSnapshot(ui), "Add")->id;
    ui.tap(withText("Add"));
    ui.tap(withText("Add"));
    // The two taps changed the count, yet a reader that remembered the button still finds it under
    // the same id.
    EXPECT_EQ(nodeNamed(readerSnapshot(ui), "Add")->id, before);
}

// A text standing alone with no letter or digit (a bullet before a line, a
// separator between links, an emoji as an icon, a blank) is decoration and
// not read; a currency sign before an amount, a figure, and an emoji its
// label names are.
TEST(AccessibilitySnapshot, LoneSeparatorsAndEmojiAreNotRead) {
    VirtualRuntime rt;
    ScreenDriver ui{VStack({HStack({Text("\u2022"), Text("Lawn care")}), HStack({Text("Terms"), Text("\u00B7"), Text("Privacy")}),
                            Text("\U0001F4CD"), Text(" "), Text("\u2014"), HStack({Text("$"), Text("3")}),
                            Text("\u2B50").accessibilityLabel("Featured")})};
    std::vector<std::string> read;
    for (const AccessibleNode& n : readerSnapshot(ui).nodes)
        if (n.role == AccessibleRole::label) read.push_back(n.name);
    // The bullet, the middle dot, the dash, the blank and the pin are all gone. "$" stays although
    // it has neither letter nor digit, because it stands before an amount, and the star stays
    // because its label gives it a name.
    EXPECT_EQ(read, (std::vector<std::string>{"Lawn care", "Terms", "Privacy", "$", "3", "Featured"}));
}

// A name says each part once, without the separators and emoji drawn
// between them; a button holding buttons (a card that opens, with its
// actions) is named by the rest, its buttons under it; chips in a row where
// one is selected can each be.
TEST(AccessibilitySnapshot, NamesSayEachPartOnceAndCardsKeepTheirButtons) {
    VirtualRuntime rt;
    struct Case {
        const char* name;
        View row;
        std::string read;
    };
    // Repeats are matched without regard to case, and the first spelling is kept: "moving" at the
    // end is dropped in favour of "Moving". The separator is removed even when it shares a text
    // with a word, as in "· Portland", while the marks within "Done!" and "3-4 p.m." remain.
    Case cases[] = {
        {"separators and emoji", HStack({Text("\U0001F69A"), Text("Moving"), Text("\u00B7 Portland"), Text("\u2014")}), "Moving, Portland"},
        {"a repeated part", HStack({Text("Moving"), Text("Help move a couch"), Text("moving")}), "Moving, Help move a couch"},
        {"words and sentences keep their own marks", HStack({Text("Done!"), Text("3-4 p.m.")}), "Done!, 3-4 p.m."},
    };
    for (auto& c : cases) {
        // The tap gesture makes each row a single node with a name put together from its parts,
        // which is the name being tested.
        ScreenDriver ui(c.row.onTapGesture([] {}).accessibilityIdentifier("row"));
        const auto s = readerSnapshot(ui);
        const AccessibleNode* row = nodeWithId(s, "row");
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(row->name, c.read) << c.name;
    }

    // Only chip 1 carries the selected trait, but that is enough to make all three selectable, so
    // a reader can tell that the others are choices as well.
    State<int> chosen{1};
    ScreenDriver ui(VStack({Button(VStack({Text("Garden party"), Text("12 likes"),
                                           Button("Like", [] {}).accessibilityIdentifier("like")}),
                                   [] {})
                                .accessibilityIdentifier("card"),
                            HStack({ForEach(3, [&](int i) {
                                return Button("Chip " + std::to_string(i), [] {})
                                    .accessibilityAddTraits(*chosen == i ? AccessibilityTraits::isSelected : AccessibilityTraits::none)
                                    .accessibilityIdentifier("chip" + std::to_string(i));
                            })})}));
    const auto s = readerSnapshot(ui);
    const AccessibleNode* card = nodeWithId(s, "card");
    ASSERT_TRUE(card);
    // The Like button's words stay out of the card's name, and the button appears as the card's
    // child instead.
    EXPECT_EQ(card->name, "Garden party, 12 likes");
    EXPECT_EQ(rolesUnder(s, *card), std::vector<AccessibleRole>{AccessibleRole::pushButton});
    for (const char* chip : {"chip0", "chip1", "chip2"}) {
        ASSERT_TRUE(nodeWithId(s, chip));
        EXPECT_TRUE(has(nodeWithId(s, chip)->states, AccessibleState::selectable)) << chip;
        EXPECT_EQ(has(nodeWithId(s, chip)->states, AccessibleState::selected), std::string(chip) == "chip1") << chip;
    }
    // Tab onto the card's own button: the reader sees it focused.
    HostInput(ui.host()).focusNext();
    // The first step lands on the card and the second on the button inside it, so a control within
    // a button has its own place in the Tab order.
    HostInput(ui.host()).focusNext();
    ui.settle();
    const auto focused = accessibilitySnapshot(ui.host());
    ASSERT_TRUE(focused.find(focused.focused));
    EXPECT_EQ(focused.find(focused.focused)->identifier, "like");
}

TEST(AccessibilitySnapshot, TabBarsMenusAndToggleButtonsAreReadAsSuch) {
    VirtualRuntime rt;
    // A component, since its body reads the states: pressing a tab or the toggle has to build the
    // traits again for the new snapshot to show it.
    struct Screen : Component {
        State<int> tab{1};
        State<bool> shown{false};
        View body() override {
            auto tabButton = [this](int i, const char* title) {
                return Button(spokenKey(title), [this, i] { tab = i; })
                    .accessibilityAddTraits(*tab == i ? AccessibilityTraits::isSelected : AccessibilityTraits::none)
                    .accessibilityIdentifier(title);
            };
            auto item = [](const char* title) { return Button(spokenKey(title), [] {}).accessibilityIdentifier(title); };
            // The title is both the heading inside the group and the label of the group, so it is
            // read as the panel's name and as its first child.
            auto group = [](const char* title, std::vector<View> items) {
                items.insert(items.begin(), Text(title).accessibilityAddTraits(AccessibilityTraits::isHeader));
                return VStack(std::move(items)).accessibilityElement(AccessibilityChildBehavior::contain).accessibilityLabel(spokenKey(title));
            };
            return VStack({
                HStack({tabButton(0, "Chats"), tabButton(1, "Jobs"), tabButton(2, "Bids")}).accessibilityAddTraits(AccessibilityTraits::isTabBar),
                VStack({group("Need help", {item("My tasks"), item("History")}), group("Wallet", {item("Balance")})})
                    .accessibilityElement(AccessibilityChildBehavior::contain)
                    .accessibilityLabel(spokenKey("Menu"))
                    .accessibilityAddTraits(AccessibilityTraits::isMenu),
                Button(spokenKey("Show password"), [this] { shown = !*shown; })
                    .accessibilityAddTraits(AccessibilityTraits::isToggle | (*shown ? AccessibilityTraits::isSelected : AccessibilityTraits::none))
                    .accessibilityIdentifier("reveal"),
            });
        }
    };
    ScreenDriver ui{Screen{}};
    auto s = readerSnapshot(ui);
    const AccessibleNode* chats = nodeWithId(s, "Chats");
    const AccessibleNode* jobs = nodeWithId(s, "Jobs");
    ASSERT_TRUE(chats && jobs);
    EXPECT_EQ(chats->role, AccessibleRole::pageTab);
    // All the tabs are selectable and just one is selected; the pair of checks on Chats shows that
    // the two states are told apart.
    EXPECT_TRUE(has(jobs->states, AccessibleState::selected | AccessibleState::selectable));
    EXPECT_TRUE(has(chats->states, AccessibleState::selectable));
    EXPECT_FALSE(has(chats->states, AccessibleState::selected));
    const auto lists = namesWithRole(s, AccessibleRole::pageTabList);
    // The row of tabs makes one list; the menu and the toggle beside it must not add another.
    EXPECT_EQ(lists.size(), 1u);

    // The menu: named, its groups named by their headings, its buttons items.
    const AccessibleNode* menu = nodeNamed(s, "Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->role, AccessibleRole::menu);
    ASSERT_EQ(menu->children.size(), 2u);
    const AccessibleNode& needHelp = s.nodes[menu->children[0]];
    EXPECT_EQ(needHelp.role, AccessibleRole::panel);
    EXPECT_EQ(needHelp.name, "Need help");
    // Inside a menu the buttons become items, even one level down within a group, while the
    // group's heading keeps its role.
    EXPECT_EQ(rolesUnder(s, needHelp), (std::vector<AccessibleRole>{AccessibleRole::heading, AccessibleRole::menuItem, AccessibleRole::menuItem}));
    EXPECT_EQ(nodeWithId(s, "Balance")->role, AccessibleRole::menuItem);

    // A toggle button says whether it is pressed, and is no choice among others.
    const AccessibleNode* reveal = nodeWithId(s, "reveal");
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->role, AccessibleRole::toggleButton);
    EXPECT_FALSE(has(reveal->states, AccessibleState::checked));
    // Pressed through the reader, as a tab is chosen.
    EXPECT_TRUE(performAccessibleAction(ui.host(), reveal->id, AccessibleAction::press));
    EXPECT_TRUE(performAccessibleAction(ui.host(), nodeWithId(s, "Bids")->id, AccessibleAction::press));
    // The earlier nodes end with the old snapshot: chats, jobs, menu and reveal must not be used
    // below, and the checks look their nodes up again by identifier.
    s = readerSnapshot(ui);
    EXPECT_TRUE(has(nodeWithId(s, "Bids")->states, AccessibleState::selected));
    EXPECT_TRUE(has(nodeWithId(s, "reveal")->states, AccessibleState::checked));
    // The toggle is built with the selected trait when it is on, just as the tabs are, but is
    // reported as checked instead, because it is not one choice out of several.
    EXPECT_FALSE(has(nodeWithId(s, "reveal")->states, AccessibleState::selected | AccessibleState::selectable));

    // The arrows move among the tabs (left and right) and the menu's items (up and down), stopping at the ends.
    ASSERT_TRUE(HostInput(ui.host()).setFocus(ui.find(withIdentifier("Chats")).record()));
    // The third press to the right has nowhere to go and leaves the focus on Bids; the press to
    // the left then shows that the keys still work from there.
    for (auto [key, focused] : std::vector<std::pair<HostInput::Key, const char*>>{
             {HostInput::Key::right, "Jobs"}, {HostInput::Key::right, "Bids"}, {HostInput::Key::right, "Bids"}, {HostInput::Key::left, "Jobs"}}) {
        ui.pressKey(key);
        ASSERT_TRUE(ui.focusedControl());
        EXPECT_EQ(ui.focusedControl()->identifier(), focused);
    }
    ASSERT_TRUE(HostInput(ui.host()).setFocus(ui.find(withIdentifier("My tasks")).record()));
    // Down from History crosses into the next group and reaches Balance, so the arrows treat the
    // menu as one list and pass over the headings.
    for (auto [key, focused] : std::vector<std::pair<HostInput::Key, const char*>>{
             {HostInput::Key::down, "History"}, {HostInput::Key::down, "Balance"}, {HostInput::Key::up, "History"}}) {
        ui.pressKey(key);
        ASSERT_TRUE(ui.focusedControl());
        EXPECT_EQ(ui.focusedControl()->identifier(), focused);
    }
}

TEST(AccessibilitySnapshot, AFieldIsNamedByTheLabelShownBeforeItAndKeepsItsPlaceholder) {
    VirtualRuntime rt;
    State<std::string> text{""};
    // read is the name expected, and placeholder is what must still be offered beside it. The
    // placeholder is empty where it already serves as the name, and also where the field has a
    // label of its own.
    struct Case {
        const char* name;
        View form;
        const char* read;
        const char* placeholder;
    };
    // Every case uses the same identifier and the same state, which works because each form is
    // shown by a driver of its own.
    auto field = [&](const char* placeholder) { return TextField(spokenKey(placeholder), text.binding()).accessibilityIdentifier("field"); };
    // Nearby text names a field only when it plainly belongs to it. A currency sign in between is
    // skipped, but another control in the group, a second field in the section, a picture or a
    // text of 90 characters makes the name fall back to the placeholder. A label set on the field
    // itself wins over the caption.
    Case cases[] = {
        {"a caption over it, past a currency sign", VStack({Text("Task amount"), HStack({Text("$"), field("100")})}), "Task amount", "100"},
        {"a text beside it", HStack({Text("City"), field("Portland")}), "City", "Portland"},
        {"a section's header", Form({Section(Text("Comment (optional)"), {field("How was it?")}, Text("Shown to the helper"))}),
         "Comment (optional)", "How was it?"},
        {"its placeholder alone", VStack({field("E-mail")}), "E-mail", ""},
        {"a group with other controls", VStack({Text("Details"), field("Title"), Button(spokenKey("Save"), [] {})}), "Title", ""},
        {"a section of several fields", Form({Section(Text("Location"), {field("City"), TextField(spokenKey("Region"), text.binding())})}),
         "City", ""},
        {"a picture before it", HStack({SystemImage("magnifyingglass").accessibilityLabel(spokenKey("Search")), field("Tasks…")}), "Tasks…",
         ""},
        {"a long text before it", VStack({Text(std::string(90, 'a')), field("Notes")}), "Notes", ""},
        {"its own label", VStack({Text("Amount"), field("100").accessibilityLabel(spokenKey("Tip amount"))}), "Tip amount", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(c.form);
        const auto s = readerSnapshot(ui);
        const AccessibleNode* n = nodeWithId(s, "field");
        ASSERT_TRUE(n);
        EXPECT_EQ(n->name, c.read);
        EXPECT_EQ(n->placeholder, c.placeholder);
    }
    // A section's footer is read after its rows, as it shows.
    ScreenDriver ui(Form({Section(Text("Comment"), {Text("First row"), Text("Second row")}, Text("Shown to the helper"))}));
    const auto s = readerSnapshot(ui);
    std::vector<std::string> labels;
    for (const auto& n : s.nodes)
        if (n.role == AccessibleRole::label) labels.push_back(n.name);
    // Comparing the whole list fixes the order: header, rows, then the footer, even though the
    // footer is passed as an argument after the rows.
    EXPECT_EQ(labels, (std::vector<std::string>{"Comment", "First row", "Second row", "Shown to the helper"}));
}

TEST(AccessibilityAnnouncements, WhatAnActionBringsAboutWhereTheUserIsIsTold) {
    VirtualRuntime rt;
    // A screen as the app's are: a notice under a form, a list of results a
    // search replaces, a status line that flickers, and a way to another screen.
    struct Screen : Component {
        State<std::string> notice{""};
        // Starts with rows that share nothing with the results of Search, so the replacement
        // counts as a new list.
        State<std::vector<std::string>> rows{std::vector<std::string>{"a", "b"}};
        State<bool> saving{false};
        State<bool> pushed{false};
        View body() override {
            std::vector<View> content{
                Button("Save",
                       [this] {
                           spawn([this]() -> Task<void> {
                               co_await sleepFor(std::chrono::seconds(2));  // the server's answer
                               notice = std::string("Availability saved");
                           });
                       }),
                Button("Search",
                       [this] {
                           spawn([this]() -> Task<void> {
                               co_await sleepFor(std::chrono::seconds(1));
                               rows = std::vector<std::string>{"x", "y", "z"};
                           });
                       }),
                Button("Refine", [this] { rows = std::vector<std::string>{"x", "y"}; }),
                Button("Flicker",
                       [this] {
                           // Shown for only 100 milliseconds, one step of the clock in heardAfter,
                           // and so gone before it counts as worth telling.
                           saving = true;
                           spawn([this]() -> Task<void> {
                               co_await sleepFor(std::chrono::milliseconds(100));
                               saving = false;
                           });
                       }),
                Button("Announce", [this] {
                    // The notice changes on the screen and an announcement is posted in the same
                    // action; only the posted words may be heard, not "Sent" as well.
                    notice = std::string("Sent");
                    postAccessibilityAnnouncement("Message sent");
                }),
                Button("Open", [this] { pushed = true; }),
            };
            if (!notice->empty()) content.push_back(Text(*notice));
            if (*saving) content.push_back(Text("Saving…"));
            // Rows are keyed by their own text, so "x" and "y" keep their identity when Refine
            // drops "z".
            content.push_back(LazyVStack({ForEach(*rows, [](const std::string& r) { return r; }, [](const std::string& r) { return Text(r); })}));
            return NavigationStack(VStack(std::move(content)).navigationDestination(pushed.binding(), [] { return Text("Details"); }));
        }
    };
    ScreenDriver ui{Screen{}};
    // Returns only what was announced after the tap, by remembering how long the list was before
    // it. Time moves in steps of 100 milliseconds, so a wait of three seconds draws 30 frames, and
    // a text that shows briefly is seen to come and go rather than jumped over.
    auto heardAfter = [&](const char* button, std::chrono::milliseconds wait) {
        const std::size_t before = ui.announcements().size();
        ui.tap(withText(button));
        // Frames as time goes, as the window draws them.
        for (auto waited = std::chrono::milliseconds(0); waited < wait; waited += std::chrono::milliseconds(100))
            ui.advance(std::chrono::milliseconds(100));
        const auto all = ui.announcements();
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(before), all.end());
    };
    using Heard = std::vector<std::string>;
    // A notice that comes with the server's answer, once it has shown a moment.
    EXPECT_EQ(heardAfter("Save", std::chrono::seconds(3)), Heard{"Availability saved"});
    // New results, by their number; a filter keeping some of them is no new search.
    EXPECT_EQ(heardAfter("Search", std::chrono::seconds(3)), Heard{"3 results"});
    // Must follow Search: all the calls act on one screen, each starting from what the one before
    // left. Open comes last for the same reason, since it leaves the form and its buttons behind.
    EXPECT_EQ(heardAfter("Refine", std::chrono::seconds(3)), Heard{});
    // A status line gone at once is not said; what the app says itself is not said twice.
    EXPECT_EQ(heardAfter("Flicker", std::chrono::seconds(3)), Heard{});
    EXPECT_EQ(heardAfter("Announce", std::chrono::seconds(3)), Heard{"Message sent"});
    // A new screen is told by its title, not by its texts.
    EXPECT_EQ(heardAfter("Open", std::chrono::seconds(3)), Heard{});
}
