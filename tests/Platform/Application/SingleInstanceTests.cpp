// One instance per session over the real session bus (scripts/ctest-session
// gives one); each test process takes names of its own.

#include "Platform/Application/SingleInstance.h"
#include "Platform/Runtime/EventLoops.h"
#include "tests/Platform/Support/FakeBusService.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tundo::platform {
namespace {

using namespace std::chrono_literals;
using Role = SingleInstance::Role;
using Links = std::vector<std::string>;

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstance::Options launch(Links links) const {
        return {.name = name, .objectPath = "/ca/tundo/Test", .links = std::move(links), .timeout = 5s};
    }
    std::string name = "ca.tundo.Test.Instance" + std::to_string(::getpid()) + "." +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    RealRuntime runtime;
};

TEST_F(SingleInstanceTest, LaterLaunchesHandTheirLinksToTheFirstInOrder) {
    SingleInstance first(launch({"tundo://wallet"}));
    ASSERT_EQ(first.role(), Role::first) << first.reason() << " (run under scripts/ctest-session)";
    EXPECT_EQ(first.reason(), "");

    // Two launches before the app is ready for them: they wait for its handler.
    SingleInstance second(launch({"tundo://tasks/t1", "https://tundo.ca/wallet"}));
    SingleInstance third(launch({}));
    EXPECT_EQ(second.role(), Role::handedOver) << second.reason();
    EXPECT_EQ(third.role(), Role::handedOver) << third.reason();
    runtime.loop().runDue();
    std::vector<Links> received;
    first.setHandler([&](Links links) { received.push_back(std::move(links)); });
    EXPECT_EQ(received, (std::vector<Links>{{"tundo://tasks/t1", "https://tundo.ca/wallet"}, {}}));

    // What one launch hands over is bounded: 32 links, none over 8 KiB.
    Links many;
    for (int i = 0; i < 40; ++i) many.push_back(i == 3 ? std::string(9000, 'x') : "tundo://tasks/" + std::to_string(i));
    SingleInstance flood(launch(many));
    EXPECT_EQ(flood.role(), Role::handedOver);
    ASSERT_TRUE(runtime.loop().runUntil([&] { return received.size() == 3; }, 5s));
    ASSERT_EQ(received[2].size(), 32u);
    EXPECT_EQ(received[2][2], "tundo://tasks/2");
    EXPECT_EQ(received[2][3], "tundo://tasks/4");
}

TEST_F(SingleInstanceTest, TheNameIsFreeAgainOnceTheFirstEnds) {
    {
        SingleInstance first(launch({}));
        ASSERT_EQ(first.role(), Role::first) << first.reason();
    }
    SingleInstance next(launch({"tundo://wallet"}));
    EXPECT_EQ(next.role(), Role::first) << next.reason();
}

// A launch that cannot hand over runs by itself rather than vanish.
TEST_F(SingleInstanceTest, RunsAloneWithoutABusOrWhenTheNamesOwnerIsNotTheApp) {
    auto options = launch({"tundo://wallet"});
    options.busAddress = "unix:path=/nonexistent/tundo-bus";
    SingleInstance withoutBus(options);
    EXPECT_EQ(withoutBus.role(), Role::alone);
    EXPECT_NE(withoutBus.reason().find("no session bus"), std::string::npos) << withoutBus.reason();

    testing::FakeBusService squatter(name.c_str(), [](GDBusConnection*) {});
    ASSERT_EQ(squatter.failure(), "");
    SingleInstance beside(launch({"tundo://wallet"}));
    EXPECT_EQ(beside.role(), Role::alone);
    EXPECT_NE(beside.reason().find("did not take the launch"), std::string::npos) << beside.reason();
}

} // namespace
} // namespace tundo::platform
