/*
 * Checks the order in which observers hear of a change and how long a subscription keeps them
 * listening. An assignment first signals the owning object, then the field's own subscribers with
 * the new value, and stores it last. Each connection returns a handle that must be kept, since
 * destroying or resetting it ends the observation. Notifications posted by name follow the same
 * handle rule.
 */
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Published.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tundo::platform;

namespace {
struct Session : ObservableObject {
    Published<bool> isLoggedIn{this, false};
    Published<std::vector<int>> items{this};
};
} // namespace

TEST(Published, AnnouncesEveryAssignmentBeforeItTakesEffectEvenWhenUnchanged) {
    Session session;
    std::vector<std::string> log;
    auto whole = session.objectWillChange.connect([&] { log.push_back("object will change"); });
    auto field = session.isLoggedIn.subscribe([&](const bool& next) {
        // get() still returns the old value in here: the first assignment logs "new true, still
        // false".
        log.push_back(std::string("new ") + (next ? "true" : "false") + ", still " +
                      (session.isLoggedIn.get() ? "true" : "false"));
    });
    session.isLoggedIn = true;
    session.isLoggedIn = true;
    EXPECT_EQ(log, (std::vector<std::string>{"object will change", "new true, still false", "object will change",
                                             "new true, still true"}));
    EXPECT_TRUE(session.isLoggedIn);
}

TEST(Published, SinkStartsWithTheCurrentValueAndMutateAssignsOnce) {
    Session session;
    std::vector<std::size_t> sizes;
    auto sub = session.items.sink([&](const std::vector<int>& v) { sizes.push_back(v.size()); });
    session.items.mutate([](auto& v) { v.push_back(1); });
    // 0 comes from sink's immediate call, 1 from the single assignment that mutate makes with the
    // edited vector.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(session.items->size(), 1u);
}

TEST(Subscription, EndsObservationWhenDestroyedOrResetAndOutlivesTheSignal) {
    Published<int> value{0};
    int calls = 0;
    {
        auto sub = value.subscribe([&](const int&) { ++calls; });
        value = 1;
        SubscriptionBag bag;
        bag += value.subscribe([&](const int&) { ++calls; });
        // Both observers hear 2, after only `sub` heard 1: 1 + 2 = 3 calls, and the closing brace
        // ends both.
        value = 2;
    }
    value = 3;
    EXPECT_EQ(calls, 3);

    Subscription outlives;
    {
        Signal<> signal;
        outlives = signal.connect([] {});
    }
    outlives.reset();  // the signal is gone: nothing to do, no crash
    EXPECT_FALSE(outlives.isActive());
}

TEST(Signal, ObserverRemovedDuringEmissionIsNotCalledAgain) {
    Signal<int> signal;
    std::vector<std::string> log;
    Subscription second;
    auto first = signal.connect([&](const int&) {
        log.push_back("first");
        // `second` connected later, so it is still waiting its turn in this emission; resetting
        // its handle must take it out at once.
        second.reset();
    });
    second = signal.connect([&](const int&) { log.push_back("second"); });
    signal.emit(1);
    signal.emit(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(signal.observerCount(), 1u);
}

TEST(NotificationCenter, DeliversNamedNotificationsToCurrentObserversOnly) {
    NotificationCenter center;
    std::vector<std::string> got;
    auto sub = center.observe("tundoNeighborhoodChanged", [&](const Notification& n) {
        // any_cast needs the exact type, so the poster wraps the text in std::string; a bare
        // literal would make this throw.
        got.push_back(n.name + ":" + std::any_cast<std::string>(n.object));
    });
    center.post(Notification{"tundoNeighborhoodChanged", std::string("n1"), {}});
    center.post(Notification{"other", std::string("x"), {}});
    sub.reset();
    center.post(Notification{"tundoNeighborhoodChanged", std::string("n2"), {}});
    EXPECT_EQ(got, (std::vector<std::string>{"tundoNeighborhoodChanged:n1"}));
    EXPECT_EQ(center.observerCount("tundoNeighborhoodChanged"), 0u);
}
