#include "Platform/Images/detail/VipsImages.h"

#include <vips/vector.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace tundo::platform::detail {

std::optional<PictureFormat> sniffPicture(const std::uint8_t* data, std::size_t size) {
    if (!data) return std::nullopt;
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureFormat::jpeg;
    if (size >= 8 && std::memcmp(data, png, 8) == 0) return PictureFormat::png;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return PictureFormat::webp;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) return PictureFormat::gif;
    return std::nullopt;
}

void ensureVips() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("tundo") != 0) throw std::runtime_error("libvips does not start");
        vips_block_untrusted_set(TRUE);
        vips_operation_block_set("VipsForeignLoad", TRUE);
        for (const char* loader : {"VipsForeignLoadJpegBuffer", "VipsForeignLoadPngBuffer", "VipsForeignLoadWebpBuffer",
                                   "VipsForeignLoadNsgifBuffer"})
            vips_operation_block_set(loader, FALSE);
        vips_cache_set_max(0);
        // No run-time compiled (ORC) paths: with pictures decoded on two
        // threads at once, freeing a pipeline crashed inside orc_code_free.
        // The plain paths cost little at the sizes pictures are shown here.
        vips_vector_set_enabled(FALSE);
        // One worker per pipeline: with several, a worker that meets a broken
        // picture stops the pool while another is taking work, and libvips
        // aborts the process on its own assertion. Pictures are decoded off
        // the main loop, on our pool's threads, so little is lost.
        vips_concurrency_set(1);
        // Decoding errors are answered as "no picture"; libvips' own warnings
        // on stderr say nothing more.
        g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO),
                          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

namespace {

const char* loaderFor(PictureFormat format) {
    switch (format) {
    case PictureFormat::jpeg: return "jpegload_buffer";
    case PictureFormat::png: return "pngload_buffer";
    case PictureFormat::webp: return "webpload_buffer";
    case PictureFormat::gif: return "gifload_buffer";
    }
    return nullptr;
}

} // namespace

VipsRef openPicture(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels) {
    auto format = sniffPicture(data, size);
    if (!format) return {};
    ensureVips();
    // The loader of the sniffed format, called by name: bytes never reach a
    // loader chosen by libvips' own guess. Only the header is read here.
    VipsBlob* blob = vips_blob_new(nullptr, data, size);
    VipsRef image;
    int failed = vips_call(loaderFor(*format), blob, image.out(), "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
    vips_area_unref(VIPS_AREA(blob));
    if (failed || !image) {
        vips_error_clear();
        return {};
    }
    const std::int64_t width = vips_image_get_width(image.get()), height = vips_image_get_height(image.get());
    if (width <= 0 || height <= 0 || width > maxPixels / height) return {};
    return image;
}

VipsRef upright(VipsImage* image) {
    VipsRef out;
    if (vips_autorot(image, out.out(), nullptr) != 0) {
        vips_error_clear();
        return {};
    }
    return out;
}

VipsRef asRgba(VipsImage* image) {
    VipsRef srgb;
    if (vips_colourspace(image, srgb.out(), VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
        vips_error_clear();
        return {};
    }
    VipsRef bytes;
    if (vips_cast_uchar(srgb.get(), bytes.out(), nullptr) != 0) {
        vips_error_clear();
        return {};
    }
    if (vips_image_get_bands(bytes.get()) == 4) return bytes;
    VipsRef rgba;
    int failed = vips_image_get_bands(bytes.get()) == 3 ? vips_addalpha(bytes.get(), rgba.out(), nullptr)
                                                       : vips_extract_band(bytes.get(), rgba.out(), 0, "n", 4, nullptr);
    if (failed || vips_image_get_bands(rgba.get()) != 4) {
        vips_error_clear();
        return {};
    }
    return rgba;
}

} // namespace tundo::platform::detail
