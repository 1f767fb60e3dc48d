// A call started now and awaited later: its value or failure, and its
// cancellation with the parent, on its own and when dropped.

#include "Platform/Runtime/AsyncLet.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/EventLoops.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tundo::platform;
using namespace std::chrono_literals;

namespace {

// Held through a shared_ptr by both the test and the coroutine, so the flags can still be read
// after the task's frame is gone.
struct Probe {
    bool started = false;
    bool cancelled = false;
    bool finished = false;
};

// Sleeps `delay`, noting what happened, then answers `value`.
Task<int> slow(std::shared_ptr<Probe> probe, std::chrono::milliseconds delay, int value) {
    probe->started = true;
    try {
        co_await sleepFor(delay);
    } catch (const CancellationError&) {
        probe->cancelled = true;
        // Without the rethrow, control would fall through to `finished = true` and a cancelled
        // task would answer with a value.
        throw;
    }
    probe->finished = true;
    co_return value;
}

Task<int> failing() {
    // Suspending first makes the failure come while the task is running, after start() has handed
    // back the child.
    co_await sleepFor(1ms);
    throw std::runtime_error("no");
}

} // namespace

TEST(AsyncLet, RunsBesideTheParentAndHandsOverItsValueOrFailure) {
    VirtualRuntime runtime;
    auto probe = std::make_shared<Probe>();
    std::vector<std::string> log;
    auto handle = spawn([&]() -> Task<void> {
        auto child = co_await AsyncLet<int>::start(slow(probe, 10ms, 7));
        // On virtual time the child ends at 10ms and the parent wakes at 20ms, so value() below
        // asks for a result that is already there.
        co_await sleepFor(20ms);  // the child finishes meanwhile
        log.push_back(std::to_string(co_await child.value()));
        auto broken = co_await AsyncLet<int>::start(failing());
        try {
            co_await broken.value();
        } catch (const std::runtime_error& e) {
            log.push_back(e.what());
        }
    });
    runtime.runUntilIdle();
    EXPECT_TRUE(probe->started);
    // Covers the whole chain: the parent wakes at 20ms and the failing child throws 1ms later, at
    // 21ms.
    runtime.advance(30ms);
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(log, (std::vector<std::string>{"7", "no"}));
}

TEST(AsyncLet, IsCancelledWithItsParentOnItsOwnAndWhenDropped) {
    VirtualRuntime runtime;
    auto withParent = std::make_shared<Probe>();
    auto parent = spawn([&]() -> Task<void> {
        auto child = co_await AsyncLet<int>::start(slow(withParent, 50ms, 1));
        co_await child.value();
    });
    // Brings the child into its sleep before the cancel, since only there can slow() catch the
    // CancellationError and note it.
    runtime.runUntilIdle();
    parent.cancel();
    runtime.runUntilIdle();
    EXPECT_TRUE(withParent->cancelled);

    auto alone = std::make_shared<Probe>();
    auto dropped = std::make_shared<Probe>();
    bool finishedWaiting = false;
    spawn([&]() -> Task<void> {
        auto child = co_await AsyncLet<int>::start(slow(alone, 50ms, 1));
        child.cancel();
        co_await child.finish();
        finishedWaiting = true;
        { auto unawaited = co_await AsyncLet<int>::start(slow(dropped, 50ms, 1)); }
    });
    // The clock is not advanced in this test, so no 50ms sleep can run out: the tasks can end only
    // by being cancelled.
    runtime.runUntilIdle();
    EXPECT_TRUE(alone->cancelled);
    EXPECT_TRUE(finishedWaiting);
    EXPECT_TRUE(dropped->cancelled);
    EXPECT_FALSE(dropped->finished);
}

TEST(AsyncLet, AWaitCancelledOnItsOwnLeavesTheValueForTheNextWait) {
    VirtualRuntime runtime;
    // Lives outside the coroutines because the one that starts the child ends at once, while two
    // later tasks still wait on it.
    std::optional<AsyncLet<std::string>> child;
    spawn([&]() -> Task<void> {
        // The lambda captures nothing, so its coroutine may outlive the temporary closure it was
        // called on.
        child.emplace(co_await AsyncLet<std::string>::start([]() -> Task<std::string> {
            co_await sleepFor(50ms);
            co_return std::string("seven");
        }()));
    });
    runtime.runUntilIdle();
    bool firstCancelled = false;
    auto first = spawn([&]() -> Task<void> {
        try {
            co_await child->value();
        } catch (const CancellationError&) {
            firstCancelled = true;
        }
    });
    runtime.runUntilIdle();
    first.cancel();
    runtime.runUntilIdle();
    EXPECT_TRUE(firstCancelled);

    // Time has stood still until now, so the child's sleep comes due exactly here, after the first
    // wait was given up.
    runtime.advance(50ms);
    std::string second;
    spawn([&]() -> Task<void> { second = co_await child->value(); });
    runtime.runUntilIdle();
    EXPECT_EQ(second, "seven");
}
