/*
 * Replaces the platform's camera with one driven by a Script that the test, the installed system
 * and its streams all share through one shared_ptr. The test changes the script and reads its
 * counters at any time; opening the camera makes a Stream, which counts itself and posts its
 * single event to the main loop. The loop has to run before that event is seen.
 */
#pragma once

// A camera of the test's own in place of the desktop's: whether there is
// one, the permission, and what opening it does (pictures, a refusal, a
// failure), counting the streams open at any moment. Its events come on the
// main loop, as the desktop's do. Header-only.

#include "Platform/Camera/Camera.h"
#include "Platform/Runtime/MainLoop.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tundo::testing {

// Raw camera pixels of one colour (blue, green, red, unused).
inline platform::ui::Bitmap rawFrame(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    platform::ui::Bitmap b;
    b.width = width;
    b.height = height;
    // Rows are packed without padding: the default 8 by 6 picture has 32 bytes a row and 192 in
    // all.
    b.bytesPerRow = std::size_t(width) * 4;
    std::vector<std::uint8_t> pixels(b.bytesPerRow * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 255;
    }
    // The pixels are const and shared, so copies of the bitmap point at the same bytes.
    b.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
    b.description = "camera";
    return b;
}

struct ScriptedCamera {
    enum class Opening { pictures, refused, fails };
    struct Script {
        bool available = true;
        platform::CameraAuthorizationStatus status = platform::CameraAuthorizationStatus::authorized;
        Opening opening = Opening::pictures;
        std::optional<platform::ui::Bitmap> picture = rawFrame(8, 6, 10, 20, 200);
        int opened = 0;
        // Raised when a Stream is made and lowered when it is destroyed, so 0 means that no stream
        // was left open; opened only grows.
        int openNow = 0;
        int askedAgain = 0;
    };
    std::shared_ptr<Script> script = std::make_shared<Script>();

    struct Stream final : platform::CameraStream {
        Stream(std::shared_ptr<Script> s, Events e) : script(std::move(s)) {
            ++script->opened;
            ++script->openNow;
            auto events = std::make_shared<Events>(std::move(e));
            // The lambda holds its own references to the flag, the events and the script, so it
            // can run after the stream is gone and then stops at the flag. The script's opening is
            // read when it runs, not when the stream was made.
            platform::mainLoop().post([alive = alive, events, s = script] {
                if (!*alive) return;
                if (s->opening == Opening::pictures && events->frame) events->frame();
                if (s->opening == Opening::refused && events->ended) events->ended(End::refused, "refused");
                if (s->opening == Opening::fails && events->ended) events->ended(End::failed, "failed");
            });
        }
        ~Stream() override {
            *alive = false;
            --script->openNow;
        }
        std::optional<platform::ui::Bitmap> latestFrame() const override {
            // Reads the script at the time of the call, so a picture changed by the test shows up
            // in a stream already open.
            return script->opening == Opening::pictures ? script->picture : std::nullopt;
        }
        std::shared_ptr<Script> script;
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    };

    platform::Camera::System system() const {
        platform::Camera::System s = platform::Camera::none();
        // The functions capture the script rather than this, so they keep working after the
        // ScriptedCamera itself is gone.
        auto sc = script;
        s.isAvailable = [sc] { return sc->available; };
        s.authorizationStatus = [sc] { return sc->status; };
        s.open = [sc](platform::CameraStream::Events events) -> std::unique_ptr<platform::CameraStream> {
            return std::make_unique<Stream>(sc, std::move(events));
        };
        s.askAgain = [sc] { ++sc->askedAgain; };
        return s;
    }
    void install() const { platform::Camera::setSystem(system()); }
};

} // namespace tundo::testing
