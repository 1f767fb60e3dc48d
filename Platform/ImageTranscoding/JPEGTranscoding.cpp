/*
 * Forwards both encodings to the picture codec, giving nothing when there is none. Raw pixels are
 * checked here first, because the buffer's size is not passed on.
 */
#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/detail/PictureCodec.h"

namespace tundo::platform {

std::optional<std::string> transcodeToJPEG(std::string_view data, double quality) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->transcodeToJPEG(data, quality) : std::nullopt;
}

std::optional<std::string> encodePixelsAsJPEG(const std::uint8_t* pixels, std::size_t size, int width, int height,
                                              std::size_t bytesPerRow, double quality) {
    // The last row needs its pixels but not its padding: 2 x 2 pixels at 16 bytes a row take 16 +
    // 8 = 24 bytes.
    if (!pixels || width <= 0 || height <= 0 || std::int64_t(width) * height > maxTranscodedPixels ||
        bytesPerRow < std::size_t(width) * 4 || size < bytesPerRow * std::size_t(height - 1) + std::size_t(width) * 4)
        return std::nullopt;
    const auto* codec = detail::pictureCodec();
    return codec ? codec->encodePixelsAsJPEG(pixels, width, height, bytesPerRow, quality) : std::nullopt;
}

} // namespace tundo::platform
