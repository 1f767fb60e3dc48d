// The live location controller: polling the other party every 30 s while
// the work is in progress, and sending the device's own position at most
// once a minute while the user's privacy setting allows it.

#include "Tundo/Agreements/LiveLocationController.h"

#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Agreements/FakeLocationDevice.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace std::chrono_literals;
using Status = platform::LocationAuthorizationStatus;

namespace {

// The tests drive a controller through two inputs, the services it is attached to and the
// agreement it is synced with, and watch the scripted server and the fake location manager.
// Polling needs both inputs, in either order; sending also needs the sharing setting from the
// user's profile and the location permission. Time moves only when a test advances the runtime, so
// request counts can be checked to the second. Queued work has to run until idle before a count or
// a published value is read.
constexpr const char* livePath = "/api/agreements/a1/live-location";
constexpr const char* mePath = "/api/users/me";
constexpr const char* geoPath = "/api/geo/update";

// Decodes the agreement from JSON with just an id and a status, the two fields these tests vary.
// The result is optional, as sync() takes it.
std::optional<AgreementDocument> agreement(const std::string& status, const std::string& id = "a1") {
    return TundoCoders::decode<AgreementDocument>(R"({"id": ")" + id + R"(", "status": ")" + status + "\"}");
}

class LiveLocationControllerTest : public ::testing::Test {
protected:
    LocationDeviceScope device;
    AppHarness app{"session"};
    std::unique_ptr<LiveLocationController> controller;

    void SetUp() override {
        app.server->onData("GET", livePath, R"({"available": true, "lat": 45.5, "lng": -73.5})");
        app.server->onData("GET", mePath, R"({"user": {"id": "u1", "privacy_settings": {"share_location_active": true}}})");
        app.server->onData("POST", geoPath, "{}");
        controller = std::make_unique<LiveLocationController>();
    }
    void TearDown() override {
        // The controller goes first, then the runtime drains, so that work it leaves behind ends
        // while the server and the device still exist.
        controller.reset();
        app.runtime.runUntilIdle();
    }
    void settle() { app.runtime.runUntilIdle(); }
    int polls() const { return app.server->count("GET", livePath); }
    int sends() const { return app.server->count("POST", geoPath); }
    // This is the manager created last. A test that builds a second controller therefore has to
    // look at the device's latest manager for that one, not for the fixture's.
    FakeLocationDevice::Manager& manager() { return *device->latest(); }
};

} // namespace

TEST_F(LiveLocationControllerTest, TheManagerAsksForHundredMetreAccuracyEveryFiftyMetres) {
    // The manager already exists and is configured before attach() or sync(). Creating it neither
    // prompts the user nor starts updates.
    EXPECT_EQ(manager().desiredAccuracy, platform::UpdatingLocationManager::accuracyHundredMeters);
    EXPECT_EQ(manager().distanceFilter, 50);
    EXPECT_EQ(manager().permissionRequests, 0);
    EXPECT_EQ(manager().startCalls, 0);
}

TEST_F(LiveLocationControllerTest, TrackingWaitsForTheServicesThenPollsEveryThirtySeconds) {
    controller->sync(agreement("in_progress"));
    settle();
    EXPECT_EQ(polls(), 0);
    controller->attach(app.services);
    settle();
    EXPECT_EQ(polls(), 1);
    EXPECT_EQ(controller->location->value().lat, 45.5);
    controller->sync(agreement("in_progress"));
    settle();
    EXPECT_EQ(polls(), 1) << "the same agreement does not restart";
    // The first poll went out at once and the next is due 30 seconds later, so 29 seconds must add
    // nothing and one more second exactly one request.
    app.runtime.advance(29s);
    EXPECT_EQ(polls(), 1);
    app.runtime.advance(1s);
    EXPECT_EQ(polls(), 2);
    controller->attach(app.services);
    settle();
    EXPECT_EQ(polls(), 2) << "a second attach starts nothing";
}

TEST_F(LiveLocationControllerTest, AnotherStatusStopsPollingClearsThePositionAndStopsTheManager) {
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    ASSERT_TRUE(controller->location->has_value());
    ASSERT_TRUE(manager().updating);
    controller->sync(agreement("completed"));
    settle();
    EXPECT_FALSE(controller->location->has_value());
    EXPECT_FALSE(manager().updating);
    EXPECT_FALSE(controller->trackedAgreementId());
    // Three intervals pass without a request, so the loop has really ended and is not just
    // skipping one turn.
    app.runtime.advance(90s);
    EXPECT_EQ(polls(), 1);
}

TEST_F(LiveLocationControllerTest, AFailedPollKeepsThePositionAndRecordsTheMessage) {
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    // The last argument limits the failure to one request. The old position must outlive it, so a
    // brief network fault does not blank the value.
    app.server->onFailure("GET", livePath, platform::TransportError::Kind::timeout, 1);
    app.runtime.advance(30s);
    EXPECT_EQ(controller->location->value().lat, 45.5);
    EXPECT_EQ(*controller->errorMessage, "The request timed out. Please try again.");
    app.server->onData("GET", livePath, R"({"available": false, "reason": "stale"})");
    app.runtime.advance(30s);
    // An answer of "not available" is a successful poll and replaces the position, unlike a
    // failure. The earlier error message is not cleared by that success.
    EXPECT_EQ(controller->location->value().reason, "stale");
    EXPECT_EQ(*controller->errorMessage, "The request timed out. Please try again.");
}

TEST_F(LiveLocationControllerTest, AnotherAgreementRestartsThePollAndKeepsTheOldAnswerUntilTheNewOne) {
    app.server->onData("GET", "/api/agreements/a2/live-location", R"({"available": true, "lat": 1, "lng": 2})");
    // With the second agreement's answer held back, the moment between the switch and the first
    // new answer can be checked. Here the old value stays, whereas leaving the in-progress status
    // clears it.
    app.server->hold("GET", "/api/agreements/a2/live-location");
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    controller->sync(agreement("in_progress", "a2"));
    settle();
    EXPECT_EQ(controller->location->value().lat, 45.5);
    app.server->release("GET", "/api/agreements/a2/live-location");
    settle();
    EXPECT_EQ(controller->location->value().lat, 1);
    app.runtime.advance(30s);
    EXPECT_EQ(polls(), 1) << "the first agreement's loop ended";
    EXPECT_EQ(app.server->count("GET", "/api/agreements/a2/live-location"), 2);
}

TEST_F(LiveLocationControllerTest, OwnPositionsAreSentAtMostOnceAMinute) {
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    ASSERT_TRUE(manager().updating);
    // A batch of fixes leads to one request, which carries the last fix in the batch.
    manager().deliver({{1, 1}, {45.50172, -73.56734}});
    settle();
    EXPECT_EQ(app.server->last("POST", geoPath).body, R"({"lat":45.50172,"lng":-73.56734})");
    app.runtime.advance(59s);
    // This fix arrives inside the minute and is dropped, not queued: the count is still 1 after
    // the minute has passed.
    manager().deliver({{2, 2}});
    settle();
    EXPECT_EQ(sends(), 1);
    app.runtime.advance(2s);
    // An empty batch sends nothing and does not use up the new minute, since the fixes delivered
    // next are sent straight away.
    manager().deliver({});
    settle();
    EXPECT_EQ(sends(), 1);
    app.server->onError("POST", geoPath, 500, "server_error", "down", 1);
    // Nothing settles between these two deliveries, so the first send has no answer yet when the
    // second fix arrives. The minute must therefore count from the start of a send, not from its
    // completion.
    manager().deliver({{3, 3}});
    manager().deliver({{4, 4}});
    settle();
    EXPECT_EQ(sends(), 2) << "two fixes at once send one position";
    EXPECT_FALSE(controller->errorMessage->has_value()) << "a failed send is dropped silently";
    app.runtime.advance(59s);
    manager().deliver({{5, 5}});
    settle();
    EXPECT_EQ(sends(), 2) << "a failed send still waits the full minute";
}

TEST_F(LiveLocationControllerTest, WithoutTheSharingSettingNothingIsSent) {
    // Missing settings, an empty settings object and an explicit false all mean no sharing; only
    // an explicit true turns it on.
    for (const char* me : {R"({"user": {"id": "u1"}})", R"({"user": {"id": "u1", "privacy_settings": {}}})",
                           R"({"user": {"id": "u1", "privacy_settings": {"share_location_active": false}}})"}) {
        app.server->onData("GET", mePath, me);
        LiveLocationController c;
        c.attach(app.services);
        c.sync(agreement("in_progress"));
        settle();
        EXPECT_FALSE(device->latest()->updating) << me;
        EXPECT_FALSE(c.isSendingPosition()) << me;
        // The count adds up over the loop's controllers, so it is a lower bound here and not an
        // exact number.
        EXPECT_GE(polls(), 1) << "polling does not depend on the setting";
        c.stop();
    }
    // A profile that cannot be loaded is treated like a refusal: without a known consent the
    // manager does not start.
    app.server->onError("GET", mePath, 500, "server_error", "down");
    LiveLocationController failing;
    failing.attach(app.services);
    failing.sync(agreement("in_progress"));
    settle();
    EXPECT_FALSE(device->latest()->updating);
}

TEST_F(LiveLocationControllerTest, TheSettingIsReadAgainAtTheNextAttach) {
    app.server->onData("GET", mePath, R"({"user": {"id": "u1"}})");
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    EXPECT_FALSE(manager().updating);
    app.server->onData("GET", mePath, R"({"user": {"id": "u1", "privacy_settings": {"share_location_active": true}}})");
    // Attaching again with the same services does not restart the poll, but it does fetch the
    // profile again. That is how a changed setting takes effect while the agreement stays tracked.
    controller->attach(app.services);
    settle();
    EXPECT_TRUE(manager().updating);
    // Switched off again: the manager stops.
    app.server->onData("GET", mePath, R"({"user": {"id": "u1"}})");
    controller->attach(app.services);
    settle();
    EXPECT_FALSE(manager().updating);
    // Exactly one stop: the first attach, with sharing off, had nothing running and did not call
    // it.
    EXPECT_EQ(manager().stopCalls, 1);
}

TEST_F(LiveLocationControllerTest, AnUndecidedPermissionIsAskedForAndItsGrantStartsTheUpdates) {
    device->status = Status::notDetermined;
    controller->attach(app.services);
    settle();
    controller->sync(agreement("in_progress"));
    settle();
    // The prompt waits until sharing is allowed and an agreement is in progress. Updates start
    // from the status change alone, with no further sync() or attach().
    EXPECT_EQ(manager().permissionRequests, 1);
    EXPECT_FALSE(manager().updating);
    device->setStatus(Status::authorizedWhenInUse);
    settle();
    EXPECT_TRUE(manager().updating);

    device->setStatus(Status::denied);
    settle();
    EXPECT_TRUE(controller->isSendingPosition()) << "a denial changes nothing";
}

TEST_F(LiveLocationControllerTest, WithoutPermissionNothingRunsButPollingGoesOn) {
    device->status = Status::denied;
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    // A permission already denied leads to no start, no new prompt and no error message, so the
    // other party's position still shows without a complaint about the user's own.
    EXPECT_EQ(manager().startCalls, 0);
    EXPECT_EQ(manager().permissionRequests, 0);
    EXPECT_EQ(polls(), 1);
    EXPECT_FALSE(controller->errorMessage->has_value());
}

TEST_F(LiveLocationControllerTest, LocationFailuresAreRecorded) {
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    manager().fail(std::make_exception_ptr(
        platform::LocationServiceError(platform::LocationServiceError::Code::network, "The network is unreachable.")));
    settle();
    EXPECT_EQ(*controller->errorMessage, "The network is unreachable.");
    // A location failure is reported but does not stop the manager, so later fixes can still
    // arrive.
    EXPECT_TRUE(manager().updating);
}

TEST_F(LiveLocationControllerTest, GoingAwayEndsTheLoop) {
    controller->attach(app.services);
    controller->sync(agreement("in_progress"));
    settle();
    // Destroying the controller without calling stop() must be enough; two further intervals then
    // bring no request.
    controller.reset();
    app.runtime.advance(60s);
    EXPECT_EQ(polls(), 1);
}
