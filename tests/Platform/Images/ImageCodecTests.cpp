// Pictures in and out: PNG round trips, every format the window decodes,
// EXIF orientation, thumbnails, and pictures refused before they are decoded.

#include "Platform/Images/ImageCodec.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "tests/Platform/Images/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

using namespace tundo::platform;
using namespace tundo::testing;

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

} // namespace

TEST(ImageCodec, EncodedPixelsDecodeUnchanged) {
    PixelImage image = filled(3, 2, {10, 20, 30, 255});
    image.rgba[4 * 5 + 3] = 0;  // one transparent pixel
    auto png = encodePNG(image);
    ASSERT_TRUE(png);
    auto decoded = decodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, image.rgba);
    EXPECT_FALSE(encodePNG(PixelImage{}));
}

TEST(ImageCodec, BytesThatAreNoWholePNGDoNotDecode) {
    auto png = *encodePNG(filled(4, 4, {1, 2, 3, 255}));
    EXPECT_FALSE(decodeImage(std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)));
    EXPECT_FALSE(decodeImage(std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xe0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(decodeImage(nullptr, 0));
}

// The caches' check of their own files: every chunk whole and its checksum
// holding, without the codec.
TEST(ImageCodec, OnlyAWholePNGHasASize) {
    const auto png = *encodePNG(filled(5, 3, {1, 2, 3, 255}));
    auto size = wholePNGSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 5);
    EXPECT_EQ(size->height, 3);

    auto flipped = png;
    flipped[png.size() - 20] ^= 0x10;  // inside the pixels
    auto large = *encodePNG(filled(1, 1, {0, 0, 0, 255}));
    putBigEndian(large, 16, 20000);
    putBigEndian(large, 20, 20000);
    putBigEndian(large, 29, crc32(large.data() + 12, 17));
    const std::pair<const char*, std::vector<std::uint8_t>> refused[] = {
        {"cut short", {png.begin(), png.end() - 12}},
        {"cut in its header", {png.begin(), png.begin() + 20}},
        {"one bit changed", flipped},
        {"too many pixels", large},
        {"a JPEG", encodedWith("jpegsave_buffer", filled(4, 4, {9, 9, 9, 255}))},
        {"nothing", {}},
    };
    for (const auto& [name, bytes] : refused) EXPECT_FALSE(wholePNGSize(bytes)) << name;
}

TEST(ImageCodec, APictureTooLargeToHoldIsRefusedFromItsHeader) {
    auto png = *encodePNG(filled(1, 1, {0, 0, 0, 255}));
    // The header chunk starts after the 8-byte signature: length, "IHDR", width, height, ...
    putBigEndian(png, 16, 20000);
    putBigEndian(png, 20, 20000);
    putBigEndian(png, 29, crc32(png.data() + 12, 17));
    EXPECT_FALSE(decodeImage(png));
}

TEST(ImageCodec, ThumbnailsKeepTheAspectAndAverageWithoutDarkeningTransparency) {
    PixelImage image = filled(4, 2, {200, 100, 0, 255});
    for (int x = 0; x < 4; x += 2) {  // every other column is fully transparent black
        for (int y = 0; y < 2; ++y) {
            auto* p = image.rgba.data() + (y * 4 + x) * 4;
            p[0] = p[1] = p[2] = p[3] = 0;
        }
    }
    auto small = thumbnail(image, 2);
    EXPECT_EQ(small.width, 2);
    EXPECT_EQ(small.height, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(small.rgba[i * 4 + 0], 200);
        EXPECT_EQ(small.rgba[i * 4 + 1], 100);
        EXPECT_NEAR(small.rgba[i * 4 + 3], 128, 1);
    }
    EXPECT_EQ(thumbnail(image, 10).width, 4);  // never enlarged
    EXPECT_EQ(thumbnail(image, 0).width, 1);
}

// ---- every format, made here with libvips' own encoders -------------------------------------

namespace {

std::array<int, 4> at(const PixelImage& image, int x, int y) {
    const auto* p = image.rgba.data() + (std::size_t(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool reddish(std::array<int, 4> p) { return p[0] > 150 && p[2] < 90 && p[3] == 255; }
bool bluish(std::array<int, 4> p) { return p[2] > 150 && p[0] < 90 && p[3] == 255; }

} // namespace

TEST(ImageCodec, EveryFormatDecodesToItsPixels) {
    const PixelImage source = halves(32, 16);
    for (const char* saver : {"jpegsave_buffer", "pngsave_buffer", "webpsave_buffer", "gifsave_buffer"}) {
        SCOPED_TRACE(saver);
        auto bytes = encodedWith(saver, source);
        auto decoded = decodeImage(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 32);
        EXPECT_EQ(decoded->height, 16);
        EXPECT_PRED1(reddish, at(*decoded, 4, 8));
        EXPECT_PRED1(bluish, at(*decoded, 27, 8));
        auto small = decodeThumbnail(bytes, 8);
        ASSERT_TRUE(small);
        EXPECT_EQ(small->width, 8);
        EXPECT_EQ(small->height, 4);
        EXPECT_PRED1(reddish, at(*small, 1, 2));
        EXPECT_PRED1(bluish, at(*small, 6, 2));
        EXPECT_EQ(decodeThumbnail(bytes, 100)->width, 32);  // never enlarged
    }
}

TEST(ImageCodec, TheExifOrientationTurnsThePictureUpright) {
    // Orientation 6: the stored picture is shown turned a quarter clockwise,
    // so its left half (red) ends up on top.
    auto bytes = encodedWith("jpegsave_buffer", halves(32, 16), 6);
    for (auto decoded : {decodeImage(bytes), decodeThumbnail(bytes, 16)}) {
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width * 2, decoded->height);
        EXPECT_PRED1(reddish, at(*decoded, decoded->width / 2, decoded->height / 4));
        EXPECT_PRED1(bluish, at(*decoded, decoded->width / 2, decoded->height * 3 / 4));
    }
}

TEST(ImageCodec, AnAnimatedGifDecodesAsItsFirstFrame) {
    PixelImage frames = filled(8, 16, {220, 20, 20, 255});  // a red frame over a blue one
    for (std::size_t i = frames.rgba.size() / 2; i < frames.rgba.size(); i += 4) frames.rgba[i] = 20, frames.rgba[i + 2] = 220;
    auto decoded = decodeImage(encodedWith("gifsave_buffer", frames, 1, 8));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 8);
    EXPECT_EQ(decoded->height, 8);
    EXPECT_PRED1(reddish, at(*decoded, 4, 6));
}

namespace {

// The first offset of `marker` in `bytes` (or the size).
std::size_t find(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> marker) {
    auto it = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    return std::size_t(it - bytes.begin());
}

// Decompression bombs: a few hundred bytes that claim a huge picture. Each is
// a real small picture with only its declared size changed.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> bombs() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    const PixelImage tiny = filled(8, 8, {5, 5, 5, 255});

    auto png = *encodePNG(tiny);  // IHDR: 100000 x 100000, with its checksum
    putBigEndian(png, 16, 100000);
    putBigEndian(png, 20, 100000);
    putBigEndian(png, 29, crc32(png.data() + 12, 17));
    cases.emplace_back("png", png);

    auto jpeg = encodedWith("jpegsave_buffer", tiny);  // SOF0: 65000 x 65000, the format's most
    std::size_t sof = find(jpeg, {0xFF, 0xC0});
    EXPECT_LT(sof + 9, jpeg.size());
    if (sof + 9 < jpeg.size()) jpeg[sof + 5] = jpeg[sof + 7] = 0xFD, jpeg[sof + 6] = jpeg[sof + 8] = 0xE8;
    cases.emplace_back("jpeg", jpeg);

    auto gif = encodedWith("gifsave_buffer", tiny);  // the screen and the frame: 65000 x 65000
    std::size_t frame = find(gif, {0x2C});
    for (std::size_t at : {std::size_t(6), std::size_t(8), frame + 5, frame + 7})
        if (at + 1 < gif.size()) gif[at] = 0xE8, gif[at + 1] = 0xFD;
    cases.emplace_back("gif", gif);

    auto webp = encodedWith("webpsave_buffer", tiny);  // a lossy frame: 16383 x 16383
    std::size_t start = find(webp, {0x9D, 0x01, 0x2A});
    EXPECT_LT(start + 6, webp.size());
    if (start + 6 < webp.size()) webp[start + 3] = webp[start + 5] = 0xFF, webp[start + 4] = webp[start + 6] = 0x3F;
    cases.emplace_back("webp", webp);
    return cases;
}

} // namespace

TEST(ImageCodec, APictureDeclaringTooManyPixelsIsRefusedFromItsHeader) {
    for (const auto& [format, bytes] : bombs()) {
        SCOPED_TRACE(format);
        EXPECT_LT(bytes.size(), 4096u);
        EXPECT_FALSE(decodeImage(bytes));
        EXPECT_FALSE(decodeThumbnail(bytes, 300));
        EXPECT_FALSE(transcodeToJPEG(std::string(bytes.begin(), bytes.end()), 0.8));
    }
}

TEST(ImageCodec, AWholeValidPictureJustPastThePixelLimitIsRefused) {
    // Not damaged, so nothing but the limit refuses it: a black 8000 x 5001
    // PNG of one bit a pixel compresses to a few kilobytes and would decode
    // to 160 MB of pixels.
    static_assert(8000LL * 5001 > maxDecodedPixels && 8000LL * 5001 > maxTranscodedPixels);
    ASSERT_EQ(VIPS_INIT("tests"), 0);
    VipsImage* black = nullptr;
    ASSERT_EQ(vips_black(&black, 8000, 5001, nullptr), 0);
    void* buffer = nullptr;
    std::size_t size = 0;
    const int saved = vips_pngsave_buffer(black, &buffer, &size, "bitdepth", 1, nullptr);
    g_object_unref(black);
    ASSERT_EQ(saved, 0);
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    EXPECT_LT(bytes.size(), 16384u);
    EXPECT_FALSE(decodeImage(bytes));
    EXPECT_FALSE(decodeThumbnail(bytes, 300));
    EXPECT_FALSE(transcodeToJPEG(std::string(bytes.begin(), bytes.end()), 0.8));
}

TEST(ImageCodec, OnlyTheFourFormatsAreRead) {
    // libvips could read these, but untrusted bytes never reach those loaders.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>";
    const std::string ppm = "P6\n2 2\n255\n" + std::string(12, '\x40');
    for (const std::string& text : {svg, ppm}) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_FALSE(decodeImage(bytes)) << text.substr(0, 4);
        EXPECT_FALSE(decodeThumbnail(bytes, 4)) << text.substr(0, 4);
    }
}
