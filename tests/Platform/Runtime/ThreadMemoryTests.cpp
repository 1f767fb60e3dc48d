#include "Platform/Runtime/ThreadMemory.h"

#include <gtest/gtest.h>

#include <mimalloc.h>

// The allocator's, when the tests are linked with it (not in the sanitizer tree).
#pragma weak mi_option_get
#pragma weak mi_option_set

using namespace tundo::platform;

// A collect leaves the allocator's usual delay before freed pages go back,
// also when it starts while another thread's collect has set none: putting
// back the none it read would keep it for good.
TEST(ThreadMemory, ACollectLeavesTheUsualDelayWhateverItFinds) {
    if (!mi_option_get || !mi_option_set) GTEST_SKIP() << "not linked with the allocator";
    const long usual = mi_option_get(mi_option_decommit_delay);
    ASSERT_GT(usual, 0);
    for (const long found : {usual, 0L}) {
        mi_option_set(mi_option_decommit_delay, found);
        giveBackFreedMemory();
        EXPECT_EQ(mi_option_get(mi_option_decommit_delay), usual) << "found " << found;
        mi_option_set(mi_option_decommit_delay, usual);
    }
}
