#pragma once

// GStreamer (and the libraries it brings) is a module of its own,
// tundo-camera.so among the program's modules (AppResources::modulesDirectory),
// loaded when the camera is first looked for or opened: the program starts
// without it. The table speaks plain types, so GStreamer's headers stay in
// the module.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tundo::platform::detail {

struct CameraDevice;
struct CameraPipeline;

// Where a pipeline's pictures and its end go, called on GStreamer's threads.
struct CameraSink {
    void* context = nullptr;
    // One picture, BGRx, valid during the call.
    void (*frame)(void* context, const std::uint8_t* pixels, std::size_t bytesPerRow, int width, int height) = nullptr;
    void (*ended)(void* context, const char* reason) = nullptr;
};

// The cameras one of GStreamer's device providers lists now, the first kept
// (given back with releaseDevice).
struct CameraList {
    bool provider = false;
    int count = 0;
    CameraDevice* first = nullptr;
};

struct GStreamerCamera {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    // Whether PipeWire's device provider is there.
    bool (*hasPipeWireProvider)() = nullptr;
    // PipeWire's cameras (nodes of class "Video/Source" with the role
    // "Camera"), from the remote `fd` when it is one, else V4L2's capture devices.
    CameraList (*listCameras)(bool v4l2, int fd) = nullptr;
    void (*releaseDevice)(CameraDevice* device) = nullptr;
    // The device into BGRx pictures for `sink` (which outlives the
    // pipeline), decoded first when `decode`; null with why in `failure`.
    CameraPipeline* (*makePipeline)(CameraDevice* device, bool decode, const CameraSink* sink, std::string* failure) = nullptr;
    bool (*startPipeline)(CameraPipeline* pipeline) = nullptr;
    // Stops it (the device is released here) and frees it; no call to the sink after.
    void (*stopPipeline)(CameraPipeline* pipeline) = nullptr;
};

inline constexpr const char* gstreamerCameraEntry = "tundo_gstreamer_camera";
inline constexpr const char* gstreamerCameraModule = "tundo-camera.so";

// The module's table, loaded once (from any thread); null when it cannot be
// loaded, which is said once on standard error: no camera is then found.
const GStreamerCamera* gstreamerCamera();

} // namespace tundo::platform::detail
