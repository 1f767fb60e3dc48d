// Re-encoding pictures as JPEG, upright, and refusing what is not one.

#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/ImageCodec.h"
#include "tests/Platform/Images/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <jpeglib.h>

using namespace tundo::platform;

namespace {

// Pixels as tightly packed rows from the top, three bytes each, so pixel (x, y) starts at (y *
// width + x) * 3.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A picture made here: RGBA pixels as a PNG.
std::string png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A failed encode is recorded as a test failure and gives an empty string, so the caller goes
    // on without dereferencing an empty result.
    auto bytes = encodePNG(PixelImage{width, height, rgba});
    EXPECT_TRUE(bytes);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Decodes with libjpeg directly rather than with the code under test. The data must be a whole
// JPEG: the standard error handler ends the process on a fatal error, so callers first assert that
// the transcoding succeeded.
Decoded decodeJpeg(const std::string& data) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header is read, which fills in the default output colour space, and before
    // decompression starts, which fixes it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded out{int(info.output_width), int(info.output_height), {}};
    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline with each row read, so the target row is worked out
        // again every time. For a picture 24 wide, row 2 starts at byte 2 * 24 * 3 = 144.
        JSAMPROW row = out.rgb.data() + std::size_t(info.output_scanline) * std::size_t(out.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

std::vector<std::uint8_t> solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
    return px;
}

// JPEG is lossy, so a channel may be off by up to 8: 200 matches 192 to 208.
bool near(int a, int b) { return std::abs(a - b) <= 8; }

} // namespace

TEST(JPEGTranscodingTest, APngBecomesAJpegOfTheSameSize) {
    auto jpeg = transcodeToJPEG(png(24, 16, solid(24, 16, 200, 30, 40, 255)), 0.9);
    ASSERT_TRUE(jpeg);
    ASSERT_GE(jpeg->size(), 3u);
    // FF D8 is the marker that opens a JPEG stream.
    EXPECT_EQ(std::uint8_t((*jpeg)[0]), 0xFF);
    EXPECT_EQ(std::uint8_t((*jpeg)[1]), 0xD8);
    auto decoded = decodeJpeg(*jpeg);
    EXPECT_EQ(decoded.width, 24);
    EXPECT_EQ(decoded.height, 16);
    EXPECT_TRUE(near(decoded.rgb[0], 200) && near(decoded.rgb[1], 30) && near(decoded.rgb[2], 40));
}

TEST(JPEGTranscodingTest, TransparencyIsLaidOnWhite) {
    // The pixels are black with zero alpha. Dropping the alpha alone would leave black, so white
    // in the result shows that the picture was blended onto a background.
    auto jpeg = transcodeToJPEG(png(8, 8, solid(8, 8, 0, 0, 0, 0)), 0.9);
    ASSERT_TRUE(jpeg);
    auto decoded = decodeJpeg(*jpeg);
    EXPECT_TRUE(near(decoded.rgb[0], 255) && near(decoded.rgb[1], 255) && near(decoded.rgb[2], 255));
}

TEST(JPEGTranscodingTest, AJpegIsReadAndWrittenAgainAndQualityMatters) {
    std::vector<std::uint8_t> noisy;
    // The products wrap at 256, so neighbouring pixels differ sharply: red goes 0, 37, 74 and at i
    // = 7 is 259 - 256 = 3. Such detail costs many bytes, which makes the quality setting show in
    // the file size.
    for (int i = 0; i < 64 * 64; ++i)
        noisy.insert(noisy.end(), {std::uint8_t(i * 37), std::uint8_t(i * 91), std::uint8_t(i * 13), 255});
    auto first = transcodeToJPEG(png(64, 64, noisy), 1.0);
    ASSERT_TRUE(first);
    auto again = transcodeToJPEG(*first, 0.9);
    ASSERT_TRUE(again);
    EXPECT_EQ(decodeJpeg(*again).width, 64);
    // Both sizes come from the same source at different qualities, so the comparison depends on
    // the quality alone.
    auto low = transcodeToJPEG(*first, 0.1);
    ASSERT_TRUE(low);
    EXPECT_LT(low->size(), again->size());
    // Out-of-range qualities are held to the encoder's range.
    EXPECT_TRUE(transcodeToJPEG(*first, -3));
    EXPECT_TRUE(transcodeToJPEG(*first, 7));
}

TEST(JPEGTranscodingTest, WhatIsNoPictureIsRefused) {
    const std::string validPng = png(4, 4, solid(4, 4, 1, 2, 3, 255));
    const std::string cases[] = {
        "",
        "GIF89a not supported",
        std::string("\xFF\xD8\xFF", 3),                 // a JPEG start and nothing after it
        validPng.substr(0, 20),                          // a cut PNG
        std::string("\x89PNG\r\n\x1a\n", 8) + "junk",  // a PNG signature over junk
    };
    for (const auto& data : cases) EXPECT_FALSE(transcodeToJPEG(data, 0.9)) << data.size();
}

TEST(JPEGTranscodingTest, PicturesPastThePixelLimitAreRefusedBeforeDecoding) {
    auto jpeg = transcodeToJPEG(png(2, 2, solid(2, 2, 9, 9, 9, 255)), 0.9);
    ASSERT_TRUE(jpeg);
    // Claim 10000 x 10000 pixels in the frame header.
    std::string big = *jpeg;
    // Looks for the frame header, baseline (C0) or progressive (C2). After the two marker bytes
    // come two of length and one of precision, so the height is at i + 5 and the width at i + 7,
    // high byte first: 0x27 0x10 is 10000. The bound on i + 8 keeps the last write inside the
    // string.
    for (std::size_t i = 2; i + 8 < big.size(); ++i) {
        if (std::uint8_t(big[i]) == 0xFF && (std::uint8_t(big[i + 1]) == 0xC0 || std::uint8_t(big[i + 1]) == 0xC2)) {
            big[i + 5] = char(0x27), big[i + 6] = char(0x10);  // height
            big[i + 7] = char(0x27), big[i + 8] = char(0x10);  // width
            break;
        }
    }
    // If no frame header was found, the bytes would be unchanged and the refusal below would test
    // nothing.
    ASSERT_NE(big, *jpeg);
    EXPECT_FALSE(transcodeToJPEG(big, 0.9));
}

TEST(JPEGTranscodingTest, EveryFormatIsReadAndAPhotoIsWrittenUpright) {
    using tundo::testing::encodedWith;
    using tundo::testing::halves;
    for (const char* saver : {"webpsave_buffer", "gifsave_buffer"}) {
        auto bytes = encodedWith(saver, halves(32, 16));
        auto jpeg = transcodeToJPEG(std::string(bytes.begin(), bytes.end()), 0.9);
        ASSERT_TRUE(jpeg) << saver;
        EXPECT_EQ(decodeJpeg(*jpeg).width, 32) << saver;
    }
    // Stored on its side (EXIF orientation 6): written turned, with no
    // orientation left for a viewer to apply a second time.
    auto sideways = encodedWith("jpegsave_buffer", halves(32, 16), 6);
    auto jpeg = transcodeToJPEG(std::string(sideways.begin(), sideways.end()), 0.9);
    ASSERT_TRUE(jpeg);
    Decoded upright = decodeJpeg(*jpeg);
    EXPECT_EQ(upright.width, 16);
    EXPECT_EQ(upright.height, 32);
    // The upright picture is 16 wide, so this is column 8 of row 4, and the next is column 8 of
    // row 28. Both lie well away from the colour border at row 16, where compression blends the
    // halves.
    const std::uint8_t* top = &upright.rgb[(4 * 16 + 8) * 3];
    const std::uint8_t* bottom = &upright.rgb[(28 * 16 + 8) * 3];
    EXPECT_GT(top[0], 150);     // red on top
    EXPECT_GT(bottom[2], 150);  // blue below
    EXPECT_EQ(jpeg->find("Exif"), std::string::npos) << "no metadata is written";
}

TEST(JPEGTranscodingTest, ACamerasRawPixelsBecomeAJpegAtFullSize) {
    // Blue, green, red and an unused byte; rows padded beyond the width, as cameras pad them.
    const int width = 20, height = 10;
    // 20 * 4 + 16 = 96 bytes a row, of which the last 16 are padding.
    const std::size_t stride = width * 4 + 16;
    // The padding gets a value unlike the picture's colours, so an encoder that ignored the stride
    // would pull it into the rows as pixels.
    std::vector<std::uint8_t> pixels(stride * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + std::size_t(y) * stride + std::size_t(x) * 4;
            // The fourth byte is zero on purpose: taken for alpha, it would make the picture
            // transparent, and the red checked below would be lost.
            p[0] = 40, p[1] = 30, p[2] = 200, p[3] = 0;
        }
    auto jpeg = encodePixelsAsJPEG(pixels.data(), pixels.size(), width, height, stride, 0.9);
    ASSERT_TRUE(jpeg);
    auto decoded = decodeJpeg(*jpeg);
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    EXPECT_TRUE(near(decoded.rgb[0], 200) && near(decoded.rgb[1], 30) && near(decoded.rgb[2], 40));

    struct Bad {
        const char* why;
        std::size_t size;
        int width, height;
        std::size_t stride;
    };
    // Each case breaks one condition and keeps the rest valid. A stride of 79 cannot hold 20
    // pixels of 4 bytes, and 96 * 9 = 864 bytes end before the tenth row begins.
    for (const Bad& b : {Bad{"rows shorter than the width", pixels.size(), width, height, std::size_t(width) * 4 - 1},
                         Bad{"fewer bytes than rows", stride * (height - 1), width, height, stride},
                         Bad{"no pixels", pixels.size(), 0, height, stride}}) {
        EXPECT_FALSE(encodePixelsAsJPEG(pixels.data(), b.size, b.width, b.height, b.stride, 0.9)) << b.why;
    }
}
