// Which field has the keyboard when screens and sheets cover one another,
// links that push a view in place, and the toolbar items in the draw list.

#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// A screen whose field asks for the keyboard as soon as it shows.
struct NoteScreen : Component {
    std::string name;
    State<std::string> text;
    FocusState<bool> focused{true};
    explicit NoteScreen(std::string name) : name(std::move(name)) {}
    View body() override {
        return VStack({TextField(LKey(name + ".field"), text.binding()).focused(focused.binding()),
                       Text(name + " says " + *text)})
            .navigationTitle(name);
    }
};

struct PlainScreen : Component {
    View body() override { return Text("Nothing to type").navigationTitle(std::string("Plain")); }
};

int indexOf(const std::vector<DrawCommand>& list, const std::function<bool(const DrawCommand&)>& pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? -1 : int(it - list.begin());
}

} // namespace

TEST(Focus, TheTopScreensFieldHasTheKeyboardAndACoveredOneNever) {
    VirtualRuntime rt;
    struct Root : Component {
        State<std::vector<std::string>> path;
        View body() override {
            return NavigationStack(path.binding(),
                                   VStack({View(NoteScreen("root")), NavigationLink(std::string("top"), Text("Open top")),
                                           NavigationLink(std::string("plain"), Text("Open plain"))})
                                       .navigationDestination<std::string>([](const std::string& r) {
                                           return r == "plain" ? View(PlainScreen{}) : View(NoteScreen(r));
                                       }));
        }
    };
    ScreenDriver ui{Root{}};
    EXPECT_TRUE(ui.find(withKey("root.field")).isFocused());

    ui.tap(withText("Open top"));
    EXPECT_TRUE(ui.find(withKey("top.field")).isFocused()) << ui.dump();
    HostInput input(ui.host());
    EXPECT_TRUE(input.insertText("hi"));
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("top says hi")));

    ui.back();
    EXPECT_TRUE(ui.find(withKey("root.field")).isFocused()) << "back on top, it has the keyboard again";
    EXPECT_TRUE(ui.exists(withText("root says ")));

    ui.tap(withText("Open plain"));
    EXPECT_THROW(ui.focusedField(), UITestError) << "the covered screen's field must not take typing";
    EXPECT_FALSE(input.insertText("lost"));
    ui.back();
    EXPECT_TRUE(ui.exists(withText("root says ")));
}

TEST(Focus, ASheetsFieldWinsAndASheetCoversTheFieldBelow) {
    VirtualRuntime rt;
    struct Presenter : Component {
        State<bool> editing{false};
        State<bool> viewing{false};
        View body() override {
            return VStack({View(NoteScreen("below")), Button("Edit", [this] { editing = true; }),
                           Button("View", [this] { viewing = true; })})
                .sheet(editing.binding(), [] { return View(NoteScreen("sheet")); })
                .sheet(viewing.binding(), [] { return View(PlainScreen{}); });
        }
    };
    ScreenDriver ui{Presenter{}};
    EXPECT_TRUE(ui.find(withKey("below.field")).isFocused());
    ui.tap(withText("Edit"));
    EXPECT_TRUE(ui.find(withKey("sheet.field")).isFocused());
    ui.dismissSheet();
    EXPECT_TRUE(ui.find(withKey("below.field")).isFocused());
    ui.tap(withText("View"));
    EXPECT_THROW(ui.focusedField(), UITestError);
}

TEST(NavigationLink, AnInPlaceDestinationIsPushedAboveItsScreenAndPoppedByBack) {
    VirtualRuntime rt;
    struct Detail : Component {
        State<int> taps{0};
        View body() override {
            return Button("Tapped " + std::to_string(*taps), [this] { taps = *taps + 1; }).navigationTitle(std::string("Detail"));
        }
    };
    struct Root : Component {
        State<std::vector<std::string>> path;
        View body() override {
            return NavigationStack(path.binding(), VStack({NavigationLink(View(Detail{}), Text("Show detail")),
                                                           NavigationLink(L("root.more", "More"), Text("More here"))})
                                                       .navigationTitle(std::string("Root")));
        }
    };
    ScreenDriver ui{Root{}};
    ui.tap(withText("Show detail"));
    EXPECT_EQ(ui.navigation().depth, 1u);
    EXPECT_EQ(ui.navigation().title, "Detail");
    EXPECT_TRUE(ui.navigation().backButtonVisible);
    ui.tap(withText("Tapped 0"));
    EXPECT_TRUE(ui.exists(withText("Tapped 1")));
    EXPECT_FALSE(ui.exists(withText("Show detail"))) << "the screen below is covered";

    ui.back();
    EXPECT_EQ(ui.navigation().depth, 0u);
    ui.tap(withText("Show detail"));
    EXPECT_TRUE(ui.exists(withText("Tapped 0"))) << "pushed again, it starts afresh";
    ui.back();

    ui.tap(withKey("root.more"));
    EXPECT_TRUE(ui.exists(withText("More here")));
    EXPECT_EQ(ui.navigation().depth, 1u);
}

TEST(NavigationLink, AnInPlaceDestinationOutsideAStackCannotBeTapped) {
    VirtualRuntime rt;
    ScreenDriver ui{NavigationLink(Text("Lost"), Text("Go"))};
    EXPECT_THROW(ui.tap(withText("Go")), UITestError);
}

TEST(Toolbar, ItemsAreDrawnOverTheBarAndOutsideTheScreensClips) {
    VirtualRuntime rt;
    // A list clips its rows to its own frame, which ends below the bar.
    View screen = List({Text("Row")})
                      .navigationTitle(std::string("Inbox"))
                      .toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing, Button("Add", [] {})},
                                ToolbarItem{ToolbarPlacement::topBarLeading, Button("Edit", [] {})}});
    ScreenDriver ui{NavigationStack(screen)};
    auto list = ui.drawList();
    int bar = indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::fill && d.rect == Rect{0, 0, 390, 44}; });
    int add = indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == "Add"; });
    int edit = indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == "Edit"; });
    ASSERT_GE(bar, 0);
    ASSERT_GE(add, 0) << "the trailing item is drawn";
    ASSERT_GE(edit, 0) << "the leading item is drawn";
    EXPECT_GT(add, bar);
    EXPECT_GT(edit, bar);
    int open = 0;
    for (int i = 0; i < add; ++i) {
        if (list[std::size_t(i)].kind == DrawCommand::Kind::pushClip) ++open;
        if (list[std::size_t(i)].kind == DrawCommand::Kind::popClip) --open;
    }
    EXPECT_EQ(open, 0) << "no clip of the screen is open around the items";
    EXPECT_LT(list[std::size_t(add)].rect.maxY(), 44.1);
    EXPECT_TRUE(ui.tap(withText("Add")));
}

TEST(Toolbar, APrincipalItemTakesThePlaceOfTheTitle) {
    VirtualRuntime rt;
    View screen = Text("Body").navigationTitle(std::string("Title")).toolbar({ToolbarItem{ToolbarPlacement::principal, Text("Logo")}});
    ScreenDriver ui{NavigationStack(screen)};
    auto list = ui.drawList();
    EXPECT_GE(indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == "Logo"; }), 0);
    EXPECT_LT(indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == "Title"; }), 0);
    EXPECT_EQ(ui.navigation().title, "Title") << "the title is still the screen's";
}

TEST(Toolbar, APrincipalItemStaysClearOfWideTrailingItems) {
    VirtualRuntime rt;
    // 10 pt text, 5 pt a character: the trailing items take 168 of 300 points.
    View wide = Text("Maple Grove neighbourhood").font(Font::system(10)).frame({.width = 160}).accessibilityIdentifier("trailing");
    View screen = Text("Body").toolbar({ToolbarItem{ToolbarPlacement::principal, Text("Tundo logo").font(Font::system(10))},
                                        ToolbarItem{ToolbarPlacement::topBarTrailing, wide}});
    ScreenDriver ui{NavigationStack(screen), {300, 400}};
    const Rect logo = ui.find(withText("Tundo logo")).frame();
    const Rect trailing = ui.find(withIdentifier("trailing")).frame();
    EXPECT_LE(logo.maxX() + 8, trailing.x) << "the bar's spacing stays between them";
    EXPECT_EQ(logo.width, 50) << "it fits, so it is not narrowed";
    // Without them it sits in the middle.
    ScreenDriver alone{NavigationStack(Text("Body").toolbar({ToolbarItem{ToolbarPlacement::principal, Text("Tundo logo").font(Font::system(10))}})),
                       {300, 400}};
    EXPECT_DOUBLE_EQ(alone.find(withText("Tundo logo")).frame().midX(), 150);
}

// A window made too narrow for the principal item: it is narrowed within the
// bar and cut short there, never broken onto lines that hang below the bar.
TEST(Toolbar, ANarrowedPrincipalItemStaysWithinTheBar) {
    VirtualRuntime rt;
    // 22 pt text: "Tundo" is 55 points wide, a line 26.4 high.
    View wide = Text("Maple Grove").font(Font::system(10)).frame({.width = 160});
    View screen = Text("Body").toolbar({ToolbarItem{ToolbarPlacement::principal, Text("Tundo").font(Font::system(22))},
                                        ToolbarItem{ToolbarPlacement::topBarTrailing, wide}});
    ScreenDriver ui{NavigationStack(screen), {220, 400}};
    const Rect logo = ui.find(withText("Tundo")).frame();
    EXPECT_LT(logo.width, 55) << "narrowed";
    EXPECT_NEAR(logo.height, 26.4, 0.01) << "one line";
    EXPECT_GE(logo.y, -0.01);
    EXPECT_LE(logo.maxY(), 44.01);
}

TEST(Toolbar, TheTitleStaysClearOfTheItemsAndAMenuPickersChoiceOfItsLabel) {
    VirtualRuntime rt;
    auto textRect = [](ScreenDriver& ui, const std::string& text) -> std::optional<Rect> {
        for (const DrawCommand& d : ui.drawList())
            if (d.kind == DrawCommand::Kind::text && d.text == text) return d.rect;
        return std::nullopt;
    };
    View wide = Text("Maple Grove neighbourhood").font(Font::system(10)).frame({.width = 160}).accessibilityIdentifier("trailing");
    View screen = Form({Picker(L("category", "A category label"), Binding<std::string>::constant("any"), {Text("Choose a category please").tag("any")})})
                      .navigationTitle(std::string("Post a task"))
                      .toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing, wide},
                                // A bar of the screen's bottom edge is no neighbour of the title.
                                ToolbarItem{ToolbarPlacement::bottomBar, HStack({Spacer(), Text("Done")})}});
    ScreenDriver ui{NavigationStack(screen), {300, 400}};
    auto title = textRect(ui, "Post a task");
    ASSERT_TRUE(title.has_value());
    EXPECT_GT(title->width, 50);
    EXPECT_LE(title->maxX(), ui.find(withIdentifier("trailing")).frame().x);
    // The chosen option is drawn after the label, not over it.
    auto label = textRect(ui, "A category label"), value = textRect(ui, "Choose a category please");
    ASSERT_TRUE(label && value);
    EXPECT_GE(value->x, label->maxX());
}

// The bars at the foot of the screen (the keyboard's "Done" bar, a bottom
// bar) keep their items off the window's edges, as the top bar does.
TEST(Toolbar, FootBarItemsKeepOffTheWindowEdges) {
    VirtualRuntime rt;
    State<std::string> name{""};
    for (ToolbarPlacement placement : {ToolbarPlacement::keyboard, ToolbarPlacement::bottomBar}) {
        SCOPED_TRACE(placement == ToolbarPlacement::keyboard ? "keyboard" : "bottom bar");
        View screen = VStack({TextField(LKey("name"), name.binding()).accessibilityIdentifier("name")})
                          .navigationTitle(std::string("Form"))
                          .toolbar({ToolbarItem{placement, HStack({Text("Back").accessibilityIdentifier("first"), Spacer(),
                                                                   Button("Done", [] {}).accessibilityIdentifier("done")})}});
        ScreenDriver ui{NavigationStack(screen), {300, 400}};
        ui.focus(withIdentifier("name"));
        EXPECT_DOUBLE_EQ(ui.find(withIdentifier("done")).frame().maxX(), 300 - 8);
        EXPECT_DOUBLE_EQ(ui.find(withIdentifier("first")).frame().x, 8);
    }
}

// A trailing item that draws past its frame (a count badge moved onto its
// corner) keeps the bar's spacing from its neighbour, however wide that is;
// one without keeps the plain spacing.
TEST(Toolbar, TrailingItemsKeepTheirSpacingAsDrawn) {
    VirtualRuntime rt;
    auto bell = [](bool badge) {
        return ZStack(Alignment::topTrailing,
                      {Text("B").frame({.width = 20, .height = 20}),
                       when(badge, [] { return Text("2").font(Font::system(10)).padding(Edges::horizontal, 4).offset(9, -8); })})
            .accessibilityIdentifier("bell");
    };
    for (const char* save : {"Save", "Enregistrer"}) {
        for (bool badge : {false, true}) {
            SCOPED_TRACE(std::string(save) + (badge ? ", with a badge" : ""));
            View screen = Text("Body")
                              .navigationTitle(std::string("Edit profile"))
                              .toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing, bell(badge)},
                                        ToolbarItem{ToolbarPlacement::topBarTrailing, Button(save, [] {}).accessibilityIdentifier("save")}});
            ScreenDriver ui{NavigationStack(screen)};
            Rect bellFrame = ui.find(withIdentifier("bell")).frame();
            double drawnEnd = bellFrame.maxX();
            if (badge) drawnEnd = std::max(drawnEnd, ui.find(withText("2")).frame().maxX());
            EXPECT_DOUBLE_EQ(ui.find(withIdentifier("save")).frame().x - drawnEnd, 8);
            EXPECT_DOUBLE_EQ(ui.find(withIdentifier("save")).frame().maxX(), 390 - 8);
            for (const DrawCommand& d : ui.drawList())
                if (d.kind == DrawCommand::Kind::text && d.text == "Edit profile")
                    EXPECT_LE(d.rect.maxX(), bellFrame.x) << "the title stays clear of the items";
        }
    }
}

// Outside a list a menu picker with a long choice keeps to the width it is
// offered (its choice is cut) instead of pushing its card past the window.
TEST(Toolbar, AMenuPickerOutsideAListKeepsToTheWidthItIsOffered) {
    VirtualRuntime rt;
    View card = VStack({.alignment = HorizontalAlignment::leading},
                       {Text("Available balance").accessibilityIdentifier("balance"),
                        Picker(L("send_to", "Send to"), Binding<std::string>::constant("b"),
                               {Text("Bank account, ending 6789, the default one for payouts").tag("b")})
                            .pickerStyle(PickerStyle::menu)
                            .accessibilityIdentifier("picker")})
                    .padding(16);
    ScreenDriver ui{ScrollView(card), {300, 400}};
    EXPECT_LE(ui.find(withIdentifier("picker")).frame().maxX(), 300 - 16);
    EXPECT_EQ(ui.find(withIdentifier("balance")).frame().x, 16);
}

TEST(Toolbar, OnADarkBarPrimaryItemsAreWhiteAndTintedOnesKeepTheirColour) {
    VirtualRuntime rt;
    View screen = Text("Body")
                      .navigationTitle(std::string("Title"))
                      .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Text("Plain")},
                                ToolbarItem{ToolbarPlacement::topBarTrailing, Text("Red").foregroundStyle(Color::red)}})
                      .toolbarColorScheme(ColorScheme::dark);
    ScreenDriver ui{NavigationStack(screen)};
    std::optional<ShapeStyle> plain, red, body;
    for (const DrawCommand& d : ui.drawList()) {
        if (d.kind != DrawCommand::Kind::text) continue;
        if (d.text == "Plain") plain = d.style;
        if (d.text == "Red") red = d.style;
        if (d.text == "Body") body = d.style;
    }
    EXPECT_EQ(plain, ShapeStyle(Color::white));
    // The system red of the dark bar's scheme.
    EXPECT_EQ(red, ShapeStyle(Color::red.resolved(ColorScheme::dark)));
    EXPECT_EQ(body, ShapeStyle(Color::primary)) << "the screen below the bar is not the bar";
}

namespace {

// A form that ends in a field and a button under it, in a stack with a
// button laid over its bottom trailing corner (the app's assistant button);
// the form has a "Done" bar above the keyboard.
struct SignUp : Component {
    State<std::string> code{""};
    State<int> created{0};
    View body() override {
        std::vector<View> rows;
        for (int i = 0; i < 14; ++i) rows.push_back(Text("row " + std::to_string(i)));
        rows.push_back(TextField(LKey("code"), code.binding()).accessibilityIdentifier("code"));
        rows.push_back(Button("Create", [this] { created = *created + 1; }).accessibilityIdentifier("create"));
        View form = Form({Section(rows)})
                        .scrollDismissesKeyboard(ScrollDismissesKeyboardMode::interactively)
                        .toolbar({ToolbarItem{ToolbarPlacement::keyboard,
                                              HStack({Spacer(), Button("Done", [] { endEditing(); }).accessibilityIdentifier("done")})}});
        return NavigationStack(VStack({Text("Brand").padding(10), form}).navigationTitle(std::string("Register")))
            .overlay(Button("FAB", [] {}).frame({.width = 56, .height = 56}).accessibilityIdentifier("fab").padding(24),
                     Alignment::bottomTrailing);
    }
};

} // namespace

// The bar above the keyboard takes its height from the bottom of the window:
// the form ends above it, so its last rows can be scrolled up to while the
// field keeps the keyboard, and a button laid over the window's bottom
// corner rises with it instead of covering it.
TEST(KeyboardBar, TakesItsHeightFromTheWindowsContent) {
    VirtualRuntime rt;
    const Size window{390, 600};
    const double barTop = window.height - 44;
    ScreenDriver ui{SignUp{}, window};
    ui.scrollToEnd();
    ui.focus(withIdentifier("code"));
    EXPECT_DOUBLE_EQ(ui.find(withIdentifier("done")).frame().midY(), barTop + 22);
    EXPECT_DOUBLE_EQ(ui.find(ofKind(ViewKind::form)).frame().maxY(), barTop);
    EXPECT_LE(ui.find(withIdentifier("code")).frame().maxY(), barTop) << "the field being edited stays above the bar";
    // (The overlay's frame takes in its padding.)
    EXPECT_DOUBLE_EQ(ui.find(withIdentifier("fab")).frame().maxY(), barTop);

    // Scrolling on to what is under the bar keeps the keyboard.
    ui.scroll(ofKind(ViewKind::form), 200);
    EXPECT_TRUE(ui.find(withIdentifier("code")).isFocused());
    EXPECT_LE(ui.find(withIdentifier("create")).frame().maxY(), barTop);
    EXPECT_TRUE(ui.tap(withIdentifier("create")));

    // The bar has a background of its own, under its button.
    ui.focus(withIdentifier("code"));
    auto list = ui.drawList();
    int barFill = indexOf(list, [&](const DrawCommand& d) {
        return d.kind == DrawCommand::Kind::fill && d.rect == Rect{0, barTop, window.width, 44};
    });
    int doneText = indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == "Done"; });
    EXPECT_GE(barFill, 0);
    EXPECT_GT(doneText, barFill);

    // The wheel likewise: on down keeps the keyboard, back up puts it away.
    HostInput input(ui.host());
    Point inForm{100, 300};
    EXPECT_TRUE(input.scrollAt(inForm, 0, 40));
    ui.settle();
    EXPECT_TRUE(ui.find(withIdentifier("code")).isFocused());
    EXPECT_TRUE(input.scrollAt(inForm, 0, -40));
    ui.settle();
    EXPECT_FALSE(ui.find(withIdentifier("code")).isFocused());

    // The bar's button is not under the overlay: it takes the tap.
    ui.focus(withIdentifier("code"));
    EXPECT_TRUE(ui.tap(withIdentifier("done")));
    EXPECT_FALSE(ui.find(withIdentifier("code")).isFocused());
    EXPECT_DOUBLE_EQ(ui.find(ofKind(ViewKind::form)).frame().maxY(), window.height) << "without the keyboard the form reaches the bottom";
    EXPECT_DOUBLE_EQ(ui.find(withIdentifier("fab")).frame().maxY(), window.height);
}

// In a sheet the bar lies along the sheet's bottom, and the sheet's content
// ends above it; the screen under the sheet shows no bar.
TEST(KeyboardBar, InASheetEndsTheSheetsContent) {
    VirtualRuntime rt;
    struct Presenter : Component {
        State<bool> shown{true};
        View body() override {
            return NavigationStack(Text("Under")
                                       .navigationTitle(std::string("Under"))
                                       .toolbar({ToolbarItem{ToolbarPlacement::keyboard, Text("Under's bar")}})
                                       .sheet(shown.binding(), [] { return View(SignUp{}); }));
        }
    };
    ScreenDriver ui{Presenter{}, {390, 800}};
    ui.focus(withIdentifier("code").inTopLayer());
    auto sheets = ui.presentations();
    ASSERT_EQ(sheets.size(), 1u);
    const double barTop = sheets[0].frame.maxY() - 44;
    EXPECT_DOUBLE_EQ(ui.find(withIdentifier("done")).frame().midY(), barTop + 22);
    EXPECT_DOUBLE_EQ(ui.find(ofKind(ViewKind::form)).frame().maxY(), barTop);
    auto list = ui.drawList();
    EXPECT_LT(indexOf(list, [](const DrawCommand& d) { return d.kind == DrawCommand::Kind::text && d.text == "Under's bar"; }), 0);
}
