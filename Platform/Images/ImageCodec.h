#pragma once

// Pictures as pixels, for the image caches: decoding, shrinking to a
// thumbnail and encoding. PNG only: the desktop renderer draws PNG, and no
// other codec is in the dependency set, so any other format does not decode.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tundo::platform {

struct PixelImage {
    int width = 0;
    int height = 0;
    // 8-bit RGBA with straight (not premultiplied) alpha, rows top to bottom.
    std::vector<std::uint8_t> rgba;
};

// Pictures with more pixels than this are refused rather than decoded whole
// (160 MB of pixels): a thumbnail never needs them, and a hostile file must
// not take the memory.
inline constexpr std::int64_t maxDecodedPixels = 40'000'000;

// Nothing when `data` is not a PNG this layer reads, is damaged, or is larger
// than maxDecodedPixels.
std::optional<PixelImage> decodeImage(const std::uint8_t* data, std::size_t size);
inline std::optional<PixelImage> decodeImage(const std::vector<std::uint8_t>& data) {
    return decodeImage(data.data(), data.size());
}

// The image scaled so that its longer side is `maxPixelSize` pixels (rounded,
// at least 1 pixel a side), averaging the pixels each output pixel covers.
// An image already within the size is returned as it is: never enlarged.
PixelImage thumbnail(const PixelImage& image, double maxPixelSize);

// PNG bytes of the image; nothing when it cannot be encoded (no pixels).
std::optional<std::vector<std::uint8_t>> encodePNG(const PixelImage& image);

} // namespace tundo::platform
