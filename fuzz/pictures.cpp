// Pictures from the network and from picked files: the image caches' decoder
// and the JPEG re-encoding of picked pictures. Oracles: nothing throws; a
// decoded picture has a size within the pixel limit and exactly its pixels;
// its PNG encoding decodes to the same pixels; its thumbnail stays within the
// asked size; a re-encoded picture is one whole JPEG that reads again.

#include "fuzz/FuzzSupport.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Platform/Images/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tundo::platform;

// Larger pictures are decoded and shrunk, but not encoded again: that would
// spend the run on compression rather than on the parsers.
constexpr std::int64_t kRoundTripPixels = 1 << 20;

// Pictures declaring more pixels than this are not handed over at all: the
// decoders' own pixel limit is what keeps such a file in bounds, and filling
// tens of millions of pixels on every run would stall the fuzzing.
constexpr std::uint64_t kFuzzedPixels = 1 << 22;

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// The size a PNG's header or a JPEG's frame header declares; 0 when neither
// is found.
std::uint64_t declaredPixels(const std::uint8_t* data, std::size_t size) {
    if (size >= 24 && data[0] == 0x89 && std::memcmp(data + 12, "IHDR", 4) == 0)
        return std::uint64_t(bigEndian(data + 16, 4)) * bigEndian(data + 20, 4);
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 0;
    std::size_t at = 2;
    while (at + 9 <= size && data[at] == 0xFF) {
        const std::uint8_t marker = data[at + 1];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return std::uint64_t(bigEndian(data + at + 5, 2)) * bigEndian(data + at + 7, 2);
        at += 2 + bigEndian(data + at + 2, 2);
    }
    return 0;
}

void checkDecoded(const PixelImage& image) {
    FUZZ_REQUIRE(image.width > 0 && image.height > 0);
    FUZZ_REQUIRE(std::int64_t(image.width) * image.height <= maxDecodedPixels);
    FUZZ_REQUIRE(image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4);

    const PixelImage small = thumbnail(image, 64);
    FUZZ_REQUIRE(std::max(small.width, small.height) <= 64 && small.width >= 1 && small.height >= 1);
    FUZZ_REQUIRE(small.rgba.size() == std::size_t(small.width) * std::size_t(small.height) * 4);

    if (std::int64_t(image.width) * image.height > kRoundTripPixels) return;
    const auto png = encodePNG(image);
    FUZZ_REQUIRE(png.has_value());
    const auto again = decodeImage(*png);
    FUZZ_REQUIRE(again && again->width == image.width && again->height == image.height);
    FUZZ_REQUIRE(again->rgba == image.rgba);
}

bool isWholeJpeg(const std::string& jpeg) {
    return jpeg.size() >= 4 && static_cast<unsigned char>(jpeg[0]) == 0xFF &&
           static_cast<unsigned char>(jpeg[1]) == 0xD8 && static_cast<unsigned char>(jpeg[jpeg.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(jpeg[jpeg.size() - 1]) == 0xD9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (declaredPixels(data, size) > kFuzzedPixels) return 0;
    try {
        if (const auto image = decodeImage(data, size)) checkDecoded(*image);
        if (const auto jpeg = transcodeToJPEG(tundo::fuzz::asText(data, size), 0.8)) {
            FUZZ_REQUIRE(isWholeJpeg(*jpeg));
            FUZZ_REQUIRE(transcodeToJPEG(*jpeg, 0.5).has_value());
        }
    } catch (const std::exception& e) {
        tundo::fuzz::fail("picture decoding never throws", __FILE__, __LINE__, e.what());
    }
    return 0;
}
