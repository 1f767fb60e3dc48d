#pragma once

// The desktop's camera, reached the way desktop programs reach it now: the
// camera portal (org.freedesktop.portal.Camera: AccessCamera, then
// OpenPipeWireRemote) where a portal runs, else the PipeWire daemon
// directly, else a V4L2 capture device; its pictures come through GStreamer
// (pipewiresrc, v4l2src). A camera is a PipeWire node of media class
// "Video/Source" with the role "Camera", or a V4L2 capture device.
//
// Authorisation follows the portal's answer: not asked yet, allowed,
// refused (kept for the run; the app's settings page forgets it). Without a
// portal nothing asks, so a camera found is allowed. The device is opened
// only while a stream lives. `main` installs it; headless tests never meet a
// real device.

#include "Platform/Camera/Camera.h"

#include <chrono>
#include <string>

namespace tundo::platform {

class InfoDictionary;

struct DesktopCameraOptions {
    // The bus the portal is asked on: empty, the session bus; "off", no
    // portal (PipeWire or V4L2 directly); otherwise a D-Bus address.
    std::string portalBus;
    // How long the portal's question may wait for the person.
    std::chrono::milliseconds accessTimeout{std::chrono::minutes(5)};

    // The setting "TundoCameraPortalBus" (environment, else the config file).
    static DesktopCameraOptions fromSettings(const InfoDictionary& settings);
};

class DesktopCamera {
public:
    enum class Route { none, portal, pipeWire, v4l2 };
    struct Probe {
        Route route = Route::none;
        bool present = false;
        // A capture device there that this user may not open.
        bool restricted = false;
    };
    // Looks for a camera now (blocking; the system below does it off the
    // main loop and keeps the answer).
    static Probe probe(const DesktopCameraOptions& options);

    static Camera::System system(DesktopCameraOptions options);
};

} // namespace tundo::platform
