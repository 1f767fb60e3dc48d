#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/detail/VipsImages.h"

namespace tundo::platform {

namespace {

detail::VipsRef failed() {
    vips_error_clear();
    return {};
}

// Upright 8-bit sRGB without alpha: JPEG has none, so transparency is laid
// on white.
detail::VipsRef opaqueRgb(VipsImage* image) {
    detail::VipsRef turned = detail::upright(image);
    if (!turned) return {};
    detail::VipsRef srgb;
    if (vips_colourspace(turned.get(), srgb.out(), VIPS_INTERPRETATION_sRGB, nullptr) != 0) return failed();
    detail::VipsRef flat;
    if (vips_image_hasalpha(srgb.get())) {
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        int result = vips_flatten(srgb.get(), flat.out(), "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        if (result != 0) return failed();
    } else {
        flat = std::move(srgb);
    }
    detail::VipsRef bytes;
    if (vips_cast_uchar(flat.get(), bytes.out(), nullptr) != 0) return failed();
    return bytes;
}

} // namespace

std::optional<std::string> transcodeToJPEG(std::string_view data, double quality) {
    auto image = detail::openPicture(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), maxTranscodedPixels);
    if (!image) return std::nullopt;
    auto rgb = opaqueRgb(image.get());
    if (!rgb) return std::nullopt;
    // The platform's scale of 0...1 onto the encoder's 1...100.
    double q = quality * 100;
    if (!(q >= 1)) q = 1;
    if (q > 100) q = 100;
    void* buffer = nullptr;
    std::size_t size = 0;
    if (vips_jpegsave_buffer(rgb.get(), &buffer, &size, "Q", int(q + 0.5), "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        return std::nullopt;
    }
    std::string out(static_cast<const char*>(buffer), size);
    g_free(buffer);
    return out;
}

} // namespace tundo::platform
