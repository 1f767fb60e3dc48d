#include "Platform/Images/ImageCodec.h"

#include "Platform/Images/detail/VipsImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tundo::platform {

namespace {

std::optional<PixelImage> pixelsOf(VipsImage* image) {
    auto rgba = detail::asRgba(image);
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

} // namespace

std::optional<PixelImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    auto image = detail::openPicture(data, size, maxDecodedPixels);
    if (!image) return std::nullopt;
    auto turned = detail::upright(image.get());
    if (!turned) return std::nullopt;
    return pixelsOf(turned.get());
}

std::optional<PixelImage> decodeThumbnail(const std::uint8_t* data, std::size_t size, double maxPixelSize) {
    if (!std::isfinite(maxPixelSize)) return decodeImage(data, size);
    // The header first: the thumbnail's own loader is not asked about a
    // picture of too many pixels.
    if (!detail::openPicture(data, size, maxDecodedPixels)) return std::nullopt;
    const int side = int(std::clamp(std::lround(maxPixelSize), 1L, long(1) << 24));
    detail::VipsRef small;
    if (vips_thumbnail_buffer(const_cast<std::uint8_t*>(data), size, small.out(), side, "height", side, "size",
                              VIPS_SIZE_DOWN, "option_string", "fail_on=error", nullptr) != 0) {
        vips_error_clear();
        return std::nullopt;
    }
    return pixelsOf(small.get());
}

PixelImage thumbnail(const PixelImage& image, double maxPixelSize) {
    const int longer = std::max(image.width, image.height);
    if (longer <= 0) return image;
    double limit = std::isfinite(maxPixelSize) ? std::max(1.0, maxPixelSize) : double(longer);
    if (double(longer) <= limit) return image;

    double factor = limit / double(longer);
    int w = std::max(1, int(std::lround(image.width * factor)));
    int h = std::max(1, int(std::lround(image.height * factor)));

    // Each source pixel goes to the output pixel it falls in; colours are
    // summed premultiplied so transparent pixels do not darken the edges.
    std::vector<double> sums(std::size_t(w) * std::size_t(h) * 4, 0.0);
    std::vector<std::uint32_t> counts(std::size_t(w) * std::size_t(h), 0);
    std::vector<int> column(image.width);
    for (int x = 0; x < image.width; ++x) column[x] = int(std::int64_t(x) * w / image.width);
    for (int y = 0; y < image.height; ++y) {
        int oy = int(std::int64_t(y) * h / image.height);
        const std::uint8_t* row = image.rgba.data() + std::size_t(y) * std::size_t(image.width) * 4;
        for (int x = 0; x < image.width; ++x) {
            std::size_t o = std::size_t(oy) * std::size_t(w) + std::size_t(column[x]);
            const std::uint8_t* p = row + std::size_t(x) * 4;
            double a = p[3];
            sums[o * 4 + 0] += p[0] * a;
            sums[o * 4 + 1] += p[1] * a;
            sums[o * 4 + 2] += p[2] * a;
            sums[o * 4 + 3] += a;
            ++counts[o];
        }
    }
    PixelImage out;
    out.width = w;
    out.height = h;
    out.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t o = 0; o < counts.size(); ++o) {
        double alpha = sums[o * 4 + 3];
        std::uint8_t* q = out.rgba.data() + o * 4;
        if (counts[o] == 0 || alpha <= 0) {
            std::memset(q, 0, 4);
            continue;
        }
        for (int c = 0; c < 3; ++c) q[c] = std::uint8_t(std::clamp(std::lround(sums[o * 4 + c] / alpha), 0L, 255L));
        q[3] = std::uint8_t(std::clamp(std::lround(alpha / counts[o]), 0L, 255L));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> encodePNG(const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return std::nullopt;
    detail::ensureVips();
    detail::VipsRef pixels(vips_image_new_from_memory(image.rgba.data(), image.rgba.size(), image.width, image.height, 4,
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

} // namespace tundo::platform
