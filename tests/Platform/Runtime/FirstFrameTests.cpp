#include "Platform/Runtime/FirstFrame.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tundo::platform;

// Without a window holding it back, work is done at once; while one does,
// it waits, in order, until the window takes it with its first frame, and
// from then on it is done at once again.
TEST(FirstFrame, WorkWaitsOnlyWhileAWindowHoldsItBack) {
    std::vector<std::string> done;
    afterFirstFrame([&] { done.push_back("unheld"); });
    EXPECT_EQ(done, std::vector<std::string>{"unheld"});

    holdWorkUntilFirstFrame();
    afterFirstFrame([&] { done.push_back("first"); });
    afterFirstFrame([&] { done.push_back("second"); });
    EXPECT_EQ(done.size(), 1u);
    auto held = takeWorkAfterFirstFrame();
    ASSERT_EQ(held.size(), 2u);
    for (auto& work : held) work();
    afterFirstFrame([&] { done.push_back("after"); });
    EXPECT_EQ(done, (std::vector<std::string>{"unheld", "first", "second", "after"}));
    EXPECT_TRUE(takeWorkAfterFirstFrame().empty());
}

// A task that awaits the first frame goes on once the window has shown it,
// and does not wait when nothing holds it back.
TEST(FirstFrame, ATaskAwaitingItGoesOnOnceItIsShown) {
    VirtualRuntime runtime;
    int steps = 0;
    auto counting = [&]() -> Task<void> {
        co_await firstFrameShown();
        ++steps;
    };
    spawn(counting());
    runtime.runUntilIdle();
    EXPECT_EQ(steps, 1);

    holdWorkUntilFirstFrame();
    spawn(counting());
    runtime.runUntilIdle();
    EXPECT_EQ(steps, 1);
    for (auto& work : takeWorkAfterFirstFrame()) work();
    runtime.runUntilIdle();
    EXPECT_EQ(steps, 2);
}
