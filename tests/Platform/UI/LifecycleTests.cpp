// State kept by identity across rebuilds, and the life-cycle events that
// follow from identity and appearance.

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Shared between a test and its views.
struct Log {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
};

// The title is an input that the parent passes in on each rebuild, while count is State that must
// outlast those rebuilds. Showing both in one label lets a single text such as "A! 2" prove that
// the input changed and the state stayed.
struct Counter : Component {
    std::string title;
    State<int> count{0};
    explicit Counter(std::string t) : title(std::move(t)) {}
    View body() override {
        return Button(Text(title + " " + std::to_string(*count)), [this] { count = count + 1; }).accessibilityIdentifier("counter-" + title);
    }
};

class Parent : public Component {
public:
    State<std::string> title{"A"};
    State<bool> showFirst{true};
    // Feeds the explicit id of the Counter, so each increment gives it a new identity and with it
    // a fresh count.
    State<int> resetKey{0};
    View body() override {
        return VStack({
            when(*showFirst, Text("first")),
            View(Counter(*title)).id(*resetKey),
            Button("rename", [this] { title = *title + "!"; }),
            Button("toggle", [this] { showFirst = !*showFirst; }),
            Button("reset", [this] { resetKey = *resetKey + 1; }),
        });
    }
};

} // namespace

TEST(Lifecycle, StateSurvivesRebuildsWhileInputsUpdate) {
    // Declared before the driver so that it is destroyed after it. Time in these tests moves only
    // when a test advances it, so waits of seconds or hours cost nothing.
    VirtualRuntime rt;
    ScreenDriver ui{Parent{}};
    ui.tap(withText("A 0"));
    ui.tap(withText("A 1"));
    // Parent builds a new Counter titled "A!" whose own initializer says 0. The label still reads
    // 2 because the count is restored from the place in the tree and not taken from the new value.
    ui.tap(withText("rename"));
    EXPECT_TRUE(ui.exists(withText("A! 2")));
    // A sibling that comes and goes keeps the counter's place, and its state.
    ui.tap(withText("toggle"));
    EXPECT_TRUE(ui.exists(withText("A! 2")));
    ui.tap(withText("toggle"));
    EXPECT_TRUE(ui.exists(withText("A! 2")));
    // A new explicit identity starts afresh.
    ui.tap(withText("reset"));
    EXPECT_TRUE(ui.exists(withText("A! 0")));
}

TEST(Lifecycle, OneViewValueShownTwiceHasTwoStates) {
    VirtualRuntime rt;
    View counter = Counter("x");
    ScreenDriver ui{VStack({counter, counter})};
    // Both copies read "x 0" at this point, so the match has to be narrowed to one. After this tap
    // only one "x 0" is left and the later tap needs no narrowing.
    ui.tap(withText("x 0").first());
    EXPECT_EQ(ui.count(withText("x 1")), 1u);
    EXPECT_EQ(ui.count(withText("x 0")), 1u);
    ui.tap(withText("x 0"));
    EXPECT_EQ(ui.count(withText("x 1")), 2u);  // both keep their input
}

namespace {
struct Row : Component {
    std::string id;
    // Starts as false and is never passed in by Rows, so a row found switched on can only have
    // kept its own state.
    State<bool> checked{false};
    explicit Row(std::string i) : id(std::move(i)) {}
    View body() override {
        return Toggle(Text(id), checked.binding()).accessibilityIdentifier(id);
    }
};
struct Rows : Component {
    State<std::vector<std::string>> ids{std::vector<std::string>{"a", "b", "c"}};
    View body() override {
        // The second argument gives each element its identity, here the string itself. Reordering
        // the vector therefore moves rows, together with their state, and does not relabel them in
        // place.
        return VStack({ForEach(*ids, [](const std::string& s) { return s; }, [](const std::string& s) { return View(Row(s)); }),
                       Button("reverse", [this] { ids.mutate([](auto& v) { std::reverse(v.begin(), v.end()); }); }),
                       Button("drop b", [this] { ids.mutate([](auto& v) { std::erase(v, "b"); }); }),
                       Button("add b", [this] { ids.mutate([](auto& v) { v.push_back("b"); }); })});
    }
};
} // namespace

TEST(Lifecycle, ForEachRowsKeepStateByIdNotPosition) {
    VirtualRuntime rt;
    ScreenDriver ui{Rows{}};
    ui.toggle(withIdentifier("a"));
    // The order becomes c, b, a. If state went by position, the switch turned on in the top row
    // would now show on c; instead a is on at the bottom, which the frame comparison confirms.
    ui.tap(withText("reverse"));
    EXPECT_TRUE(ui.find(withIdentifier("a")).isOn());
    EXPECT_FALSE(ui.find(withIdentifier("c")).isOn());
    EXPECT_LT(ui.find(withIdentifier("c")).frame().y, ui.find(withIdentifier("a")).frame().y);
    // A row that leaves and comes back is a new row.
    ui.toggle(withIdentifier("b"));
    ui.tap(withText("drop b"));
    ui.tap(withText("add b"));
    EXPECT_FALSE(ui.find(withIdentifier("b")).isOn());
}

namespace {
struct Tasks : Component {
    std::shared_ptr<Log> log;
    State<bool> shown{true};
    State<int> key{1};
    State<int> other{0};
    explicit Tasks(std::shared_ptr<Log> l) : log(std::move(l)) {}
    View body() override {
        // The closures below hold the log itself and not this view, so they can still write to it
        // however long the task runs.
        auto l = log;
        // Copied so that a task reports the key it was started with: after the key moves from 1 to
        // 2, the old task still logs "cancelled 1".
        int k = *key;
        auto child = Text("child")
                         .onAppear([l] { l->add("appear"); })
                         .onDisappear([l] { l->add("disappear"); })
                         .task(k, [l, k]() -> Task<void> {
                             l->add("start " + std::to_string(k));
                             try {
                                 co_await sleepFor(10s);
                                 l->add("done " + std::to_string(k));
                             } catch (const CancellationError&) {
                                 l->add("cancelled " + std::to_string(k));
                                 // Passed on after logging so that the task ends as cancelled and
                                 // not as if it had finished normally.
                                 throw;
                             }
                         })
                         .onChange(*other, [l](const int& o, const int& n) { l->add("change " + std::to_string(o) + "->" + std::to_string(n)); });
        // The child value is built on each run of the body but is placed in the tree only while
        // shown is true. The "hide" button is a toggle, so a second tap brings the child back.
        return VStack({when(*shown, child), Button("hide", [this] { shown = !*shown; }), Button("key", [this] { key = *key + 1; }),
                       Button("same key", [this] { key = *key; }), Button("other", [this] { other = *other + 1; })});
    }
};
} // namespace

TEST(Lifecycle, TasksStartOnAppearRestartOnKeyChangeAndCancelOnDisappear) {
    VirtualRuntime rt;
    auto log = std::make_shared<Log>();
    ScreenDriver ui{Tasks{log}};
    ui.settle();
    EXPECT_EQ(log->events, (std::vector<std::string>{"appear", "start 1"}));
    // Writes 1 over 1. The task must keep running, so this tap adds nothing to the events expected
    // below.
    ui.tap(withText("same key"));
    ui.tap(withText("key"));
    EXPECT_EQ(log->events, (std::vector<std::string>{"appear", "start 1", "cancelled 1", "start 2"}));
    // Matches the sleep in the task exactly, so task 2 runs to its end.
    ui.advance(10s);
    EXPECT_EQ(log->events.back(), "done 2");
    log->events.clear();
    // Task 2 has already finished, so moving to key 3 logs only "start 3" and no "cancelled 2".
    ui.tap(withText("key"));
    ui.tap(withText("hide"));
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 3", "disappear", "cancelled 3"}));
    log->events.clear();
    ui.tap(withText("hide"));
    // The key is still 3 because it belongs to Tasks, which stayed in place while only its child
    // was hidden. A new appearance starts the task again even though the key did not change.
    EXPECT_EQ(log->events, (std::vector<std::string>{"appear", "start 3"}));
}

TEST(Lifecycle, OnChangeSkipsTheFirstValueAndReportsOldAndNew) {
    VirtualRuntime rt;
    auto log = std::make_shared<Log>();
    ScreenDriver ui{Tasks{log}};
    ui.settle();
    // Drops "appear" and "start 1", leaving only what the taps cause.
    log->events.clear();
    ui.tap(withText("same key"));
    EXPECT_TRUE(log->events.empty());
    ui.tap(withText("other"));
    ui.tap(withText("other"));
    EXPECT_EQ(log->events, (std::vector<std::string>{"change 0->1", "change 1->2"}));
}

namespace {
class Model : public ObservableObject {
public:
    Published<int> value{this, 0};
    Published<std::string> unseen{this, ""};
};
struct Observer : Component {
    ObservedObject<Model> model;
    // Counts runs of the body. The integer belongs to the test and must outlive the view, so it is
    // declared before the driver.
    int* bodies;
    Observer(std::shared_ptr<Model> m, int* b) : model(std::move(m)), bodies(b) {}
    View body() override {
        ++*bodies;
        return Text("value " + std::to_string(*model->value));
    }
};
struct FromEnvironment : Component {
    EnvironmentObject<Model> model;
    View body() override { return Text("env " + std::to_string(*model->value)); }
};
// As the first base, with a virtual destructor and data of its own, it pushes the Component part
// of WithMixin away from the start of the object. A lookup that took the two addresses to be equal
// would miss the model.
struct Mixin {
    virtual ~Mixin() = default;
    int padding[8] = {};
};
// The environment is found by the instance's storage, whatever its bases.
struct WithMixin : Mixin, Component {
    EnvironmentObject<Model> model;
    View body() override { return Text("mixed " + std::to_string(*model->value)); }
};
} // namespace

TEST(Lifecycle, ObservedModelsRedrawWhenTheyPublish) {
    VirtualRuntime rt;
    auto model = std::make_shared<Model>();
    int bodies = 0;
    ScreenDriver ui{Observer(model, &bodies)};
    EXPECT_TRUE(ui.exists(withText("value 0")));
    model->value = 5;
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("value 5")));
    // Changes coalesce into one redraw per turn.
    int before = bodies;
    // Two writes with no settle between them must cost one run of the body, not two.
    model->value = 6;
    model->value = 7;
    ui.settle();
    EXPECT_EQ(bodies, before + 1);
}

TEST(Lifecycle, EnvironmentObjectsComeFromAncestors) {
    VirtualRuntime rt;
    auto model = std::make_shared<Model>();
    model->value = 3;
    {
        ScreenDriver ui{VStack({View(FromEnvironment{})}).environmentObject(model)};
        EXPECT_TRUE(ui.exists(withText("env 3")));
        model->value = 4;
        ui.settle();
        EXPECT_TRUE(ui.exists(withText("env 4")));
    }
    {
        ScreenDriver ui{FromEnvironment{}};
        // Supplied after the driver is built but before anything is looked up, so the root view
        // finds it without an ancestor in the tree.
        ui.environmentObject(model);
        EXPECT_TRUE(ui.exists(withText("env 4")));
    }
    {
        ScreenDriver ui{VStack({View(WithMixin{})}).environmentObject(model)};
        EXPECT_TRUE(ui.exists(withText("mixed 4")));
    }
    // Built outside the try block because the missing object is expected to be reported by settle,
    // not by construction.
    ScreenDriver missing{FromEnvironment{}};
    try {
        missing.settle();
        FAIL() << "expected a missing environment object to be reported";
    } catch (const std::logic_error& e) {
        // The message has to name the modifier, so that whoever reads the error knows what to add.
        EXPECT_NE(std::string(e.what()).find(".environmentObject"), std::string::npos);
    }
}

namespace {
struct Feed : Component {
    std::shared_ptr<Log> log;
    State<int> loaded{20};
    explicit Feed(std::shared_ptr<Log> l) : log(std::move(l)) {}
    View body() override {
        auto l = log;
        return ScrollView(LazyVStack({.spacing = 0}, {ForEach(*loaded, [this, l](int i) {
            return View(Text("row " + std::to_string(i)).frame({.height = 100}).onAppear([this, l, i] {
                l->add("row " + std::to_string(i));
                // Reads loaded when the row appears, not when it was built. With 20 rows, row 19
                // raises the total to 40; if row 19 appears again, 19 is no longer 39 and nothing
                // more is loaded.
                if (i == *loaded - 1) loaded = *loaded + 20;  // the last row pages
            }));
        })}));
    }
};
} // namespace

TEST(Lifecycle, LazyRowsAppearOnlyWhenScrolledIntoView) {
    VirtualRuntime rt;
    auto log = std::make_shared<Log>();
    // With rows 100 high and no spacing, a height of 450 shows rows 0 to 3 whole and half of row
    // 4, hence five events.
    ScreenDriver ui(Feed{log}, {390, 450});
    ui.settle();
    EXPECT_EQ(log->events, (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3", "row 4"}));
    log->events.clear();
    ui.scrollTo(withText("row 19"));
    EXPECT_EQ(log->events.back(), "row 19");
    // Row 39 exists only if the appearance of row 19 loaded the second page. It must not be
    // visible yet, or paging would run on by itself.
    EXPECT_TRUE(ui.exists(withText("row 39")));
    EXPECT_FALSE(ui.find(withText("row 39")).isVisible());
}

namespace {
// Rows in sections of a form and of a list, each telling when it appears and
// when its task starts.
struct Sectioned : Component {
    std::shared_ptr<Log> log;
    bool form = false;
    Sectioned(std::shared_ptr<Log> l, bool f) : log(std::move(l)), form(f) {}
    View row(const std::string& name) const {
        auto l = log;
        return Text(name)
            .frame({.height = 100})
            .onAppear([l, name] { l->add(name); })
            .task([l, name]() -> Task<void> {
                l->add(name + " task");
                // Makes the lambda a coroutine; without it there would be no Task to return.
                co_return;
            });
    }
    View body() override {
        std::vector<View> second;
        // Eight rows of 100 take 800, more than the 450 of the screen, so b8 starts out of view in
        // both containers.
        for (int i = 1; i <= 8; ++i) second.push_back(row("b" + std::to_string(i)));
        View a = Section(Text("A"), {row("a1"), row("a2")});
        View b = Section(Text("B"), std::move(second));
        if (form) return Form({a, b});
        return List({a, b});
    }
};
} // namespace

// A section is not a row itself: the rows inside it appear, and start their
// tasks, when they come into view.
TEST(Lifecycle, RowsInsideSectionsAppearWhenInView) {
    for (bool form : {true, false}) {
        SCOPED_TRACE(form ? "form" : "list");
        VirtualRuntime rt;
        auto log = std::make_shared<Log>();
        ScreenDriver ui(Sectioned{log, form}, {390, 450});
        ui.settle();
        auto& events = log->events;
        // Looks through the live log by reference, so the same helper sees events added after the
        // scroll. It checks presence only, not order.
        auto seen = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); };
        EXPECT_TRUE(seen("a1"));
        EXPECT_TRUE(seen("a1 task"));
        EXPECT_TRUE(seen("b1"));
        EXPECT_FALSE(seen("b8")) << "below the fold";
        ui.scrollTo(withText("b8"));
        EXPECT_TRUE(seen("b8"));
        EXPECT_TRUE(seen("b8 task"));
    }
}

namespace {
struct Ticker : Component {
    State<int> ticks{0};
    State<int> notes{0};
    View body() override {
        return Text("ticks " + std::to_string(*ticks) + " notes " + std::to_string(*notes))
            .onReceiveTimer(45s, [this] { ticks = *ticks + 1; })
            .onReceiveNotification("tundoNeighborhoodChanged", [this](const Notification&) { notes = *notes + 1; });
    }
};
} // namespace

TEST(Lifecycle, TimersAndNotificationsFeedTheViewWhileItIsShown) {
    VirtualRuntime rt;
    {
        // The inner scope destroys the driver while the runtime is still alive, so the checks
        // after it can see whether the timer and the observer were removed.
        ScreenDriver ui{Ticker{}};
        // Two periods of 45 seconds, hence "ticks 2".
        ui.advance(90s);
        NotificationCenter::defaultCenter().post("tundoNeighborhoodChanged");
        ui.settle();
        EXPECT_TRUE(ui.exists(withText("ticks 2 notes 1")));
    }
    // Gone with the view.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("tundoNeighborhoodChanged"), 0u);
    EXPECT_FALSE(rt.loop().hasPendingTimers());
}

namespace {
struct ThrowingBody : Component {
    View body() override { throw std::runtime_error("broken body"); }
};
} // namespace

TEST(Lifecycle, AFailingBodyIsReportedToTheCaller) {
    VirtualRuntime rt;
    // Construction must succeed; the exception from the body comes out of settle, where the test
    // expects it.
    ScreenDriver ui{ThrowingBody{}};
    EXPECT_THROW(ui.settle(), std::runtime_error);
}

namespace {
// A screen that keeps itself alive while its own task waits, and cancels
// that task when it disappears (as the posting form's delayed draft save).
struct SelfKeeping : Component {
    std::shared_ptr<Log> log;
    // A probe for the lifetime of the screen: a weak pointer to it expires once the last copy of
    // the screen is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    State<TaskHandle> waiting;
    explicit SelfKeeping(std::shared_ptr<Log> l) : log(std::move(l)) {}
    View body() override {
        return Text("waiting")
            .onAppear([this] {
                auto keep = keepAlive();
                // The task holds the screen through keep, and the screen holds the handle of the
                // task. Until the hour is over, only the cancel in onDisappear breaks this circle.
                waiting = spawn([keep]() -> Task<void> { co_await sleepFor(1h); });
            })
            .onDisappear([this] {
                log->add("disappear");
                waiting->cancel();
            });
    }
};
} // namespace

// A host that goes away (the window closing) tells its screens they
// disappear, so what they cancel there unwinds and frees them.
TEST(Lifecycle, AHostThatGoesAwayTellsItsScreensTheyDisappear) {
    VirtualRuntime rt;
    auto log = std::make_shared<Log>();
    SelfKeeping screen{log};
    // Taken before the screen is moved into the host. Being weak, it does not prolong the life it
    // measures.
    std::weak_ptr<int> alive = screen.alive;
    {
        ViewHost host{View(std::move(screen))};
        host.render();
        // Lets the screen appear and its task reach the sleep, so that there is something to
        // cancel when the host goes.
        rt.runUntilIdle();
    }
    // Checked before the loop runs again: the destructor of the host itself must deliver the
    // event.
    EXPECT_EQ(log->events, (std::vector<std::string>{"disappear"}));
    // Gives the cancelled task a turn to unwind and let go of keep, which frees the screen.
    rt.runUntilIdle();
    EXPECT_TRUE(alive.expired()) << "the screen is still held by its task";
    EXPECT_FALSE(rt.loop().hasPendingTimers());
}
