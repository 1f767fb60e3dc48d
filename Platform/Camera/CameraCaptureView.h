#pragma once

// The desktop's camera screen, in place of the platform's camera picker: a
// live preview of the camera, a shutter, then the still with Retake and Use
// Photo; Cancel (or Escape) at every step. The camera is opened when the view
// appears and released as soon as it goes, or a photo is used; nothing of it
// is kept after. The photo goes to `onImage` as raw pixels
// (Bitmap::bytesPerRow), exactly as the camera gave it. A refusal of the
// desktop's camera permission, asked as the camera starts, goes to
// `onRefused`. Keyboard and screen readers reach every control.

#include "Platform/Camera/Camera.h"
#include "Platform/Runtime/Published.h"
#include "Platform/UI/UI.h"

#include <functional>
#include <memory>
#include <optional>

namespace tundo::platform {

// What the view shows, and the camera it holds while open. Main loop only.
class CameraCapture : public ObservableObject {
public:
    enum class Phase { starting, live, taken, refused, failed };

    Published<Phase> phase{this, Phase::starting};
    Published<std::optional<ui::Bitmap>> preview{this, std::nullopt};
    Published<std::optional<ui::Bitmap>> still{this, std::nullopt};

    ~CameraCapture() override;

    void open();
    // Keeps the picture shown now.
    void shoot();
    void retake();
    // Releases the camera (and any picture it gave).
    void close();
    bool isOpen() const { return stream_ != nullptr; }

private:
    std::unique_ptr<CameraStream> stream_;
};

struct CameraCaptureView : ui::Component {
    CameraCaptureView(std::function<void(const ui::Bitmap&)> onImage, std::function<void()> onCancel,
                      std::function<void()> onRefused = {});

    std::function<void(const ui::Bitmap&)> onImage;
    std::function<void()> onCancel;
    std::function<void()> onRefused;

    ui::StateObject<CameraCapture> capture;
    ui::State<bool> refusalTold{false};

    ui::View body() override;
};

} // namespace tundo::platform
