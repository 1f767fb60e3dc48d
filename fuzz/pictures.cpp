// Pictures from the network and from picked files, in every format the window
// decodes (JPEG, PNG, WebP, GIF): the image caches' decoders (whole, and
// shrunk while decoding) and the JPEG re-encoding of picked pictures. Every
// input reaches them: a picture declaring more pixels than the limit must be
// refused from its header, which the run's memory and time limits check.
// Oracles: nothing throws; a decoded picture has a size within the pixel
// limit and exactly its pixels; its PNG encoding decodes to the same pixels;
// a thumbnail (made from the pixels or while decoding) stays within the asked
// size; a re-encoded picture is one whole JPEG that reads again.

#include "fuzz/FuzzSupport.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Platform/Images/ImageCodec.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tundo::platform;

// Larger pictures are decoded and shrunk, but not encoded again: that would
// spend the run on compression rather than on the parsers.
constexpr std::int64_t kRoundTripPixels = 1 << 20;

void checkPixels(const PixelImage& image) {
    FUZZ_REQUIRE(image.width > 0 && image.height > 0);
    FUZZ_REQUIRE(std::int64_t(image.width) * image.height <= maxDecodedPixels);
    FUZZ_REQUIRE(image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4);
}

void checkDecoded(const PixelImage& image) {
    checkPixels(image);
    // A few hundred bytes can declare tens of millions of pixels: walking
    // them all under the sanitizers takes longer than the fuzzer allows a
    // unit, and the size checks above hold for them already.
    if (std::int64_t(image.width) * image.height > kRoundTripPixels) return;

    const PixelImage small = thumbnail(image, 64);
    FUZZ_REQUIRE(std::max(small.width, small.height) <= 64 && small.width >= 1 && small.height >= 1);
    FUZZ_REQUIRE(small.rgba.size() == std::size_t(small.width) * std::size_t(small.height) * 4);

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
    try {
        if (const auto image = decodeImage(data, size)) checkDecoded(*image);
        if (const auto small = decodeThumbnail(data, size, 48)) {
            checkPixels(*small);
            FUZZ_REQUIRE(std::max(small->width, small->height) <= 48);
        }
        if (const auto jpeg = transcodeToJPEG(tundo::fuzz::asText(data, size), 0.8)) {
            FUZZ_REQUIRE(isWholeJpeg(*jpeg));
            FUZZ_REQUIRE(transcodeToJPEG(*jpeg, 0.5).has_value());
        }
    } catch (const std::exception& e) {
        tundo::fuzz::fail("picture decoding never throws", __FILE__, __LINE__, e.what());
    }
    return 0;
}
