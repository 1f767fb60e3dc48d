// Lazy stacks in scroll views build only the rows near what is in view: the
// rows' bodies run for those alone, rows appear and disappear as they come
// and go, a scroll to an id that was never built still lands on it, and the
// driver still finds every row.

#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Platform/UI/CountingMeasurer.h"
#include "tests/Platform/UI/LoggedRows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

struct LongList : Component {
    int rows;
    std::shared_ptr<RowLog> log;
    LongList(int n, std::shared_ptr<RowLog> l) : rows(n), log(std::move(l)) {}
    View body() override {
        auto l = log;
        return ScrollViewReader([this, l](ScrollViewProxy proxy) {
            return VStack({Button("to 500", [proxy] { proxy.scrollTo(std::int64_t(500), UnitPoint::top); }),
                           ScrollView(LazyVStack({.spacing = 0}, {ForEach(rows, [l](int i) { return View(LoggedRow(i, l)); })}))
                               .accessibilityIdentifier("list")});
        });
    }
};

// The same rows in a list.
struct LongPlainList : Component {
    int rows;
    std::shared_ptr<RowLog> log;
    LongPlainList(int n, std::shared_ptr<RowLog> l) : rows(n), log(std::move(l)) {}
    View body() override {
        auto l = log;
        return List({ForEach(rows, [l](int i) { return View(LoggedRow(i, l)); })}).listStyle(ListStyle::plain).accessibilityIdentifier("list");
    }
};

std::vector<std::string> appeared(const RowLog& log) {
    std::vector<std::string> out;
    for (auto& e : log.events)
        if (e[0] == '+') out.push_back(e);
    return out;
}

} // namespace

TEST(LazyRows, OnlyRowsNearTheViewAreBuiltAndTheRowsInViewAppear) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongList(1000, log), {390, 450});
    ui.settle();
    EXPECT_GE(log->built.size(), 4u);
    EXPECT_LE(log->built.size(), 20u);  // about 1.5 viewports of rows, not 1000
    // Below the button, rows 0 to 4 are in view.
    EXPECT_EQ(appeared(*log), (std::vector<std::string>{"+0", "+1", "+2", "+3", "+4"}));
}

TEST(LazyRows, ScrollingBuildsTheRowsComingIntoViewAndTheOnesLeftFarBehindDisappear) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongList(1000, log), {390, 450});
    ui.settle();
    log->events.clear();
    ui.scroll(withIdentifier("list"), 2000);
    // Rows 20 to 23 are now in view.
    for (int i = 20; i <= 23; ++i) EXPECT_TRUE(log->built.count(i)) << i;
    auto events = log->events;
    for (const char* e : {"-0", "-1", "-2", "-3", "-4", "+20", "+21", "+22", "+23"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e << " in " << ::testing::PrintToString(events);
    EXPECT_LE(log->built.size(), 45u);
}

TEST(LazyRows, AScrollToARowNeverBuiltBringsItIntoView) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongList(1000, log), {390, 450});
    ui.settle();
    log->events.clear();
    ui.tap(withText("to 500"));
    auto events = appeared(*log);
    EXPECT_NE(std::find(events.begin(), events.end(), "+500"), events.end()) << ::testing::PrintToString(events);
    EXPECT_EQ(std::find(events.begin(), events.end(), "+505"), events.end());
    Element row = ui.find(withText("row 500"));
    EXPECT_TRUE(row.isVisible());
    // At the top of the list, as if every row above had been built.
    EXPECT_NEAR(row.frame().y, ui.find(withIdentifier("list")).frame().y, 0.01);
}

namespace {

// Rows of different heights, scrolled to one of them as the list first
// shows (as a chat thread opens at its newest message).
struct OpenedAtRow : Component {
    int rows;
    int target;
    UnitPoint anchor;
    std::shared_ptr<std::set<int>> built;
    OpenedAtRow(int n, int t, UnitPoint a, std::shared_ptr<std::set<int>> b) : rows(n), target(t), anchor(a), built(std::move(b)) {}
    View body() override {
        auto b = built;
        int t = target;
        UnitPoint a = anchor;
        return ScrollViewReader([b, t, a, n = rows](ScrollViewProxy proxy) {
            return ScrollView(LazyVStack({.spacing = 4}, {ForEach(n, keptRows([b](int i) {
                                              b->insert(i);
                                              return View(Text("row " + std::to_string(i)).frame({.height = 30.0 + (i * 37) % 90}));
                                          }))}))
                .accessibilityIdentifier("list")
                .onAppear([proxy, t, a] { proxy.scrollTo(std::int64_t(t), a); });
        });
    }
};

} // namespace

TEST(LazyRows, AListOpenedAtARowBuildsTheRowsNearItAndShowsItWhereAllRowsWouldPutIt) {
    struct Case {
        int target;
        UnitPoint anchor;
    };
    for (Case c : {Case{999, UnitPoint::bottom}, Case{600, UnitPoint::top}, Case{300, UnitPoint::center}}) {
        SCOPED_TRACE(c.target);
        VirtualRuntime rt;
        auto built = std::make_shared<std::set<int>>();
        ScreenDriver ui(OpenedAtRow(1000, c.target, c.anchor, built), {390, 450});
        ui.settle();
        EXPECT_LE(built->size(), 80u);  // the first rows, then those near the target: not 1000
        for (int far : {150, c.target - 100}) EXPECT_FALSE(built->count(far)) << far;
        Rect list = ui.find(withIdentifier("list")).frame();
        Rect row = ui.find(withText("row " + std::to_string(c.target))).frame();
        EXPECT_NEAR(row.y + c.anchor.y * (row.height - list.height), list.y, 0.01);
        // Scrolling back from there shows the rows before it in order.
        ui.scroll(withIdentifier("list"), -300);
        Rect above = ui.find(withText("row " + std::to_string(c.target - 1))).frame();
        EXPECT_NEAR(above.maxY() + 4, ui.find(withText("row " + std::to_string(c.target))).frame().y, 0.01);
    }
}

TEST(LazyRows, TheDriverFindsAndCountsRowsThatWereNotBuilt) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongList(300, log), {390, 450});
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("row 250")));
    EXPECT_FALSE(ui.find(withText("row 250")).isVisible());
    EXPECT_EQ(ui.count(ofKind(ViewKind::text)), 301u);  // and the button's title
    // Building them all made none of them appear.
    EXPECT_EQ(appeared(*log).size(), 5u);
}

TEST(LazyRows, AListBuildsOnlyTheRowsNearTheViewAndScrollsThroughTheRest) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongPlainList(1000, log), {390, 450});
    ui.settle();
    EXPECT_LE(log->built.size(), 20u);
    // Rows are 100 points and 22 more of insets: rows 0 to 3 are in view.
    EXPECT_EQ(appeared(*log), (std::vector<std::string>{"+0", "+1", "+2", "+3"}));
    log->events.clear();
    ui.scroll(withIdentifier("list"), 122 * 50);
    EXPECT_EQ(appeared(*log), (std::vector<std::string>{"+50", "+51", "+52", "+53"}));
    EXPECT_LE(log->built.size(), 40u);
    EXPECT_TRUE(ui.find(withText("row 50")).isVisible());
    EXPECT_NEAR(ui.find(withText("row 50")).frame().y, 11, 0.01);
}

namespace {

int plainRowsMade = 0;

// Plain rows (no component of their own) from a builder the ForEach keeps:
// one capturing nothing, or one marked keptRows.
struct KeptBuilderList : Component {
    bool marked;
    std::shared_ptr<int> made;
    KeptBuilderList(bool m, std::shared_ptr<int> n) : marked(m), made(std::move(n)) {}
    View body() override {
        auto n = made;
        View rows = marked ? ForEach(1000, keptRows([n](int i) {
                                 ++*n;
                                 return Text("row " + std::to_string(i)).frame({.height = 100});
                             }))
                           : ForEach(1000, [](int i) {
                                 ++plainRowsMade;
                                 return Text("row " + std::to_string(i)).frame({.height = 100});
                             });
        return ScrollView(LazyVStack({.spacing = 0}, {rows})).accessibilityIdentifier("list");
    }
};

} // namespace

TEST(LazyRows, AKeptRowBuilderMakesOnlyTheRowsNearTheView) {
    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "keptRows" : "captures nothing");
        VirtualRuntime rt;
        plainRowsMade = 0;
        auto made = std::make_shared<int>(0);
        ScreenDriver ui(KeptBuilderList(marked, made), {390, 450});
        ui.settle();
        int first = marked ? *made : plainRowsMade;
        EXPECT_GE(first, 4);
        EXPECT_LE(first, 40);  // a few renders of about 1.5 viewports of rows, not 1000
        ui.scroll(withIdentifier("list"), 100 * 500);
        EXPECT_TRUE(ui.find(withText("row 500")).isVisible());
        EXPECT_LE(marked ? *made : plainRowsMade, 150);
        // The driver's look-ups still see every row.
        EXPECT_TRUE(ui.exists(withText("row 999")));
    }
}

namespace {

enum class RowsPlace { inTheStack, inAGroup, inNestedGroups };

// 1,000 rows under a header, directly in the lazy stack or in groups in it
// (a group adds nothing to layout: the rows are the stack's own).
struct GroupedList : Component {
    RowsPlace place;
    std::shared_ptr<RowLog> log;
    GroupedList(RowsPlace p, std::shared_ptr<RowLog> l) : place(p), log(std::move(l)) {}
    View body() override {
        auto l = log;
        View header = Text("header").frame({.height = 100});
        View rows = ForEach(1000, keptRows([l](int i) { return View(LoggedRow(i, l)); }));
        std::vector<View> content;
        switch (place) {
        case RowsPlace::inTheStack: content = {header, rows}; break;
        case RowsPlace::inAGroup: content = {Group({header, rows})}; break;
        case RowsPlace::inNestedGroups: content = {Group({header, Group({rows})})}; break;
        }
        return ScrollViewReader([content](ScrollViewProxy proxy) {
            return VStack({Button("to 500", [proxy] { proxy.scrollTo(std::int64_t(500), UnitPoint::top); }),
                           ScrollView(LazyVStack({.spacing = 0}, content)).accessibilityIdentifier("list")});
        });
    }
};

} // namespace

TEST(LazyRows, AForEachInAGroupIsWindowedAsIfItWereInTheStack) {
    for (RowsPlace place : {RowsPlace::inTheStack, RowsPlace::inAGroup, RowsPlace::inNestedGroups}) {
        SCOPED_TRACE(int(place));
        VirtualRuntime rt;
        auto log = std::make_shared<RowLog>();
        ScreenDriver ui(GroupedList(place, log), {390, 450});
        ui.settle();
        EXPECT_LE(log->built.size(), 20u);
        // Below the button and the header, rows 0 to 3 are in view.
        EXPECT_EQ(appeared(*log), (std::vector<std::string>{"+0", "+1", "+2", "+3"}));
        Element row0 = ui.find(withText("row 0"));
        EXPECT_NEAR(row0.frame().y, ui.find(withText("header")).frame().maxY(), 0.01);

        log->events.clear();
        ui.scroll(withIdentifier("list"), 2000);
        for (const char* e : {"-0", "-1", "+20", "+21", "+22"})
            EXPECT_NE(std::find(log->events.begin(), log->events.end(), e), log->events.end()) << e;
        EXPECT_LE(log->built.size(), 45u);

        ui.tap(withText("to 500"));
        Element row = ui.find(withText("row 500"));
        EXPECT_TRUE(row.isVisible());
        EXPECT_NEAR(row.frame().y, ui.find(withIdentifier("list")).frame().y, 0.01);

        // The driver still counts every row (and the button's and header's titles).
        EXPECT_EQ(ui.count(ofKind(ViewKind::text)), 1002u);
    }
}

namespace {

struct Item {
    std::string id;
};
int idReads = 0;

// A row with state of its own: taps counted.
struct TappedRow : Component {
    std::string id;
    State<int> taps{0};
    explicit TappedRow(std::string i) : id(std::move(i)) {}
    View body() override {
        return Button(id + " " + std::to_string(*taps), [this] { taps = *taps + 1; }).frame({.height = 100});
    }
};

// Rows over elements kept in one shared vector, which the test replaces;
// "redraw" runs the body again.
struct SharedRows : Component {
    std::shared_ptr<std::shared_ptr<const std::vector<Item>>> items;
    State<int> redraws{0};
    explicit SharedRows(std::shared_ptr<std::shared_ptr<const std::vector<Item>>> i) : items(std::move(i)) {}
    View body() override {
        return VStack({Button("redraw " + std::to_string(*redraws), [this] { redraws = *redraws + 1; }),
                       ScrollView(LazyVStack({.spacing = 0}, {ForEach(
                                                                  *items,
                                                                  [](const Item& item) {
                                                                      ++idReads;
                                                                      return item.id;
                                                                  },
                                                                  keptRows([](const Item& item) { return View(TappedRow(item.id)); }))}))});
    }
};

using Items = std::shared_ptr<const std::vector<Item>>;
Items items(std::vector<std::string> ids) {
    std::vector<Item> out;
    for (auto& id : ids) out.push_back({id});
    return std::make_shared<const std::vector<Item>>(std::move(out));
}

} // namespace

TEST(LazyRows, SharedElementsGivenAgainKeepTheirIdsAndRowsKeepStateById) {
    VirtualRuntime rt;
    auto shown = std::make_shared<Items>(items({"a", "b", "c"}));
    ScreenDriver ui(SharedRows(shown), {390, 900});
    ui.settle();
    EXPECT_EQ(idReads, 3);
    ui.tap(withText("a 0"));
    EXPECT_TRUE(ui.exists(withText("a 1")));
    // The same elements again: their ids are not read again.
    int before = idReads;
    ui.tap(withText("redraw 0"));
    EXPECT_TRUE(ui.exists(withText("redraw 1")));
    EXPECT_EQ(idReads, before);

    // Other elements (equal ones too) are read again; rows keep their state by id.
    struct Step {
        std::vector<std::string> ids;
        std::vector<std::string> texts;  // what the rows show, in order
    };
    const std::vector<Step> steps{
        {{"z", "a", "b", "c"}, {"z 0", "a 1", "b 0", "c 0"}},  // inserted before
        {{"z", "a", "b", "c"}, {"z 0", "a 1", "b 0", "c 0"}},  // equal, another instance
        {{"c", "b", "a"}, {"c 0", "b 0", "a 1"}},              // moved
        {{"c", "b"}, {"c 0", "b 0"}},                          // removed
        {{"a", "c", "b"}, {"a 0", "c 0", "b 0"}},              // back, as a new row
        {{"b", "b"}, {"b 0", "b 0"}},                          // a repeated id is another row
    };
    int redraws = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.ids));
        before = idReads;
        *shown = items(step.ids);
        ui.tap(withText("redraw " + std::to_string(redraws++)));
        EXPECT_EQ(idReads, before + int(step.ids.size()));
        std::vector<std::string> texts;
        for (auto& e : ui.findAll(ofKind(ViewKind::button)))
            if (e.text().rfind("redraw", 0) != 0) texts.push_back(e.text());
        EXPECT_EQ(texts, step.texts);
    }
    // The second "b" keeps a state of its own.
    ui.tap(withText("b 0").nth(1));
    EXPECT_TRUE(ui.exists(withText("b 0")));
    EXPECT_TRUE(ui.exists(withText("b 1")));
}

namespace {

// 1,000 rows of which every tenth has the id "same": row n's is the
// (n / 10)-th repeat of it, also when the rows before it are not built.
struct RepeatedIds : Component {
    View body() override {
        std::vector<std::pair<std::string, int>> rows;
        for (int i = 0; i < 1000; ++i) rows.emplace_back(i % 10 == 0 ? "same" : std::to_string(i), i);
        return ScrollView(LazyVStack({.spacing = 0}, {ForEach(rows, [](const auto& row) { return row.first; },
                                                              keptRows([](const auto& row) { return View(TappedRow(std::to_string(row.second))); }))}))
            .accessibilityIdentifier("list");
    }
};

} // namespace

TEST(LazyRows, ARepeatedIdKeepsItsRowWhileTheWindowMoves) {
    VirtualRuntime rt;
    ScreenDriver ui(RepeatedIds(), {390, 450});
    ui.settle();
    ui.scroll(withIdentifier("list"), 100 * 500);
    ui.tap(withText("500 0"));
    EXPECT_TRUE(ui.exists(withText("500 1")));
    // Row 500 stays built while the window moves on by a few rows each way.
    for (double by : {-200.0, 300.0, -100.0}) {
        ui.scroll(withIdentifier("list"), by);
        EXPECT_TRUE(ui.exists(withText("500 1"))) << by;
    }
}

namespace {

struct BodyRuns {
    int shell = 0;
    int feed = 0;
    std::map<int, int> rowsMade;  // by a kept builder
};

// A screen's list inside the app around it: what a scroll that moves the
// list's window of built rows runs again.
struct ScrolledFeed : Component {
    bool keptBuilder;
    std::shared_ptr<RowLog> log;
    std::shared_ptr<BodyRuns> runs;
    ScrolledFeed(bool kept, std::shared_ptr<RowLog> l, std::shared_ptr<BodyRuns> r) : keptBuilder(kept), log(std::move(l)), runs(std::move(r)) {}
    View body() override {
        ++runs->feed;
        auto l = log;
        auto r = runs;
        View rows = keptBuilder ? ForEach(1000, keptRows([l, r](int i) {
                                      ++r->rowsMade[i];
                                      return View(LoggedRow(i, l));
                                  }))
                                : ForEach(1000, [l](int i) { return View(LoggedRow(i, l)); });
        return ScrollView(LazyVStack({.spacing = 0}, {rows})).accessibilityIdentifier("list");
    }
};

struct FeedShell : Component {
    bool keptBuilder;
    std::shared_ptr<RowLog> log;
    std::shared_ptr<BodyRuns> runs;
    FeedShell(bool kept, std::shared_ptr<RowLog> l, std::shared_ptr<BodyRuns> r) : keptBuilder(kept), log(std::move(l)), runs(std::move(r)) {}
    View body() override {
        ++runs->shell;
        return VStack({Text("title"), View(ScrolledFeed(keptBuilder, log, runs))});
    }
};

} // namespace

TEST(LazyRows, AScrollThatMovesTheWindowRebuildsOnlyWhatOwnsTheRows) {
    struct Case {
        const char* name;
        bool keptBuilder;
        bool byWheel;  // the window's wheel, else the driver's scroll
        int feedBodies;  // the list's own component: only when its body made the rows
    };
    for (const Case& c : {Case{"kept builder, driver", true, false, 0}, Case{"kept builder, wheel", true, true, 0},
                          Case{"rows made by the body, driver", false, false, 1}, Case{"rows made by the body, wheel", false, true, 1}}) {
        SCOPED_TRACE(c.name);
        VirtualRuntime rt;
        auto log = std::make_shared<RowLog>();
        auto runs = std::make_shared<BodyRuns>();
        ScreenDriver ui(FeedShell(c.keptBuilder, log, runs), {390, 450});
        ui.settle();
        *runs = {};
        log->events.clear();
        if (c.byWheel) {
            for (int step = 0; step < 50; ++step) {
                HostInput(ui.host()).scrollAt({195, 300}, 0, 40);
                ui.settle();
            }
        } else {
            ui.scroll(withIdentifier("list"), 2000);
        }
        EXPECT_EQ(runs->shell, 0);
        if (c.feedBodies) EXPECT_GE(runs->feed, 1);
        else EXPECT_EQ(runs->feed, 0);
        // Going one way, a kept builder makes each row once: those the
        // window still holds stay as they were built.
        for (auto [row, made] : runs->rowsMade) EXPECT_EQ(made, 1) << "row " << row;
        for (int i = 20; i <= 23; ++i) EXPECT_TRUE(log->built.count(i)) << i;
        for (const char* e : {"-0", "+20", "+23"})
            EXPECT_NE(std::find(log->events.begin(), log->events.end(), e), log->events.end()) << e;
        EXPECT_TRUE(ui.find(withText("row 21")).isVisible());
    }
}

namespace {

// 300 rows of a thread: the last 50 are 50 points tall, those before them
// `earlier` points, so rows built above the view are measured otherwise
// than the estimate the rows seen so far give.
struct UnevenThread : Component {
    double earlier;
    bool inList;  // a plain list's rows, else a lazy stack's in a scroll view
    UnevenThread(double e, bool list) : earlier(e), inList(list) {}
    View body() override {
        double e = earlier;
        View rows = ForEach(300, keptRows([e](int i) {
            return View(Text("row " + std::to_string(i)).frame({.height = i < 250 ? e : 50.0}));
        }));
        if (inList) return List({rows}).listStyle(ListStyle::plain).accessibilityIdentifier("thread");
        return ScrollView(LazyVStack({.spacing = 0}, {rows})).accessibilityIdentifier("thread");
    }
};

} // namespace

TEST(LazyRows, RowsMeasuredAboveTheViewKeepTheShownRowsInPlaceAndTheEndStaysWhereItWas) {
    const double viewHeight = 450;
    for (bool inList : {false, true})
    for (double earlier : {150.0, 20.0}) {
        SCOPED_TRACE(std::string(inList ? "a list: " : "a lazy stack: ") +
                     (earlier > 50 ? "rows above taller than estimated" : "rows above shorter than estimated"));
        VirtualRuntime rt;
        ScreenDriver ui(UnevenThread(earlier, inList), {390, viewHeight});
        ui.settle();
        ui.scrollToEnd(withIdentifier("thread"));
        // A list's row ends its insets below its text.
        const double end = ui.find(withText("row 299")).frame().maxY();
        EXPECT_NEAR(end, inList ? viewHeight - 11 : viewHeight, 1e-6);
        // Up in wheel-sized steps, far into rows never built: each step moves
        // what is shown by the step, whatever the rows above it measure.
        auto y = [&](int row) { return ui.find(withText("row " + std::to_string(row))).frame().y; };
        int shown = 299;  // the topmost row in view
        while (y(shown) > 0) --shown;
        for (int step = 0; step < 40; ++step) {
            const double before = y(shown);
            ui.scroll(withIdentifier("thread"), -100);
            ASSERT_NEAR(y(shown), before + 100, 1e-6) << "row " << shown << ", step " << step;
            while (y(shown) > 0) --shown;
        }
        // And back down as far: at the end again.
        for (int step = 0; step < 40; ++step) ui.scroll(withIdentifier("thread"), 100);
        EXPECT_NEAR(ui.find(withText("row 299")).frame().maxY(), end, 1e-6);
    }
}

namespace {

// The uneven thread under a header of texts that never change.
struct HeadedThread : Component {
    View body() override {
        std::vector<View> header;
        for (int i = 0; i < 12; ++i) header.push_back(Text("header " + std::to_string(i)));
        View rows = ForEach(300, keptRows([](int i) { return View(Text("row " + std::to_string(i)).frame({.height = i < 250 ? 150.0 : 50.0})); }));
        return VStack({.spacing = 0}, {VStack(std::move(header)), ScrollView(LazyVStack({.spacing = 0}, {rows})).accessibilityIdentifier("thread")});
    }
};

} // namespace

// The passes that keep the shown row in place after rows above it took
// their sizes lay out again only what reads where it is: the texts around
// the list are not measured again, nor are the rows already measured.
TEST(LazyRows, KeepingTheShownRowInPlaceMeasuresOnlyTheRowsNewToTheStep) {
    VirtualRuntime rt;
    ScreenDriver ui(HeadedThread(), {390, 600});
    auto measurer = std::make_shared<CountingMeasurer>();
    ui.host().setTextMeasurer(measurer);
    ui.settle();
    ui.scrollToEnd(withIdentifier("thread"));
    auto y = [&](int row) { return ui.find(withText("row " + std::to_string(row))).frame().y; };
    const double top = ui.find(withIdentifier("thread")).frame().y;
    int shown = 299;
    while (y(shown) > top) --shown;
    std::map<std::string, int> stepOf;  // the step in which each text was first measured again
    for (int step = 0; step < 30; ++step) {
        measurer->counts.clear();
        const double before = y(shown);
        ui.scroll(withIdentifier("thread"), -100);
        ASSERT_NEAR(y(shown), before + 100, 1e-6) << "row " << shown << ", step " << step;
        while (y(shown) > top) --shown;
        for (const auto& [text, n] : measurer->counts) {
            EXPECT_NE(text.rfind("header", 0), 0u) << text << " measured again at step " << step;
            // Going one way, a row is built, and so measured, in one step.
            auto [it, first] = stepOf.try_emplace(text, step);
            EXPECT_TRUE(first) << text << " measured at steps " << it->second << " and " << step;
        }
    }
    EXPECT_GT(stepOf.size(), 10u);
}

namespace {

// A thread that loads: first a placeholder, then 400 messages in a scroll
// view resting at its end, which also scrolls to its last message when it
// appears (as the app's chat does), under a shell that counts its bodies.
struct LoadingThread : Component {
    std::shared_ptr<RowLog> log;
    std::shared_ptr<std::function<void()>> load;
    State<bool> loaded{false};
    LoadingThread(std::shared_ptr<RowLog> l, std::shared_ptr<std::function<void()>> f) : log(std::move(l)), load(std::move(f)) {}
    View body() override {
        *load = [this] { loaded = true; };
        if (!*loaded) return Text("loading");
        auto l = log;
        return ScrollViewReader([l](ScrollViewProxy proxy) {
            return ScrollView(LazyVStack({.spacing = 0}, {ForEach(400, keptRows([l](int i) { return View(LoggedRow(i, l)); }))}))
                .defaultScrollAnchor(UnitPoint::bottom)
                .onAppear([proxy] { proxy.scrollTo(std::int64_t(399), UnitPoint::bottom); })
                .accessibilityIdentifier("thread");
        });
    }
};

struct ThreadShell : Component {
    std::shared_ptr<RowLog> log;
    std::shared_ptr<std::function<void()>> load;
    std::shared_ptr<int> bodies;
    ThreadShell(std::shared_ptr<RowLog> l, std::shared_ptr<std::function<void()>> f, std::shared_ptr<int> b)
        : log(std::move(l)), load(std::move(f)), bodies(std::move(b)) {}
    View body() override {
        ++*bodies;
        return VStack({.spacing = 0}, {Text("title"), View(LoadingThread(log, load))});
    }
};

} // namespace

// Its messages come: the rows built are those at its end, where it opens,
// not those at its top first; and the scroll to its last message takes no
// render of the screen around it.
TEST(LazyRows, AThreadRestingAtItsEndBuildsTheRowsThereWhenItsMessagesCome) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    auto load = std::make_shared<std::function<void()>>();
    auto bodies = std::make_shared<int>(0);
    ScreenDriver ui(ThreadShell(log, load, bodies), {390, 450});
    ui.settle();
    ASSERT_TRUE(*load);
    *bodies = 0;
    (*load)();
    ui.settle();
    ASSERT_FALSE(log->built.empty());
    EXPECT_GE(*log->built.begin(), 370) << "rows built far above the end";
    EXPECT_LE(log->built.size(), 20u);
    EXPECT_EQ(*bodies, 0);
    // At the end: the view's end falls on whole device pixels.
    EXPECT_TRUE(ui.find(withText("row 399")).isVisible());
    EXPECT_NEAR(ui.find(withText("row 399")).frame().maxY(), 450, 1);
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "+0"), 0);
}

namespace {

// A row of a fixed height that notes in `built` each time its body runs.
template <typename Seen>
struct NotedRow : Component {
    int index;
    double height;
    std::shared_ptr<Seen> built;
    NotedRow(int i, double h, std::shared_ptr<Seen> b) : index(i), height(h), built(std::move(b)) {}
    View body() override {
        built->insert(index);
        return Text("row " + std::to_string(index)).frame({.height = height});
    }
};

// Rows exactly as tall as a row never laid out is estimated, so that what a
// window takes shows in whole rows.
struct EstimatedList : Component {
    bool atEnd;
    std::shared_ptr<std::set<int>> built;
    EstimatedList(bool end, std::shared_ptr<std::set<int>> b) : atEnd(end), built(std::move(b)) {}
    View body() override {
        auto b = built;
        View list = ScrollView(
            LazyVStack({.spacing = 0}, {ForEach(400, [b](int i) { return View(NotedRow<std::set<int>>(i, 44, b)); })}));
        return atEnd ? list.defaultScrollAnchor(UnitPoint::bottom) : list;
    }
};

// (A multiset tells a row built twice.)
template <class Rows = std::set<int>>
Rows rowRange(int from, int to) {
    Rows out;
    for (int i = from; i < to; ++i) out.insert(i);
    return out;
}

// Rows taller than the estimate of rows never measured, under a kept builder.
struct TallList : Component {
    bool atEnd;
    std::shared_ptr<std::multiset<int>> built;
    TallList(bool end, std::shared_ptr<std::multiset<int>> b) : atEnd(end), built(std::move(b)) {}
    View body() override {
        View list = ScrollView(LazyVStack(
            {.spacing = 0},
            {ForEach(400, keptRows([b = built](int i) { return View(NotedRow<std::multiset<int>>(i, 100, b)); }))}));
        return atEnd ? list.defaultScrollAnchor(UnitPoint::bottom) : list;
    }
};

} // namespace

// A new lazy stack whose rows are taller than the estimate builds, in its
// first render, the rows its window wants by their measured sizes, each
// once: not those 44 points each would want, to take them down a render
// later.
TEST(LazyRows, ANewStackOfTallRowsBuildsWhatItsWindowWantsInItsFirstRender) {
    struct Case {
        bool atEnd, defers;
        std::multiset<int> built;
    };
    auto range = rowRange<std::multiset<int>>;
    for (const Case& c : {Case{false, false, range(0, 7)}, Case{false, true, range(0, 5)},
                          Case{true, false, range(393, 400)}, Case{true, true, range(395, 400)}}) {
        SCOPED_TRACE(::testing::Message() << "at end " << c.atEnd << ", defers " << c.defers);
        VirtualRuntime rt;
        auto built = std::make_shared<std::multiset<int>>();
        ScreenDriver ui(TallList(c.atEnd, built), {390, 440});
        ui.host().setDefersLazyMargins(c.defers);
        ui.settle();
        EXPECT_EQ(*built, c.built);
        EXPECT_EQ(ui.host().renderCount(), 1u);
        EXPECT_TRUE(ui.find(withText(c.atEnd ? "row 399" : "row 0")).isVisible());
    }
}

// A host that defers margins (the window's) builds a new lazy stack's rows in
// view alone, and the half viewport either side in its next idle turn; one
// that does not builds both at once.
TEST(LazyRows, ADeferredMarginIsBuiltInTheNextIdleTurn) {
    struct Case {
        bool atEnd, defers;
        std::set<int> first, afterIdle;
    };
    for (const Case& c :
         {Case{false, false, rowRange(0, 15), rowRange(0, 15)}, Case{false, true, rowRange(0, 10), rowRange(0, 15)},
          Case{true, false, rowRange(385, 400), rowRange(385, 400)},
          Case{true, true, rowRange(390, 400), rowRange(385, 400)}}) {
        SCOPED_TRACE(::testing::Message() << "at end " << c.atEnd << ", defers " << c.defers);
        VirtualRuntime rt;
        auto built = std::make_shared<std::set<int>>();
        ScreenDriver ui(EstimatedList(c.atEnd, built), {390, 440});
        ui.host().setDefersLazyMargins(c.defers);
        ui.settle();
        EXPECT_EQ(*built, c.first);
        const std::uint64_t renders = ui.host().renderCount();
        while (ui.host().useIdleTurn()) ui.settle();
        EXPECT_EQ(*built, c.afterIdle);
        EXPECT_EQ(ui.host().renderCount() > renders, c.defers) << "a render for the margin only where it was deferred";
        // (Looked up last: the driver's look-ups may build every row.)
        EXPECT_TRUE(ui.find(withText(c.atEnd ? "row 399" : "row 0")).isVisible());
    }
}
