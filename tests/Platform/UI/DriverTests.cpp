// The driver's find and act operations on small fixture screens.

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// A sign-in form: two fields with focus, a show/hide toggle, an error line.
struct SignInForm : Component {
    // Each value ties one field to the form's focus state, and an empty optional means no field
    // has focus.
    enum class Field { username, password };
    State<std::string> username{""};
    State<std::string> password{""};
    State<bool> visible{false};
    State<std::optional<std::string>> error{std::nullopt};
    State<int> submits{0};
    State<int> edits{0};
    FocusState<std::optional<Field>> focus{std::nullopt};

    // Runs from the password field's return key and from the log-in button. Every call counts, but
    // only an empty username sets the error, and nothing here clears it again.
    void submit() {
        submits = *submits + 1;
        if (username->empty()) error = std::string("Username and password required");
    }

    View body() override {
        // Both variants carry the same key and the same binding, so showing or hiding the password
        // swaps the control while the text stays in the State.
        auto passwordField = *visible ? TextField(L("auth.password", "Password"), password.binding())
                                      : SecureField(L("auth.password", "Password"), password.binding());
        return VStack(
            {TextField(L("auth.username", "Username"), username.binding())
                 .focused(focus.binding(), Field::username)
                 .submitLabel(SubmitLabel::next)
                 .onSubmit([this] { focus = Field::password; })
                 .onChange(*username, [this] { edits = *edits + 1; }),
             HStack({passwordField.focused(focus.binding(), Field::password).onSubmit([this] {
                         // Focus is dropped before the submit runs, so the form is left without a
                         // focused field whether or not the submit reports an error.
                         focus = std::nullopt;
                         submit();
                     }),
                     Button(SystemImage(*visible ? "eye.slash" : "eye"), [this] { visible = !*visible; })
                         .accessibilityLabel(*visible ? L("auth.hide_password_label", "Hide password")
                                                      : L("auth.show_password_label", "Show password"))
                         .frame({.minWidth = 44, .minHeight = 44})}),
             when(error->has_value(), [&] { return Text(**error).font(Font::caption).accessibilityIdentifier("error"); }),
             Button(L("auth.log_in", "Log in"), [this] { submit(); }).buttonStyle(ButtonStyle::borderedProminent).disabled(*submits >= 3),
             Text("edits " + std::to_string(*edits))});
    }
};

} // namespace

// Each matcher is tried alone and then combined with first() or inside(). A lookup has to settle
// on one view, so none and several both throw.
TEST(Driver, FindsByKeyTextLabelIdentifierAndImage) {
    VirtualRuntime rt;
    ScreenDriver ui{SignInForm{}};
    EXPECT_EQ(ui.find(withKey("auth.log_in")).text(), "Log in");
    EXPECT_EQ(ui.find(withText("Log in")).key(), "auth.log_in");
    EXPECT_EQ(ui.count(containingText("edits")), 1u);
    EXPECT_EQ(ui.find(withLabel("Show password")).kind(), ViewKind::button);
    EXPECT_EQ(ui.find(withLabel("Log in")).kind(), ViewKind::button);  // the button, not its text
    EXPECT_EQ(ui.find(withSystemImage("eye")).kind(), ViewKind::image);
    // The button answers with the name of the image it contains, so a test can check the icon
    // without finding the image itself.
    EXPECT_EQ(ui.find(withLabel("Show password")).systemImageName(), "eye");
    EXPECT_EQ(ui.find(ofKind(ViewKind::textField).first()).key(), "auth.username");
    EXPECT_TRUE(ui.exists(withText("Log in").inside(ofKind(ViewKind::button))));
    // The edits line is a sibling of the buttons, so the text exists on the screen but not inside
    // one of them.
    EXPECT_FALSE(ui.exists(withText("edits 0").inside(ofKind(ViewKind::button))));
    EXPECT_FALSE(ui.exists(withIdentifier("error")));
    // The exception is caught by hand because its message matters too: it must give the number of
    // matches and the matcher. The password starts as a SecureField and still counts as kind
    // textField, which makes two.
    try {
        ui.find(ofKind(ViewKind::textField));
        FAIL() << "two fields should be ambiguous";
    } catch (const UITestError& e) {
        EXPECT_NE(std::string(e.what()).find("2 views match kind TextField"), std::string::npos);
    }
    EXPECT_THROW(ui.find(withText("nowhere")), UITestError);
}

// The edits counter shows how many separate changes the field reported: two for "ab", two more for
// the deletions, then a single one for the replacement.
TEST(Driver, TypingGoesKeystrokeByKeystroke) {
    VirtualRuntime rt;
    ScreenDriver ui{SignInForm{}};
    ui.typeText(withKey("auth.username"), "ab");
    EXPECT_EQ(ui.find(withKey("auth.username")).value(), "ab");
    EXPECT_TRUE(ui.exists(withText("edits 2")));
    ui.deleteBackward(withKey("auth.username"), 2);
    EXPECT_TRUE(ui.exists(withText("edits 4")));
    // Replacing acts like a paste: eleven characters arrive as one change, so the counter goes
    // from 4 to 5 and not to 15.
    ui.replaceText(withKey("auth.username"), "pasted text");
    EXPECT_TRUE(ui.exists(withText("edits 5")));
    ui.clearText(withKey("auth.username"));
    EXPECT_EQ(ui.find(withKey("auth.username")).value(), "");
}

// Follows the return key through the form. On the username it only moves focus, on the password it
// clears focus and submits.
TEST(Driver, FocusMovesOnSubmitAndSubmitRunsTheAction) {
    VirtualRuntime rt;
    ScreenDriver ui{SignInForm{}};
    ui.tap(withKey("auth.username"));
    EXPECT_TRUE(ui.find(withKey("auth.username")).isFocused());
    ui.submit();
    EXPECT_TRUE(ui.find(withKey("auth.password")).isFocused());
    // No error yet, although the username is empty: the username's return key does not call the
    // form's submit().
    EXPECT_FALSE(ui.exists(withIdentifier("error")));
    ui.typeText(withKey("auth.password"), "pw");
    ui.submit();
    EXPECT_THROW(ui.focusedField(), UITestError);  // the keyboard closed
    // Text went only into the password, so the username is still empty when submit() checks it.
    EXPECT_EQ(ui.find(withIdentifier("error")).text(), "Username and password required");
}

TEST(Driver, SwappingSecureAndPlainFieldsKeepsTheText) {
    VirtualRuntime rt;
    ScreenDriver ui{SignInForm{}};
    ui.typeText(withKey("auth.password"), "s3cret");
    // A secure field is dumped as one asterisk per character, six for "s3cret". Once the password
    // is shown, the dump holds the text itself.
    EXPECT_NE(ui.dump().find("\"******\""), std::string::npos);
    ui.tap(withLabel("Show password"));
    EXPECT_EQ(ui.find(withKey("auth.password")).value(), "s3cret");
    EXPECT_TRUE(ui.exists(withLabel("Hide password")));
    EXPECT_NE(ui.dump().find("\"s3cret\""), std::string::npos);
}

TEST(Driver, DisabledControlsIgnoreTaps) {
    VirtualRuntime rt;
    ScreenDriver ui{SignInForm{}};
    // The button is disabled from submits >= 3. These taps find the counter at 0, 1 and 2, so all
    // three act, and the third one disables the button.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ui.tap(withText("Log in")));
    EXPECT_FALSE(ui.find(withLabel("Log in")).isEnabled());
    ui.tap(withText("Log in"));
    // Three submits, no fourth: the error line shows, the button stays disabled.
    EXPECT_TRUE(ui.exists(withIdentifier("error")));
    EXPECT_FALSE(ui.find(withLabel("Log in")).isEnabled());
}

TEST(Driver, TapsReachWhatIsOnTop) {
    VirtualRuntime rt;
    // Three layers, the later ones on top: content, then a scrim that exists only while the drawer
    // is open, then the sliding panel.
    struct Drawer : Component {
        State<bool> open{true};
        State<int> contentTaps{0};
        View body() override {
            return ZStack(Alignment::topLeading,
                          {VStack({Button("content " + std::to_string(*contentTaps), [this] { contentTaps = *contentTaps + 1; }),
                                   Spacer()})
                               .frame({.maxWidth = infinity, .maxHeight = infinity}),
                           when(*open, View(Color::black.opacity(0.35)).onTapGesture([this] { open = false; }).accessibilityIdentifier("scrim")),
                           HStack({View(Color::white)
                                       .frame({.width = 300})
                                       .offset(*open ? 0 : -300)
                                       .simultaneousGesture(DragGesture{10, {}, [this](const DragValue& v) {
                                                                            // Dragging left by more than 40 closes the drawer; a
                                                                            // translation of exactly -40 leaves it open.
                                                                            if (v.translation.width < -40) open = false;
                                                                        }})
                                       .accessibilityIdentifier("panel"),
                                   Spacer(0)})});
        }
    };
    // The explicit size gives the layers real frames, which decide what a tap hits and whether the
    // panel is in view.
    ScreenDriver ui({Drawer{}}, {390, 844});
    // Under the scrim, the content's button does not act: the scrim closes the drawer.
    EXPECT_TRUE(ui.tap(withText("content 0")));
    EXPECT_TRUE(ui.exists(withText("content 0")));
    EXPECT_FALSE(ui.exists(withIdentifier("scrim")));
    // The closed panel is moved, not removed: 300 wide and offset by -300, it spans x from -300 to
    // 0. It can still be found, but it is not visible.
    EXPECT_FALSE(ui.find(withIdentifier("panel")).isVisible());
    // With the scrim gone, the same tap now reaches the button and the count goes up.
    ui.tap(withText("content 0"));
    EXPECT_TRUE(ui.exists(withText("content 1")));
}

TEST(Driver, DragsEndWithTheirTranslation) {
    VirtualRuntime rt;
    struct Panel : Component {
        // Starts as "none", a value the gesture never writes, so a drag that was not recognised
        // can be told from one that ended.
        State<std::string> ended{"none"};
        View body() override {
            return VStack({Text("ended " + *ended),
                           View(Color::white).frame({.width = 300, .height = 300}).accessibilityIdentifier("panel").gesture(DragGesture{
                               10, {}, [this](const DragValue& v) { ended = v.translation.width < -40 ? "closed" : "kept"; }})});
        }
    };
    ScreenDriver ui{Panel{}};
    struct Case {
        double dx;
        const char* expected;
    };
    // The order matters because ended keeps its last value. A drag of 5 stays under the gesture's
    // minimum of 10 and must come first, while "none" still stands. Then -40 is recognised but is
    // not below -40, and -40.5 is.
    for (Case c : {Case{-5, "none"}, Case{-40, "kept"}, Case{-40.5, "closed"}}) {
        ui.drag(withIdentifier("panel"), {c.dx, 0});
        EXPECT_TRUE(ui.exists(withText(std::string("ended ") + c.expected))) << c.dx;
    }
}

namespace {

// One of each value control, every one bound to its own state except the two pickers, which share
// cadence. They have "off" in common, but "weekly" and "monthly" are each offered by one picker
// only.
struct Controls : Component {
    State<bool> notify{false};
    State<std::string> cadence{"off"};
    State<int> hour{9};
    State<double> rating{0};
    // The start value lies between the picker's bounds of 500 and 2000 hours, so a later change
    // comes from the test and not from clamping.
    State<std::chrono::system_clock::time_point> when{std::chrono::system_clock::time_point{} + 1000h};
    View body() override {
        using namespace std::chrono;
        auto lo = system_clock::time_point{} + 500h;
        auto hi = system_clock::time_point{} + 2000h;
        return Form({Section(L("settings.section", "Settings"),
                             {Toggle(L("settings.notify", "Notify me"), notify.binding()),
                              Picker(L("payout_cadence", "Cadence"), cadence.binding(),
                                     {Text(L("payout_cadence_off", "Off")).tag("off"), Text(L("payout_cadence_weekly", "Weekly")).tag("weekly")}),
                              Picker(Text("Segments"), cadence.binding(), {Text("Off").tag("off"), Text("Monthly").tag("monthly")})
                                  .pickerStyle(PickerStyle::segmented)
                                  .accessibilityIdentifier("segments"),
                              Stepper(L("hours.start", "Start"), hour.binding(), 0, 10),
                              Slider(rating.binding(), 0, 5, 1).accessibilityIdentifier("rating"),
                              DatePicker(L("when", "When"), when.binding(), {.minimum = lo, .maximum = hi})})});
    }
};

} // namespace

TEST(Driver, ControlsChangeTheirBindings) {
    VirtualRuntime rt;
    ScreenDriver ui{Controls{}};
    ui.toggle(withKey("settings.notify"));
    EXPECT_TRUE(ui.find(withKey("settings.notify")).isOn());

    // A picker's value is the text of the chosen option, not its tag: the state holds "off" and
    // the driver reads "Off".
    EXPECT_EQ(ui.find(ofKind(ViewKind::picker).first()).value(), "Off");
    ui.pick(withKey("payout_cadence"), "Weekly");
    EXPECT_EQ(ui.find(ofKind(ViewKind::picker).first()).value(), "Weekly");
    // A selection outside the options shows none as chosen.
    EXPECT_FALSE(ui.find(withText("Off").inside(withIdentifier("segments"))).isSelected());
    // A segment is tapped directly, without pick(). This sets the shared cadence to "monthly",
    // which the first picker does not offer.
    ui.tap(withText("Monthly"));
    EXPECT_TRUE(ui.find(withText("Monthly")).isSelected());
    // Picking an option the picker does not have throws, so a misspelt option fails the test at
    // once.
    EXPECT_THROW(ui.pick(withKey("payout_cadence"), "Yearly"), UITestError);

    // The hour starts at 9 with a maximum of 10: the first step reaches 10 and the other two
    // change nothing. A further increment then reports false.
    for (int i = 0; i < 3; ++i) ui.increment(withKey("hours.start"));
    EXPECT_EQ(ui.find(ofKind(ViewKind::stepper)).numericValue(), 10);
    EXPECT_FALSE(ui.increment(withKey("hours.start")));

    // Values snap to the step of 1 and stay within 0 to 5, so 3.4 becomes 3 and 9 becomes 5.
    ui.slide(withIdentifier("rating"), 3.4);
    EXPECT_EQ(ui.find(withIdentifier("rating")).numericValue(), 3);
    ui.slide(withIdentifier("rating"), 9);
    EXPECT_EQ(ui.find(withIdentifier("rating")).numericValue(), 5);

    // 3000 hours lies past the maximum, so the binding receives the bound itself, 2000 hours.
    ui.setDate(withKey("when"), std::chrono::system_clock::time_point{} + 3000h);
    EXPECT_EQ(ui.find(withKey("when")).date(), std::chrono::system_clock::time_point{} + 2000h);
}

namespace {

// Model behind the list. It records what the rows' actions did, so the tests can check effects on
// the model and not only on the screen.
class Inbox : public ObservableObject {
public:
    Published<std::vector<std::string>> items{this, {"a", "b", "c"}};
    Published<int> loads{this, 0};
    Published<std::vector<std::string>> actions{this, {}};
    // The counter rises only after the wait, so a caller that reads 1 knows the load has run to
    // its end.
    Task<void> reload() {
        co_await sleepFor(2s);
        loads = *loads + 1;
    }
    void act(std::string what) { actions.mutate([&](auto& v) { v.push_back(std::move(what)); }); }
};

struct InboxView : Component {
    ObservedObject<Inbox> inbox;
    explicit InboxView(std::shared_ptr<Inbox> i) : inbox(std::move(i)) {}
    View body() override {
        // The row actions and the refresh closure each capture this shared pointer, so the model
        // stays alive for as long as they do.
        auto model = inbox.shared();
        // Each string is its own row id, so the items must be distinct. The last argument of
        // swipeActions allows the full swipe on every row but "c".
        return List({ForEach(*model->items, [](const std::string& s) { return s; }, [model](const std::string& s) {
                   return Text("item " + s)
                       .accessibilityIdentifier("row-" + s)
                       .swipeActions({Button("Delete", [model, s] { model->act("delete " + s); }, ButtonRole::destructive),
                                      Button("Default", [model, s] { model->act("default " + s); })},
                                     HorizontalEdge::trailing, s != "c");
               })})
            .listStyle(ListStyle::plain)
            .refreshable([model]() -> Task<void> { co_await model->reload(); });
    }
};

} // namespace

TEST(Driver, SwipeActionsOfListRows) {
    VirtualRuntime rt;
    auto inbox = std::make_shared<Inbox>();
    ScreenDriver ui{InboxView(inbox)};
    EXPECT_EQ(ui.swipeActions(withIdentifier("row-a")), (std::vector<std::string>{"Delete", "Default"}));
    ui.chooseSwipeAction(withIdentifier("row-a"), "Default");
    // A full swipe runs the first action listed, here Delete, without a choice being made.
    EXPECT_TRUE(ui.fullSwipe(withIdentifier("row-b")));
    EXPECT_FALSE(ui.fullSwipe(withIdentifier("row-c")));  // full swipe not allowed on this row
    EXPECT_EQ(*inbox->actions, (std::vector<std::string>{"default a", "delete b"}));
    // The actions sit on the trailing edge, so asking for the leading edge gives an empty list and
    // not an error.
    EXPECT_TRUE(ui.swipeActions(withText("item a"), HorizontalEdge::leading).empty());
}

TEST(Driver, PullToRefreshWaitsForTheLoad) {
    VirtualRuntime rt;
    auto inbox = std::make_shared<Inbox>();
    ScreenDriver ui{InboxView(inbox)};
    // Time is read from the runtime's virtual loop, so the two-second load can be checked for
    // exact equality without a real wait.
    auto start = rt.loop().now();
    ui.pullToRefresh();
    // The count is already 1 when the pull returns: the driver ran the loop until the refresh task
    // finished.
    EXPECT_EQ(*inbox->loads, 1);
    EXPECT_EQ(rt.loop().now() - start, 2s);
    EXPECT_FALSE(ui.isRefreshing());
    // What shows no scroll view cannot be pulled.
    ScreenDriver plain{Text("empty")};
    EXPECT_THROW(plain.pullToRefresh(), UITestError);
}

TEST(Driver, ScrollingBringsRowsIntoViewAndReportsGeometry) {
    VirtualRuntime rt;
    struct Thread : Component {
        State<bool> nearBottom{true};
        View body() override {
            return VStack({Text(*nearBottom ? "near bottom" : "scrolled up"),
                           ScrollView(VStack({.spacing = 0}, {ForEach(50, [](int i) {
                                          return Text("message " + std::to_string(i)).frame({.height = 40});
                                      })}))
                               .onScrollGeometryChange([this](const ScrollGeometry& g) {
                                   // Near means within 120 of the end. The 50 rows of 40 are 2000
                                   // high, so in a container of height H the limit is an offset of
                                   // 1880 - H.
                                   bool near = g.contentOffset.y >= g.contentSize.height - g.containerSize.height - 120;
                                   // State is written only when the answer flips, so scroll
                                   // reports that change nothing do not write it again.
                                   if (near != *nearBottom) nearBottom = near;
                               })
                               .accessibilityIdentifier("thread")});
        }
    };
    ScreenDriver ui({Thread{}}, {390, 600});
    // The state starts as true, yet the list opens at the top: the geometry is reported on first
    // layout too and corrects it.
    EXPECT_TRUE(ui.exists(withText("scrolled up")));
    ui.scrollToEnd(withIdentifier("thread"));
    EXPECT_TRUE(ui.exists(withText("near bottom")));
    EXPECT_TRUE(ui.find(withText("message 49")).isVisible());
    // From the end at 2000 - H, moving back 121 gives 1879 - H, one short of the limit. Moving
    // back 120 would still count as near.
    ui.scroll(withIdentifier("thread"), -121);
    EXPECT_TRUE(ui.exists(withText("scrolled up")));
    ui.scrollTo(withText("message 0"));
    EXPECT_TRUE(ui.find(withText("message 0")).isVisible());
    EXPECT_THROW(ui.tap(withText("message 49")), UITestError);  // not in view
}

TEST(Driver, LinksShareAndAnnouncementsAreRecorded) {
    VirtualRuntime rt;
    struct Links : Component {
        View body() override {
            return VStack({Link(L("help.site", "Website"), "https://example.test/help"),
                           ShareLink("https://example.test/r/CODE", Text("Share code")),
                           Button("announce", [] { postAccessibilityAnnouncement("Saved"); })});
        }
    };
    // Links, shares and announcements go to three separate records. Comparing whole lists also
    // shows that no tap landed in the wrong one or was recorded twice.
    ScreenDriver ui{Links{}};
    ui.tap(withKey("help.site"));
    ui.tap(withText("Share code"));
    ui.tap(withText("announce"));
    EXPECT_EQ(ui.openedURLs(), (std::vector<std::string>{"https://example.test/help"}));
    EXPECT_EQ(ui.sharedItems(), (std::vector<std::string>{"https://example.test/r/CODE"}));
    EXPECT_EQ(ui.announcements(), (std::vector<std::string>{"Saved"}));
}

TEST(Driver, ScrollViewReaderScrollsToAnId) {
    VirtualRuntime rt;
    struct Chat : Component {
        State<int> count{5};
        View body() override {
            return VStack({Button("send", [this] { count = *count + 10; }),
                           ScrollViewReader([this](ScrollViewProxy proxy) {
                               // The count is copied so that the closures below hold the value of
                               // this pass. Rows are identified by index, which makes n - 1 the id
                               // of the last row.
                               int n = *count;
                               return ScrollView(VStack({.spacing = 0}, {ForEach(n, [](int i) {
                                                            return Text("m" + std::to_string(i)).frame({.height = 50});
                                                        })}))
                                   .onChange(n, [proxy, n] { proxy.scrollTo(n - 1, UnitPoint::bottom); })
                                   .frame({.height = 300});
                           })});
        }
    };
    ScreenDriver ui({Chat{}}, {390, 400});
    // Five rows of 50 fit in the 300-high view. Sending makes it fifteen, 750 high, and the change
    // handler scrolls to row 14.
    ui.tap(withText("send"));
    auto last = ui.find(withText("m14"));
    EXPECT_TRUE(last.isVisible());
    auto scroller = ui.find(ofKind(ViewKind::scrollView));
    // The bottom anchor lines up the lower edges exactly: the offset becomes 750 - 300 = 450,
    // which leaves m0, at 0 to 50, well out of view.
    EXPECT_EQ(last.frame().maxY(), scroller.contentFrame().maxY());
    EXPECT_FALSE(ui.find(withText("m0")).isVisible());
}

TEST(Driver, TextRunsKeepTheirOwnStylingOverTheTextsStyling) {
    VirtualRuntime rt;
    Color rust = Color::hex(0xC0632A);
    // Styling set on the joined text reaches a run only where the run has none of its own.
    ScreenDriver ui{(Text("Plain ") + Text(L("run.bold", "bold")).foregroundStyle(rust).bold() + Text(" tail"))
                        .font(Font::title3)
                        .foregroundStyle(Color::white)
                        .accessibilityIdentifier("joined")};
    auto runs = ui.find(withIdentifier("joined")).textRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Plain ");
    EXPECT_EQ(runs[0].foregroundStyle, ShapeStyle(Color::white));
    EXPECT_EQ(runs[0].font, Font::title3);
    EXPECT_EQ(runs[1].text, "bold");
    EXPECT_EQ(runs[1].key, "run.bold");
    EXPECT_EQ(runs[1].foregroundStyle, ShapeStyle(rust));
    // Fonts merge part by part: the middle run keeps its own bold weight and takes the title3
    // style from the joined text.
    EXPECT_EQ(runs[1].font.weight, FontWeight::bold);
    EXPECT_EQ(runs[1].font.style, TextStyle::title3);
    EXPECT_EQ(runs[2].foregroundStyle, ShapeStyle(Color::white));
    EXPECT_EQ(runs[2].font.weight, Font::title3.weight);
}
