/*
 * Finds the desktop's camera by one of three routes (the camera portal, PipeWire or plain V4L2
 * devices) and streams its pictures. system() hands out closures over one CameraShared, which
 * caches the last look and the portal's answer. Status questions return that cache at once and
 * refresh it on a background thread. Opening makes a DesktopCameraStream, whose worker picks the
 * route again, gets access, lists the devices and starts the pipeline; frames and the end of the
 * stream are then posted to the main loop. The worker must be joined before the pipeline or the
 * remote is touched by the destructor.
 */
#include "Platform/Camera/DesktopCamera.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Camera/detail/GStreamerCamera.h"
#include "Platform/Portal/detail/PortalRequest.h"
#include "Platform/Runtime/FirstFrame.h"
#include "Platform/Runtime/MainLoop.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tundo::platform {

namespace {

using Route = DesktopCamera::Route;
constexpr const char* cameraInterface = "org.freedesktop.portal.Camera";
// A look for cameras is kept this long before the next call looks again.
constexpr auto probeFreshness = std::chrono::seconds(3);

// Takes the pointer by reference, because g_clear_error also sets it to null and the caller can
// then use it again.
std::string cameraError(GError*& error, const char* otherwise) {
    std::string message = error ? error->message : otherwise;
    g_clear_error(&error);
    return message;
}

// The PipeWire daemon's socket, as its clients find it.
bool pipeWireRuns() {
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    std::string name = remote && *remote ? remote : "pipewire-0";
    std::filesystem::path socket = name;
    // With no variables but XDG_RUNTIME_DIR=/run/user/1000 this gives /run/user/1000/pipewire-0.
    // An absolute PIPEWIRE_REMOTE is used as it is and needs no directory.
    if (!socket.is_absolute()) {
        const char* dir = std::getenv("PIPEWIRE_RUNTIME_DIR");
        if (!dir || !*dir) dir = std::getenv("XDG_RUNTIME_DIR");
        if (!dir || !*dir) return false;
        socket = std::filesystem::path(dir) / name;
    }
    // Shows that the socket exists, not that a daemon answers on it.
    struct stat info {};
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The cameras GStreamer's device provider for `route` lists now, the
// first one kept. `fd`: a PipeWire remote to list from (the portal's).
struct Cameras {
    bool provider = false;
    int count = 0;
    platform::detail::CameraDevice* first = nullptr;

    Cameras() = default;
    Cameras(const Cameras&) = delete;
    Cameras& operator=(const Cameras&) = delete;
    // The source gives up its pointer, so the device is released by one owner only.
    Cameras(Cameras&& o) noexcept : provider(o.provider), count(o.count), first(o.first) { o.first = nullptr; }
    ~Cameras() {
        if (first) platform::detail::gstreamerCamera()->releaseDevice(first);
    }
};

// Without GStreamer's helper the result says no provider and no cameras. The device in first now
// belongs to the returned object, whose destructor releases it.
Cameras listCameras(Route route, int fd = -1) {
    Cameras out;
    const platform::detail::GStreamerCamera* gst = platform::detail::gstreamerCamera();
    if (!gst) return out;
    const platform::detail::CameraList listed = gst->listCameras(route == Route::v4l2, fd);
    out.provider = listed.provider;
    out.count = listed.count;
    out.first = listed.first;
    return out;
}

// A /dev/video node this user may not open.
bool captureDeviceRefused() {
    // The error code keeps a /dev that cannot be opened from throwing; the loop then has no
    // entries and the answer is false.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) != 0) return true;
    }
    return false;
}

// The portal's camera interface: whether it is there, and what it sees.
std::optional<bool> portalSeesCamera(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, portal::service, portal::objectPath, "org.freedesktop.DBus.Properties", "Get",
                                                  g_variant_new("(ss)", cameraInterface, "IsCameraPresent"), G_VARIANT_TYPE("(v)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    g_clear_error(&error);
    if (!reply) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // None means the portal has no usable answer and another route should be tried; false is a
    // real answer, that the portal is there but sees no camera.
    std::optional<bool> present;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) present = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return present;
}

// How the camera is reached now; `portalSeesOne` is the portal's word on a camera.
Route routeTo(const DesktopCameraOptions& options, bool& portalSeesOne);

// Used from the main loop, the probing threads and the streams' workers. The mutex guards
// everything but options, which is filled in before the object is shared and only read afterwards.
struct CameraShared {
    DesktopCameraOptions options;
    std::mutex mutex;
    std::optional<DesktopCamera::Probe> found;
    std::chrono::steady_clock::time_point probedAt;
    bool probing = false;
    // The portal's answer this run: none until asked.
    std::optional<bool> portalAllowed;

    // Called by the background look and by an opening stream, so an opening also renews the cache.
    void keep(const DesktopCamera::Probe& probe) {
        std::lock_guard lock(mutex);
        found = probe;
        probedAt = std::chrono::steady_clock::now();
    }

    // Looks again off the main loop once the last look is old.
    void refresh(const std::shared_ptr<CameraShared>& self) {
        {
            std::lock_guard lock(mutex);
            // One look runs at a time. If it ends at second 1, calls before second 4 reuse it and
            // the first call from then on starts another.
            if (probing || (found && std::chrono::steady_clock::now() - probedAt < probeFreshness)) return;
            probing = true;
        }
        // The look runs without the mutex, since its bus calls can block for seconds and the main
        // loop takes the same mutex. The thread is detached, and its copy of self keeps this
        // object alive until it ends.
        std::thread([self] {
            auto probe = DesktopCamera::probe(self->options);
            // Has to come before the lock below: keep() locks the same mutex, which is not
            // recursive.
            self->keep(probe);
            std::lock_guard lock(self->mutex);
            self->probing = false;
        }).detach();
    }
};

// One open camera. Opening (the portal's question, finding the device,
// starting the pipeline) runs on a thread of its own; pictures land in
// `latest` on GStreamer's thread; events reach the main loop unless the
// stream is gone by then.
class DesktopCameraStream final : public CameraStream {
public:
    // The thread starts in the body, when the other members are already built, because start()
    // uses them from its first moment.
    DesktopCameraStream(std::shared_ptr<CameraShared> shared, Events events)
        : shared_(std::move(shared)), events_(std::make_shared<Events>(std::move(events))) {
        worker_ = std::thread([this] { start(); });
    }

    ~DesktopCameraStream() override {
        *alive_ = false;
        // Makes start() stop at its next check and lets the portal's question end early. The join
        // waits for the step in progress; only after it are pipeline_ and remote_ settled, as the
        // worker writes them without a lock.
        cancelled_ = true;
        if (worker_.joinable()) worker_.join();
        // Stopped before anything goes: the device is released here.
        if (pipeline_) platform::detail::gstreamerCamera()->stopPipeline(pipeline_);
        if (remote_ >= 0) ::close(remote_);
        std::lock_guard lock(frameMutex_);
        latest_.reset();
    }

    // Called from the main loop while GStreamer's thread may be storing a new picture, hence the
    // lock and the copy.
    std::optional<ui::Bitmap> latestFrame() const override {
        std::lock_guard lock(frameMutex_);
        return latest_;
    }

private:
    // The flag is tested on the main loop, at the moment of the call, so a stream destroyed there
    // meanwhile hears nothing more. The post holds its own reference to the events, so a handler
    // may destroy the stream it is being called from.
    void post(std::function<void(Events&)> call) {
        mainLoop().post([alive = alive_, events = events_, call = std::move(call)] {
            if (*alive) call(*events);
        });
    }
    void end(End how, std::string reason) {
        // The first end wins: a pipeline error that follows an earlier end is dropped, so the
        // owner is told once.
        if (ended_.exchange(true)) return;
        post([how, reason](Events& e) {
            if (e.ended) e.ended(how, reason);
        });
    }

    // The way in is looked for again (the desktop may have changed), and
    // the devices listed once, the list kept as the latest look.
    void start() {
        DesktopCamera::Probe probe;
        probe.route = routeTo(shared_->options, probe.present);
        // When this gives false, any end worth telling has already been posted.
        if (probe.route == Route::portal && !accessThroughPortal()) return;
        if (cancelled_) return;
        // The portal's cameras are PipeWire devices too, listed through the remote it gave. On the
        // other routes remote_ is still -1.
        Cameras cameras = listCameras(probe.route == Route::portal ? Route::pipeWire : probe.route, remote_);
        // On the portal route the portal's own word on a camera stands; on the others the list
        // just made decides.
        if (probe.route != Route::portal) probe.present = cameras.count > 0;
        shared_->keep(probe);
        if (!cameras.first) return end(End::failed, "no camera was found");
        // The list keeps owning the device until start() returns, so it stays valid all through
        // play(). Decoding is asked for on the V4L2 route only.
        play(cameras.first, probe.route == Route::v4l2);
    }

    // Asks the portal (once a run), then opens its PipeWire remote.
    bool accessThroughPortal() {
        std::string why;
        GDBusConnection* bus = portal::connectBus(shared_->options.portalBus, why);
        if (!bus) {
            end(End::failed, why);
            return false;
        }
        bool allowed = false;
        {
            std::lock_guard lock(shared_->mutex);
            allowed = shared_->portalAllowed == true;
        }
        // Only a remembered yes skips the question. No answer yet and a remembered no both ask.
        // The mutex is not held during the question, which can wait on the user for a long time.
        if (!allowed) {
            portal::Response answer = portal::ask(
                bus, {.interface = cameraInterface,
                      .method = "AccessCamera",
                      .parameters = [](const std::string& token) { return g_variant_new("(@a{sv})", portal::optionsWithToken(token)); },
                      .cancelled = [this] { return cancelled_.load(); },
                      .timeout = shared_->options.accessTimeout});
            // With neither a failure nor a code the stream leaves without an event; a failure is
            // reported as failed, not refused, and is not remembered.
            if (!answer.failure.empty() || !answer.code) {
                g_object_unref(bus);
                if (!answer.failure.empty()) end(End::failed, "the camera portal did not answer: " + answer.failure);
                return false;
            }
            // Code 0 grants access; any other code counts as a refusal and is remembered for
            // authorizationStatus.
            allowed = *answer.code == 0;
            {
                std::lock_guard lock(shared_->mutex);
                shared_->portalAllowed = allowed;
            }
            if (!allowed) {
                g_object_unref(bus);
                end(End::refused, "the camera portal refused");
                return false;
            }
        }
        GError* error = nullptr;
        GUnixFDList* fds = nullptr;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
            bus, portal::service, portal::objectPath, cameraInterface, "OpenPipeWireRemote", g_variant_new("(a{sv})", &options),
            G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &fds, nullptr, &error);
        g_object_unref(bus);
        if (!reply) {
            end(End::failed, "the camera portal gave no PipeWire remote: " + cameraError(error, "no answer"));
            return false;
        }
        gint32 index = -1;
        g_variant_get(reply, "(h)", &index);
        g_variant_unref(reply);
        if (fds) {
            // The reply's "h" is an index into the descriptor list, not a descriptor.
            // g_unix_fd_list_get returns a duplicate, so remote_ stays open after the list is
            // released; on failure it is -1 and the test below reports it.
            remote_ = g_unix_fd_list_get(fds, index, &error);
            g_clear_error(&error);
            g_object_unref(fds);
        }
        if (remote_ < 0) {
            end(End::failed, "the camera portal gave no PipeWire remote");
            return false;
        }
        return true;
    }

    // pipeline_ is set before anything starts, so the destructor can stop it whichever way this
    // returns.
    bool play(platform::detail::CameraDevice* device, bool decode) {
        const platform::detail::GStreamerCamera* gst = platform::detail::gstreamerCamera();
        std::string failure;
        pipeline_ = gst->makePipeline(device, decode, &sink_, &failure);
        if (!pipeline_) {
            end(End::failed, failure);
            return false;
        }
        // Last check before the device is turned on, so a stream already being destroyed does not
        // start the camera.
        if (cancelled_) return false;
        if (!gst->startPipeline(pipeline_)) {
            end(End::failed, "the camera could not be started");
            return false;
        }
        return true;
    }

    // Runs on GStreamer's thread for each picture.
    void take(const std::uint8_t* data, std::size_t stride, int width, int height) {
        ui::Bitmap picture;
        picture.width = width;
        picture.height = double(height);
        picture.bytesPerRow = stride;
        picture.description = "camera";
        // The pixels are copied, so the picture does not depend on the caller's buffer. The size
        // counts whole rows with their padding: a stride of 5120 and a height of 720 make
        // 3,686,400 bytes.
        picture.data = std::make_shared<const std::vector<std::uint8_t>>(data, data + stride * std::size_t(height));
        {
            // Held only for the move; the copying above is done before, so latestFrame() is not
            // kept waiting for it.
            std::lock_guard lock(frameMutex_);
            latest_ = std::move(picture);
        }
        // Pictures that come faster than the window takes them are told once.
        if (!framePending_->exchange(true))
            post([pending = framePending_](Events& e) {
                *pending = false;
                // The flag is already down here, so a picture that lands while the handler runs
                // posts a new event. Three pictures during one busy turn give one event, and
                // latestFrame() then returns the third.
                if (e.frame) e.frame();
            });
    }

    std::shared_ptr<CameraShared> shared_;
    std::shared_ptr<Events> events_;
    // Shared with the posted calls, because they can outlive the stream and must still be able to
    // read it.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> framePending_ = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> ended_{false};
    std::thread worker_;
    platform::detail::CameraPipeline* pipeline_ = nullptr;
    // A member because the pipeline is given its address and calls back with this as the context.
    // An end reported from there is always a failure; refusals come only from the portal's answer.
    const platform::detail::CameraSink sink_{
        .context = this,
        .frame = [](void* self, const std::uint8_t* pixels, std::size_t bytesPerRow, int width, int height) {
            static_cast<DesktopCameraStream*>(self)->take(pixels, bytesPerRow, width, height);
        },
        .ended = [](void* self, const char* reason) { static_cast<DesktopCameraStream*>(self)->end(End::failed, reason); },
    };
    int remote_ = -1;
    mutable std::mutex frameMutex_;
    std::optional<ui::Bitmap> latest_;
};

} // namespace

DesktopCameraOptions DesktopCameraOptions::fromSettings(const InfoDictionary& settings) {
    DesktopCameraOptions options;
    if (auto bus = settings.text("TundoCameraPortalBus")) options.portalBus = *bus;
    return options;
}

namespace {

// Tries the portal, then PipeWire, then V4L2. portalSeesOne is written only when the portal is
// chosen; otherwise the caller's value stays and the caller works it out from the device list.
Route routeTo(const DesktopCameraOptions& options, bool& portalSeesOne) {
    if (options.portalBus != "off") {
        std::string why;
        if (GDBusConnection* bus = portal::connectBus(options.portalBus, why)) {
            auto present = portalSeesCamera(bus);
            g_object_unref(bus);
            // Any answer selects the portal, even a no: with the portal there but no camera seen,
            // the route is portal and present is false.
            if (present) {
                portalSeesOne = *present;
                return Route::portal;
            }
        }
    }
    // Both are needed, the daemon's socket and a GStreamer provider for it. V4L2 is the last
    // resort and is returned untested; probe() turns it into none if it has no provider.
    if (pipeWireRuns())
        if (const platform::detail::GStreamerCamera* gst = platform::detail::gstreamerCamera(); gst && gst->hasPipeWireProvider()) return Route::pipeWire;
    return Route::v4l2;
}

} // namespace

DesktopCamera::Probe DesktopCamera::probe(const DesktopCameraOptions& options) {
    Probe probe;
    probe.route = routeTo(options, probe.present);
    // The portal's word is enough here, so no device is listed and the user is not asked for
    // access just by looking.
    if (probe.route == Route::portal) return probe;
    Cameras cameras = listCameras(probe.route);
    if (!cameras.provider) probe.route = Route::none;
    probe.present = cameras.count > 0;
    // With no camera listed but a /dev/video0 this user may not read and write, restricted becomes
    // true. One listed camera is enough to make it false.
    if (probe.route == Route::v4l2) probe.restricted = !probe.present && captureDeviceRefused();
    return probe;
}

// The closures and the streams they open share one state, so an answer given to one stream counts
// for the next.
Camera::System DesktopCamera::system(DesktopCameraOptions options) {
    auto shared = std::make_shared<CameraShared>();
    shared->options = std::move(options);
    // Looked for once the window shows (GStreamer is loaded then, not with
    // the program), so a screen offering a photo knows by the time it opens.
    afterFirstFrame([shared] { shared->refresh(shared); });
    Camera::System system = Camera::none();
    system.isAvailable = [shared] {
        // Must come before the lock, as refresh() takes the same mutex. It does not wait for the
        // new look: the answer is the previous one, and false before the first look has ended.
        shared->refresh(shared);
        std::lock_guard lock(shared->mutex);
        return shared->found && shared->found->present;
    };
    system.authorizationStatus = [shared] {
        shared->refresh(shared);
        std::lock_guard lock(shared->mutex);
        if (!shared->found) return CameraAuthorizationStatus::notDetermined;
        switch (shared->found->route) {
        case Route::portal:
            // The portal's permission is known only after an opening has asked for it in this run,
            // so until then the status is notDetermined even with a camera present.
            if (!shared->portalAllowed) return CameraAuthorizationStatus::notDetermined;
            return *shared->portalAllowed ? CameraAuthorizationStatus::authorized : CameraAuthorizationStatus::denied;
        case Route::pipeWire:
        case Route::v4l2:
            // Only a V4L2 look sets restricted; on the PipeWire route the status is authorized,
            // even when no camera is present.
            if (shared->found->restricted) return CameraAuthorizationStatus::restricted;
            return CameraAuthorizationStatus::authorized;
        case Route::none: break;
        }
        return CameraAuthorizationStatus::notDetermined;
    };
    // Returns a stream at once, before anything is known of the device; a refusal or failure
    // follows as an ended event.
    system.open = [shared](CameraStream::Events events) -> std::unique_ptr<CameraStream> {
        return std::make_unique<DesktopCameraStream>(shared, std::move(events));
    };
    system.askAgain = [shared] {
        std::lock_guard lock(shared->mutex);
        // Back to no answer, so on the portal route the status reads notDetermined again.
        shared->portalAllowed.reset();
    };
    return system;
}

} // namespace tundo::platform
