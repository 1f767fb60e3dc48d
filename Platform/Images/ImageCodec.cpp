/*
 * Passes decoding and PNG encoding to the picture codec, giving nothing when there is none, and
 * does two jobs without it: shrinking a picture by averaging, and checking that a PNG is whole.
 * preloadImageCodec() is only a head start, since each forwarding function fetches the codec
 * itself.
 */
#include "Platform/Images/ImageCodec.h"

#include "Platform/Images/detail/PictureCodec.h"
#include "Platform/Runtime/MainLoop.h"

#include <boost/crc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tundo::platform {

void preloadImageCodec() {
    try {
        backgroundExecutor().post([] {
            if (const auto* codec = detail::pictureCodec()) codec->start();
        });
    } catch (const std::logic_error&) {
        // No background executor (a test without a runtime): the first decode loads it.
    }
}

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
    // An infinite or NaN limit means no shrinking, and anything below 1 counts as 1.
    double limit = std::isfinite(maxPixelSize) ? std::max(1.0, maxPixelSize) : double(longer);
    if (double(longer) <= limit) return image;

    // One factor for both sides keeps the proportions: 4000 x 1000 with a limit of 200 gives 0.05,
    // so 200 x 50. A very thin picture keeps at least one pixel across.
    double factor = limit / double(longer);
    int w = std::max(1, int(std::lround(image.width * factor)));
    int h = std::max(1, int(std::lround(image.height * factor)));

    // Each source pixel goes to the output pixel it falls in; colours are
    // summed premultiplied so transparent pixels do not darken the edges.
    std::vector<double> sums(std::size_t(w) * std::size_t(h) * 4, 0.0);
    std::vector<std::uint32_t> counts(std::size_t(w) * std::size_t(h), 0);
    // Worked out once for all rows; shrinking a width of 4 to 2 gives 0, 0, 1, 1. The product is
    // taken in 64 bits so that it cannot overflow an int.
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
        // With no opacity there is no colour to recover, and the division below would be by zero.
        if (counts[o] == 0 || alpha <= 0) {
            std::memset(q, 0, 4);
            continue;
        }
        // Dividing by the summed alpha undoes the weighting: an opaque red pixel and a fully
        // transparent one give red 255 with alpha 128, not a darker red.
        for (int c = 0; c < 3; ++c) q[c] = std::uint8_t(std::clamp(std::lround(sums[o * 4 + c] / alpha), 0L, 255L));
        q[3] = std::uint8_t(std::clamp(std::lround(alpha / counts[o]), 0L, 255L));
    }
    return out;
}

// Walks the chunks by their lengths and checksums without decompressing anything, so it finds
// truncated or altered files but does not prove that the pixels decode.
std::optional<PixelSize> wholePNGSize(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto word = [data](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
               std::uint32_t(data[at + 3]);
    };
    // 33 bytes cover the signature and the IHDR chunk (length, type, 13 bytes of data, checksum),
    // which keeps the fixed offsets below in bounds.
    if (!data || size < 8 + 25 || std::memcmp(data, signature, 8) != 0) return std::nullopt;
    if (word(8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    const std::uint32_t width = word(16), height = word(20);
    if (width == 0 || height == 0 || std::uint64_t(width) * height > std::uint64_t(maxDecodedPixels)) return std::nullopt;
    bool pixels = false;
    for (std::size_t at = 8; size - at >= 12;) {
        const std::uint32_t length = word(at);
        // Each chunk has 12 bytes besides its data. Comparing with what is left also keeps `at`
        // from passing `size`, which the unsigned subtraction in the loop condition relies on.
        if (length > size - at - 12) return std::nullopt;
        boost::crc_32_type crc;
        // The checksum covers the type and the data but not the length, hence the 4 extra bytes.
        crc.process_bytes(data + at + 4, std::size_t(length) + 4);
        if (crc.checksum() != word(at + 8 + length)) return std::nullopt;
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) pixels = true;
        if (std::memcmp(type, "IEND", 4) == 0) {
            // IEND ends the walk, so bytes after it are ignored.
            if (!pixels) return std::nullopt;
            return PixelSize{int(width), int(height)};
        }
        at += std::size_t(length) + 12;
    }
    // The data ran out before an IEND chunk: the file is cut short.
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> encodePNG(const PixelImage& image) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->encodePNG(image) : std::nullopt;
}

} // namespace tundo::platform
