#pragma once

// Pictures made in the tests themselves, in every format the window decodes,
// with libvips' own encoders.

#include "Platform/Images/ImageCodec.h"

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tundo::testing {

inline platform::PixelImage filled(int width, int height, std::array<std::uint8_t, 4> rgba) {
    platform::PixelImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
    return image;
}

// Left half red, right half blue, opaque.
inline platform::PixelImage halves(int width, int height) {
    platform::PixelImage image = filled(width, height, {220, 20, 20, 255});
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            auto* p = image.rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            p[0] = 20, p[1] = 20, p[2] = 220;
        }
    return image;
}

// `saver` is a libvips save-to-buffer operation ("jpegsave_buffer", ...);
// `orientation` goes into the EXIF data (JPEG) when not 1; `pageHeight`
// makes the picture an animation of frames that tall (GIF).
inline std::vector<std::uint8_t> encodedWith(const char* saver, const platform::PixelImage& pixels, int orientation = 1,
                                             int pageHeight = 0) {
    struct Ref {
        VipsImage* image = nullptr;
        ~Ref() {
            if (image) g_object_unref(image);
        }
    };
    if (VIPS_INIT("tests") != 0) ADD_FAILURE() << "libvips does not start";
    Ref image{vips_image_new_from_memory_copy(pixels.rgba.data(), pixels.rgba.size(), pixels.width, pixels.height, 4,
                                              VIPS_FORMAT_UCHAR)};
    EXPECT_TRUE(image.image);
    if (!image.image) return {};
    if (orientation != 1) vips_image_set_int(image.image, VIPS_META_ORIENTATION, orientation);
    if (pageHeight > 0) vips_image_set_int(image.image, VIPS_META_PAGE_HEIGHT, pageHeight);
    const bool jpeg = std::string(saver) == "jpegsave_buffer";
    // Opaque pictures without alpha: JPEG has none, and GIF's encoder would
    // spend a colour on it.
    Ref flat;
    vips_extract_band(image.image, &flat.image, 0, "n", 3, nullptr);
    VipsBlob* blob = nullptr;
    int result = jpeg ? vips_call(saver, flat.image, &blob, "Q", 95, nullptr) : vips_call(saver, flat.image, &blob, nullptr);
    EXPECT_EQ(result, 0) << saver << ": " << vips_error_buffer();
    if (result != 0 || !blob) return {};
    std::size_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(vips_blob_get(blob, &size));
    std::vector<std::uint8_t> bytes(data, data + size);
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

} // namespace tundo::testing
