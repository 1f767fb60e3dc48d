// The picture codec module (detail/PictureCodec.h): decoding, encoding and
// transcoding with libvips, and QR codes' pictures, loaded by the program the
// first time it needs a picture. Only its entry point is seen from outside.

#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Platform/Images/detail/PictureCodec.h"
#include "Platform/Images/detail/VipsImages.h"

#include <algorithm>
#include <cmath>

namespace tundo::platform::detail {

namespace {

std::optional<PixelImage> pixelsOf(VipsImage* image) {
    auto rgba = asRgba(image);
    if (!rgba) return std::nullopt;
    std::size_t size = 0;
    void* memory = vips_image_write_to_memory(rgba.get(), &size);
    if (!memory) {
        vips_error_clear();
        return std::nullopt;
    }
    PixelImage out;
    out.width = vips_image_get_width(rgba.get());
    out.height = vips_image_get_height(rgba.get());
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    if (size == std::size_t(out.width) * std::size_t(out.height) * 4) out.rgba.assign(bytes, bytes + size);
    g_free(memory);
    if (out.rgba.empty()) return std::nullopt;
    return out;
}

std::optional<PixelImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    auto image = openPicture(data, size, maxDecodedPixels);
    if (!image) return std::nullopt;
    auto turned = upright(image.get());
    if (!turned) return std::nullopt;
    return pixelsOf(turned.get());
}

std::optional<PixelImage> decodeThumbnail(const std::uint8_t* data, std::size_t size, double maxPixelSize) {
    if (!std::isfinite(maxPixelSize)) return decodeImage(data, size);
    // The header first: the thumbnail's own loader is not asked about a
    // picture of too many pixels.
    if (!openPicture(data, size, maxDecodedPixels)) return std::nullopt;
    const int side = int(std::clamp(std::lround(maxPixelSize), 1L, long(1) << 24));
    VipsRef small;
    if (vips_thumbnail_buffer(const_cast<std::uint8_t*>(data), size, small.out(), side, "height", side, "size",
                              VIPS_SIZE_DOWN, "option_string", "fail_on=error", nullptr) != 0) {
        vips_error_clear();
        return std::nullopt;
    }
    return pixelsOf(small.get());
}

std::optional<std::vector<std::uint8_t>> encodePNG(const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return std::nullopt;
    ensureVips();
    VipsRef pixels(vips_image_new_from_memory(image.rgba.data(), image.rgba.size(), image.width, image.height, 4,
                                                      VIPS_FORMAT_UCHAR));
    if (!pixels) {
        vips_error_clear();
        return std::nullopt;
    }
    vips_image_set_int(pixels.get(), "interpretation", VIPS_INTERPRETATION_sRGB);
    void* buffer = nullptr;
    std::size_t size = 0;
    // The caches' thumbnails are written once and read often: the fastest
    // compression costs a little space and saves most of the encoding time.
    if (vips_pngsave_buffer(pixels.get(), &buffer, &size, "compression", 1, "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + size);
    g_free(buffer);
    return out;
}

VipsRef failed() {
    vips_error_clear();
    return {};
}

// Upright 8-bit sRGB without alpha: JPEG has none, so transparency is laid
// on white.
VipsRef opaqueRgb(VipsImage* image) {
    VipsRef turned = upright(image);
    if (!turned) return {};
    VipsRef srgb;
    if (vips_colourspace(turned.get(), srgb.out(), VIPS_INTERPRETATION_sRGB, nullptr) != 0) return failed();
    VipsRef flat;
    if (vips_image_hasalpha(srgb.get())) {
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        int result = vips_flatten(srgb.get(), flat.out(), "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        if (result != 0) return failed();
    } else {
        flat = std::move(srgb);
    }
    VipsRef bytes;
    if (vips_cast_uchar(flat.get(), bytes.out(), nullptr) != 0) return failed();
    return bytes;
}

std::optional<std::string> transcodeToJPEG(std::string_view data, double quality) {
    auto image = openPicture(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), maxTranscodedPixels);
    if (!image) return std::nullopt;
    auto rgb = opaqueRgb(image.get());
    if (!rgb) return std::nullopt;
    void* buffer = nullptr;
    std::size_t size = 0;
    if (vips_jpegsave_buffer(rgb.get(), &buffer, &size, "Q", jpegEncoderQuality(quality), "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        return std::nullopt;
    }
    std::string out(static_cast<const char*>(buffer), size);
    g_free(buffer);
    return out;
}

std::vector<std::uint8_t> qrCodePNG(const QRCodeMatrix& matrix, int scale) {
    if (scale < 1) scale = 1;
    if (matrix.width <= 0) return {};
    // One grey byte per module, black or white, grown to `scale` pixels a
    // side and written with one bit per pixel.
    std::vector<std::uint8_t> grey(matrix.modules.size());
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = matrix.modules[i] ? 0 : 255;
    ensureVips();
    VipsRef modules(vips_image_new_from_memory(grey.data(), grey.size(), matrix.width, matrix.width, 1, VIPS_FORMAT_UCHAR));
    VipsRef scaled;
    void* buffer = nullptr;
    std::size_t size = 0;
    if (!modules || vips_zoom(modules.get(), scaled.out(), scale, scale, nullptr) != 0 ||
        vips_pngsave_buffer(scaled.get(), &buffer, &size, "bitdepth", 1, "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> png(bytes, bytes + size);
    g_free(buffer);
    return png;
}

// A libvips that does not start fails the first decode instead.
void startVips() {
    try {
        ensureVips();
    } catch (const std::exception&) {
    }
}

} // namespace

} // namespace tundo::platform::detail

extern "C" __attribute__((visibility("default"))) const tundo::platform::detail::PictureCodec* tundo_picture_codec() {
    using namespace tundo::platform::detail;
    static const PictureCodec codec{
        .decodeImage = decodeImage,
        .decodeThumbnail = decodeThumbnail,
        .encodePNG = encodePNG,
        .transcodeToJPEG = transcodeToJPEG,
        .qrCodePNG = qrCodePNG,
        .encodePixelsAsJPEG = libjpegEncode,
        .encodeQRCode = qrencodeMatrix,
        .start = startVips,
    };
    return &codec;
}
