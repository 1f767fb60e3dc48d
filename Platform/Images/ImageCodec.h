#pragma once

// Pictures as pixels, for the image caches and the desktop renderer:
// decoding JPEG, PNG, WebP and GIF (its first frame) with libvips, upright by
// their EXIF orientation, shrinking to a thumbnail and encoding PNG. The
// bytes are untrusted: the format is sniffed from them, only those four
// loaders are enabled, and a picture declaring too many pixels is refused
// from its header before anything is decoded. Decoding takes time: callers
// run it off the main loop.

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

// Loads the codec and starts libvips on the background executor, for
// pictures sure to come soon from the network (those of the Home a sign-in
// opens): their first decode then neither waits for the sixty-odd libraries
// nor loads them beside the frame they show in. From any thread.
void preloadImageCodec();

// Nothing when `data` is no JPEG, PNG, WebP or GIF, is damaged, or declares
// more than maxDecodedPixels (counted before it is turned upright).
std::optional<PixelImage> decodeImage(const std::uint8_t* data, std::size_t size);
inline std::optional<PixelImage> decodeImage(const std::vector<std::uint8_t>& data) {
    return decodeImage(data.data(), data.size());
}

// The picture decoded straight to a thumbnail whose longer side is at most
// `maxPixelSize` pixels (at least 1; never enlarged), upright: JPEG and WebP
// shrink while they load, so a large photo never lies in memory whole. The
// same refusals as decodeImage.
std::optional<PixelImage> decodeThumbnail(const std::uint8_t* data, std::size_t size, double maxPixelSize);
inline std::optional<PixelImage> decodeThumbnail(const std::vector<std::uint8_t>& data, double maxPixelSize) {
    return decodeThumbnail(data.data(), data.size(), maxPixelSize);
}

// The image scaled so that its longer side is `maxPixelSize` pixels (rounded,
// at least 1 pixel a side), averaging the pixels each output pixel covers.
// An image already within the size is returned as it is: never enlarged.
PixelImage thumbnail(const PixelImage& image, double maxPixelSize);

// The pixel size of PNG bytes that are whole: the signature, the header
// chunk, then chunks whose lengths fit and whose checksums hold, through the
// end chunk, declaring at most maxDecodedPixels. Nothing otherwise. It reads
// no pixels and needs no codec: for the caches' own files, which a damaged
// or cut copy fails.
struct PixelSize {
    int width = 0;
    int height = 0;
};
std::optional<PixelSize> wholePNGSize(const std::uint8_t* data, std::size_t size);
inline std::optional<PixelSize> wholePNGSize(const std::vector<std::uint8_t>& data) {
    return wholePNGSize(data.data(), data.size());
}

// PNG bytes of the image; nothing when it cannot be encoded (no pixels).
std::optional<std::vector<std::uint8_t>> encodePNG(const PixelImage& image);

} // namespace tundo::platform
