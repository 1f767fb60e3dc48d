#include "Platform/QRCode/QRCodeGenerator.h"

#include <gtest/gtest.h>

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
    ASSERT_GT(png.size(), 8u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

    // Walk the chunks: IHDR, IDAT, IEND, each with a matching CRC.
    std::vector<std::string> types;
    std::vector<std::uint8_t> idat;
    std::uint32_t width = 0, height = 0;
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = readBigEndian(png, at);
        const std::string type(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
        types.push_back(type);
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
            crc ^= png[i];
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        EXPECT_EQ(crc ^ 0xFFFFFFFFu, readBigEndian(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            width = readBigEndian(png, at + 8);
            height = readBigEndian(png, at + 12);
            EXPECT_EQ(png[at + 16], 1);  // bit depth
            EXPECT_EQ(png[at + 17], 0);  // grey
        }
        if (type == "IDAT") idat.assign(png.begin() + std::ptrdiff_t(at + 8), png.begin() + std::ptrdiff_t(at + 8 + length));
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(width, std::uint32_t(matrix->width * scale));
    EXPECT_EQ(height, width);

    // Undo the stored deflate blocks and compare every pixel with its module.
    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        last = idat[at] & 1;
        const std::size_t length = idat[at + 1] | (std::size_t(idat[at + 2]) << 8);
        raw.insert(raw.end(), idat.begin() + std::ptrdiff_t(at + 5), idat.begin() + std::ptrdiff_t(at + 5 + length));
        at += 5 + length;
    }
    const std::size_t rowBytes = (width + 7) / 8;
    ASSERT_EQ(raw.size(), (rowBytes + 1) * height);
    int mismatches = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        EXPECT_EQ(raw[y * (rowBytes + 1)], 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool white = raw[y * (rowBytes + 1) + 1 + x / 8] & (0x80 >> (x % 8));
            if (white == matrix->isDark(int(x) / scale, int(y) / scale)) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}
