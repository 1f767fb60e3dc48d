// tundo-camera.so: the camera's GStreamer pipelines (GStreamerCamera.h), for
// the program to load when it first looks for a camera.

#include "Platform/Camera/detail/GStreamerCamera.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <mutex>

namespace tundo::platform::detail {

// Owns one reference to the device, taken in listCameras and dropped in releaseDevice.
struct CameraDevice {
    GstDevice* device;
};
// The one reference held here keeps the whole chain alive: source and tail belong to the
// pipeline's bin.
struct CameraPipeline {
    GstElement* pipeline;
};

} // namespace tundo::platform::detail

namespace {

using namespace tundo::platform::detail;

// Must run before any other GStreamer call. makePipeline doesn't call it, since its device can
// only come from listCameras, which does.
void startGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// Copies the message before freeing the error that owns it, and leaves the caller's pointer null.
// A null error gives `otherwise`.
std::string errorText(GError*& error, const char* otherwise) {
    std::string message = error ? error->message : otherwise;
    g_clear_error(&error);
    return message;
}

bool hasPipeWireProvider() {
    startGStreamer();
    GstDeviceProviderFactory* factory = gst_device_provider_factory_find("pipewiredeviceprovider");
    if (!factory) return false;
    gst_object_unref(factory);
    return true;
}

// V4L2 devices pass on their class alone; a PipeWire node must also carry the role. g_strcmp0
// takes a null string, so a node without a role is simply no camera.
bool isCamera(GstDevice* device, bool v4l2) {
    if (!gst_device_has_classes(device, "Video/Source")) return false;
    if (v4l2) return true;
    GstStructure* properties = gst_device_get_properties(device);
    bool camera = properties && g_strcmp0(gst_structure_get_string(properties, "media.role"), "Camera") == 0;
    if (properties) gst_structure_free(properties);
    return camera;
}

// It probes without keeping anything open.
CameraList listCameras(bool v4l2, int fd) {
    startGStreamer();
    CameraList out;
    GstDeviceProvider* provider = gst_device_provider_factory_get_by_name(v4l2 ? "v4l2deviceprovider" : "pipewiredeviceprovider");
    if (!provider) return out;
    out.provider = true;
    // A negative fd leaves the provider on its default connection.
    if (fd >= 0) g_object_set(provider, "fd", fd, nullptr);
    GList* devices = gst_device_provider_get_devices(provider);
    for (GList* d = devices; d; d = d->next) {
        auto* device = GST_DEVICE(d->data);
        if (!isCamera(device, v4l2)) continue;
        // With three devices of which the last two are cameras, count ends at 2 and `first` is the
        // second device. It takes a reference of its own because freeing the list below drops the
        // list's.
        if (++out.count == 1) out.first = new CameraDevice{GST_DEVICE(gst_object_ref(device))};
    }
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(provider);
    return out;
}

void releaseDevice(CameraDevice* device) {
    if (!device) return;
    gst_object_unref(device->device);
    delete device;
}

// Runs on a streaming thread for each new sample. The pixels are mapped only around the sink's
// call, so a sink that wants them later must copy them.
void take(GstAppSink* appSink, const CameraSink* sink) {
    GstSample* sample = gst_app_sink_pull_sample(appSink);
    // Null when the stream has ended or is being stopped.
    if (!sample) return;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoFrame frame;
    if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
        // The stride goes along because rows may be padded: a 640-pixel BGRx row holds 2560 bytes,
        // but the next row may start further on.
        sink->frame(sink->context, static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                    std::size_t(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)), GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame));
        gst_video_frame_unmap(&frame);
    }
    gst_sample_unref(sample);
}

// Also serves a pipeline that was never started, as when linking fails. Don't call it from a sink
// callback: those run on streaming threads, which the change to NULL waits for.
void stopPipeline(CameraPipeline* made) {
    if (!made) return;
    // Comes first: once the streaming threads have ended, no picture can reach the sink, and the
    // handler can be taken off.
    gst_element_set_state(made->pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(made->pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(made->pipeline);
    delete made;
}

CameraPipeline* makePipeline(CameraDevice* device, bool decode, const CameraSink* sink, std::string* failure) {
    GstElement* source = gst_device_create_element(device->device, "camera");
    GError* error = nullptr;
    // The appsink holds one picture and drops the older, so a slow sink gets the newest instead of
    // a growing delay; sync=false hands pictures over without waiting for the clock. TRUE gives
    // the bin an outer pad for its unlinked input, which the link to the source needs.
    GstElement* tail = gst_parse_bin_from_description(
        decode ? "decodebin ! videoconvert ! video/x-raw,format=BGRx ! appsink name=frames max-buffers=1 drop=true sync=false"
               : "videoconvert ! video/x-raw,format=BGRx ! appsink name=frames max-buffers=1 drop=true sync=false",
        TRUE, &error);
    // Neither element has a bin to own it yet, so whichever was made is released here.
    if (!source || !tail) {
        if (source) gst_object_unref(source);
        if (tail) gst_object_unref(tail);
        *failure = "the camera's pipeline could not be made: " + errorText(error, "no element");
        return nullptr;
    }
    auto* made = new CameraPipeline{gst_pipeline_new("tundo-camera")};
    // The bin owns both elements from here on, so stopPipeline alone cleans up after a later
    // failure.
    gst_bin_add_many(GST_BIN(made->pipeline), source, tail, nullptr);
    if (!gst_element_link(source, tail)) {
        stopPipeline(made);
        *failure = "the camera's pictures could not be taken in";
        return nullptr;
    }
    GstElement* appSink = gst_bin_get_by_name(GST_BIN(tail), "frames");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* s, gpointer to) -> GstFlowReturn {
        take(s, static_cast<const CameraSink*>(to));
        return GST_FLOW_OK;
    };
    // GStreamer copies the callbacks struct, but keeps only the pointer to the sink and has no
    // destroy function for it; the caller still owns it.
    gst_app_sink_set_callbacks(GST_APP_SINK(appSink), &callbacks, const_cast<CameraSink*>(sink), nullptr);
    gst_object_unref(appSink);
    GstBus* bus = gst_element_get_bus(made->pipeline);
    // The handler runs on the thread that posts the message, so no main loop is needed to learn of
    // an error or the end. Dropping every message keeps them from piling up on a bus nobody reads.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer to) -> GstBusSyncReply {
            const auto* s = static_cast<const CameraSink*>(to);
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                s->ended(s->context, errorText(error, "the camera failed").c_str());
            } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                s->ended(s->context, "the camera stopped");
            }
            return GST_BUS_DROP;
        },
        const_cast<CameraSink*>(sink), nullptr);
    gst_object_unref(bus);
    return made;
}

// A change still under way counts as started; a device that fails after that is reported through
// the sink's `ended`.
bool startPipeline(CameraPipeline* made) { return gst_element_set_state(made->pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE; }

// A change to the table's members needs a new currentLayout, the only thing the loader compares.
const GStreamerCamera table{
    .layout = GStreamerCamera::currentLayout,
    .hasPipeWireProvider = &hasPipeWireProvider,
    .listCameras = &listCameras,
    .releaseDevice = &releaseDevice,
    .makePipeline = &makePipeline,
    .startPipeline = &startPipeline,
    .stopPipeline = &stopPipeline,
};

} // namespace

// Unmangled and exported so that dlsym finds it; the name must stay equal to gstreamerCameraEntry.
extern "C" __attribute__((visibility("default"))) const GStreamerCamera* tundo_gstreamer_camera() { return &table; }
