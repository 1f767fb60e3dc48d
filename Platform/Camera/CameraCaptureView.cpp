/*
 * Drives the camera screen as a small state machine and draws it. CameraCapture owns the stream
 * and moves phase, preview and still along as events and buttons come in; body() reads the phase
 * once and builds picture and controls to match. The button closures hold the capture by
 * shared_ptr, so it outlasts the view's own use of it. The camera opens in onAppear and is let go
 * by Cancel, Use Photo, onDisappear or the destructor, whichever comes first.
 */
#include "Platform/Camera/CameraCaptureView.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/UI/Localization.h"

#include <algorithm>

namespace tundo::platform {

using namespace ui;

CameraCapture::~CameraCapture() { close(); }

// Does nothing while a stream is held, so a repeated onAppear does not open the device twice.
void CameraCapture::open() {
    if (stream_) return;
    phase = Phase::starting;
    CameraStream::Events events;
    // The stream lives in this object: its events come only while it does.
    events.frame = [this] {
        // Once a photo is taken, new pictures are ignored, so preview keeps the last one from
        // before the shot and retake() can go straight back to live.
        if (!stream_ || *phase == Phase::taken) return;
        if (auto frame = stream_->latestFrame()) {
            preview = std::move(frame);
            if (*phase == Phase::starting) phase = Phase::live;
        }
    };
    events.ended = [this](CameraStream::End how, const std::string&) {
        stream_.reset();
        preview = std::nullopt;
        // A stream that fails after the shot leaves the phase at taken, so the still can be used
        // all the same. A refusal replaces every phase, taken included.
        if (*phase != Phase::taken || how == CameraStream::End::refused)
            phase = how == CameraStream::End::refused ? Phase::refused : Phase::failed;
    };
    stream_ = Camera::open(std::move(events));
    // No stream at all, as with Camera::none(), brings no events either, so the failure has to be
    // set here.
    if (!stream_) phase = Phase::failed;
}

void CameraCapture::shoot() {
    // Without a picture there is nothing to keep; the phase test also stops a second press from
    // replacing the still.
    if (*phase != Phase::live || !preview->has_value()) return;
    still = *preview;
    phase = Phase::taken;
}

// Serves both Retake and Try Again. After a failure the stream is gone, so the camera is opened
// anew; otherwise the running stream goes on, live if it has given a picture and starting if not.
void CameraCapture::retake() {
    still = std::nullopt;
    if (!stream_) {
        open();
        return;
    }
    phase = preview->has_value() ? Phase::live : Phase::starting;
}

// May be called repeatedly: Cancel closes, and the view's disappearance then closes again with
// nothing left to do.
void CameraCapture::close() {
    stream_.reset();
    if (preview->has_value()) preview = std::nullopt;
    if (still->has_value()) still = std::nullopt;
}

namespace {

// The picture as large as the room there is, whole: a camera's picture is
// often wider than a narrow window, and never sets the view's size.
View fitted(const Bitmap& picture, const LocalizedString& label) {
    // Laid over the room rather than in it, so the room's size is the proposal's.
    return View(Color::black)
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .overlay(BitmapImage(picture).resizable().scaledToFit(), Alignment::center)
        .clipped()
        .accessibilityElement()
        .accessibilityLabel(label)
        .accessibilityAddTraits(AccessibilityTraits::isImage);
}

} // namespace

CameraCaptureView::CameraCaptureView(std::function<void(const Bitmap&)> image, std::function<void()> cancel,
                                     std::function<void()> refused)
    : onImage(std::move(image)), onCancel(std::move(cancel)), onRefused(std::move(refused)) {}

View CameraCaptureView::body() {
    // Together c and keep let a button's closure finish even if the owner drops the view while it
    // runs.
    std::shared_ptr<CameraCapture> c = capture.shared();
    auto keep = keepAlive();
    const CameraCapture::Phase phase = *c->phase;
    // Closes first, so the camera is already released when the owner hears of it.
    auto cancel = [this, keep, c] {
        c->close();
        if (onCancel) onCancel();
    };
    if (phase == CameraCapture::Phase::refused && !*refusalTold) {
        // Told once, on the next turn: the owner may dismiss the view in answer.
        refusalTold = true;
        // Only a weak reference goes into the post: a view dismissed before the next turn is not
        // told. The flag is set beforehand because body() may run again while the phase is still
        // refused.
        std::weak_ptr<ComponentBase> weak = keep;
        mainLoop().post([this, weak] {
            if (weak.lock() && onRefused) onRefused();
        });
    }

    auto white = [](View v) { return v.foregroundColor(Color::white); };
    View picture;
    switch (phase) {
    case CameraCapture::Phase::live: picture = fitted(**c->preview, L("camera.preview", "Camera preview")); break;
    case CameraCapture::Phase::taken: picture = fitted(**c->still, L("camera.photo_taken", "Photo taken")); break;
    case CameraCapture::Phase::starting:
        picture = VStack({.spacing = 12}, {ProgressView(), white(Text(L("camera.starting", "Starting the camera…")))});
        break;
    case CameraCapture::Phase::refused:
    case CameraCapture::Phase::failed:
        picture = VStack({.spacing = 12},
                         {white(Text(phase == CameraCapture::Phase::refused
                                         ? L("camera.refused", "The camera was not allowed.")
                                         : L("camera.failed", "The camera could not be started.")))
                              .multilineTextAlignment(TextAlignment::center),
                          when(phase == CameraCapture::Phase::failed, [c] {
                              return View(Button(L("camera.try_again", "Try Again"), [c] { c->retake(); })
                                              .buttonStyle(ButtonStyle::bordered)
                                              .accessibilityIdentifier("camera.try_again"));
                          })})
                      .padding(24);
        break;
    }

    std::vector<View> controls;
    if (phase == CameraCapture::Phase::taken) {
        controls = {white(Button(L("camera.retake", "Retake"), [c] { c->retake(); }).accessibilityIdentifier("camera.retake")),
                    Spacer(),
                    Button(L("camera.use_photo", "Use Photo"),
                           [this, keep, c] {
                               // Copied out before close(), which empties still. If the still is
                               // already gone, the press counts as a cancel.
                               auto photo = *c->still;
                               c->close();
                               if (photo && onImage) onImage(*photo);
                               else if (onCancel) onCancel();
                           })
                        .buttonStyle(ButtonStyle::borderedProminent)
                        .accessibilityIdentifier("camera.use_photo")};
    } else {
        // Drawn in every phase but taken, and enabled only in live, so it does not jump into place
        // when the first picture comes.
        View shutter = Button(ZStack({Circle().fill(Color::white).frame({.width = 60, .height = 60}),
                                      Circle().stroke(Color::white, 3).frame({.width = 72, .height = 72})}),
                              [c] { c->shoot(); })
                           .buttonStyle(ButtonStyle::plain)
                           .disabled(phase != CameraCapture::Phase::live)
                           .accessibilityLabel(L("camera.take_photo", "Take Photo"))
                           .accessibilityIdentifier("camera.shutter");
        // The shutter in the middle, Cancel at the leading edge.
        controls = {ZStack({HStack({white(Button(L("common.cancel", "Cancel"), cancel).accessibilityIdentifier("camera.cancel")), Spacer()}),
                            shutter})};
    }

    // The control row takes 76 plus 20 above and below, 116 in all, whatever it holds; the picture
    // gets the remaining height.
    return VStack({picture.frame({.maxWidth = infinity, .maxHeight = infinity}),
                   // As tall in each step, so the picture stays where it was.
                   HStack(std::move(controls)).frame({.height = 76}).padding(Edges::horizontal, 16).padding(Edges::vertical, 20)})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Color::black)
        .onAppear([c] { c->open(); })
        .onDisappear([c] { c->close(); })
        .onExitCommand(cancel);
}

} // namespace tundo::platform
