#include "Platform/Runtime/EventLoops.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace tundo::platform;
using namespace std::chrono_literals;

TEST(VirtualMainLoop, RunsPostedWorkInOrderIncludingWorkPostedWhileRunning) {
    VirtualMainLoop loop;
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(loop.runUntilIdle(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(VirtualMainLoop, FiresTimersAtTheirOwnTimesInDueOrder) {
    VirtualMainLoop loop;
    const auto start = loop.now();
    std::vector<std::pair<std::string, MainLoop::Duration>> fired;
    auto record = [&](std::string name) { return [&, name] { fired.emplace_back(name, loop.now() - start); }; };
    loop.postAfter(300ms, record("c"));
    loop.postAfter(100ms, record("a"));
    loop.postAfter(100ms, record("b"));  // same deadline: insertion order
    loop.postAfter(5s, record("late"));

    loop.advance(99ms);
    EXPECT_TRUE(fired.empty());
    loop.advance(250ms);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], (std::pair<std::string, MainLoop::Duration>{"a", 100ms}));
    EXPECT_EQ(fired[1], (std::pair<std::string, MainLoop::Duration>{"b", 100ms}));
    EXPECT_EQ(fired[2], (std::pair<std::string, MainLoop::Duration>{"c", 300ms}));
    EXPECT_EQ(loop.now() - start, 349ms);
    EXPECT_TRUE(loop.hasPendingTimers());
}

TEST(VirtualMainLoop, CancelledTimerNeverFiresEvenWhenCancelledByWorkOfTheSameInstant) {
    VirtualMainLoop loop;
    int fired = 0;
    TimerHandle second;
    loop.postAfter(10ms, [&] { second.cancel(); });
    second = loop.postAfter(10ms, [&] { ++fired; });
    auto third = loop.postAfter(20ms, [&] { ++fired; });
    EXPECT_TRUE(third.isPending());
    third.cancel();
    EXPECT_FALSE(third.isPending());
    loop.advance(1s);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(loop.hasPendingTimers());
}

TEST(VirtualMainLoop, TimerScheduledByATimerDuringAdvanceFiresWithinTheSameAdvance) {
    VirtualMainLoop loop;
    const auto start = loop.now();
    MainLoop::Duration secondAt{};
    loop.postAfter(100ms, [&] { loop.postAfter(100ms, [&] { secondAt = loop.now() - start; }); });
    loop.advance(250ms);
    EXPECT_EQ(secondAt, 200ms);
}

TEST(VirtualMainLoop, WallClockMovesWithVirtualTime) {
    VirtualMainLoop loop;
    const auto wall = loop.wallNow();
    EXPECT_EQ(wall, VirtualMainLoop::defaultWallStart());
    loop.advance(90s);
    EXPECT_EQ(loop.wallNow() - wall, 90s);
    const auto fixed = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};
    loop.setWallTime(fixed);
    loop.advance(1s);
    EXPECT_EQ(loop.wallNow(), fixed + 1s);
}

TEST(VirtualMainLoop, RunUntilIdleRefusesWorkThatNeverEnds) {
    VirtualMainLoop loop;
    std::function<void()> again = [&] { loop.post(again); };
    loop.post(again);
    EXPECT_THROW(loop.runUntilIdle(), std::runtime_error);
}

// Work for when the loop goes idle waits for everything due now, work
// posted meanwhile included, and runs once however often it was asked for
// in that turn's terms (the caller coalesces); what it posts runs after it.
template <typename Loop, typename Run>
void expectIdleWorkRunsLast(Loop& loop, Run run) {
    std::vector<std::string> ran;
    loop.postWhenIdle([&] {
        ran.push_back("idle");
        loop.post([&] { ran.push_back("posted by idle work"); });
    });
    loop.post([&] {
        ran.push_back("posted");
        loop.post([&] { ran.push_back("posted by posted work"); });
    });
    loop.postAfter(0ms, [&] { ran.push_back("due timer"); });
    run();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "posted by posted work", "due timer", "idle", "posted by idle work"}));
}

TEST(MainLoops, IdleWorkRunsAfterEverythingDueNow) {
    {
        SCOPED_TRACE("virtual");
        VirtualMainLoop loop;
        expectIdleWorkRunsLast(loop, [&] { loop.runUntilIdle(); });
    }
    {
        SCOPED_TRACE("real, a front-end's turns");
        RealMainLoop loop;
        expectIdleWorkRunsLast(loop, [&] {
            loop.runDue();
            loop.runDue();
        });
    }
    {
        SCOPED_TRACE("real, run until");
        RealMainLoop loop;
        int idle = 0;
        expectIdleWorkRunsLast(loop, [&] {
            loop.post([&] { loop.postWhenIdle([&] { ++idle; }); });
            loop.runUntil([&] { return idle == 1; }, 5s);
        });
    }
}

TEST(RepeatingTimer, FiresEveryIntervalUntilStoppedOrDestroyed) {
    VirtualMainLoop loop;
    int ticks = 0;
    {
        RepeatingTimer timer(1s, [&] { ++ticks; }, loop);
        loop.advance(3500ms);
        EXPECT_EQ(ticks, 3);
    }
    loop.advance(10s);
    EXPECT_EQ(ticks, 3);

    RepeatingTimer stopsItself;
    stopsItself = RepeatingTimer(1s, [&] { if (++ticks == 5) stopsItself.stop(); }, loop);
    loop.advance(10s);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(stopsItself.isRunning());
}

TEST(RealMainLoop, RunsWorkPostedFromOtherThreadsAndTimers) {
    RealMainLoop loop;
    std::atomic<int> count{0};
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) loop.post([&] { ++count; });
    });
    poster.join();
    bool timerFired = false;
    loop.postAfter(20ms, [&] { timerFired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return count == 100 && timerFired; }, 5s));
}

TEST(RealMainLoop, StopEndsRun) {
    RealMainLoop loop;
    loop.postAfter(10ms, [&] { loop.stop(); });
    loop.run();
    SUCCEED();
}

// A front-end that waits on its own queue: runDue() runs what is ready and
// tells when to come back; the wake handler says when to come back sooner.
TEST(RealMainLoop, RunDueRunsWhatIsReadyAndGivesTheNextTimer) {
    RealMainLoop loop;
    std::vector<std::string> ran;
    loop.post([&] {
        ran.push_back("posted");
        loop.post([&] { ran.push_back("posted by posted work"); });
    });
    loop.postAfter(0ms, [&] { ran.push_back("due timer"); });
    auto later = loop.postAfter(1h, [&] { ran.push_back("later"); });
    auto next = loop.runDue();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "posted by posted work", "due timer"}));
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, loop.now() + 59min);
    later.cancel();
    EXPECT_FALSE(loop.runDue().has_value());
}

// A front-end's turn ends with the work for an idle loop (the host's
// render), so that it shows each render before the work that render began
// (a screen's tasks, the answers they bring) renders again: one render to
// a frame. It is told to come back at once when that work is waiting.
TEST(RealMainLoop, RunDueEndsItsTurnWithTheIdleWork) {
    RealMainLoop loop;
    std::vector<std::string> ran;
    loop.postWhenIdle([&] {
        ran.push_back("render");
        loop.post([&] {
            ran.push_back("a task the render began");
            loop.postWhenIdle([&] { ran.push_back("render again"); });
        });
    });
    auto later = loop.postAfter(1h, [] {});
    auto next = loop.runDue();
    EXPECT_EQ(ran, (std::vector<std::string>{"render"}));
    ASSERT_TRUE(next.has_value());
    EXPECT_LE(*next, loop.now());
    next = loop.runDue();
    EXPECT_EQ(ran, (std::vector<std::string>{"render", "a task the render began", "render again"}));
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, loop.now() + 59min);
    later.cancel();
}

TEST(RealMainLoop, WakeHandlerHearsPostsFromOtherThreadsAndStop) {
    RealMainLoop loop;
    std::atomic<int> wakes{0};
    loop.setWakeHandler([&] { ++wakes; });
    std::thread([&] { loop.post([] {}); }).join();
    EXPECT_EQ(wakes, 1);
    loop.postAfter(1s, [] {});
    EXPECT_EQ(wakes, 2);
    EXPECT_FALSE(loop.stopRequested());
    loop.stop();
    EXPECT_EQ(wakes, 3);
    EXPECT_TRUE(loop.stopRequested());
    loop.setWakeHandler(nullptr);
    loop.post([] {});
    EXPECT_EQ(wakes, 3);
    // A new handler starts a new run: the old stop no longer counts.
    loop.setWakeHandler([] {});
    EXPECT_FALSE(loop.stopRequested());
}

TEST(ThreadPool, RunsEveryPostedItemBeforeItIsDestroyed) {
    std::atomic<int> count{0};
    {
        ThreadPool pool(2);
        for (int i = 0; i < 1000; ++i) pool.post([&] { ++count; });
    }
    EXPECT_EQ(count.load(), 1000);
}

// A pool starts a thread only when work waits for one, up to its size: none
// before work comes; two pieces that wait on each other both run at once; a
// third waits for a thread rather than starting one more.
TEST(ThreadPool, StartsItsThreadsAsWorkNeedsThemUpToItsSize) {
    const auto threadsNow = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
    };
    const auto before = threadsNow();
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0, done = 0;
    bool release = false;
    {
        ThreadPool pool(2);
        EXPECT_EQ(threadsNow(), before) << "no thread before work comes";
        auto piece = [&] {
            std::unique_lock lock(mutex);
            ++running;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            ++done;
        };
        for (int i = 0; i < 3; ++i) pool.post(piece);
        {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(changed.wait_for(lock, 60s, [&] { return running == 2; })) << "the first two run at once";
        }
        EXPECT_EQ(threadsNow(), before + 2) << "no more threads than the pool's size";
        {
            std::lock_guard lock(mutex);
            EXPECT_EQ(running, 2) << "the third waits for a thread";
            release = true;
            changed.notify_all();
        }
    }
    EXPECT_EQ(done, 3);
}

// Busy from a post until its work (and what it keeps alive) is done, across
// work that posts more; the idle handler runs each time the last work ends,
// when busy() has turned false.
TEST(ThreadPool, IsBusyUntilItsLastWorkEndsAndThenSaysSo) {
    ThreadPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    int idles = 0;
    bool busyWhenIdle = true, release = false;
    pool.setIdleHandler([&] {
        std::lock_guard lock(mutex);
        ++idles;
        busyWhenIdle = pool.busy();
        changed.notify_all();
    });
    auto waitUntil = [&](auto done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 60s, done);
    };
    EXPECT_FALSE(pool.busy());
    pool.post([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return release; });
        // Work it posts keeps the pool busy after this ends.
        pool.post([] {});
    });
    EXPECT_TRUE(pool.busy());
    {
        std::lock_guard lock(mutex);
        release = true;
        changed.notify_all();
    }
    ASSERT_TRUE(waitUntil([&] { return idles > 0; }));
    EXPECT_FALSE(busyWhenIdle);
    EXPECT_FALSE(pool.busy());
    pool.post([] {});
    ASSERT_TRUE(waitUntil([&] { return idles > 1; }));
    pool.setIdleHandler(nullptr);
    EXPECT_EQ(idles, 2) << "once each time it ran dry";
}
