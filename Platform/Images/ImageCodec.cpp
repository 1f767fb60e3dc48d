#include "Platform/Images/ImageCodec.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tundo::platform {

std::optional<PixelImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
    if (image.width == 0 || image.height == 0 ||
        std::int64_t(image.width) * std::int64_t(image.height) > maxDecodedPixels) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    PixelImage out;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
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
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

} // namespace tundo::platform
