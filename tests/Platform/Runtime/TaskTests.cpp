/*
 * Pins down how coroutine tasks start, wait, fail, combine and get cancelled. Tests on a
 * VirtualRuntime move its clock with advance, so they can look one millisecond before a deadline
 * and again exactly on it; the RealRuntime tests use real threads and real time. Work enters
 * through spawn, which runs nothing until the loop is turned, or through runBlocking, which drives
 * the loop until the task has its result. A failure reaches an awaiting caller as an exception,
 * and a spawned task keeps it in its handle's error().
 */
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/WhenAll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tundo::platform;
using namespace std::chrono_literals;

namespace {

Task<int> value(int v) { co_return v; }

// Yields a + 1 once the delay has passed: addAfter(41, 500ms) gives 42 at 500 ms. The nested await
// shows that a value also passes through a child that never suspends on a timer.
Task<int> addAfter(int a, MainLoop::Duration delay) {
    co_await sleepFor(delay);
    co_return a + co_await value(1);
}

// The message is taken by value because the body runs later and suspends; a reference to a
// caller's temporary could dangle by the time it is thrown.
Task<int> failing(std::string message) {
    co_await sleepFor(1ms);
    throw std::runtime_error(message);
}

// Returns its own depth. Every level stays suspended until the one below finishes, so
// chain(200000) has 200001 coroutines alive at the deepest point.
Task<int> chain(int depth) {
    if (depth == 0) co_return 0;
    co_return 1 + co_await chain(depth - 1);
}

} // namespace

TEST(Task, IsLazyAndReturnsItsValueWhenAwaited) {
    VirtualRuntime rt;
    bool started = false;
    // The lambda must outlive its coroutine: its captures live in it.
    auto body = [&]() -> Task<int> {
        started = true;
        co_return 7;
    };
    // Calling the lambda only creates the suspended coroutine; `started` flips when runBlocking
    // first resumes it.
    auto task = body();
    EXPECT_FALSE(started);
    EXPECT_EQ(runBlocking(std::move(task)), 7);
    EXPECT_TRUE(started);
}

TEST(Task, ExceptionsTravelThroughNestedAwaits) {
    VirtualRuntime rt;
    auto outer = []() -> Task<int> {
        auto inner = []() -> Task<int> { co_return co_await failing("deep failure"); };
        co_return co_await inner() + 1;
    };
    try {
        // No advance is needed although failing sleeps for 1 ms: runBlocking sees the sleep
        // through. The exception then crosses failing, inner and outer before it leaves
        // runBlocking.
        runBlocking(outer());
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "deep failure");
    }
}

namespace {
struct Credentials {
    std::string email;
    std::string password;
};
Task<std::size_t> sendCredentials(Credentials credentials) { co_return credentials.email.size() + credentials.password.size(); }
} // namespace

// The way every screen calls an API: a request record built inside the await.
// (A compiler that destroys the temporary twice fails here.)
TEST(Task, AggregateTemporaryBuiltInsideAnAwaitIsDestroyedOnce) {
    VirtualRuntime rt;
    auto total = runBlocking([]() -> Task<std::size_t> {
        // The strings are long enough to own heap memory in the common standard libraries, so a
        // second destruction would be a double free. The sizes add up to 40 + 40, then 20 + 64.
        co_return co_await sendCredentials(Credentials{std::string(40, 'e'), std::string(40, 'p')}) +
            co_await sendCredentials({"someone@example.test", std::string(64, 'x')});
    }());
    EXPECT_EQ(total, 80u + 20u + 64u);
}

TEST(Task, DeepAwaitChainsDoNotGrowTheStack) {
#ifndef __OPTIMIZE__
    // Without the tail call each resumption adds a native stack frame, and 200000 of them could
    // overflow the stack.
    GTEST_SKIP() << "symmetric transfer becomes a tail call only in optimised builds";
#endif
    VirtualRuntime rt;
    EXPECT_EQ(runBlocking(chain(200000)), 200000);
}

TEST(Task, SleepWaitsForVirtualTime) {
    VirtualRuntime rt;
    int result = 0;
    // The task first runs inside advance, before virtual time moves, so its sleep counts from 0
    // and ends at 500 ms.
    auto handle = spawn([&]() -> Task<void> { result = co_await addAfter(41, 500ms); });
    rt.advance(499ms);
    EXPECT_EQ(result, 0);
    rt.advance(1ms);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(handle.error(), nullptr);
}

TEST(Spawn, StartsOnTheNextTurnOfTheLoopAndKeepsLambdaCapturesAlive) {
    VirtualRuntime rt;
    std::vector<std::string> log;
    {
        std::string captured = "captured";
        // `captured` is copied because the local string dies at the closing brace, before the body
        // has run. The coroutine reads its captures through the lambda object, so spawn has to
        // keep that object until the task ends.
        spawn([&log, captured]() -> Task<void> {
            co_await sleepFor(10ms);
            log.push_back(captured);
        });
        log.push_back("after spawn");
    }
    rt.advance(10ms);
    EXPECT_EQ(log, (std::vector<std::string>{"after spawn", "captured"}));
}

TEST(Spawn, DroppingTheHandleDoesNotCancel) {
    VirtualRuntime rt;
    bool finished = false;
    (void)spawn([&]() -> Task<void> {
        co_await sleepFor(1s);
        finished = true;
    });
    rt.advance(1s);
    EXPECT_TRUE(finished);
}

TEST(Cancellation, CancellingASleepingTaskThrowsInsideItAndReachesItsAwaitedChild) {
    VirtualRuntime rt;
    std::vector<std::string> log;
    auto child = [&]() -> Task<void> {
        try {
            co_await sleepFor(10s);
            log.push_back("child woke");
        } catch (const CancellationError&) {
            log.push_back("child cancelled");
            // Rethrowing passes the cancellation on to the parent; swallowed here, the await in
            // the parent would return normally and log "parent continued".
            throw;
        }
    };
    auto handle = spawn([&]() -> Task<void> {
        try {
            co_await child();
            log.push_back("parent continued");
        } catch (const CancellationError&) {
            log.push_back("parent cancelled");
            throw;
        }
    });
    rt.advance(1s);
    handle.cancel();
    rt.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"child cancelled", "parent cancelled"}));
    EXPECT_TRUE(handle.isDone());
    // rethrow_exception must not be given a null pointer, so this relies on a cancelled task
    // storing its CancellationError as its error.
    EXPECT_THROW(std::rethrow_exception(handle.error()), CancellationError);
    // The sleep's timer went with it.
    EXPECT_FALSE(rt.loop().hasPendingTimers());
}

TEST(Cancellation, CancelBeforeStartAndCheckCallsThrow) {
    VirtualRuntime rt;
    std::vector<std::string> log;
    // Cancelling before the first turn does not skip the body: it starts, and the cancellation
    // shows at the first await that checks for it. Catching the error does not clear the state, so
    // the later sleep throws too and the context still reports cancelled.
    auto handle = spawn([&]() -> Task<void> {
        log.push_back("started");
        try {
            co_await checkCancellation();
            log.push_back("check passed");
        } catch (const CancellationError&) {
            log.push_back("check threw");
        }
        try {
            // Even a sleep of zero length is a cancellation point.
            co_await sleepFor(0ms);
        } catch (const CancellationError&) {
            log.push_back("sleep threw");
        }
        auto context = co_await currentContext();
        log.push_back(context.isCancelled() ? "context cancelled" : "context live");
    });
    handle.cancel();
    rt.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"started", "check threw", "sleep threw", "context cancelled"}));
}

TEST(Cancellation, DebouncedSearchRunsOnlyTheLastOfSeveralQuickInputs) {
    VirtualRuntime rt;
    std::vector<std::string> searches;
    TaskHandle pending;
    auto onInput = [&](std::string text) {
        // On the first input `pending` is still an empty handle, so cancel must accept one that
        // owns no task.
        pending.cancel();
        // `text` is copied since the parameter is gone when the task runs; `searches` outlives the
        // tasks and can be held by reference.
        pending = spawn([&searches, text]() -> Task<void> {
            co_await sleepFor(300ms);
            searches.push_back(text);
        });
    };
    onInput("p");
    rt.advance(100ms);
    onInput("pl");
    // "pl" was typed at 100 ms and is due at 400 ms, so the next input at 399 ms cancels it with 1
    // ms to spare. "plum" arrives at 499 ms and fires at 799 ms.
    rt.advance(299ms);
    onInput("plu");
    rt.advance(100ms);
    onInput("plum");
    EXPECT_TRUE(searches.empty());
    rt.advance(300ms);
    EXPECT_EQ(searches, (std::vector<std::string>{"plum"}));
}

TEST(WhenAll, RunsChildrenConcurrentlyAndReturnsValuesInOrder) {
    VirtualRuntime rt;
    std::vector<Task<int>> tasks;
    tasks.push_back(addAfter(10, 300ms));
    tasks.push_back(addAfter(20, 100ms));
    tasks.push_back(value(5));
    std::vector<int> result;
    // `mutable` is needed to move the tasks out of the capture; otherwise the captured vector
    // would be const.
    spawn([&, tasks = std::move(tasks)]() mutable -> Task<void> { result = co_await whenAll(std::move(tasks)); });
    rt.advance(299ms);
    EXPECT_TRUE(result.empty());
    rt.advance(1ms);  // concurrently: 300 ms in all, not 400
    // Results follow the order of the list, not of completion: the children finish as 5, then 21
    // at 100 ms, then 11 at 300 ms.
    EXPECT_EQ(result, (std::vector<int>{11, 21, 5}));
}

TEST(WhenAll, WaitsForEveryChildThenRethrowsTheFirstFailure) {
    VirtualRuntime rt;
    bool slowFinished = false;
    auto slow = [&]() -> Task<void> {
        co_await sleepFor(1s);
        slowFinished = true;
    };
    auto fails = [](std::string message, MainLoop::Duration after) -> Task<void> {
        co_await sleepFor(after);
        throw std::runtime_error(message);
    };
    std::string caught;
    bool slowFinishedWhenCaught = false;
    spawn([&]() -> Task<void> {
        std::vector<Task<void>> tasks;
        // Listed first but failing later, at 200 ms against 100 ms, so the test tells the earliest
        // failure in time from the first in the list.
        tasks.push_back(fails("second", 200ms));
        tasks.push_back(slow());
        tasks.push_back(fails("first", 100ms));
        try {
            co_await whenAll(std::move(tasks));
        } catch (const std::runtime_error& e) {
            caught = e.what();
            // Copied at the moment of the catch: by the end of the test the slow child would have
            // finished even if whenAll had thrown early.
            slowFinishedWhenCaught = slowFinished;
        }
    });
    rt.advance(2s);
    EXPECT_EQ(caught, "first");
    EXPECT_TRUE(slowFinishedWhenCaught);
}

TEST(WhenAll, HeterogeneousTupleAndEmptyList) {
    VirtualRuntime rt;
    auto voidTask = []() -> Task<void> { co_await sleepFor(5ms); };
    auto text = []() -> Task<std::string> { co_return "text"; };
    // A void child still takes a place in the tuple, as std::monostate, so positions match the
    // arguments.
    auto [number, nothing, word] = runBlocking(whenAll(addAfter(1, 10ms), voidTask(), text()));
    EXPECT_EQ(number, 2);
    EXPECT_EQ(nothing, std::monostate{});
    EXPECT_EQ(word, "text");
    // With no child to finish last, whenAll must complete by itself; otherwise this call would
    // never return.
    EXPECT_TRUE(runBlocking(whenAll(std::vector<Task<int>>{})).empty());
}

TEST(WhenAll, CancellingTheCallerCancelsEveryChild) {
    VirtualRuntime rt;
    int cancelled = 0;
    auto child = [&]() -> Task<void> {
        try {
            co_await sleepFor(10s);
        } catch (const CancellationError&) {
            ++cancelled;
            throw;
        }
    };
    auto handle = spawn([&]() -> Task<void> {
        std::vector<Task<void>> tasks;
        tasks.push_back(child());
        tasks.push_back(child());
        co_await whenAll(std::move(tasks));
    });
    rt.advance(1s);
    handle.cancel();
    rt.runUntilIdle();
    EXPECT_EQ(cancelled, 2);
    EXPECT_TRUE(handle.isDone());
}

TEST(Completion, ResolvesOnceAndResumesOnTheAwaitingExecutor) {
    VirtualRuntime rt;
    std::optional<Completer<int>> saved;
    int got = 0;
    spawn([&]() -> Task<void> {
        // The callback only stores the completer, which leaves the task suspended until the test
        // resolves it by hand.
        got = co_await awaitCompletion<int>([&](Completer<int> c) { saved = c; });
    });
    rt.runUntilIdle();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->resolve(3));
    // The return value says whether this call settled the completion; the late 4 is dropped and
    // `got` becomes 3.
    EXPECT_FALSE(saved->resolve(4));
    EXPECT_EQ(got, 0);  // resumes on a later turn, never inline
    rt.runUntilIdle();
    EXPECT_EQ(got, 3);
}

TEST(RealRuntime, BackgroundHopRunsOffTheMainThreadAndCallersResumeOnMain) {
    RealRuntime rt;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id backgroundThread, afterReturn, afterHopBack;
    auto work = [&]() -> Task<int> {
        co_await onBackground();
        backgroundThread = std::this_thread::get_id();
        co_return 5;  // returns from the background: the caller is brought back
    };
    auto result = runBlocking([&]() -> Task<int> {
        int v = co_await work();
        afterReturn = std::this_thread::get_id();
        // Unlike the return from `work`, a hop made in this coroutine itself lasts until it hops
        // again, hence the explicit onMain.
        co_await onBackground();
        co_await onMain();
        afterHopBack = std::this_thread::get_id();
        co_return v;
    }());
    EXPECT_EQ(result, 5);
    EXPECT_NE(backgroundThread, mainThread);
    EXPECT_EQ(afterReturn, mainThread);
    EXPECT_EQ(afterHopBack, mainThread);
}

TEST(RealRuntime, CompletionFromAnotherThreadResumesOnMain) {
    RealRuntime rt;
    const auto mainThread = std::this_thread::get_id();
    std::thread worker;
    std::thread::id resumedOn;
    int got = runBlocking([&]() -> Task<int> {
        int v = co_await awaitCompletion<int>([&](Completer<int> c) {
            // `c` is captured by value because the callback's parameter is gone before the thread
            // resolves it.
            worker = std::thread([c] {
                std::this_thread::sleep_for(5ms);
                c.resolve(9);
            });
        });
        resumedOn = std::this_thread::get_id();
        co_return v;
    }());
    // A std::thread still joinable when destroyed terminates the program, so it is joined before
    // the checks.
    worker.join();
    EXPECT_EQ(got, 9);
    EXPECT_EQ(resumedOn, mainThread);
}

TEST(RealRuntime, SleepUsesRealTime) {
    RealRuntime rt;
    const auto start = std::chrono::steady_clock::now();
    runBlocking(sleepFor(20ms));
    // Only the lower bound is checked, as a busy machine may wake the sleeper late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
}
