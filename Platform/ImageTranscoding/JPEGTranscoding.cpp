#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/detail/PictureCodec.h"

namespace tundo::platform {

std::optional<std::string> transcodeToJPEG(std::string_view data, double quality) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->transcodeToJPEG(data, quality) : std::nullopt;
}

} // namespace tundo::platform
