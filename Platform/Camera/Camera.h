#pragma once

// Our stand-in for the device camera: whether there is one, whether the app
// may use it, and a stream of its pictures while a capture view is open.
// Until a `System` is put in place none is available: `main` installs the
// desktop's (DesktopCamera.h), tests their own.

#include "Platform/UI/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tundo::platform {

enum class CameraAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The camera while it is open: the device is in use from the stream's
// making until it is destroyed.
class CameraStream {
public:
    enum class End { refused, failed };
    // Called on the main loop; `frame` once per new picture (several may
    // arrive as one call), `ended` once, when the stream stops by itself.
    struct Events {
        std::function<void()> frame;
        std::function<void(End, std::string reason)> ended;
    };

    virtual ~CameraStream() = default;
    // The latest picture, as raw pixels (Bitmap::bytesPerRow); none before the first.
    virtual std::optional<ui::Bitmap> latestFrame() const = 0;
};

class Camera {
public:
    struct System {
        std::function<bool()> isAvailable;
        std::function<CameraAuthorizationStatus()> authorizationStatus;
        // Asks for access where the desktop asks, then starts the pictures;
        // the answer and the pictures come as events.
        std::function<std::unique_ptr<CameraStream>(CameraStream::Events)> open;
        // Where the app's own settings page opens; empty where there is none.
        std::string settingsURL;
        // Forgets a refusal, so the next opening asks again; none where nothing is kept.
        std::function<void()> askAgain;
    };
    static System none();

    Camera() = delete;

    static bool isSourceAvailable();
    static CameraAuthorizationStatus authorizationStatus();
    static std::unique_ptr<CameraStream> open(CameraStream::Events events);
    static std::string settingsURL();
    static void askAgain();

    static void setSystem(System system);
    static void reset();
};

} // namespace tundo::platform
