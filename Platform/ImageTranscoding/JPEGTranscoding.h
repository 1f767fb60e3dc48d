#pragma once

// Re-encoding a picture as JPEG, in place of the platform's image decoder
// and its JPEG encoder: JPEG, PNG, WebP and GIF (its first frame) pictures
// are read, turned upright by their EXIF orientation and written as JPEG
// without metadata (no camera, time or place leaves the device). libvips
// and libjpeg are the picture codec module's (Images/detail/PictureCodec.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

// Pictures with more pixels than this are refused from their header, before
// anything is decoded (160 MB of pixels): a hostile file must not take the
// memory.
inline constexpr std::int64_t maxTranscodedPixels = 40'000'000;

// The platform's quality scale of 0...1 onto JPEG encoders' 1...100.
inline int jpegEncoderQuality(double quality) {
    double q = quality * 100;
    if (!(q >= 1)) q = 1;
    if (q > 100) q = 100;
    return int(q + 0.5);
}

// The JPEG bytes of the picture in `data` at `quality` (0 to 1, as the
// platform's encoder takes it). Transparent parts are laid on white.
// Nothing when the bytes are no picture this layer reads, are damaged,
// hold more than maxTranscodedPixels, or cannot be encoded.
std::optional<std::string> transcodeToJPEG(std::string_view data, double quality);

// The JPEG bytes of raw pixels as a camera gives them (4 bytes each: blue,
// green, red, unused; rows of `bytesPerRow`), at full size and `quality`
// (0 to 1). Nothing for an empty or inconsistent picture.
std::optional<std::string> encodePixelsAsJPEG(const std::uint8_t* pixels, std::size_t size, int width, int height,
                                              std::size_t bytesPerRow, double quality);

} // namespace tundo::platform
