// The desktop's camera against a real PipeWire with a GStreamer test camera:
// found, opened (directly, and through a portal's PipeWire remote), its
// pictures arriving; without the camera none is found; a portal's refusal is
// the permission's denial.

#include "Platform/Camera/DesktopCamera.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Platform/Runtime/EventLoops.h"
#include "tests/Platform/Support/FakePortal.h"
#include "tests/Support/PrivateSessionBus.h"
#include "tests/Support/TestCamera.h"

#include <gtest/gtest.h>

namespace tundo::platform {
namespace {

using namespace std::chrono_literals;
using tundo::testing::TestCamera;

// What a stream has reported so far; `end` stays empty for as long as the stream has not ended.
struct CameraEvents {
    int frames = 0;
    std::optional<CameraStream::End> end;
};

// The callbacks keep a reference to `seen`, so it must outlive the stream. The tests declare it
// before the stream, which is therefore destroyed first.
std::unique_ptr<CameraStream> openCamera(Camera::System& system, CameraEvents& seen) {
    CameraStream::Events events;
    events.frame = [&seen] { ++seen.frames; };
    events.ended = [&seen](CameraStream::End how, const std::string&) { seen.end = how; };
    return system.open(std::move(events));
}

// The stream's events are counted while this runs the loop; the limit of 15 seconds turns a camera
// that never answers into a failed assertion.
bool waitForCamera(RealRuntime& runtime, const std::function<bool()>& done) { return runtime.loop().runUntil(done, 15s); }

TEST(DesktopCamera, TheTestCameraIsFoundOpenedAndGivesItsPictures) {
    TestCamera camera;
    ASSERT_EQ(camera.failure(), "");
    RealRuntime runtime;
    // With the portal "off" the probe is expected to go to PipeWire directly.
    auto probe = DesktopCamera::probe({.portalBus = "off"});
    EXPECT_EQ(probe.route, DesktopCamera::Route::pipeWire);
    EXPECT_TRUE(probe.present);

    Camera::System system = DesktopCamera::system({.portalBus = "off"});
    ASSERT_TRUE(waitForCamera(runtime, [&] { return system.isAvailable(); }));
    EXPECT_EQ(system.authorizationStatus(), CameraAuthorizationStatus::authorized);
    CameraEvents seen;
    auto stream = openCamera(system, seen);
    // An early end also stops the wait, so a broken stream fails on the next line and not after
    // the full time. Two frames show that the pictures keep coming after the first.
    ASSERT_TRUE(waitForCamera(runtime, [&] { return seen.frames >= 2 || seen.end; }));
    EXPECT_FALSE(seen.end);
    auto frame = stream->latestFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 480);
    // A row takes at least 640 × 4 = 2560 bytes but may be padded, which is why the encoder below
    // is given the row length and does not work it out from the width.
    EXPECT_GE(frame->bytesPerRow, 640u * 4);
    auto jpeg = encodePixelsAsJPEG(frame->data->data(), frame->data->size(), 640, 480, frame->bytesPerRow, 0.9);
    EXPECT_TRUE(jpeg && jpeg->size() > 1000);
    stream.reset();  // released: nothing more comes
    const int frames = seen.frames;
    // The condition never holds, so the loop runs for the full 300 ms and a late frame would have
    // time to be counted.
    runtime.loop().runUntil([] { return false; }, 300ms);
    EXPECT_EQ(seen.frames, frames);
}

// PipeWire is running here but has no camera: the route is still found, and only `present` tells
// the difference.
TEST(DesktopCamera, WithoutACameraNoneIsFound) {
    TestCamera daemonsOnly({.withCamera = false});
    ASSERT_EQ(daemonsOnly.failure(), "");
    auto probe = DesktopCamera::probe({.portalBus = "off"});
    EXPECT_EQ(probe.route, DesktopCamera::Route::pipeWire);
    EXPECT_FALSE(probe.present);
}

TEST(DesktopCamera, ThroughThePortalItsAnswerIsThePermission) {
    TestCamera camera;
    ASSERT_EQ(camera.failure(), "");
    struct Case {
        guint32 answer;
        CameraAuthorizationStatus status;
        bool pictures;
    };
    // Answer 0 grants access and must bring pictures; answer 2 must bring a denial and no frame.
    for (const Case& c : {Case{0, CameraAuthorizationStatus::authorized, true}, Case{2, CameraAuthorizationStatus::denied, false}}) {
        SCOPED_TRACE(c.answer);
        // Each case has a bus and a portal of its own, so the count of questions asked starts
        // anew.
        tundo::testing::PrivateSessionBus bus;
        ASSERT_FALSE(bus.address().empty());
        tundo::testing::FakePortal portal({.cameraPresent = true, .cameraAnswer = c.answer, .pipeWireSocket = camera.socket()}, bus.address());
        ASSERT_EQ(portal.failure(), "");
        RealRuntime runtime;
        EXPECT_EQ(DesktopCamera::probe({.portalBus = bus.address()}).route, DesktopCamera::Route::portal);
        Camera::System system = DesktopCamera::system({.portalBus = bus.address()});
        ASSERT_TRUE(waitForCamera(runtime, [&] { return system.isAvailable(); }));
        // Not asked yet: the question comes as the camera starts.
        EXPECT_EQ(system.authorizationStatus(), CameraAuthorizationStatus::notDetermined);
        CameraEvents seen;
        auto stream = openCamera(system, seen);
        // A refusal brings no frames, so the end has to stop the wait as well.
        ASSERT_TRUE(waitForCamera(runtime, [&] { return seen.frames > 0 || seen.end; }));
        EXPECT_EQ(portal.accessAsked(), 1);
        EXPECT_EQ(system.authorizationStatus(), c.status);
        EXPECT_EQ(seen.frames > 0, c.pictures);
        if (!c.pictures) {
            EXPECT_EQ(seen.end, CameraStream::End::refused);
            // Asking again only takes the status back to undetermined; the question itself belongs
            // to the next start of the camera.
            system.askAgain();
            EXPECT_EQ(system.authorizationStatus(), CameraAuthorizationStatus::notDetermined);
        }
    }
}

} // namespace
} // namespace tundo::platform
