// Navigation stacks, sheets, alerts, dialogs, menus and toolbars.

#include "Platform/Text/Formatting.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <variant>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

struct Home {
    friend bool operator==(const Home&, const Home&) = default;
};
struct Detail {
    std::string id;
    friend bool operator==(const Detail&, const Detail&) = default;
};
using Route = std::variant<Home, Detail>;

class PathHolder : public ObservableObject {
public:
    Published<std::vector<Route>> path{this, {}};
    void push(Route r) { path.mutate([&](auto& p) { p.push_back(std::move(r)); }); }
    void popToRoot() { path = std::vector<Route>{}; }
};

struct DetailView : Component {
    std::string id;
    State<int> taps{0};
    Environment<DismissKey> dismiss;
    std::shared_ptr<int> appearances;
    DetailView(std::string i, std::shared_ptr<int> a) : id(std::move(i)), appearances(std::move(a)) {}
    View body() override {
        auto count = appearances;
        return VStack({Text("detail " + id + " taps " + std::to_string(*taps)), Button("tap", [this] { taps = *taps + 1; }),
                       Button("close", [this] { dismiss(); }),
                       NavigationLink(Route(Detail{id + "+"}), Text("deeper"))})
            .navigationTitle("Detail " + id)
            .onAppear([count] { ++*count; });
    }
};

struct Shell : Component {
    EnvironmentObject<PathHolder> holder;
    std::shared_ptr<int> homeAppearances = std::make_shared<int>(0);
    std::shared_ptr<int> detailAppearances = std::make_shared<int>(0);
    View body() override {
        auto h = holder.shared();
        auto details = detailAppearances;
        auto home = homeAppearances;
        return NavigationStack<Route>(bind(h->path),
                                      VStack({Text("home"), NavigationLink(Route(Detail{"1"}), Text("open 1"))})
                                          .navigationTitle(L("home.title", "Home"))
                                          .onAppear([home] { ++*home; })
                                          .navigationDestination<Route>([details](const Route& r) -> View {
                                              if (auto* d = std::get_if<Detail>(&r)) return DetailView(d->id, details);
                                              return Text("home route");
                                          }));
    }
};

} // namespace

namespace {

// A screen whose dismiss is kept after it is gone, as a slow save's task keeps it.
struct KeptDismissView : Component {
    std::string id;
    std::shared_ptr<DismissAction> kept;
    Environment<DismissKey> dismiss;
    KeptDismissView(std::string i, std::shared_ptr<DismissAction> k) : id(std::move(i)), kept(std::move(k)) {}
    View body() override {
        if (kept && !kept->action) *kept = *dismiss;
        return Text("screen " + id);
    }
};

struct KeptDismissShell : Component {
    EnvironmentObject<PathHolder> holder;
    std::shared_ptr<DismissAction> kept = std::make_shared<DismissAction>();
    View body() override {
        auto h = holder.shared();
        auto k = kept;
        return NavigationStack<Route>(bind(h->path), Text("home").navigationDestination<Route>([k](const Route& r) -> View {
            const auto* d = std::get_if<Detail>(&r);
            return KeptDismissView(d ? d->id : "?", d && d->id == "skills" ? k : nullptr);
        }));
    }
};

} // namespace

TEST(Navigation, ADismissKeptPastItsScreenPopsNothingElse) {
    VirtualRuntime rt;
    auto holder = std::make_shared<PathHolder>();
    KeptDismissShell shell;
    auto kept = shell.kept;
    ScreenDriver ui{shell};
    ui.environmentObject(holder);
    holder->push(Detail{"skills"});
    ui.settle();
    ASSERT_TRUE(kept->action);
    // Left with Back, then another screen opened at the same depth.
    EXPECT_TRUE(ui.back());
    holder->push(Detail{"wallet"});
    ui.settle();
    (*kept)();
    ui.settle();
    EXPECT_EQ(holder->path->size(), 1u);
    EXPECT_TRUE(ui.exists(withText("screen wallet")));
}

namespace {

// A path whose binding counts its reads: each read copies the whole path.
struct CountedPathShell : Component {
    std::shared_ptr<std::vector<Route>> path = std::make_shared<std::vector<Route>>();
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    View body() override {
        auto p = path;
        auto n = reads;
        Binding<std::vector<Route>> bound([p, n] { return ++*n, *p; }, [p](const std::vector<Route>& v) { *p = v; });
        return NavigationStack<Route>(bound, Text("home").navigationDestination<Route>([](const Route& r) -> View {
            const auto* d = std::get_if<Detail>(&r);
            return Text("screen " + (d ? d->id : "?"));
        }));
    }
};

int pathReadsOfAFirstRender(int depth) {
    VirtualRuntime rt;
    CountedPathShell shell;
    for (int i = 0; i < depth; ++i) shell.path->push_back(Detail{std::to_string(i)});
    ScreenDriver ui{shell};
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("screen " + std::to_string(depth - 1))));
    return *shell.reads;
}

} // namespace

TEST(Navigation, ARenderReadsABoundPathAsOftenAtDepthTwentyAsAtOne) {
    EXPECT_EQ(pathReadsOfAFirstRender(20), pathReadsOfAFirstRender(1));
}

TEST(Navigation, LinksPushValuesAndBackPops) {
    VirtualRuntime rt;
    auto holder = std::make_shared<PathHolder>();
    Shell shell;
    auto homeAppearances = shell.homeAppearances;
    ScreenDriver ui{shell};
    ui.environmentObject(holder);
    EXPECT_EQ(ui.navigation().depth, 0u);
    EXPECT_EQ(ui.navigation().titleKey, "home.title");
    EXPECT_FALSE(ui.navigation().backButtonVisible);

    ui.tap(withText("open 1"));
    ASSERT_EQ(holder->path->size(), 1u);
    EXPECT_EQ(ui.navigation().title, "Detail 1");
    EXPECT_TRUE(ui.navigation().backButtonVisible);
    // The root is covered: not shown, not findable, but it keeps its state.
    EXPECT_FALSE(ui.exists(withText("home")));
    ui.tap(withText("tap"));
    ui.tap(withText("deeper"));
    EXPECT_EQ(ui.navigation().depth, 2u);
    EXPECT_TRUE(ui.exists(withText("detail 1+ taps 0")));

    EXPECT_TRUE(ui.back());
    EXPECT_TRUE(ui.exists(withText("detail 1 taps 1")));
    ui.tap(withText("close"));  // the environment's dismiss pops this screen
    EXPECT_TRUE(holder->path->empty());
    EXPECT_TRUE(ui.exists(withText("home")));
    EXPECT_EQ(*homeAppearances, 2);  // it disappeared while covered

    holder->push(Detail{"7"});
    holder->push(Detail{"8"});
    ui.settle();
    EXPECT_EQ(ui.navigation().depth, 2u);
    holder->popToRoot();
    ui.settle();
    EXPECT_EQ(ui.navigation().depth, 0u);
    EXPECT_FALSE(ui.back());
}

namespace {

// A pushed screen with an item at the bar's leading edge and a sheet of its own.
struct BarScreen : Component {
    bool backHidden = false;
    State<int> menuTaps{0};
    State<bool> covered{false};
    explicit BarScreen(bool hidden) : backHidden(hidden) {}
    View body() override {
        return VStack({Text("second, menu " + std::to_string(*menuTaps)), Button("cover", [this] { covered = true; })})
            .navigationTitle("Second")
            .navigationBarBackButtonHidden(backHidden)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button("Menu", [this] { menuTaps = *menuTaps + 1; })}})
            .sheet(covered.binding(), [] { return View(Text("in the sheet")); });
    }
};

View barStack(bool backHidden) {
    return NavigationStack(VStack({Text("first"), NavigationLink(1, Text("open"))}).navigationDestination<int>([backHidden](const int&) {
        return View(BarScreen(backHidden));
    }));
}

std::optional<Point> drawnChevron(ScreenDriver& ui) {
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == DrawCommand::Kind::image && d.imageName == "chevron.backward") return d.rect.center();
    return std::nullopt;
}

} // namespace

// The pointer on the drawn back button goes back, as the Escape key does; the
// leading item beside it keeps its own taps, and a sheet over the stack covers it.
TEST(Navigation, TheDrawnBackButtonAnswersAPointerTap) {
    VirtualRuntime rt;
    {
        ScreenDriver ui{barStack(false)};
        ui.tap(withText("open"));
        auto chevron = drawnChevron(ui);
        ASSERT_TRUE(chevron);
        ui.tap(withText("Menu"));
        EXPECT_TRUE(ui.exists(withText("second, menu 1")));
        EXPECT_TRUE(ui.tapAt(*chevron));
        EXPECT_EQ(ui.navigation().depth, 0u);
        EXPECT_TRUE(ui.exists(withText("first")));
        // Anywhere in the button's column of the bar, not only on the glyph.
        ui.tap(withText("open"));
        EXPECT_TRUE(ui.tapAt({2, 40}));
        EXPECT_EQ(ui.navigation().depth, 0u);
        EXPECT_FALSE(ui.tapAt(*chevron));  // at the root the bar has no back button
    }
    {
        ScreenDriver ui{barStack(false)};
        ui.tap(withText("open"));
        ui.tap(withText("cover"));
        ASSERT_TRUE(ui.exists(withText("in the sheet")));
        ui.tapAt({30, 22});
        ui.dismissSheet();
        EXPECT_EQ(ui.navigation().depth, 1u);
    }
    {
        ScreenDriver ui{barStack(true)};
        ui.tap(withText("open"));
        EXPECT_FALSE(drawnChevron(ui));
        ui.tapAt({30, 22});  // the leading item has taken the button's place
        EXPECT_EQ(ui.navigation().depth, 1u);
        EXPECT_TRUE(ui.exists(withText("second, menu 1")));
    }
}

// Escape runs the exit command of the innermost view that carries one, in
// place of going back; without one it goes back; an alert still takes it first.
TEST(Navigation, AnExitCommandTakesEscapeBeforeTheStackGoesBack) {
    VirtualRuntime rt;
    struct Panel : Component {
        State<bool> open{true};
        State<bool> alerting{false};
        State<int> outerExits{0};
        View body() override {
            View stack = NavigationStack(VStack({Text("first"), NavigationLink(1, Text("open"))}).navigationDestination<int>([this](const int&) {
                return View(VStack({Text("second"), Button("warn", [this] { alerting = true; })})
                                .alert(Text("Careful"), alerting.binding(), {Button("Cancel", [] {}, ButtonRole::cancel)}));
            }));
            // The outer command stands behind the inner one while both are shown.
            return ZStack({stack, when(*open, [this] { return View(Text("panel")).onExitCommand([this] { open = false; }); })})
                .onExitCommand([this] { outerExits = *outerExits + 1; });
        }
    };
    ScreenDriver ui{Panel{}};
    HostInput input(ui.host());
    ui.tap(withText("open"));
    ASSERT_EQ(ui.navigation().depth, 1u);
    ui.tap(withText("warn"));
    ASSERT_TRUE(ui.alert());
    EXPECT_TRUE(input.cancel());
    ui.settle();
    EXPECT_FALSE(ui.alert()) << "the alert answers Escape first";
    EXPECT_TRUE(ui.exists(withText("panel")));

    EXPECT_TRUE(input.cancel());
    ui.settle();
    EXPECT_FALSE(ui.exists(withText("panel"))) << "the innermost command ran";
    EXPECT_EQ(ui.navigation().depth, 1u) << "and the stack stayed";
    EXPECT_TRUE(input.cancel());
    ui.settle();
    EXPECT_EQ(ui.navigation().depth, 1u) << "the outer command runs next";
    EXPECT_TRUE(ui.exists(withText("second")));
}

// Without an exit command Escape goes back.
TEST(Navigation, EscapeGoesBackWithoutAnExitCommand) {
    VirtualRuntime rt;
    ScreenDriver ui{barStack(false)};
    HostInput input(ui.host());
    ui.tap(withText("open"));
    EXPECT_TRUE(input.cancel());
    ui.settle();
    EXPECT_EQ(ui.navigation().depth, 0u);
    EXPECT_FALSE(input.cancel()) << "at the root there is nothing to close";
}

TEST(Navigation, ReplacingARouteMakesANewScreen) {
    VirtualRuntime rt;
    auto holder = std::make_shared<PathHolder>();
    ScreenDriver ui{Shell{}};
    ui.environmentObject(holder);
    holder->push(Detail{"a"});
    ui.settle();
    ui.tap(withText("tap"));
    EXPECT_TRUE(ui.exists(withText("detail a taps 1")));
    holder->path = {Detail{"b"}};
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("detail b taps 0")));
}

namespace {

// The shape of a sign-in form: a Boolean destination driven by a model.
class SignIn : public ObservableObject {
public:
    Published<std::optional<std::string>> challenge{this, std::nullopt};
};

struct SignInView : Component {
    ObservedObject<SignIn> model;
    explicit SignInView(std::shared_ptr<SignIn> m) : model(std::move(m)) {}
    View body() override {
        auto m = model.shared();
        Binding<bool> pushed([m] { return m->challenge->has_value(); },
                             [m](const bool& v) {
                                 if (!v) m->challenge = std::nullopt;
                             });
        return NavigationStack(VStack({Text("sign in")})
                                   .navigationTitle(L("auth.log_in", "Log in"))
                                   .navigationDestination(pushed, [m] {
                                       return Text("code for " + m->challenge->value_or("")).navigationTitle("Two-factor").swipeBackDisabled();
                                   }));
    }
};

} // namespace

TEST(Navigation, BooleanDestinationPushesAndBackClearsIt) {
    VirtualRuntime rt;
    auto model = std::make_shared<SignIn>();
    ScreenDriver ui{SignInView(model)};
    ui.settle();
    model->challenge = "abc";
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("code for abc")));
    EXPECT_FALSE(ui.navigation().swipeBackEnabled);
    EXPECT_FALSE(ui.swipeBack());
    EXPECT_TRUE(ui.back());
    EXPECT_FALSE(model->challenge->has_value());
    EXPECT_TRUE(ui.exists(withText("sign in")));
    model->challenge = "def";
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("code for def")));
}

namespace {

struct Editor : Component {
    Environment<DismissKey> dismiss;
    State<std::string> draft{""};
    View body() override {
        return NavigationStack(VStack({TextField(L("editor.field", "Reason"), draft.binding()), Button("save", [this] { dismiss(); })})
                                   .navigationTitle("Edit")
                                   .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction, Button("Cancel", [this] { dismiss(); })},
                                             ToolbarItem{ToolbarPlacement::keyboard, Button("Done", [] { endEditing(); })}})
                                   .interactiveDismissDisabled(!draft->empty()))
            .presentationDetents({PresentationDetent::medium()});
    }
};

struct Sheets : Component {
    State<bool> showEditor{false};
    State<std::optional<std::string>> selected{std::nullopt};
    State<int> dismissals{0};
    View body() override {
        return VStack({Text("dismissed " + std::to_string(*dismissals)), Button("edit", [this] { showEditor = true; }),
                       Button("pick x", [this] { selected = std::string("x"); }), Button("pick y", [this] { selected = std::string("y"); })})
            .sheet(showEditor.binding(), [] { return View(Editor{}); }, [this] { dismissals = *dismissals + 1; })
            .sheet(selected.binding(), [](const std::string& s) { return s; },
                   [this](const std::string& s) {
                       return VStack({Text("item " + s), Button("pick y", [this] { selected = std::string("y"); })});
                   });
    }
};

} // namespace

TEST(Presentation, SheetsOpenCloseAndCallOnDismiss) {
    VirtualRuntime rt;
    ScreenDriver ui({Sheets{}}, {400, 800});
    ui.tap(withText("edit"));
    auto shown = ui.presentations();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ui::detail::LayerKind::sheet);
    EXPECT_EQ(shown[0].frame, (Rect{0, 400, 400, 400}));
    // What is under the sheet cannot be tapped.
    EXPECT_THROW(ui.tap(withText("edit")), UITestError);
    EXPECT_TRUE(ui.exists(withKey("editor.field").inTopLayer()));

    // Typing makes the sheet refuse a swipe down; its own buttons still close it.
    ui.typeText(withKey("editor.field"), "busy");
    EXPECT_FALSE(ui.dismissSheet());
    EXPECT_EQ(ui.presentations().size(), 1u);
    ui.tap(withText("Cancel"));
    EXPECT_TRUE(ui.presentations().empty());
    EXPECT_TRUE(ui.exists(withText("dismissed 1")));

    ui.tap(withText("edit"));
    EXPECT_TRUE(ui.exists(withKey("editor.field")));
    EXPECT_TRUE(ui.dismissSheet());
    EXPECT_TRUE(ui.exists(withText("dismissed 2")));
}

TEST(Presentation, KeyboardToolbarShowsOnlyWhileEditing) {
    VirtualRuntime rt;
    ScreenDriver ui{Editor{}};
    auto placements = [&] {
        std::vector<ToolbarPlacement> out;
        for (auto& item : ui.toolbarItems()) out.push_back(item.placement);
        return out;
    };
    EXPECT_EQ(placements(), (std::vector<ToolbarPlacement>{ToolbarPlacement::cancellationAction}));
    ui.focus(withKey("editor.field"));
    EXPECT_EQ(placements(), (std::vector<ToolbarPlacement>{ToolbarPlacement::cancellationAction, ToolbarPlacement::keyboard}));
    ui.tap(withText("Done"));
    EXPECT_FALSE(ui.find(withKey("editor.field")).isFocused());
    EXPECT_EQ(placements().size(), 1u);
}

TEST(Presentation, ItemSheetsRebuildForANewItem) {
    VirtualRuntime rt;
    ScreenDriver ui{Sheets{}};
    ui.tap(withText("pick x"));
    EXPECT_TRUE(ui.exists(withText("item x")));
    ui.tap(withText("pick y").inTopLayer());
    EXPECT_TRUE(ui.exists(withText("item y")));
    EXPECT_FALSE(ui.exists(withText("item x")));
    EXPECT_TRUE(ui.dismissSheet());
    EXPECT_TRUE(ui.presentations().empty());
}

namespace {

struct Confirmations : Component {
    State<bool> alertShown{false};
    State<bool> dialogShown{false};
    State<std::string> password{""};
    State<std::vector<std::string>> log{std::vector<std::string>{}};
    View body() override {
        auto note = [this](std::string s) { log.mutate([&](auto& v) { v.push_back(s); }); };
        return VStack({Button("ask", [this] { alertShown = true; }), Button("remove", [this] { dialogShown = true; }),
                       Text("log " + std::to_string(log->size()))})
            .alert(Text(L("security.reauth", "Confirm")), alertShown.binding(),
                   {SecureField(L("security.current_password", "Current password"), password.binding()),
                    Button("Delete", [note] { note("deleted"); }, ButtonRole::destructive).disabled(password->empty()),
                    Button(L("common_cancel", "Cancel"), [this] { password = ""; }, ButtonRole::cancel)},
                   Text("This cannot be undone."))
            .confirmationDialog(Text("Remove payout method?"), dialogShown.binding(), Visibility::visible,
                                {Button("Delete", [note] { note("removed"); }, ButtonRole::destructive),
                                 Button("Cancel", [] {}, ButtonRole::cancel)});
    }
};

} // namespace

TEST(Presentation, AlertsWithFieldsRolesAndDisabledActions) {
    VirtualRuntime rt;
    ScreenDriver ui{Confirmations{}};
    ui.tap(withText("ask"));
    auto alert = ui.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Confirm");
    EXPECT_EQ(alert->message, "This cannot be undone.");
    ASSERT_EQ(alert->actions.size(), 2u);
    EXPECT_EQ(alert->actions[0].role, ButtonRole::destructive);
    EXPECT_FALSE(alert->actions[0].enabled);
    EXPECT_FALSE(ui.chooseAlertAction("Delete"));
    EXPECT_TRUE(ui.alert());

    ui.typeText(withKey("security.current_password"), "pw");
    EXPECT_TRUE(ui.chooseAlertAction("Delete"));
    EXPECT_FALSE(ui.alert());
    EXPECT_TRUE(ui.exists(withText("log 1")));

    ui.tap(withText("ask"));
    ui.chooseAlertAction("Cancel");
    EXPECT_FALSE(ui.alert());
    ui.tap(withText("ask"));
    EXPECT_EQ(ui.find(withKey("security.current_password")).value(), "");
}

// A field in an alert is drawn as a bordered box around its text, as a
// field among plain buttons must be to read as one.
TEST(Presentation, AnAlertsFieldIsABorderedBox) {
    VirtualRuntime rt;
    ScreenDriver ui{Confirmations{}};
    ui.tap(withText("ask"));
    Rect field = ui.find(withKey("security.current_password")).frame();
    bool bordered = false;
    std::optional<Rect> placeholder;
    for (const DrawCommand& d : ui.drawList()) {
        if (d.kind == DrawCommand::Kind::stroke && d.shape.kind == ShapeKind::roundedRectangle && d.rect == field) bordered = true;
        if (d.kind == DrawCommand::Kind::text && d.text == "Current password") placeholder = d.rect;
    }
    EXPECT_TRUE(bordered);
    ASSERT_TRUE(placeholder);
    EXPECT_GT(placeholder->x, field.x) << "the text keeps off the border";
    EXPECT_GT(placeholder->y, field.y);
}

TEST(Presentation, DialogsCloseByAnActionOrATapOutside) {
    VirtualRuntime rt;
    ScreenDriver ui{Confirmations{}};
    ui.tap(withText("remove"));
    ASSERT_TRUE(ui.alert());
    EXPECT_TRUE(ui.alert()->isDialog);
    EXPECT_TRUE(ui.dismissDialog());
    EXPECT_FALSE(ui.alert());
    EXPECT_TRUE(ui.exists(withText("log 0")));
    ui.tap(withText("remove"));
    ui.chooseAlertAction("Delete");
    EXPECT_TRUE(ui.exists(withText("log 1")));
}

TEST(Presentation, MenusRunTheChosenItemAndClose) {
    VirtualRuntime rt;
    struct Menus : Component {
        State<std::string> chosen{"none"};
        View body() override {
            return VStack({Text("chosen " + *chosen),
                           Menu(Label("More", "ellipsis.circle"), {Button("Share", [this] { chosen = "share"; }),
                                                                   Button("Report", [this] { chosen = "report"; }, ButtonRole::destructive)})
                               .accessibilityIdentifier("more")});
        }
    };
    ScreenDriver ui{Menus{}};
    EXPECT_FALSE(ui.exists(withText("Report")));
    ui.tap(withIdentifier("more"));
    EXPECT_EQ(ui.presentations().size(), 1u);
    EXPECT_TRUE(ui.exists(withText("Report").inTopLayer()));
    ui.tapAt({1, 1});  // outside closes it
    EXPECT_TRUE(ui.presentations().empty());
    EXPECT_TRUE(ui.chooseMenuItem(withIdentifier("more"), "Report"));
    EXPECT_TRUE(ui.exists(withText("chosen report")));
    EXPECT_TRUE(ui.presentations().empty());
}

// A menu's items, short or long, start at its leading edge, as a picker's
// choices do; a long one wraps there rather than being centred.
TEST(Presentation, AMenusItemsStartAtItsLeadingEdge) {
    VirtualRuntime rt;
    struct Menus : Component {
        View body() override {
            return VStack({Menu(Text("Choose"), {Button("Go", [] {}), Button("Share this with every neighbour on the street", [] {})})
                               .accessibilityIdentifier("menu"),
                           Picker(Text("Size"), Binding<std::string>::constant("s"), {Text("Small").tag(std::string("s"))})
                               .pickerStyle(PickerStyle::menu)
                               .accessibilityIdentifier("picker")});
        }
    };
    ScreenDriver ui{Menus{}};
    ui.tap(withIdentifier("menu"));
    ASSERT_EQ(ui.presentations().size(), 1u);
    const Rect menu = ui.presentations()[0].frame;
    const Rect shortItem = ui.find(withText("Go").inTopLayer()).frame();
    const Rect longItem = ui.find(withText("Share this with every neighbour on the street").inTopLayer()).frame();
    EXPECT_GT(longItem.height, shortItem.height) << "the long item wraps";
    EXPECT_NEAR(shortItem.x, longItem.x, 0.5);
    ui.tapAt({1, 700});
    ui.tap(withIdentifier("picker"));
    ASSERT_EQ(ui.presentations().size(), 1u);
    const Rect choice = ui.find(withText("Small").inTopLayer()).frame();
    EXPECT_NEAR(shortItem.x - menu.x, choice.x - ui.presentations()[0].frame.x, 0.5) << "as far in as a picker's choice";
}

// A menu whose control sits at a side of the window opens clear of that
// side, not flush against it; a picker's choices too.
TEST(Presentation, AMenuAtTheWindowsSideOpensClearOfIt) {
    struct Case {
        const char* name;
        bool picker;
        Alignment at;
    };
    for (Case c : {Case{"menu at the trailing side", false, Alignment::topTrailing},
                   Case{"picker at the leading side", true, Alignment::topLeading}}) {
        SCOPED_TRACE(c.name);
        VirtualRuntime rt;
        View control = c.picker ? View(Picker(Text("Size"), Binding<std::string>::constant("s"), {Text("Small").tag(std::string("s"))})
                                           .pickerStyle(PickerStyle::menu))
                                : View(Menu(Text("..."), {Button("Report", [] {})}));
        ScreenDriver ui{VStack({control.accessibilityIdentifier("control")}).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = c.at}),
                        {320, 568}};
        ui.tap(withIdentifier("control"));
        ASSERT_EQ(ui.presentations().size(), 1u);
        const Rect menu = ui.presentations()[0].frame;
        EXPECT_GE(menu.x, 8 - 0.5);
        EXPECT_LE(menu.maxX(), 320 - 8 + 0.5);
    }
}

// An open menu keeps to the screen's content area under the bar, whatever
// its length and wherever its control sits; one taller than that area
// scrolls under the wheel, and its last item can be chosen.
TEST(Presentation, ATallMenuStaysUnderTheBarAndScrolls) {
    struct Case {
        const char* name;
        bool picker;
        double above;  // room above the control
        int items;
    };
    const Case cases[] = {
        {"menu opening upwards in the middle", false, 380, 10},
        {"picker opening upwards in the middle", true, 380, 10},
        {"menu longer than the screen, low down", false, 700, 30},
        {"picker longer than the screen, at the top", true, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRuntime rt;
        struct Tall : Component {
            Case c;
            State<std::string> chosen{"item 0"};
            explicit Tall(Case cs) : c(cs) {}
            View body() override {
                std::vector<View> items;
                for (int i = 0; i < c.items; ++i) {
                    std::string name = "item " + std::to_string(i);
                    if (c.picker) items.push_back(Text(name).tag(name));
                    else items.push_back(Button(name, [this, name] { chosen = name; }));
                }
                View control = c.picker ? Picker(Text("Choice"), chosen.binding(), std::move(items)).pickerStyle(PickerStyle::menu)
                                        : Menu(Text("Choose"), std::move(items));
                return NavigationStack(VStack({.spacing = 0}, {View(Color::clear).frame({.height = c.above}),
                                                               control.accessibilityIdentifier("control"), Text("chosen " + *chosen),
                                                               Spacer()})
                                           .navigationTitle("Tall"));
            }
        };
        ScreenDriver ui{Tall{c}};
        const Rect area{0, 44, 390, 800};  // under the 44-point bar
        const std::string last = "item " + std::to_string(c.items - 1);
        ui.tap(withIdentifier("control"));
        ASSERT_EQ(ui.presentations().size(), 1u);
        Rect menu = ui.presentations()[0].frame;
        EXPECT_GE(menu.y, area.y) << "not over the bar";
        EXPECT_LE(menu.maxY(), area.maxY());
        EXPECT_TRUE(ui.find(withText("item 0").inTopLayer()).isVisible());

        // Scrolled well past its end, the menu stops at its last item.
        HostInput input(ui.host());
        EXPECT_TRUE(input.scrollAt(menu.center(), 0, 5000));
        ui.settle();
        EXPECT_EQ(ui.presentations()[0].frame, menu) << "scrolling moves the items, not the menu";
        Rect lastItem = ui.find(withText(last).inTopLayer()).frame();
        EXPECT_GT(lastItem.y, menu.y);
        EXPECT_LE(lastItem.maxY(), menu.maxY()) << "the wheel brings the last item into view";
        // The items scrolled out of the menu are cut at its edge, not drawn over the bar above it.
        std::vector<Rect> clips;
        bool firstDrawn = false, inMenu = false;
        for (const DrawCommand& d : ui.drawList()) {
            inMenu = inMenu || (d.kind == DrawCommand::Kind::fill && d.rect == menu);  // the menu's own backdrop
            if (!inMenu) continue;
            if (d.kind == DrawCommand::Kind::pushClip) clips.push_back(clips.empty() ? d.rect : clips.back().intersection(d.rect));
            if (d.kind == DrawCommand::Kind::popClip && !clips.empty()) clips.pop_back();
            if (d.kind == DrawCommand::Kind::text && d.text == "item 0") {
                firstDrawn = true;
                ASSERT_FALSE(clips.empty()) << "item 0 is drawn unclipped";
                EXPECT_GE(clips.back().y, menu.y - 0.01);
                EXPECT_LE(clips.back().maxY(), menu.maxY() + 0.01);
            }
        }
        EXPECT_TRUE(firstDrawn);
        ASSERT_TRUE(ui.tapAt(lastItem.center()));
        EXPECT_TRUE(ui.exists(withText("chosen " + last)));
        EXPECT_TRUE(ui.presentations().empty());
        if (!c.picker) {
            // The driver reaches an item beyond the menu's room as a user would.
            EXPECT_TRUE(ui.chooseMenuItem(withIdentifier("control"), "item 0"));
            EXPECT_TRUE(ui.chooseMenuItem(withIdentifier("control"), last));
            EXPECT_TRUE(ui.exists(withText("chosen " + last)));
        }
    }
}

TEST(Presentation, AMenuPickerShowsItsChoicesAndATapChoosesOne) {
    VirtualRuntime rt;
    struct Choosing : Component {
        State<std::string> size{"m"};
        View body() override {
            return Form({Picker(Text("Size"), size.binding(),
                                {Text("Small").tag(std::string("s")), Text("Medium, the size most people pick").tag(std::string("m")),
                                 Text("Large").tag(std::string("l"))}),
                         Text("size " + *size)});
        }
    };
    ScreenDriver ui{Choosing{}};
    EXPECT_FALSE(ui.exists(withText("Large")));
    // A tap anywhere on the row opens the choices, the selected one checked.
    ui.tap(withText("Size"));
    ASSERT_EQ(ui.presentations().size(), 1u);
    EXPECT_TRUE(ui.exists(withText("Large").inTopLayer()));
    std::optional<Rect> check;
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == DrawCommand::Kind::image && d.imageName == "checkmark") check = d.rect;
    ASSERT_TRUE(check);
    const Rect medium = ui.find(withText("Medium, the size most people pick").inTopLayer()).frame();
    EXPECT_NEAR(check->midY(), medium.midY(), 1);
    // A choice as wide as its row keeps its text clear of the mark.
    EXPECT_FALSE(check->intersects(medium)) << "check " << check->x << " text to " << medium.maxX();

    // Near the edge of a choice's row counts as that choice.
    Rect large = ui.find(withText("Large").inTopLayer()).frame();
    EXPECT_TRUE(ui.tapAt({large.maxX() + 20, large.maxY() - 2}));
    EXPECT_TRUE(ui.presentations().empty());
    EXPECT_TRUE(ui.exists(withText("size l")));

    // A tap outside, or Escape, closes them choosing nothing.
    ui.tap(withText("Size"));
    ui.tapAt({1, 700});
    EXPECT_TRUE(ui.presentations().empty());
    EXPECT_TRUE(ui.exists(withText("size l")));
}

namespace {
struct BarCase {
    const char* name;
    std::optional<Visibility> background;
    std::optional<ColorScheme> scheme;
    bool barFilled;
    Color titleColor;
    // The colour scheme set around the stack (the app's theme).
    std::optional<ColorScheme> environment = std::nullopt;
};
} // namespace

class NavigationBarLook : public ::testing::TestWithParam<BarCase> {};

TEST_P(NavigationBarLook, BackgroundAndSchemeDecideHowTheBarIsDrawn) {
    VirtualRuntime rt;
    const BarCase& c = GetParam();
    View screen = Text("Body").navigationTitle(std::string("Title"));
    if (c.background) screen = screen.toolbarBackground(*c.background);
    if (c.scheme) screen = screen.toolbarColorScheme(*c.scheme);
    View stack = NavigationStack(screen);
    if (c.environment) stack = stack.environment<ColorSchemeKey>(*c.environment);
    ScreenDriver ui{stack};
    ui.settle();
    bool dark = c.scheme.value_or(c.environment.value_or(ColorScheme::light)) == ColorScheme::dark;
    EXPECT_EQ(ui.navigation().barBackgroundVisible, c.barFilled);
    EXPECT_EQ(ui.navigation().barColorScheme, dark ? ColorScheme::dark : ColorScheme::light);
    std::optional<ShapeStyle> bar;
    std::optional<Color> title;
    for (const DrawCommand& d : ui.drawList()) {
        if (d.kind == DrawCommand::Kind::fill && d.rect == Rect{0, 0, 390, 44}) bar = d.style;
        if (d.kind == DrawCommand::Kind::text && d.text == "Title") title = std::get<Color>(d.style);
    }
    EXPECT_EQ(bar.has_value(), c.barFilled);
    if (bar && dark) {
        ASSERT_TRUE(std::holds_alternative<Color>(*bar)) << "a dark bar is not the light material";
        EXPECT_LT(std::get<Color>(*bar).r, 0.3);
    } else if (bar) {
        EXPECT_EQ(*bar, ShapeStyle(Material::bar));
    }
    EXPECT_EQ(title, c.titleColor);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, NavigationBarLook,
    ::testing::Values(BarCase{"plain", std::nullopt, std::nullopt, true, Color::primary},
                      BarCase{"hiddenBackground", Visibility::hidden, std::nullopt, false, Color::primary},
                      BarCase{"visibleBackground", Visibility::visible, std::nullopt, true, Color::primary},
                      BarCase{"darkScheme", std::nullopt, ColorScheme::dark, true, Color::white},
                      BarCase{"hiddenAndDark", Visibility::hidden, ColorScheme::dark, false, Color::white},
                      BarCase{"darkTheme", std::nullopt, std::nullopt, true, Color::white, ColorScheme::dark},
                      BarCase{"lightBarInDarkTheme", std::nullopt, ColorScheme::light, true, Color::primary, ColorScheme::dark}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST(Navigation, ContentReadsTheColourSchemeSetAroundIt) {
    VirtualRuntime rt;
    struct SchemeProbe : Component {
        Environment<ColorSchemeKey> scheme;
        View body() override { return Text(*scheme == ColorScheme::dark ? "dark" : "light"); }
    };
    ScreenDriver ui{VStack({View(SchemeProbe{}).environment<ColorSchemeKey>(ColorScheme::light)})};
    ui.environment<ColorSchemeKey>(ColorScheme::dark);
    EXPECT_TRUE(ui.exists(withText("light")));
}

namespace {

// Screens that count their bodies, each showing a feed of its own and
// noting when what it shows of it changes.
class Feed : public ObservableObject {
public:
    Published<int> items{this, 0};
};
class Suffix : public ObservableObject {
public:
    Published<std::string> text{this, ""};
};
struct Screens {
    std::map<std::string, int> bodies;
    std::vector<std::string> changes;
    std::map<std::string, std::shared_ptr<Feed>> feeds;
    std::shared_ptr<Feed> feed(const std::string& id) {
        auto& f = feeds[id];
        if (!f) f = std::make_shared<Feed>();
        return f;
    }
};

struct CountedScreen : Component {
    std::string id, suffix;
    std::shared_ptr<Screens> log;
    State<int> taps{0};
    CountedScreen(std::string i, std::string s, std::shared_ptr<Screens> l)
        : id(std::move(i)), suffix(std::move(s)), log(std::move(l)) {}
    View body() override {
        ++log->bodies[id];
        const int items = *observe(*log->feed(id)).items;
        auto l = log;
        auto i = id;
        return VStack({Text(id + " items " + std::to_string(items) + " taps " + std::to_string(*taps) + suffix),
                       Button("tap " + id, [this] { taps = *taps + 1; })})
            .navigationTitle(id)
            .onChange(items, [l, i] { l->changes.push_back(i); });
    }
};

// A screen whose data is observed by a component inside it, not by itself.
struct WrappedScreen : Component {
    std::string id, suffix;
    std::shared_ptr<Screens> log;
    WrappedScreen(std::string i, std::string s, std::shared_ptr<Screens> l)
        : id(std::move(i)), suffix(std::move(s)), log(std::move(l)) {}
    View body() override { return VStack({Text("around " + id), View(CountedScreen(id + "-inner", suffix, log))}); }
};

// The destinations read a value of the stack's holder: a change of it
// reaches the screen on top at once.
struct CountedStack : Component {
    EnvironmentObject<PathHolder> holder;
    EnvironmentObject<Suffix> suffix;
    std::shared_ptr<Screens> log;
    explicit CountedStack(std::shared_ptr<Screens> l) : log(std::move(l)) {}
    View body() override {
        auto l = log;
        std::string s = *observe(*suffix.shared()).text;
        return NavigationStack<Route>(
            bind(holder.shared()->path),
            View(CountedScreen("root", s, l)).navigationDestination<Route>([l, s](const Route& r) -> View {
                const auto* d = std::get_if<Detail>(&r);
                if (d && d->id.starts_with("w")) return WrappedScreen(d->id, s, l);
                return CountedScreen(d ? d->id : "?", s, l);
            }));
    }
};

class HiddenScreens : public ::testing::Test {
protected:
    VirtualRuntime rt;
    std::shared_ptr<Screens> log = std::make_shared<Screens>();
    std::shared_ptr<PathHolder> holder = std::make_shared<PathHolder>();
    std::shared_ptr<Suffix> suffix = std::make_shared<Suffix>();
    ScreenDriver ui{CountedStack(log)};
    void SetUp() override {
        ui.environmentObject(holder);
        ui.environmentObject(suffix);
        ui.settle();
    }
    void open(const std::string& id) {
        holder->push(Detail{id});
        ui.settle();
    }
};

} // namespace

// Opening a screen on a deep stack, or any render from the root, runs the
// body of the screen on top, not those of the screens under it.
TEST_F(HiddenScreens, ARebuildRunsTheTopScreensBodyAlone) {
    for (const char* id : {"1", "2", "3", "4", "5"}) open(id);
    log->bodies.clear();
    open("6");
    EXPECT_EQ(log->bodies, (std::map<std::string, int>{{"6", 1}}));
    log->bodies.clear();
    ui.host().invalidate();
    ui.settle();
    EXPECT_EQ(log->bodies, (std::map<std::string, int>{{"6", 1}}));
    EXPECT_TRUE(ui.exists(withText("6 items 0 taps 0")));
}

// What the screens under the top keep, and what reaches them while hidden:
// their own state, data arriving alone or with a render from the root (its
// onChange runs then, not when the screen is revealed), and the inputs their
// stack gives them, all shown when Back reveals them.
TEST_F(HiddenScreens, AHiddenScreenFollowsItsDataAndShowsItWhenRevealed) {
    open("1");
    open("2");
    ui.tap(withText("tap 2"));
    ui.tap(withText("tap 2"));
    open("3");
    log->feed("2")->items = 7;
    holder->push(Detail{"4"});
    ui.settle();
    EXPECT_EQ(log->changes, (std::vector<std::string>{"2"}));
    log->feed("1")->items = 3;
    ui.settle();
    EXPECT_EQ(log->changes, (std::vector<std::string>{"2", "1"}));
    suffix->text = " (new)";
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("4 items 0 taps 0 (new)")));
    for (const char* revealed :
         {"3 items 0 taps 0 (new)", "2 items 7 taps 2 (new)", "1 items 3 taps 0 (new)", "root items 0 taps 0 (new)"}) {
        ASSERT_TRUE(ui.back());
        EXPECT_TRUE(ui.exists(withText(revealed))) << revealed;
    }
    EXPECT_EQ(ui.navigation().depth, 0u);
    ui.tap(withText("tap root"));
    EXPECT_TRUE(ui.exists(withText("root items 0 taps 1 (new)")));
}

// A change inside a hidden screen, in a component of its own, is followed
// in the next render from the root also after renders that kept the screen
// as built.
TEST_F(HiddenScreens, AChangeInsideAKeptHiddenScreenIsFollowed) {
    open("w1");
    open("2");
    open("3");
    // Under the top, nothing of it is shown or can be reached.
    EXPECT_FALSE(ui.exists(withText("around w1")));
    EXPECT_FALSE(ui.exists(withText("tap w1-inner")));
    log->bodies.clear();
    log->feed("w1-inner")->items = 5;
    holder->push(Detail{"4"});
    ui.settle();
    EXPECT_EQ(log->changes, (std::vector<std::string>{"w1-inner"}));
    EXPECT_EQ(log->bodies, (std::map<std::string, int>{{"4", 1}, {"w1-inner", 1}}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui.back());
    EXPECT_TRUE(ui.exists(withText("w1-inner items 5 taps 0")));
    EXPECT_TRUE(ui.exists(withText("around w1")));
}

namespace {

struct MarkKey {
    using Value = std::string;
    static Value defaultValue() { return ""; }
};

// A menu beside a stack, as a drawer beside the app's screens: its one input
// is the entry it shows as chosen, and it reads a mark from its environment.
struct CountedMenu : Component {
    EnvironmentObject<PathHolder> holder;
    Environment<MarkKey> mark;
    std::string chosen;
    std::shared_ptr<Screens> log;
    CountedMenu(std::string c, std::shared_ptr<Screens> l) : chosen(std::move(c)), log(std::move(l)) {}
    bool operator==(const CountedMenu& other) const { return chosen == other.chosen; }
    View body() override {
        ++log->bodies["menu"];
        return VStack({Text("chosen " + chosen + *mark), Button("menu 7", [this] { holder->push(Detail{"7"}); })});
    }
};

// The stack and the menu side by side; the shell observes the path (it
// gives the stack its binding) and, when asked to, tells the menu the top.
struct ShellWithMenu : Component {
    EnvironmentObject<PathHolder> holder;
    EnvironmentObject<Suffix> suffix;
    std::shared_ptr<Screens> log;
    bool menuShowsTop = false;
    ShellWithMenu(std::shared_ptr<Screens> l, bool showsTop) : log(std::move(l)), menuShowsTop(showsTop) {}
    View body() override {
        ++log->bodies["shell"];
        auto h = holder.shared();
        auto l = log;
        std::string top = "-";
        if (menuShowsTop && !h->path->empty())
            if (const auto* d = std::get_if<Detail>(&h->path->back())) top = d->id;
        const std::string mark = *observe(*suffix.shared()).text;
        return HStack({NavigationStack<Route>(
                           bind(h->path),
                           View(CountedScreen("root", "", l)).navigationDestination<Route>([l](const Route& r) -> View {
                               const auto* d = std::get_if<Detail>(&r);
                               return CountedScreen(d ? d->id : "?", "", l);
                           })),
                       View(CountedMenu(top, l)).environment<MarkKey>(mark)});
    }
};

// The window's host: what changes under a cover waits while it is covered.
class CoveredScreens : public HiddenScreens {
protected:
    void SetUp() override {
        ui.host().setDefersCoveredChanges(true);
        HiddenScreens::SetUp();
    }
    void idleTurns() {
        while (ui.host().useIdleTurn()) ui.settle();
    }
    bool readerHears(const std::string& text) {
        for (const AccessibleNode& n : accessibilitySnapshot(ui.host()).nodes)
            if (n.name.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace

// A push or a pop rebuilds what holds the stack and the screen that comes on
// top; a component beside it given the same inputs in the same environment
// keeps its body (and still acts), one whose input or environment changed
// is rebuilt. The screen revealed by Back has its state.
TEST(NavigationBesideAMenu, APushOrPopRebuildsOnlyWhatChanged) {
    struct Case {
        const char* name;
        bool menuShowsTop;
        std::function<void(ScreenDriver&, PathHolder&, Suffix&)> change;
        std::map<std::string, int> bodies;
        const char* shown;
    };
    const Case cases[] = {
        {"a push",
         false,
         [](ScreenDriver& ui, PathHolder& h, Suffix&) {
             h.push(Detail{"3"});
             ui.settle();
         },
         {{"3", 1}, {"shell", 1}},
         "3 items 0 taps 0"},
        {"a pop",
         false,
         [](ScreenDriver& ui, PathHolder&, Suffix&) { ASSERT_TRUE(ui.back()); },
         {{"1", 1}, {"shell", 1}},
         "1 items 0 taps 1"},
        {"a push from the menu",
         false,
         [](ScreenDriver& ui, PathHolder&, Suffix&) { ui.tap(withText("menu 7")); },
         {{"7", 1}, {"shell", 1}},
         "7 items 0 taps 0"},
        {"a push that changes the menu's input",
         true,
         [](ScreenDriver& ui, PathHolder& h, Suffix&) {
             h.push(Detail{"3"});
             ui.settle();
         },
         {{"3", 1}, {"shell", 1}, {"menu", 1}},
         "chosen 3"},
        {"the menu's environment changed",
         false,
         [](ScreenDriver& ui, PathHolder&, Suffix& s) {
             s.text = "!";
             ui.settle();
         },
         {{"2", 1}, {"shell", 1}, {"menu", 1}},
         "chosen -!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRuntime rt;
        auto log = std::make_shared<Screens>();
        auto holder = std::make_shared<PathHolder>();
        auto suffix = std::make_shared<Suffix>();
        // Under a preferred scheme, as the app's screens are: its entry in
        // the environment, made again with each rebuild, is the same.
        ScreenDriver ui{View(ShellWithMenu(log, c.menuShowsTop)).preferredColorScheme(ColorScheme::dark)};
        ui.environmentObject(holder);
        ui.environmentObject(suffix);
        ui.settle();
        holder->push(Detail{"1"});
        ui.settle();
        ui.tap(withText("tap 1"));
        holder->push(Detail{"2"});
        ui.settle();
        log->bodies.clear();
        c.change(ui, *holder, *suffix);
        EXPECT_EQ(log->bodies, c.bodies);
        EXPECT_TRUE(ui.exists(withText(c.shown)));
    }
}

// A change under the top screen, coming alone or with a render from the
// root, runs no body of a covered screen (nor its onChange) while it stays
// covered; Back shows the change in the first render, and an idle turn
// catches up one still covered. A reader never hears what is covered.
TEST_F(CoveredScreens, AChangeUnderTheTopWaitsUntilRevealedOrAnIdleTurn) {
    open("w1");
    open("2");
    open("3");
    log->bodies.clear();
    log->feed("2")->items = 7;
    ui.settle();
    log->feed("root")->items = 2;
    ui.settle();
    log->feed("w1-inner")->items = 5;
    holder->push(Detail{"4"});
    ui.settle();
    EXPECT_EQ(log->bodies, (std::map<std::string, int>{{"4", 1}}));
    EXPECT_TRUE(log->changes.empty());
    EXPECT_TRUE(readerHears("4 items 0"));
    EXPECT_FALSE(readerHears("2 items"));

    ASSERT_TRUE(ui.back());
    ASSERT_TRUE(ui.back());
    EXPECT_TRUE(ui.exists(withText("2 items 7 taps 0")));
    EXPECT_TRUE(readerHears("2 items 7 taps 0"));
    EXPECT_EQ(log->changes, (std::vector<std::string>{"2"}));
    EXPECT_EQ(log->bodies, (std::map<std::string, int>{{"4", 1}, {"3", 1}, {"2", 1}}));

    idleTurns();
    EXPECT_EQ(log->changes, (std::vector<std::string>{"2", "root", "w1-inner"}));
    EXPECT_EQ(log->bodies["w1-inner"], 1);
    EXPECT_EQ(log->bodies["root"], 1);
    EXPECT_FALSE(ui.host().useIdleTurn()) << "nothing waits any more";
    ASSERT_TRUE(ui.back());
    EXPECT_TRUE(ui.exists(withText("w1-inner items 5 taps 0")));
    ASSERT_TRUE(ui.back());
    EXPECT_TRUE(ui.exists(withText("root items 2 taps 0")));
}

// A component under a sheet waits too, until the sheet goes or an idle turn.
TEST(CoveredByASheet, AChangeUnderItWaitsUntilTheSheetGoesOrAnIdleTurn) {
    struct Presenter : Component {
        std::shared_ptr<Screens> log;
        State<bool> shown{false};
        explicit Presenter(std::shared_ptr<Screens> l) : log(std::move(l)) {}
        View body() override {
            auto l = log;
            return VStack({View(CountedScreen("under", "", l)), Button("open", [this] { shown = true; })})
                .sheet(shown.binding(), [l] { return View(CountedScreen("over", "", l)); });
        }
    };
    for (const bool byIdleTurn : {true, false}) {
        SCOPED_TRACE(byIdleTurn ? "an idle turn" : "the sheet gone");
        VirtualRuntime rt;
        auto log = std::make_shared<Screens>();
        ScreenDriver ui{Presenter(log)};
        ui.host().setDefersCoveredChanges(true);
        ui.settle();
        ASSERT_TRUE(ui.tap(withText("open")));
        log->bodies.clear();
        log->feed("under")->items = 4;
        ui.settle();
        EXPECT_TRUE(log->bodies.empty());
        if (byIdleTurn) {
            while (ui.host().useIdleTurn()) ui.settle();
            EXPECT_EQ(log->bodies, (std::map<std::string, int>{{"under", 1}}));
            EXPECT_EQ(log->changes, (std::vector<std::string>{"under"}));
        }
        ASSERT_TRUE(ui.dismissSheet());
        EXPECT_TRUE(ui.exists(withText("under items 4 taps 0")));
        EXPECT_EQ(log->changes, (std::vector<std::string>{"under"}));
    }
}

// A screen under the one its own destination shows is not waited for: what
// it changes shows above it at once.
TEST(CoveredByItsOwnDestination, ItsChangeReachesTheScreenItShows) {
    struct Shown : Component {
        std::shared_ptr<Feed> feed;
        State<bool> shown{false};
        explicit Shown(std::shared_ptr<Feed> f) : feed(std::move(f)) {}
        View body() override {
            const int items = *observe(*feed).items;
            return VStack({Text("under"), Button("show", [this] { shown = true; })})
                .navigationDestination(shown.binding(),
                                       [items] { return View(Text("shows " + std::to_string(items))); });
        }
    };
    VirtualRuntime rt;
    auto feed = std::make_shared<Feed>();
    ScreenDriver ui{NavigationStack(View(Shown(feed)))};
    ui.host().setDefersCoveredChanges(true);
    ui.settle();
    ASSERT_TRUE(ui.tap(withText("show")));
    ASSERT_TRUE(ui.exists(withText("shows 0")));
    feed->items = 3;
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("shows 3")));
}
