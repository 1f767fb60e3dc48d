/*
 * Asks for the camera module's table on the first call and keeps the answer, so a failed load
 * isn't retried.
 */
#include "Platform/Camera/detail/GStreamerCamera.h"

#include "Platform/Config/ModuleTable.h"

namespace tundo::platform::detail {

const GStreamerCamera* gstreamerCamera() {
    static const GStreamerCamera* const camera =
        loadModuleTable<GStreamerCamera>(gstreamerCameraModule, gstreamerCameraEntry, "no camera can be used");
    return camera;
}

} // namespace tundo::platform::detail
