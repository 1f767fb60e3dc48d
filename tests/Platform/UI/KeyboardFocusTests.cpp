// The keyboard alone: Tab and Shift-Tab through every control in reading
// order, Space and Return acting, the arrows within controls, lists and
// menus, layers keeping the focus among their own, the ring that shows where
// the focus is, and the calls the accessibility bridge moves and presses by.

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/detail/Focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

using K = HostInput::Key;
using Log = std::shared_ptr<std::vector<std::string>>;

// A binding of `state` that notes each value set.
template <class T>
Binding<T> logged(const State<T>& state, Log log, std::string name) {
    // Both lambdas below hold their own copy of the binding, so the result does not depend on the
    // `state` reference after the call. Reads pass straight through; only writes are noted.
    auto inner = state.binding();
    return Binding<T>([inner] { return inner.get(); }, [inner, log, name](const T& v) {
        std::ostringstream shown;
        // With boolalpha a toggle set on reads "alerts true", not "alerts 1". The entry is made on
        // each set, whether or not the value differs, so a key that stops at a bound must not set
        // at all to leave no entry.
        shown << std::boolalpha << v;
        log->push_back(name + " " + shown.str());
        inner.set(v);
    });
}

// One of each control, a disabled one last.
struct Controls : Component {
    Log log;
    // The cases count from these starting values: segment 1 of 3, a count already at its lower
    // bound of 0, a level in the middle of 0 to 1, and the first size.
    State<bool> alerts{false};
    State<int> tab{1};
    State<int> count{0};
    State<double> level{0.5};
    State<std::string> size{"S"};
    State<std::string> note;
    explicit Controls(Log log) : log(std::move(log)) {}
    View body() override {
        // The actions copy the shared pointer instead of capturing `this`, so they write to the
        // same vector the test reads.
        Log l = log;
        // The order here is the Tab order the cases count by: send 1, help 2, alerts 3, tabs 4,
        // count 5, level 6, size 7, note 8. "later" is disabled and no stop, so a ninth Tab is
        // back at send. A control added in between shifts the counts in the cases.
        return VStack({Button("Send", [l] { l->push_back("send"); }).accessibilityIdentifier("send"),
                       Link(L("help", "Help"), "https://example.org/help").accessibilityIdentifier("help"),
                       Toggle(L("alerts", "Alerts"), logged(alerts, l, "alerts")).accessibilityIdentifier("alerts"),
                       Picker(L("tabs", "Tabs"), logged(tab, l, "tabs"), {Text("One").tag(1), Text("Two").tag(2), Text("Three").tag(3)})
                           .pickerStyle(PickerStyle::segmented)
                           .accessibilityIdentifier("tabs"),
                       Stepper(Text("Count"), logged(count, l, "count"), 0, 5).accessibilityIdentifier("count"),
                       Slider(logged(level, l, "level"), 0, 1, 0.25).accessibilityIdentifier("level"),
                       Picker(L("size", "Size"), logged(size, l, "size"),
                              {Text("S").tag(std::string("S")), Text("M").tag(std::string("M")), Text("L").tag(std::string("L"))})
                           .accessibilityIdentifier("size"),
                       TextField(L("note", "Note"), note.binding()).onSubmit([l] { l->push_back("submit"); }).accessibilityIdentifier("note"),
                       Button("Later", [l] { l->push_back("later"); }).disabled(true).accessibilityIdentifier("later")});
    }
};

// Links as the welcome screen has them: two above, two side by side.
View links(Log) {
    auto link = [](const char* title, const char* route, const char* id) {
        return NavigationLink(std::string(route), Text(title)).accessibilityIdentifier(id);
    };
    // Reading order makes post 1, find 2, create 3 and login 4, the HStack being read from its
    // leading edge. Three links share the route "register", so the screen shown does not tell
    // which was pressed; the cases that go back check the link that has the focus.
    return NavigationStack(VStack({link("Post a task", "register", "post"), link("Find work", "register", "find"),
                                   HStack({link("Create account", "register", "create"), link("Log in", "login", "login")})})
                               .navigationDestination<std::string>([](const std::string& route) {
                                   return Text("The " + route + " screen").accessibilityIdentifier("screen." + route);
                               }));
}

View barAndBody(Log log) {
    // The trailing item is declared before the leading one on purpose for the case: the Tab order
    // must come from placement, giving menu 1, save 2, body 3, and not from the order in this
    // list.
    return NavigationStack(Button("Body", [log] { log->push_back("body"); })
                               .accessibilityIdentifier("body")
                               .navigationTitle(std::string("Bar"))
                               .toolbar({{ToolbarPlacement::topBarTrailing, Button("Save", [log] { log->push_back("save"); }).accessibilityIdentifier("save")},
                                         {ToolbarPlacement::topBarLeading, Button("Menu", [] {}).accessibilityIdentifier("menu")}}));
}

View underAnOverlay(Log log) {
    // The infinite frame lets the content fill the window, so the overlay's button sits in the
    // window's far corner, away from "below". It is the second stop.
    return VStack({Button("Below", [log] { log->push_back("below"); }).accessibilityIdentifier("below")})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .overlay(Button("Over", [log] { log->push_back("over"); }).accessibilityIdentifier("over"), Alignment::bottomTrailing);
}

View listOfRows(Log log) {
    // Rows row0 to row3, each noting its own name. `i` is captured by value, as the action runs
    // long after the loop has ended.
    std::vector<View> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(Button("Row " + std::to_string(i), [log, i] { log->push_back("row" + std::to_string(i)); })
                           .accessibilityIdentifier("row" + std::to_string(i)));
    return List(std::move(rows));
}

// Views with a tap action: a card marked a button, a list row, and one of neither.
View tapViews(Log log) {
    // Two of the three are stops: the card by its trait and the row by being in a list. So Tab
    // goes card, tapRow, card, and a third Tab followed by Return notes "card".
    return VStack({Text("Card").onTapGesture([log] { log->push_back("card"); })
                       .accessibilityAddTraits(AccessibilityTraits::isButton)
                       .accessibilityIdentifier("card"),
                   Text("Plain").onTapGesture([log] { log->push_back("plain"); }).accessibilityIdentifier("plain"),
                   List({Text("Row").onTapGesture([log] { log->push_back("row"); }).accessibilityIdentifier("tapRow")})
                       .frame({.height = 200})});
}

struct SheetOpener : Component {
    Log log;
    State<bool> shown{false};
    explicit SheetOpener(Log log) : log(std::move(log)) {}
    View body() override {
        Log l = log;
        // "other" is there to be skipped: with the sheet up, Tab must go between a and b and never
        // reach it.
        return VStack({Button("Open", [this] { shown = true; }).accessibilityIdentifier("open"), Button("Other", [] {}).accessibilityIdentifier("other")})
            .sheet(shown.binding(), [l] {
                return VStack({Button("A", [l] { l->push_back("a"); }).accessibilityIdentifier("a"),
                               Button("B", [l] { l->push_back("b"); }).accessibilityIdentifier("b")});
            });
    }
};

// A sheet whose first control a view laid over it covers (it takes the
// taps there).
struct CoveredSheetOpener : Component {
    Log log;
    State<bool> shown{false};
    explicit CoveredSheetOpener(Log log) : log(std::move(log)) {}
    View body() override {
        Log l = log;
        return Button("Open", [this] { shown = true; }).accessibilityIdentifier("open").sheet(shown.binding(), [l] {
            // In a ZStack the later child lies on top, so the rectangle takes the taps meant for
            // A. B stands outside the ZStack and stays in reach, which makes it the sheet's first
            // usable control.
            return VStack(
                {ZStack({Button("A", [l] { l->push_back("a"); }).accessibilityIdentifier("a"),
                         Rectangle().fill(Color::black.opacity(0.3)).onTapGesture([l] { l->push_back("cover"); })}),
                 Button("B", [l] { l->push_back("b"); }).accessibilityIdentifier("b")});
        });
    }
};

struct AlertOpener : Component {
    Log log;
    State<bool> shown{false};
    explicit AlertOpener(Log log) : log(std::move(log)) {}
    View body() override {
        Log l = log;
        // The alert's two actions note different words, so the log tells which one a key chose,
        // while the focus ends on "remove" in either case once the alert is gone.
        return Button("Remove", [this] { shown = true; })
            .accessibilityIdentifier("remove")
            .alert(Text("Remove it?"), shown.binding(),
                   {Button("Cancel", [l] { l->push_back("cancel"); }, ButtonRole::cancel),
                    Button("Remove", [l] { l->push_back("remove"); }, ButtonRole::destructive)});
    }
};

// A drawer over the screen: the scrim takes taps on what it covers, in view
// and scrolled away.
View drawerOverScreen(Log log) {
    // Under is in view and covered; Deep is 2000 points further down, outside the window, where
    // the scrim does not lie over it at its own place. Both must count as covered. The drawer's
    // button comes last in the ZStack, above the scrim.
    return ZStack({ScrollView(VStack({Button("Under", [log] { log->push_back("under"); }).accessibilityIdentifier("under"),
                                      Spacer().frame({.height = 2000}),
                                      Button("Deep", [log] { log->push_back("deep"); }).accessibilityIdentifier("deep")})
                                  .frame({.maxWidth = infinity})),
                   Rectangle().fill(Color::black.opacity(0.3)).onTapGesture([log] { log->push_back("scrim"); }),
                   Button("Drawer", [log] { log->push_back("drawer"); })
                       .accessibilityIdentifier("drawer")
                       .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})});
}

// A drawer that slides out of the window when closed (Escape).
struct SlidingDrawer : Component {
    Log log;
    // Starts open, so the first Tab finds the scrim over "under" and lands on the drawer's row.
    State<bool> open{true};
    explicit SlidingDrawer(Log log) : log(std::move(log)) {}
    View body() override {
        Log l = log;
        // Closing removes the scrim but not the row, which stays in the tree, moved 400 points to
        // the left. The focus therefore has to be dropped because the row is out of reach, not
        // because it is gone.
        return ZStack({Button("Under", [l] { l->push_back("under"); }).accessibilityIdentifier("under"),
                       when(*open, [this] {
                           return Rectangle().fill(Color::black.opacity(0.3)).onTapGesture([this] { open = false; }).onExitCommand([this] {
                               open = false;
                           });
                       }),
                       Button("Row", [l] { l->push_back("row"); })
                           .accessibilityIdentifier("row")
                           .offset(*open ? 0 : -400)
                           .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})});
    }
};

// One line of a table: build `screen`, press `keys` in order, then compare what is left. run()
// carries it out.
struct Case {
    const char* name;
    std::function<View(Log)> screen;
    std::vector<K> keys;
    // "" also matches a failure to focus at all, so a case that expects a stop must name its
    // identifier.
    const char* focused;                 // identifier, "" for none
    // Compared whole and in order. A case that leaves it out therefore asserts that the keys set
    // off nothing that is logged, as when Space is pressed on a segmented control.
    std::vector<std::string> log = {};   // what the screen noted
    const char* shows = nullptr;         // identifier shown after
};

// A fresh runtime, log and driver for each case, so no focus or state carries over. The runtime is
// declared first and so outlives the driver.
void run(const Case& c) {
    VirtualRuntime rt;
    Log log = std::make_shared<std::vector<std::string>>();
    ScreenDriver ui(c.screen(log));
    ui.settle();
    // The results of the presses are ignored and nothing settles between them: a key's effect,
    // such as an opened sheet, has to be in place when the next key comes.
    for (K key : c.keys) ui.pressKey(key);
    // A focused control with no identifier shows as "(no identifier)", which keeps it apart from
    // no focus at all. The conditional yields a std::string, so the comparison with `c.focused` is
    // by content and not by pointer.
    auto focused = ui.focusedControl();
    EXPECT_EQ(focused ? focused->identifier().value_or("(no identifier)") : "", c.focused) << c.name << "\n" << ui.dump();
    EXPECT_EQ(*log, c.log) << c.name;
    if (c.shows) EXPECT_TRUE(ui.exists(withIdentifier(c.shows))) << c.name << "\n" << ui.dump();
}

// `tabs(3, {K::space})` is Tab, Tab, Tab, Space. With `n` at 0 the result is just `then`.
std::vector<K> tabs(int n, std::vector<K> then = {}) {
    std::vector<K> keys(std::size_t(n), K::tab);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

// Gives the component the shape Case::screen wants, a function from a log to a View.
View controls(Log log) { return View(Controls(std::move(log))); }

} // namespace

TEST(KeyboardFocus, EveryControlTakesTheFocusAndItsKeys) {
    // Bounds show as missing entries. The segments go from 1 with right, right, right, left: "tabs
    // 2", "tabs 3", nothing at the end, then "tabs 2". The stepper goes from 0 to 1, back to 0,
    // and the second down notes nothing. The slider starts at 0.5 and moves by 0.25 a key: 0.75,
    // 0.5, 0.25.
    const Case cases[] = {
        {"Tab starts at the first control", controls, {K::tab}, "send"},
        {"a field is a stop like the others", controls, tabs(8), "note"},
        {"the disabled one is skipped and Tab wraps around", controls, tabs(9), "send"},
        {"Shift-Tab starts at the last", controls, {K::shiftTab}, "note"},
        {"Space presses the focused button", controls, tabs(1, {K::space}), "send", {"send"}},
        {"so does Return", controls, tabs(1, {K::returnKey}), "send", {"send"}},
        {"Space flips a toggle", controls, tabs(3, {K::space}), "alerts", {"alerts true"}},
        {"the arrows choose a segment, stopping at the last", controls, tabs(4, {K::right, K::right, K::right, K::left}), "tabs",
         {"tabs 2", "tabs 3", "tabs 2"}},
        {"Space leaves a segmented control alone", controls, tabs(4, {K::space}), "tabs"},
        {"up and down step a stepper, stopping at its bound", controls, tabs(5, {K::up, K::down, K::down}), "count", {"count 1", "count 0"}},
        {"the arrows move a slider by its step", controls, tabs(6, {K::right, K::left, K::left}), "level",
         {"level 0.75", "level 0.5", "level 0.25"}},
        {"Return opens a menu picker on its choice; down and Return choose in it", controls, tabs(7, {K::returnKey, K::down, K::returnKey}),
         "size", {"size M"}},
        {"Escape closes the menu, its picker keeping the focus", controls, tabs(7, {K::space, K::escape}), "size"},
        {"Return in a field submits it", controls, {K::shiftTab, K::returnKey}, "note", {"submit"}},
        {"Tab off a field ends its editing", controls, {K::shiftTab, K::tab}, "send"},
        {"arrows off a list move nothing", controls, tabs(1, {K::down}), "send"},
    };
    for (const Case& c : cases) run(c);
}

TEST(KeyboardFocus, LinksRowsAndBarsInReadingOrder) {
    // A pushed screen here holds just a text, so its back button is the one stop: Tab on it comes
    // round to it again, and Return pops the screen. In the list the arrows stop at the ends where
    // Tab would wrap, so up on row0 stays there and down on row3 does too.
    const Case cases[] = {
        {"Tab, Tab, Return opens the second link's screen", links, {K::tab, K::tab, K::returnKey}, "", {}, "screen.register"},
        {"links side by side are taken from the leading one", links, tabs(4, {K::space}), "", {}, "screen.login"},
        {"back from the screen, the link that opened it has the focus", links, {K::tab, K::returnKey, K::escape}, "post"},
        {"a pushed screen starts on its bar's back button, and Space there goes back", links, {K::tab, K::tab, K::returnKey, K::space},
         "find"},
        {"Tab round a pushed screen comes back to its back button", links, {K::tab, K::returnKey, K::tab, K::returnKey}, "post"},
        {"the bar's items come first, from its leading edge", barAndBody, tabs(2), "save"},
        {"then the content", barAndBody, tabs(3, {K::space}), "body", {"body"}},
        {"a view laid over the content comes after it", underAnOverlay, tabs(2, {K::space}), "over", {"over"}},
        {"down goes to the next row of a list", listOfRows, tabs(1, {K::down, K::down}), "row2"},
        {"up at its first row stays there", listOfRows, tabs(1, {K::up}), "row0"},
        {"down at its last row stays there", listOfRows, {K::shiftTab, K::down, K::returnKey}, "row3", {"row3"}},
        {"a view marked a button is a stop, and a list row that acts", tapViews, tabs(2, {K::space}), "tapRow", {"row"}},
        {"one with a tap action and neither is not", tapViews, tabs(3, {K::returnKey}), "card", {"card"}},
    };
    for (const Case& c : cases) run(c);
}

TEST(KeyboardFocus, SheetsAlertsMenusAndDrawersKeepItAmongTheirOwn) {
    // These wrap the components so that each case builds its own, with the log that run() made for
    // it.
    auto sheet = [](Log log) { return View(SheetOpener(std::move(log))); };
    auto alert = [](Log log) { return View(AlertOpener(std::move(log))); };
    auto sliding = [](Log log) { return View(SlidingDrawer(std::move(log))); };
    auto coveredSheet = [](Log log) { return View(CoveredSheetOpener(std::move(log))); };
    // The alert starts on Cancel, so Return at once notes "cancel". Three Tabs go Remove, Cancel,
    // Remove, wrapping within the alert, and Return notes "remove". Two downs go to Remove and
    // stay, since the arrows do not wrap. In the sheet, two Tabs from a pass b and come back to a.
    const Case cases[] = {
        {"a sheet opens on its first control", sheet, {K::tab, K::returnKey}, "a"},
        {"and its controls alone take the focus", sheet, {K::tab, K::returnKey, K::tab, K::tab}, "a"},
        {"closed, it leaves the focus on what opened it", sheet, {K::tab, K::returnKey, K::tab, K::escape}, "open"},
        {"one whose first control is covered opens on the next",
         coveredSheet,
         {K::tab, K::returnKey, K::space},
         "b",
         {"b"}},
        {"an alert opens on its default button, and Return answers it",
         alert,
         {K::tab, K::returnKey, K::returnKey},
         "remove",
         {"cancel"}},
        {"its actions alone take the focus, and Return presses the focused one",
         alert,
         {K::tab, K::returnKey, K::tab, K::tab, K::tab, K::returnKey},
         "remove",
         {"remove"}},
        {"the arrows go through its actions",
         alert,
         {K::tab, K::returnKey, K::down, K::down, K::returnKey},
         "remove",
         {"remove"}},
        {"Escape answers it with its cancel action",
         alert,
         {K::tab, K::returnKey, K::tab, K::tab, K::escape},
         "remove",
         {"cancel"}},
        {"what a drawer's scrim covers takes no focus", drawerOverScreen, tabs(3, {K::space}), "drawer", {"drawer"}},
        {"a closed drawer's row keeps none, and Space presses nothing", sliding, {K::tab, K::escape, K::space}, ""},
        {"Tab goes on from the screen's first control",
         sliding,
         {K::tab, K::escape, K::tab, K::space},
         "under",
         {"under"}},
    };
    for (const Case& c : cases) run(c);
}

namespace {

// The focus ring in a draw list: the one stroke of 3 points drawn last.
std::optional<DrawCommand> ringIn(const std::vector<DrawCommand>& list) {
    // Indexing with `size() - 2` is unsigned and would wrap round on a shorter list, so the length
    // is checked first.
    if (list.size() < 3) return std::nullopt;
    const DrawCommand& stroke = list[list.size() - 2];
    // The ring is recognised by its place and width together: the last command must close a clip,
    // and the one before it must be a stroke of 3. Anything drawn after the ring makes this return
    // nothing, so a change to the drawing order shows up here.
    if (stroke.kind != DrawCommand::Kind::stroke || stroke.lineWidth != 3 || list.back().kind != DrawCommand::Kind::popClip)
        return std::nullopt;
    return stroke;
}

bool around(Rect outer, Rect inner) {
    // Strict on all four sides: an edge that merely touches does not count as around.
    return outer.x < inner.x && outer.y < inner.y && outer.maxX() > inner.maxX() && outer.maxY() > inner.maxY();
}

} // namespace

// Drawn where the keyboard put the focus, in the control's tint (the accent
// colour unless it has one), just inside a row; a click moves the focus
// unseen, and the next key shows it again.
TEST(KeyboardFocus, TheRingShowsWhereTheKeyboardPutTheFocus) {
    VirtualRuntime rt;
    Log log = std::make_shared<std::vector<std::string>>();
    // Three stops in order: one, with no tint of its own; two, tinted red; and a row, whose ring
    // has less room.
    ScreenDriver ui(VStack({Button("One", [log] { log->push_back("one"); }).accessibilityIdentifier("one"),
                            Button("Two", [] {}).tint(Color::red).accessibilityIdentifier("two"),
                            List({Button("Row", [] {}).accessibilityIdentifier("row")}).frame({.height = 200})}));
    ui.settle();
    EXPECT_FALSE(ringIn(ui.drawList())) << "no ring before the keyboard moves the focus";

    ui.pressKey(K::tab);
    auto ring = ringIn(ui.drawList());
    ASSERT_TRUE(ring);
    EXPECT_TRUE(around(ring->rect, ui.find(withIdentifier("one")).contentFrame()));
    EXPECT_EQ(ring->style, ShapeStyle(Color::accentColor));

    ui.pressKey(K::tab);
    ring = ringIn(ui.drawList());
    ASSERT_TRUE(ring);
    EXPECT_TRUE(around(ring->rect, ui.find(withIdentifier("two")).contentFrame()));
    EXPECT_EQ(ring->style, ShapeStyle(Color::red));

    ui.pressKey(K::tab);
    ring = ringIn(ui.drawList());
    ASSERT_TRUE(ring);
    // The record keeps the rectangle of the list row the control is in. The ring must fit between
    // the two: inside that rectangle, yet around the button's content.
    const Rect row = *ui.find(withIdentifier("row")).record().listRow;
    EXPECT_TRUE(around(row, ring->rect)) << "inside its row";
    EXPECT_TRUE(around(ring->rect, ui.find(withIdentifier("row")).contentFrame()));

    // The tap does two things that the next lines tell apart: it presses the button, noting the
    // first "one", and it moves the focus without showing the ring.
    ui.tap(withIdentifier("one"));
    EXPECT_FALSE(ringIn(ui.drawList())) << "a click hides it";
    ASSERT_TRUE(ui.focusedControl());
    EXPECT_EQ(ui.focusedControl()->identifier(), "one") << "and moves the focus";
    // Space acts on the control the click focused, so the log gets its second "one".
    ui.pressKey(K::space);
    EXPECT_EQ(*log, (std::vector<std::string>{"one", "one"}));
    // From the clicked control Tab goes to the second; had the click not moved the focus, it would
    // have gone on from the row.
    ui.pressKey(K::tab);
    ring = ringIn(ui.drawList());
    ASSERT_TRUE(ring);
    EXPECT_TRUE(around(ring->rect, ui.find(withIdentifier("two")).contentFrame())) << "Tab goes on from the clicked one";
}

// A control that fills what clips it, as a card in a row across with no room
// around it, has all of its ring drawn: inside it where the clip would cut it.
TEST(KeyboardFocus, TheRingIsWhollyDrawnWhereTheControlFillsItsClip) {
    VirtualRuntime rt;
    auto card = [](const char* name) {
        return Button(Text(name).frame({.width = 120, .height = 60}), [] {}).buttonStyle(ButtonStyle::plain).accessibilityIdentifier(name);
    };
    // The padding inside the scroll view is horizontal only: 10 points of room beside the first
    // card and none above or below. The ring can thus lie outside the card at the sides but has to
    // come inside at the top and bottom.
    ScreenDriver ui(VStack({ScrollView(Axis::horizontal, HStack({card("card"), card("next")}).padding(Edges::horizontal, 10))}).padding(20),
                    Size{300, 200});
    ui.settle();
    ui.pressKey(K::tab);
    const auto ring = ringIn(ui.drawList());
    ASSERT_TRUE(ring);
    const Rect first = ui.find(withIdentifier("card")).contentFrame();
    const Rect clip = ui.find(ofKind(ViewKind::scrollView)).frame();
    // A stroke is centred on its rectangle's edge, so a width of 3 reaches 1.5 points beyond it.
    // The clip is checked against that outer edge, with 0.01 allowed for rounding.
    const double half = ring->lineWidth / 2;
    EXPECT_TRUE(ring->rect.y - half >= clip.y - 0.01 && ring->rect.maxY() + half <= clip.maxY() + 0.01 && ring->rect.x - half >= clip.x - 0.01)
        << describe(ring->rect) << " in " << describe(clip);
    EXPECT_LT(ring->rect.x, first.x) << "outside where there is room";
    EXPECT_GT(ring->rect.maxX(), first.maxX()) << "outside where there is room";
    // The ring may move inside the card's top edge by 3 points at most, so it still follows the
    // outline of the card.
    EXPECT_LE(ring->rect.y, first.y + 3);
}

// A control the focus moves to out of view comes wholly into view, in rows
// not built yet too.
TEST(KeyboardFocus, AControlOutOfViewIsScrolledIntoView) {
    // Hides the file's own Case within this test. Each container gets the same 30 buttons, and
    // what differs is how they are scrolled and whether they are built ahead.
    struct Case {
        const char* name;
        std::function<View(View)> container;
    };
    const Case cases[] = {
        {"scroll view", [](View rows) { return ScrollView(VStack({rows})); }},
        {"lazy stack", [](View rows) { return ScrollView(LazyVStack({rows})); }},
        {"list", [](View rows) { return List({rows}); }},
        {"row across", [](View rows) { return ScrollView(Axis::horizontal, LazyHStack({}, {rows})); }},
        // A row across below the screen, as a carousel low on a page.
        {"row across out of view",
         [](View rows) {
             // The 700 points above the row put it outside a window 300 high. To bring b29 into
             // view, the outer scroll view has to move down and the inner one across.
             return ScrollView(VStack({Rectangle().fill(Color::black.opacity(0.3)).frame({.height = 700}),
                                       ScrollView(Axis::horizontal, HStack({rows}))}));
         }},
    };
    for (const Case& c : cases) {
        VirtualRuntime rt;
        // At 120 by 60 points, 30 buttons take at least 1800 points down or 3600 across, against a
        // window of 300 by 300, so the last one starts well out of view.
        ScreenDriver ui(c.container(ForEach(30, [](int i) {
                            return Button("Button " + std::to_string(i), [] {})
                                .frame({.width = 120, .height = 60})
                                .accessibilityIdentifier("b" + std::to_string(i));
                        })),
                        Size{300, 300});
        ui.settle();
        const Rect view{0, 0, 300, 300};  // every container fills the window
        // Shift-Tab first, which starts at the last control, b29; Tab from there wraps to b0. That
        // makes the view scroll the whole way in both directions.
        for (K key : {K::shiftTab, K::tab}) {
            ui.pressKey(key);
            const char* id = key == K::shiftTab ? "b29" : "b0";
            auto focused = ui.focusedControl();
            // Stops the test before `focused` is dereferenced. Being an ASSERT, it also skips the
            // containers still to come.
            ASSERT_TRUE(focused) << c.name << " " << id;
            EXPECT_EQ(focused->identifier(), id) << c.name;
            // Read with no settle() after the press, so the control must be in place as soon as
            // the key has been handled.
            const Rect at = ui.find(withIdentifier(id)).frame();
            EXPECT_TRUE(view.x <= at.x + 0.01 && view.y <= at.y + 0.01 && at.maxX() <= view.maxX() + 0.01 && at.maxY() <= view.maxY() + 0.01)
                << c.name << " " << id << " wholly in view\n"
                << ui.dump();
        }
    }
}

// What the accessibility bridge calls: whether a control can take the focus,
// moving it there, and pressing it.
TEST(KeyboardFocus, TheBridgeMovesAndPressesThroughTheHost) {
    // Also local to its test. `focusable` is expected of canFocus(), setFocus() and the focus and
    // ring that follow, so these four must agree for each control.
    struct Case {
        const char* id;
        bool focusable;
        bool pressed;                  // press() took it
        std::vector<std::string> log;  // what pressing did
    };
    // Focus and press are separate answers. The slider takes the focus but has nothing to press.
    // The field's press is taken yet notes nothing, as it does not submit. The disabled button
    // refuses both.
    const Case cases[] = {
        {"send", true, true, {"send"}},
        {"alerts", true, true, {"alerts true"}},
        {"level", true, false, {}},
        {"note", true, true, {}},
        {"later", false, false, {}},
    };
    for (const Case& c : cases) {
        VirtualRuntime rt;
        Log log = std::make_shared<std::vector<std::string>>();
        ScreenDriver ui(controls(log));
        ui.settle();
        // Built on the driver's own host, so what it focuses and presses is the same screen the
        // driver shows.
        HostInput input(ui.host());
        // Kept by reference across settle(), and its address is compared with the focused control
        // below. The test thus relies on the record staying the same object while its view does.
        ui::detail::Record& r = ui.find(withIdentifier(c.id)).record();
        EXPECT_EQ(input.canFocus(r), c.focusable) << c.id;
        EXPECT_EQ(input.setFocus(r), c.focusable) << c.id;
        ui.settle();
        EXPECT_EQ(input.focusedControl() == &r, c.focusable) << c.id;
        EXPECT_EQ(input.focusRingShown(), c.focusable) << c.id;
        // For a control that can be focused, press() comes after setFocus(), so the log holds the
        // press alone: moving the focus must not act on the control.
        EXPECT_EQ(input.press(r), c.pressed) << c.id;
        ui.settle();
        EXPECT_EQ(*log, c.log) << c.id;
    }
    // Under a sheet nothing takes the focus.
    VirtualRuntime rt;
    Log log = std::make_shared<std::vector<std::string>>();
    ScreenDriver ui{View(SheetOpener(log))};
    ui.tap(withIdentifier("open"));
    HostInput input(ui.host());
    // "other" is still in the tree and can be found, but lies under the sheet, so both calls
    // refuse it, while "a" in the sheet accepts the focus.
    EXPECT_FALSE(input.canFocus(ui.find(withIdentifier("other")).record()));
    EXPECT_FALSE(input.press(ui.find(withIdentifier("other")).record()));
    EXPECT_TRUE(input.setFocus(ui.find(withIdentifier("a")).record()));
}

namespace {

// A drawer marked modal over its screen, and rows that remove themselves.
struct ModalDrawer : Component {
    State<bool> open{false};
    View body() override {
        // The drawer exists only while `open` is true. The modal trait is on the drawer's own
        // stack and not on the scrim beside it, which is why the scrim can be left out of what is
        // read.
        return ZStack({VStack({Button("Menu", [this] { open = true; }).accessibilityIdentifier("menu"),
                               Button("Other", [] {}).accessibilityIdentifier("other")}),
                       when(*open, [this] {
                           return ZStack({Rectangle().fill(Color::black.opacity(0.3)).onTapGesture([this] { open = false; }),
                                          VStack({Button("Profile", [] {}).accessibilityIdentifier("profile"),
                                                  Button("Close", [this] { open = false; }).accessibilityIdentifier("close")})
                                              .accessibilityAddTraits(AccessibilityTraits::isModal)});
                       })});
    }
};

// The same, sliding in from the side as the app's drawers do.
struct SlidingModal : Component {
    State<bool> open{false};
    View body() override {
        // Read once for the build, so that the offset, the hiding and the modal trait agree.
        // Closed, the drawer is still in the tree, 400 points to the left, hidden from the reader
        // and not modal.
        const bool shown = *open;
        // The trait changes as soon as `open` does, but the offset takes 0.3 seconds to get there.
        // In between the view is modal with its button still out of reach, which is the moment the
        // test is about.
        return ZStack({VStack({Button("Menu", [this] { withAnimation(Animation::easeInOut(0.3), [this] { open = true; }); })
                                   .accessibilityIdentifier("menu")}),
                       VStack({Button("Profile", [] {}).accessibilityIdentifier("profile")})
                           .frame({.width = 200, .maxHeight = infinity})
                           .offset(shown ? 0 : -400)
                           .accessibilityHidden(!shown)
                           .accessibilityAddTraits(shown ? AccessibilityTraits::isModal : AccessibilityTraits::none)
                           .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading})});
    }
};

// A choice that rebuilds everything under another identity as it applies
// (the app's theme).
struct Rethemed : Component {
    State<int> theme{1};
    View body() override {
        // The identity is the chosen value, so each new choice replaces the whole stack, the
        // picker included. "First" has no identifier: if the focus fell back to it, focusedId()
        // would say "?" and not "theme".
        return VStack({Button("First", [] {}),
                       Picker(L("theme", "Theme"), theme.binding(), {Text("Light").tag(1), Text("Dark").tag(2), Text("Auto").tag(3)})
                           .pickerStyle(PickerStyle::segmented)
                           .accessibilityIdentifier("theme")})
            .id(*theme);
    }
};

struct SelfRemoving : Component {
    State<std::vector<std::string>> rows{std::vector<std::string>{"a", "b", "c"}};
    View body() override {
        // The rows have a stack of their own, with "after" outside it. That lets the test tell a
        // neighbour in the same container from the next control on the screen.
        return VStack({Text("Rows"), VStack({ForEach(*rows, [](const std::string& id) { return id; }, [this](const std::string& id) {
                                         return View(Button(id, [this, id] {
                                                         // Changes a copy and assigns it once, so the state
                                                         // is set a single time. std::find is expected to
                                                         // succeed, since a button is there only for an id in
                                                         // the list; erasing at end() would be undefined.
                                                         auto now = *rows;
                                                         now.erase(std::find(now.begin(), now.end(), id));
                                                         rows = now;
                                                     }))
                                             .accessibilityIdentifier(id);
                                     })}),
                       Button("After", [] {}).accessibilityIdentifier("after")});
    }
};

std::string focusedId(ScreenDriver& ui) {
    auto f = ui.focusedControl();
    // "" means no focus and "?" a focused control without an identifier, so the two failures read
    // differently.
    return f ? f->identifier().value_or("?") : "";
}

// Tab onto the first control and press it.
void pressFirst(ScreenDriver& ui) {
    // Settling first gives Tab a laid out screen to find its first control in.
    ui.settle();
    ui.pressKey(K::tab);
    ui.pressKey(K::space);
}

bool reads(ScreenDriver& ui, const std::string& name) {
    // Copies the nodes out of the temporary snapshot, so the loop does not read from an object
    // that is gone.
    const auto nodes = accessibilitySnapshot(ui.host()).nodes;
    // Starts at 1: the first node is left out, so its name, even an empty one, never counts as a
    // match.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i].name == name) return true;
    return false;
}

} // namespace

// A modal view (a drawer) takes the focus and is all the reader reads while
// it shows; gone, the focus is back where it was.
TEST(KeyboardFocus, AModalViewTakesTheFocusAndTheReaderAndGivesThemBack) {
    VirtualRuntime rt;
    ScreenDriver ui{View(ModalDrawer())};
    // Menu is the first control, so this opens the drawer. The focus then goes profile, close,
    // profile, and Shift-Tab takes it back to close, where Space shuts the drawer and returns the
    // focus to menu.
    pressFirst(ui);
    EXPECT_EQ(focusedId(ui), "profile");
    EXPECT_TRUE(reads(ui, "Profile"));
    EXPECT_FALSE(reads(ui, "Other")) << "the screen under the drawer is read";
    // The scrim has no name, so looking for an empty one finds it if it is read.
    EXPECT_FALSE(reads(ui, "")) << "the scrim is read";
    ui.pressKey(K::tab);
    EXPECT_EQ(focusedId(ui), "close");
    ui.pressKey(K::tab);
    EXPECT_EQ(focusedId(ui), "profile") << "Tab left the drawer";
    ui.pressKey(K::shiftTab);
    ui.pressKey(K::space);
    EXPECT_EQ(focusedId(ui), "menu");
    EXPECT_TRUE(reads(ui, "Other"));
}

// One that slides in gets the focus once it is in reach.
TEST(KeyboardFocus, AModalViewThatSlidesInGetsTheFocusOnceInReach) {
    VirtualRuntime rt;
    ScreenDriver ui{View(SlidingModal())};
    // The slide has to take time for this case, so animations are turned on before the drawer is
    // opened.
    ui.setAnimationsEnabled(true);
    pressFirst(ui);
    // 400 milliseconds on the virtual clock, past the end of the 300 the slide lasts.
    ui.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(focusedId(ui), "profile");
}

// A control rebuilt under another identity keeps the focus where it was.
TEST(KeyboardFocus, AChoiceThatRebuildsTheScreenKeepsItsFocus) {
    VirtualRuntime rt;
    ScreenDriver ui{View(Rethemed())};
    ui.settle();
    ui.pressKey(K::tab);
    ui.pressKey(K::tab);
    // Goes from 1 to 2, which gives the stack a new identity. The second right reaches 3, "Auto",
    // only if the rebuilt picker has the focus.
    ui.pressKey(K::right);
    EXPECT_EQ(focusedId(ui), "theme");
    ui.pressKey(K::right);
    EXPECT_EQ(focusedId(ui), "theme");
    EXPECT_EQ(ui.find(withIdentifier("theme")).value(), "Auto");
}

// A focused control that goes hands the focus to the first control left
// where it was.
TEST(KeyboardFocus, AControlThatGoesHandsTheFocusToItsNeighbour) {
    VirtualRuntime rt;
    ScreenDriver ui{View(SelfRemoving())};
    // Presses a, which removes itself and leaves b and c; b now stands first where a was, and
    // takes the focus.
    pressFirst(ui);
    EXPECT_EQ(focusedId(ui), "b");
    // On to c, which removes itself in turn. The focus goes to b, in the same stack, and not to
    // "after", though that is the next control on the screen.
    ui.pressKey(K::tab);
    ui.pressKey(K::space);
    EXPECT_EQ(focusedId(ui), "b") << "the first row left where it was";
}
