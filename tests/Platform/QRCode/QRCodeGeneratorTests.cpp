#include "Platform/QRCode/QRCodeGenerator.h"

#include "Platform/Images/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tundo::platform;

namespace {

std::uint32_t readBigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8) |
           std::uint32_t(bytes[at + 3]);
}

// The 7 × 7 finder pattern with its top-left corner at (x, y).
bool hasFinderAt(const QRCodeMatrix& m, int x, int y) {
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const bool ring = dx == 0 || dx == 6 || dy == 0 || dy == 6;
            const bool core = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
            if (m.isDark(x + dx, y + dy) != (ring || core)) return false;
        }
    return true;
}

// The error-correction level as the format bits beside the top-left finder
// tell it (ISO/IEC 18004, 7.9): bits 14-13 after unmasking with 101010000010010.
int formatLevelBits(const QRCodeMatrix& m) {
    // Bits 14 and 13 sit at (0, 8) and (1, 8).
    const int high = (int(m.isDark(0, 8)) << 1) | int(m.isDark(1, 8));
    return high ^ 0b10;  // the mask's top two bits are 10
}

} // namespace

TEST(QRCodeGenerator, PicksTheSmallestVersionWithFindersAndTheRequestedLevel) {
    struct Case {
        std::string message;
        QRErrorCorrection level;
        int width;
        int levelBits;  // L 01, M 00, Q 11, H 10
    };
    const std::vector<Case> cases = {
        {"HELLO", QRErrorCorrection::medium, 21, 0b00},
        {"HELLO", QRErrorCorrection::low, 21, 0b01},
        {"HELLO", QRErrorCorrection::high, 21, 0b10},
        // 106 bytes are the most that version 6 holds at level M; one more needs version 7.
        {std::string(106, 'a'), QRErrorCorrection::medium, 41, 0b00},
        {std::string(107, 'a'), QRErrorCorrection::medium, 45, 0b00},
    };
    for (const auto& c : cases) {
        auto matrix = encodeQRCode(c.message, c.level);
        ASSERT_TRUE(matrix) << c.message;
        EXPECT_EQ(matrix->width, c.width) << c.message;
        EXPECT_TRUE(hasFinderAt(*matrix, 0, 0));
        EXPECT_TRUE(hasFinderAt(*matrix, matrix->width - 7, 0));
        EXPECT_TRUE(hasFinderAt(*matrix, 0, matrix->width - 7));
        EXPECT_EQ(formatLevelBits(*matrix), c.levelBits) << c.message;
    }
}

TEST(QRCodeGenerator, RefusesWhatNoVersionHolds) {
    EXPECT_FALSE(encodeQRCode("", QRErrorCorrection::medium));
    EXPECT_FALSE(encodeQRCode(std::string(3000, 'x'), QRErrorCorrection::high));
}

TEST(QRCodeGenerator, ThePictureIsAOneBitGreyPngOfTheScaledModules) {
    auto matrix = encodeQRCode("otpauth://totp/Tundo:mia@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Tundo",
                               QRErrorCorrection::medium);
    ASSERT_TRUE(matrix);
    const int scale = 8;
    auto png = qrCodePNG(*matrix, scale);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 33u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

    // The header chunk comes first: its size, bit depth 1 and grey.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    const std::uint32_t side = std::uint32_t(matrix->width * scale);
    EXPECT_EQ(readBigEndian(png, 16), side);
    EXPECT_EQ(readBigEndian(png, 20), side);
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);

    // Read back by the app's own decoder: every pixel is its module's colour.
    const auto decoded = decodeImage(png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, int(side));
    ASSERT_EQ(decoded->height, int(side));
    int mismatches = 0;
    for (int y = 0; y < decoded->height; ++y)
        for (int x = 0; x < decoded->width; ++x) {
            const std::uint8_t* pixel = &decoded->rgba[(std::size_t(y) * std::size_t(decoded->width) + std::size_t(x)) * 4];
            const bool dark = matrix->isDark(x / scale, y / scale);
            if (pixel[0] != (dark ? 0 : 255) || pixel[1] != pixel[0] || pixel[2] != pixel[0] || pixel[3] != 255)
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}
