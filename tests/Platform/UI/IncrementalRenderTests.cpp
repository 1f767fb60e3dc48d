// Renders that rebuild only the components whose state (or observed
// objects) changed: what re-runs, and the semantics that must not move
// (inputs, environment, onChange's first value, task restarts).

#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/detail/HostImpl.h"

#include <gtest/gtest.h>

#include <map>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

struct Runs {
    std::map<std::string, int> bodies;
    std::vector<std::string> events;
};

struct Greeting {
    using Value = std::string;
    static Value defaultValue() { return "hello"; }
};

struct Child : Component {
    std::string name;
    int parentCount = 0;  // an input
    std::shared_ptr<Runs> runs;
    State<int> taps{0};
    Environment<Greeting> greeting;
    Child(std::string n, int p, std::shared_ptr<Runs> r) : name(std::move(n)), parentCount(p), runs(std::move(r)) {}
    View body() override {
        ++runs->bodies[name];
        auto r = runs;
        std::string n = name;
        return Button(*greeting + " " + name + " " + std::to_string(*taps) + "/" + std::to_string(parentCount),
                      [this] { taps = *taps + 1; })
            .onChange(*taps, [r, n] { r->events.push_back(n + " changed"); })
            .task(*taps / 2, [r, n]() -> Task<void> {
                r->events.push_back(n + " task");
                co_return;
            });
    }
};

struct Parent : Component {
    std::shared_ptr<Runs> runs;
    State<int> count{0};
    explicit Parent(std::shared_ptr<Runs> r) : runs(std::move(r)) {}
    View body() override {
        ++runs->bodies["parent"];
        return VStack({Button("parent", [this] { count = *count + 1; }), View(Child("a", *count, runs)),
                       View(Child("b", *count, runs))})
            .environment<Greeting>(*count > 1 ? "hi" : "hello");
    }
};

// A component given a view to show: rebuilt alone, it shows the same view
// value again, whose components have been handed to their kept instances.
struct Frame : Component {
    View content;
    State<int> taps{0};
    explicit Frame(View c) : content(std::move(c)) {}
    View body() override {
        return VStack({Button("frame " + std::to_string(*taps), [this] { taps = *taps + 1; }), content});
    }
};

struct ShownText : Component {
    std::shared_ptr<std::string> text;  // an input, like an observed object
    explicit ShownText(std::shared_ptr<std::string> t) : text(std::move(t)) {}
    View body() override { return Text(text ? *text : std::string("(none)")); }
};

struct Framed : Component {
    State<int> count{0};
    View body() override {
        return VStack({Button("outer", [this] { count = *count + 1; }),
                       View(Frame(View(ShownText(std::make_shared<std::string>("label " + std::to_string(*count)))))) });
    }
};

class IncrementalRender : public ::testing::Test {
protected:
    VirtualRuntime rt;
    std::shared_ptr<Runs> runs = std::make_shared<Runs>();
    ScreenDriver ui{Parent(runs)};
    void SetUp() override {
        ui::detail::HostAccess::impl(ui.host()).rebuildsChangedComponentsAlone = true;
        ui.settle();
        runs->bodies.clear();
        runs->events.clear();
    }
};

} // namespace

TEST_F(IncrementalRender, AChildsOwnStateRebuildsThatChildAlone) {
    ui.tap(withText("hello a 0/0"));
    EXPECT_EQ(runs->bodies, (std::map<std::string, int>{{"a", 1}}));
    EXPECT_TRUE(ui.exists(withText("hello a 1/0")));
    EXPECT_TRUE(ui.exists(withText("hello b 0/0")));
    // onChange skips the first value only; the task's id is unchanged (1 / 2 == 0).
    EXPECT_EQ(runs->events, (std::vector<std::string>{"a changed"}));
    ui.tap(withText("hello a 1/0"));
    EXPECT_EQ(runs->events, (std::vector<std::string>{"a changed", "a changed", "a task"}));
}

TEST_F(IncrementalRender, AParentsStateRebuildsItAndWhatItBuildsWithNewInputsAndEnvironment) {
    ui.tap(withText("hello a 0/0"));
    ui.tap(withText("parent"));
    EXPECT_EQ(runs->bodies, (std::map<std::string, int>{{"a", 2}, {"b", 1}, {"parent", 1}}));
    // The child's own state stays; its input and nothing else moved.
    EXPECT_TRUE(ui.exists(withText("hello a 1/1")));
    EXPECT_TRUE(ui.exists(withText("hello b 0/1")));
    ui.tap(withText("parent"));
    EXPECT_TRUE(ui.exists(withText("hi a 1/2")));
    EXPECT_TRUE(ui.exists(withText("hi b 0/2")));
    // A child rebuilt alone later keeps what its parent last gave it.
    ui.tap(withText("hi b 0/2"));
    EXPECT_TRUE(ui.exists(withText("hi b 1/2")));
}

TEST(IncrementalRenderInputs, AViewGivenAsAnInputKeepsItsComponentsInputsWhenItsHolderRebuildsAlone) {
    VirtualRuntime rt;
    ScreenDriver ui{Framed()};
    ui::detail::HostAccess::impl(ui.host()).rebuildsChangedComponentsAlone = true;
    ui.settle();
    ui.tap(withText("outer"));  // the label now has a kept instance apart from the view's
    EXPECT_TRUE(ui.exists(withText("label 1")));
    ui.tap(withText("frame 0"));
    EXPECT_TRUE(ui.exists(withText("frame 1")));
    EXPECT_TRUE(ui.exists(withText("label 1")));
    ui.tap(withText("outer"));
    EXPECT_TRUE(ui.exists(withText("label 2")));
    EXPECT_TRUE(ui.exists(withText("frame 1")));
}

namespace {

struct TwoCounts : Component {
    std::shared_ptr<TwoCounts*> self;
    State<int> a{0}, b{0};
    explicit TwoCounts(std::shared_ptr<TwoCounts*> s) : self(std::move(s)) {}
    View body() override {
        *self = this;
        return Text(std::to_string(*a) + " " + std::to_string(*b));
    }
};

} // namespace

// Changes made by several pieces of work of one turn (answers arriving
// together) show in one render, made once the turn's work has run.
TEST(IncrementalRenderTurns, ChangesOfOneTurnShowInOneRender) {
    VirtualRuntime rt;
    auto self = std::make_shared<TwoCounts*>(nullptr);
    ScreenDriver ui{TwoCounts(self)};
    ui.settle();
    ASSERT_NE(*self, nullptr);
    const auto before = ui.host().renderCount();
    ui.loop().post([&] { (*self)->a = 1; });
    ui.loop().post([&] {
        (*self)->b = 1;
        ui.loop().post([&] { (*self)->a = 2; });
    });
    ui.loop().runUntilIdle();
    EXPECT_EQ(ui.host().renderCount() - before, 1u);
    EXPECT_TRUE(ui.exists(withText("2 1")));
}

namespace {

struct Row {
    std::string title;
    int count = 0;
    friend bool operator==(const Row&, const Row&) = default;
};
// A value with no ==: a vector of these still declares one, which must not be used.
struct Opaque {
    std::string title;
};

// Holds one value of each kind; `set` assigns a value (the held one, or a new
// one) from outside a render, as an answer or a tap does.
struct ValueKinds : Component {
    struct Hooks {
        std::map<std::string, std::function<void(bool same)>> set;
        int bodies = 0;
    };
    std::shared_ptr<Hooks> hooks;
    std::shared_ptr<Published<int>> published;
    State<int> number{1};
    State<std::string> text{std::string("a")};
    State<std::optional<std::string>> maybe{std::optional<std::string>("a")};
    State<std::vector<Row>> rows{std::vector<Row>{{"a", 1}, {"b", 2}}};
    State<std::vector<Opaque>> opaqueRows{std::vector<Opaque>{{"a"}}};
    State<Opaque> opaque{Opaque{"a"}};
    State<std::shared_ptr<Row>> shared{std::make_shared<Row>(Row{"a", 1})};
    ValueKinds(std::shared_ptr<Hooks> h, std::shared_ptr<Published<int>> p) : hooks(std::move(h)), published(std::move(p)) {}
    View body() override {
        ++hooks->bodies;
        observe(*published);
        auto& s = hooks->set;
        s["int"] = [this](bool same) { number = same ? *number : *number + 1; };
        s["string"] = [this](bool same) { text = same ? std::string("a") : *text + "b"; };
        s["optional"] = [this](bool same) { maybe = same ? *maybe : std::nullopt; };
        s["vector of rows"] = [this](bool same) {
            auto copy = *rows;
            if (!same) copy[1].count = 3;
            rows = copy;
        };
        s["vector of rows without =="] = [this](bool same) { opaqueRows = same ? *opaqueRows : std::vector<Opaque>{}; };
        s["value without =="] = [this](bool same) { opaque = same ? *opaque : Opaque{"b"}; };
        // The same pointer may name a changed row.
        s["shared pointer"] = [this](bool same) { shared = same ? *shared : std::make_shared<Row>(**shared); };
        s["binding"] = [this](bool same) { text.binding().set(same ? *text : *text + "c"); };
        s["published"] = [this](bool same) { published->set(same ? published->get() : published->get() + 1); };
        return Text(std::to_string(*number) + *text + std::to_string(published->get()));
    }
};

} // namespace

// A value set to the one it holds schedules no render where values compare
// by what they hold; everywhere else (and for any new value) it renders.
TEST(IncrementalRenderValues, AValueSetToTheOneItHoldsRendersOnlyWhereItCannotBeCompared) {
    VirtualRuntime rt;
    auto hooks = std::make_shared<ValueKinds::Hooks>();
    auto published = std::make_shared<Published<int>>(0);
    ScreenDriver ui{ValueKinds(hooks, published)};
    ui.settle();
    const struct {
        const char* kind;
        bool sameRenders;
    } cases[] = {{"int", false},
                 {"string", false},
                 {"optional", false},
                 {"vector of rows", false},
                 {"binding", false},
                 {"published", false},
                 {"vector of rows without ==", true},
                 {"value without ==", true},
                 {"shared pointer", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(hooks->set.count(c.kind), 1u);
        ASSERT_FALSE(ui.host().needsRender());
        const int bodies = hooks->bodies;
        hooks->set[c.kind](true);
        EXPECT_EQ(ui.host().needsRender(), c.sameRenders);
        ui.settle();
        EXPECT_EQ(hooks->bodies - bodies, c.sameRenders ? 1 : 0);
        hooks->set[c.kind](false);
        EXPECT_TRUE(ui.host().needsRender());
        ui.settle();
        EXPECT_EQ(hooks->bodies - bodies, c.sameRenders ? 2 : 1);
    }
    EXPECT_TRUE(ui.exists(withText("2abc1")));
}

namespace {

// A child that says when its inputs are the same, under a refreshable view
// whose action its parent makes anew with each body: around a scroll view
// holding the child, or around a stack holding a child that scrolls itself.
struct EqualChild : Component {
    std::string name;
    bool scrolls = false;
    std::shared_ptr<Runs> runs;
    EqualChild(std::string n, bool s, std::shared_ptr<Runs> r) : name(std::move(n)), scrolls(s), runs(std::move(r)) {}
    bool operator==(const EqualChild& other) const { return name == other.name && scrolls == other.scrolls; }
    View body() override {
        ++runs->bodies[name];
        View label = Text("child " + name);
        return scrolls ? View(ScrollView(label)) : label;
    }
};

struct RefreshingParent : Component {
    bool childScrolls = false;
    std::shared_ptr<Runs> runs;
    State<int> count{0};
    RefreshingParent(bool s, std::shared_ptr<Runs> r) : childScrolls(s), runs(std::move(r)) {}
    View body() override {
        ++runs->bodies["parent"];
        auto r = runs;
        const int n = *count;
        auto refresh = [r, n]() -> Task<void> {
            r->events.push_back("refreshed at " + std::to_string(n));
            co_return;
        };
        View content = VStack({Button("parent " + std::to_string(n), [this] { count = *count + 1; }),
                               View(EqualChild("a", childScrolls, runs))});
        return childScrolls ? content.refreshable(refresh) : View(ScrollView(content)).refreshable(refresh);
    }
};

} // namespace

// A refreshable view's action is made anew with each body; what is built
// inside it given equal inputs keeps its body all the same, and a pull
// runs the newest action, wherever the scroll view pulled was built.
TEST(IncrementalRenderRefresh, EqualInputsUnderARefreshableViewKeepTheirBodyAndThePullRunsTheNewestAction) {
    for (bool childScrolls : {false, true}) {
        SCOPED_TRACE(childScrolls ? "the child scrolls" : "a scroll view around the child");
        VirtualRuntime rt;
        auto runs = std::make_shared<Runs>();
        ScreenDriver ui{RefreshingParent(childScrolls, runs)};
        ui::detail::HostAccess::impl(ui.host()).rebuildsChangedComponentsAlone = true;
        ui.settle();
        runs->bodies.clear();
        ui.tap(withText("parent 0"));
        EXPECT_EQ(runs->bodies, (std::map<std::string, int>{{"parent", 1}}));
        EXPECT_TRUE(ui.exists(withText("child a")));
        ui.pullToRefresh();
        EXPECT_EQ(runs->events, (std::vector<std::string>{"refreshed at 1"}));
    }
}
