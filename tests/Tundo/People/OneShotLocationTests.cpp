// One position per request: the permission asked for on first use, busy
// while one is pending, a manager's failure passed on as it is, the manager
// released after each outcome.

#include "Tundo/People/OneShotLocation.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Spawn.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tundo;
using namespace tundo::platform;

namespace {

// State shared by the managers a test's service creates. They do nothing by themselves: the test
// plays the device by calling their delegate. The lists hold plain pointers to managers owned
// elsewhere, so an entry must not be used once its request has ended and the manager is released.
struct Device {
    LocationAuthorizationStatus status = LocationAuthorizationStatus::authorizedAlways;
    int alive = 0;
    int made = 0;
    int prompts = 0;
    std::vector<LocationManager*> waiting;  // one entry per position asked for
    std::vector<LocationManager*> asking;   // managers whose prompt is showing

    struct Manager final : LocationManager {
        Device* device;
        explicit Manager(Device* d) : device(d) {
            // alive falls again in the destructor, so 0 proves the release; made just grows and
            // tells how many requests created a manager.
            ++device->alive;
            ++device->made;
        }
        ~Manager() override { --device->alive; }
        LocationAuthorizationStatus authorizationStatus() const override { return device->status; }
        void requestWhenInUseAuthorization() override {
            // Records the prompt without deciding it; the status stays as it was until the test
            // calls answer().
            ++device->prompts;
            device->asking.push_back(this);
        }
        // A manager that asks twice is listed twice, so the size counts requests for a position,
        // not managers.
        void requestLocation() override { device->waiting.push_back(this); }
    };

    // The user answers the prompt of the newest manager.
    void answer(LocationAuthorizationStatus answer) {
        // Set before the delegate is told, because the callback passes just the manager and the
        // new status has to be read from it.
        status = answer;
        // Needs a prompt to be showing: back() on an empty list is undefined.
        auto* manager = asking.back();
        manager->delegate->locationManagerDidChangeAuthorization(*manager);
    }
};

// What one request ends with: the coordinate, or the error's text (and its
// kind when it is the service's own).
struct Outcome {
    // The three members stay unset while the request is pending.
    std::optional<LocationCoordinate> coordinate;
    std::optional<std::string> error;
    std::optional<OneShotLocation::LocationError> kind;
};

// Returns at once with an outcome that the spawned task fills in as the loop runs. The task and
// the test share its ownership, but location is held by reference and must outlive the task.
std::shared_ptr<Outcome> request(OneShotLocation& location) {
    auto outcome = std::make_shared<Outcome>();
    spawn([&location, outcome]() -> Task<void> {
        try {
            outcome->coordinate = co_await location.requestOnce();
        } catch (const OneShotLocation::Error& e) {
            // The kind is kept for the service's own errors; the handler below leaves it unset,
            // which is how a test tells a manager's failure apart.
            outcome->error = e.what();
            outcome->kind = e.kind;
        } catch (const std::exception& e) {
            outcome->error = e.what();
        }
    });
    return outcome;
}

class OneShotLocationTest : public ::testing::Test {
protected:
    OneShotLocationTest() {
        LocationManager::setFactory([this] { return std::make_unique<Device::Manager>(&device); });
    }
    // The factory is global and captures this fixture, so leaving it set would let a later test
    // reach a destroyed device.
    ~OneShotLocationTest() override { LocationManager::setFactory(nullptr); }

    VirtualRuntime rt;
    // Declared before location and so destroyed after it: a manager the service still holds writes
    // to alive in its destructor.
    Device device;
    OneShotLocation location;
};

} // namespace

TEST_F(OneShotLocationTest, ASecondRequestWhileOneIsPendingFailsAtOnceWithBusy) {
    auto first = request(location);
    // The first request must get as far as asking for a position before the second is made, or
    // there would be nothing pending to refuse it.
    rt.runUntilIdle();
    auto second = request(location);
    rt.runUntilIdle();
    EXPECT_EQ(second->kind, OneShotLocation::LocationError::busy);
    EXPECT_EQ(second->error, "Already getting your location, hang tight…");
    // One entry although two requests were made: the busy one never reached the device.
    ASSERT_EQ(device.waiting.size(), 1u);
    auto* manager = device.waiting[0];
    manager->delegate->locationManagerDidUpdateLocations(*manager, {{1, 2}, {43.7, -79.4}});
    rt.runUntilIdle();
    EXPECT_EQ(first->coordinate, (LocationCoordinate{43.7, -79.4}));  // the last location of the update
    EXPECT_EQ(device.alive, 0);
}

TEST_F(OneShotLocationTest, AManagersFailureIsPassedOnUnchangedAndTheNextRequestMayStart) {
    auto failed = request(location);
    rt.runUntilIdle();
    auto* manager = device.waiting.at(0);
    manager->delegate->locationManagerDidFail(*manager, std::make_exception_ptr(std::runtime_error("kCLErrorNetwork")));
    rt.runUntilIdle();
    EXPECT_EQ(failed->error, "kCLErrorNetwork");
    EXPECT_FALSE(failed->kind);  // not one of the service's own
    EXPECT_EQ(device.alive, 0);

    auto next = request(location);
    rt.runUntilIdle();
    // A second entry shows that the failure did not leave the service busy. The first entry now
    // points to a released manager, so at(1) is used from here on.
    ASSERT_EQ(device.waiting.size(), 2u);
    // Ended, so that no request is left waiting when the test is over.
    auto* second = device.waiting.at(1);
    second->delegate->locationManagerDidFail(*second, std::make_exception_ptr(std::runtime_error("kCLErrorNetwork")));
    rt.runUntilIdle();
    EXPECT_EQ(next->error, "kCLErrorNetwork");
}

TEST_F(OneShotLocationTest, TheDesktopManagerFindsNoPosition) {
    // Removes the scripted factory, so the platform's default manager answers, and its result must
    // arrive as the service's own unavailable error.
    LocationManager::setFactory(nullptr);
    auto outcome = request(location);
    rt.runUntilIdle();
    EXPECT_EQ(outcome->kind, OneShotLocation::LocationError::unavailable);
    EXPECT_EQ(outcome->error, "Could not read your location.");
}

TEST_F(OneShotLocationTest, PermissionIsAskedOnlyWhenUndecidedAndARefusalEndsTheRequest) {
    using Status = LocationAuthorizationStatus;
    struct Case {
        const char* name;
        Status before;
        std::optional<Status> answer;  // to the prompt
        int prompts;
        bool asksPosition;
        std::optional<std::string> error;
    };
    // The prompt appears for the undecided status alone. A refusal, old or new, ends without
    // asking for a position, while a grant goes straight on to ask for one.
    const Case cases[] = {
        {"denied before", Status::denied, std::nullopt, 0, false, "Location permission denied."},
        {"restricted before", Status::restricted, std::nullopt, 0, false, "Location permission denied."},
        {"granted when asked", Status::notDetermined, Status::authorizedWhenInUse, 1, true, std::nullopt},
        {"refused when asked", Status::notDetermined, Status::denied, 1, false, "Location permission denied."},
        {"allowed when in use", Status::authorizedWhenInUse, std::nullopt, 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device and service for each case start the counters at zero. The device comes
        // first, so it outlives the service and its manager.
        Device fresh;
        fresh.status = c.before;
        // Replaces the fixture's factory for this pass; the reference to fresh is good until the
        // pass ends, and the next pass sets its own.
        LocationManager::setFactory([&fresh] { return std::make_unique<Device::Manager>(&fresh); });
        OneShotLocation service;
        auto outcome = request(service);
        rt.runUntilIdle();
        // The loop has already run, so the prompt is showing and answer() finds a manager to tell.
        if (c.answer) fresh.answer(*c.answer);
        rt.runUntilIdle();
        EXPECT_EQ(fresh.prompts, c.prompts);
        ASSERT_EQ(fresh.waiting.size(), c.asksPosition ? 1u : 0u);
        if (c.asksPosition) {
            auto* manager = fresh.waiting[0];
            manager->delegate->locationManagerDidUpdateLocations(*manager, {{44.65, -63.57}});
            rt.runUntilIdle();
            EXPECT_EQ(outcome->coordinate, (LocationCoordinate{44.65, -63.57}));
        }
        // Compared as optionals, so the successful cases also check that no error was recorded.
        EXPECT_EQ(outcome->error, c.error);
        EXPECT_EQ(fresh.alive, 0);
    }
}

TEST_F(OneShotLocationTest, AGrantWhileThePositionIsAskedAsksAgainAndTheFirstAnswerEndsIt) {
    auto outcome = request(location);
    rt.runUntilIdle();
    ASSERT_EQ(device.waiting.size(), 1u);
    auto* manager = device.waiting[0];
    // The status is still authorized, so this notice makes the service ask for a position again
    // with the same manager, which is then in waiting twice.
    manager->delegate->locationManagerDidChangeAuthorization(*manager);
    ASSERT_EQ(device.waiting.size(), 2u);
    // An update with no locations ends the request as unavailable. The delegate is cut off during
    // this call, while the manager itself can still be read on the next line; after the loop has
    // run it is gone.
    manager->delegate->locationManagerDidUpdateLocations(*manager, {});
    EXPECT_EQ(manager->delegate, nullptr);  // the second answer has nobody to reach
    rt.runUntilIdle();
    EXPECT_EQ(outcome->error, "Could not read your location.");
    EXPECT_EQ(device.alive, 0);

    // The next request starts over: a new manager, the status read again.
    device.status = LocationAuthorizationStatus::denied;
    auto next = request(location);
    rt.runUntilIdle();
    // Two in all, so the second request made its own manager even though the denied status ended
    // it without a position.
    EXPECT_EQ(device.made, 2);
    EXPECT_EQ(next->error, "Location permission denied.");
}
