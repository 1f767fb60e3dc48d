// The signed-in route stack and the pending-link slot: what each operation
// leaves behind and what observers are told.

#include "Tundo/Shell/DeepLinkRouter.h"
#include "Tundo/Shell/NavigationPathHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tundo;
using namespace tundo::platform;

namespace {

using Path = std::vector<Route>;

// Records what observers of the route stack and of the pending-link slot are told, and compares it
// with the value left behind. The table rows set a starting path, attach observers and then run
// one operation, so the setup is not counted. The two properties are watched in different ways:
// subscribe on the path reports later values, while sink on the slot first hands over the current
// one.
struct PathCase {
    const char* name;
    Path start;
    std::function<void(NavigationPathHolder&)> action;
    Path end;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class NavigationPathTest : public ::testing::TestWithParam<PathCase> {};

} // namespace

TEST(NavigationPathHolder, StartsAtTheRootScreen) {
    NavigationPathHolder holder;
    EXPECT_TRUE(holder.path->empty());
}

TEST_P(NavigationPathTest, OperationLeavesItsPathAndAnnouncesOnce) {
    const PathCase& c = GetParam();
    NavigationPathHolder holder;
    // Assigned before the observers attach; afterwards it would add an announcement and break the
    // count of one.
    holder.path = c.start;

    std::vector<Path> announced;
    int willChange = 0;
    Subscription s = holder.path.subscribe([&](const Path& p) { announced.push_back(p); });
    Subscription o = holder.objectWillChange.connect([&] { ++willChange; });

    c.action(holder);
    EXPECT_EQ(*holder.path, c.end);
    // Guards the index on the next line. The count is one even for popToRootWhenEmpty, where the
    // path was empty already, so an unchanged value is announced too.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], c.end);
    EXPECT_EQ(willChange, 1);
}

// Equal routes are not merged: pushing taskDetail("7") onto itself leaves two entries, and going
// back from the second lands on the first.
INSTANTIATE_TEST_SUITE_P(
    Paths, NavigationPathTest,
    ::testing::Values(
        PathCase{"pushOnRoot", {}, [](NavigationPathHolder& h) { h.push(Route::wallet()); }, {Route::wallet()}},
        PathCase{"pushOnTop", {Route::wallet()}, [](NavigationPathHolder& h) { h.push(Route::chat("c1")); },
                 {Route::wallet(), Route::chat("c1")}},
        PathCase{"pushEqualToTopStacksTwice", {Route::taskDetail("7")},
                 [](NavigationPathHolder& h) { h.push(Route::taskDetail("7")); },
                 {Route::taskDetail("7"), Route::taskDetail("7")}},
        PathCase{"popToRoot", {Route::wallet(), Route::chat("c1")}, [](NavigationPathHolder& h) { h.popToRoot(); }, {}},
        PathCase{"popToRootWhenEmpty", {}, [](NavigationPathHolder& h) { h.popToRoot(); }, {}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(NavigationPathHolder, BackButtonThenPushAnnouncesBoth) {
    NavigationPathHolder holder;
    holder.path = Path{Route::wallet(), Route::chat("c1")};
    std::vector<Path> announced;
    Subscription s = holder.path.subscribe([&](const Path& p) { announced.push_back(p); });
    // Edits the path in place, as the back button does, and announces the result once. The
    // following push builds on the shortened path, so the chat route is gone from both
    // announcements.
    holder.path.mutate([](Path& p) { p.pop_back(); });
    holder.push(Route::earnings());
    EXPECT_EQ(announced, (std::vector<Path>{{Route::wallet()}, {Route::wallet(), Route::earnings()}}));
}

TEST(DeepLinkRouter, NewObserverGetsTheCurrentRouteThenEachNewOneBeforeTheSlotHoldsIt) {
    DeepLinkRouter router;
    router.pending = Route::wallet();

    std::vector<std::optional<Route>> seen;
    std::vector<std::optional<Route>> heldWhenSeen;
    // Calls back at once with the wallet route, which is why the list has four entries for three
    // assignments.
    Subscription s = router.pending.sink([&](const std::optional<Route>& r) {
        seen.push_back(r);
        // Read during the callback, the slot still holds the previous value, so an observer has to
        // use its argument.
        heldWhenSeen.push_back(*router.pending);
    });
    router.pending = Route::taskDetail("1");
    router.pending = Route::taskDetail("1");  // the same value is announced again
    router.pending = std::nullopt;

    EXPECT_EQ(seen, (std::vector<std::optional<Route>>{Route::wallet(), Route::taskDetail("1"), Route::taskDetail("1"),
                                                       std::nullopt}));
    // One step behind the list above: while taskDetail("1") arrives the slot still holds the
    // wallet, and while the empty value arrives it holds taskDetail("1").
    EXPECT_EQ(heldWhenSeen, (std::vector<std::optional<Route>>{Route::wallet(), Route::wallet(), Route::taskDetail("1"),
                                                               Route::taskDetail("1")}));
    EXPECT_EQ(*router.pending, std::nullopt);
}

TEST(DeepLinkRouter, ANewerRouteReplacesOneNotYetOpened) {
    DeepLinkRouter router;
    EXPECT_EQ(*router.pending, std::nullopt);
    router.pending = Route::taskDetail("1");
    // Nobody is observing yet, so this overwrites the first route; the slot keeps one value, not a
    // queue.
    router.pending = Route::agreementDetail("a2");
    // Whoever opens the slot later finds only the second.
    std::vector<std::optional<Route>> opened;
    Subscription s = router.pending.sink([&](const std::optional<Route>& r) { opened.push_back(r); });
    EXPECT_EQ(opened, (std::vector<std::optional<Route>>{Route::agreementDetail("a2")}));
}
