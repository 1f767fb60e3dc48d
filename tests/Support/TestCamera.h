#pragma once

// A camera for tests: a PipeWire daemon and WirePlumber of the test's own
// (in a runtime folder of its own, which PIPEWIRE_RUNTIME_DIR names for this
// process while it lives), and, when asked, a camera on it: a GStreamer
// test picture offered as a PipeWire node of media class "Video/Source"
// with the role "Camera". Everything it started ends with it.

#include <string>
#include <sys/types.h>
#include <vector>

namespace tundo::testing {

class TestCamera {
public:
    struct Options {
        bool withCamera = true;
        int width = 640, height = 480;
    };
    explicit TestCamera(Options options);
    TestCamera() : TestCamera(Options{}) {}
    ~TestCamera();
    TestCamera(const TestCamera&) = delete;
    TestCamera& operator=(const TestCamera&) = delete;

    // Empty when the daemons are up (and the camera offered); else why not.
    const std::string& failure() const { return failure_; }
    // The daemon's socket.
    std::string socket() const { return folder_ + "/pipewire-0"; }
    // The gst-launch-1.0 pipeline the camera and the benchmark's baseline share.
    static std::string sourceCaps(int width, int height);

private:
    pid_t spawn(const std::vector<std::string>& argv);

    std::string folder_;
    std::string oldRuntime_;
    bool hadRuntime_ = false;
    std::vector<pid_t> children_;
    std::string failure_;
};

} // namespace tundo::testing
