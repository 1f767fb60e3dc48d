// PNG in and out, thumbnails that average what they cover, and pictures
// refused before they are decoded whole.

#include "Platform/Images/ImageCodec.h"

#include <gtest/gtest.h>

#include <array>

using namespace tundo::platform;

namespace {

PixelImage filled(int width, int height, std::array<std::uint8_t, 4> rgba) {
    PixelImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
    return image;
}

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
