// One position per request: busy while one is pending, a manager's failure
// passed on as it is, the manager released after each outcome.

#include "Tundo/Auth/OneShotLocation.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Spawn.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tundo;
using namespace tundo::platform;

namespace {

// Shared record of the managers the factory makes. waiting holds plain pointers and is never
// emptied, so an entry may be dereferenced only while its request is pending; later only the size
// is of use.
struct Device {
    int alive = 0;
    std::vector<LocationManager*> waiting;

    struct Manager final : LocationManager {
        Device* device;
        explicit Manager(Device* d) : device(d) { ++device->alive; }
        ~Manager() override { --device->alive; }
        LocationAuthorizationStatus authorizationStatus() const override { return LocationAuthorizationStatus::authorizedAlways; }
        void requestWhenInUseAuthorization() override {}
        // Records the request and gives no answer, so it stays pending until a test calls the
        // delegate.
        void requestLocation() override { device->waiting.push_back(this); }
    };
};

class OneShotLocationTest : public ::testing::Test {
protected:
    OneShotLocationTest() {
        LocationManager::setFactory([this] { return std::make_unique<Device::Manager>(&device); });
    }
    // The factory is static and captures this fixture, so it must be taken out before the fixture
    // goes.
    ~OneShotLocationTest() override { LocationManager::setFactory(nullptr); }

    VirtualRuntime rt;
    Device device;
    // Declared after device and so destroyed first: a manager still alive in it can lower
    // device.alive while that exists.
    OneShotLocation location;
};

} // namespace

TEST_F(OneShotLocationTest, ASecondRequestWhileOneIsPendingFailsAtOnceWithBusy) {
    std::optional<LocationCoordinate> first;
    std::string second;
    spawn([&]() -> Task<void> { first = co_await location.requestOnce(); });
    rt.runUntilIdle();
    spawn([&]() -> Task<void> {
        try {
            co_await location.requestOnce();
        } catch (const OneShotLocation::Error& e) {
            second = e.what();
        }
    });
    rt.runUntilIdle();
    EXPECT_EQ(second, "Already getting your location, hang tight…");
    // The refused request never reached a manager; only the first one is waiting.
    ASSERT_EQ(device.waiting.size(), 1u);
    auto* manager = device.waiting[0];
    manager->delegate->locationManagerDidUpdateLocations(*manager, {{1, 2}, {43.7, -79.4}});
    rt.runUntilIdle();
    EXPECT_EQ(first, (LocationCoordinate{43.7, -79.4}));  // the last location of the update
    EXPECT_EQ(device.alive, 0);
}

TEST_F(OneShotLocationTest, AManagersFailureIsPassedOnUnchangedAndTheNextRequestMayStart) {
    std::string failure;
    spawn([&]() -> Task<void> {
        try {
            co_await location.requestOnce();
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
    });
    rt.runUntilIdle();
    auto* manager = device.waiting.at(0);
    manager->delegate->locationManagerDidFail(*manager, std::make_exception_ptr(std::runtime_error("kCLErrorNetwork")));
    rt.runUntilIdle();
    EXPECT_EQ(failure, "kCLErrorNetwork");
    EXPECT_EQ(device.alive, 0);

    spawn([&]() -> Task<void> { co_await location.requestOnce(); });
    rt.runUntilIdle();
    // Counts requests since the start, not pending ones: the finished first plus this new one.
    EXPECT_EQ(device.waiting.size(), 2u);
}

TEST_F(OneShotLocationTest, TheDesktopManagerFindsNoPosition) {
    // Undoes the fixture's factory, which leaves the desktop manager in use. It fails with an
    // error instead of leaving the request pending.
    LocationManager::setFactory(nullptr);
    std::string failure;
    spawn([&]() -> Task<void> {
        try {
            co_await location.requestOnce();
        } catch (const OneShotLocation::Error& e) {
            failure = e.what();
        }
    });
    rt.runUntilIdle();
    EXPECT_EQ(failure, "Could not read your location.");
}
