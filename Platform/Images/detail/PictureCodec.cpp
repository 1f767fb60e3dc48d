/*
 * Fetches the codec module's table on the first call and gives later callers the same pointer,
 * null included.
 */
#include "Platform/Images/detail/PictureCodec.h"

#include "Platform/Config/ModuleTable.h"

namespace tundo::platform::detail {

const PictureCodec* pictureCodec() {
    static const PictureCodec* const codec =
        loadModuleTable<PictureCodec>(pictureCodecModule, pictureCodecEntry, "pictures cannot be shown");
    return codec;
}

} // namespace tundo::platform::detail
