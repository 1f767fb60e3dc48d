#include "Platform/Images/ImageCodec.h"

#include "Platform/Images/detail/PictureCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tundo::platform {

std::optional<PixelImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->decodeImage(data, size) : std::nullopt;
}

std::optional<PixelImage> decodeThumbnail(const std::uint8_t* data, std::size_t size, double maxPixelSize) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->decodeThumbnail(data, size, maxPixelSize) : std::nullopt;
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
    const auto* codec = detail::pictureCodec();
    return codec ? codec->encodePNG(image) : std::nullopt;
}

} // namespace tundo::platform
