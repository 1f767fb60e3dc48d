// Lazy stacks in scroll views build only the rows near what is in view: the
// rows' bodies run for those alone, rows appear and disappear as they come
// and go, a scroll to an id that was never built still lands on it, and the
// driver still finds every row.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Platform/UI/LoggedRows.h"

#include <gtest/gtest.h>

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
