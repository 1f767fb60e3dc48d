#include "Platform/Security/Digests.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using namespace tundo::platform;

namespace {

std::string hex(const std::array<std::uint8_t, 32>& bytes) {
    std::string out;
    for (auto b : bytes) {
        static constexpr char digits[] = "0123456789abcdef";
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
    return out;
}

} // namespace

// Published vectors (FIPS 180-2, RFC 4231): stored names and identifiers are
// these digests, so they must not change with the library computing them.
TEST(Digests, GiveThePublishedDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(sha256Hex(std::string("a\0b", 3)), sha256Hex("a")) << "bytes after a NUL count";
    EXPECT_EQ(hex(hmacSha256("Jefe", "what do ya want for nothing?")), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key longer than the block is hashed first.
    EXPECT_EQ(hex(hmacSha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Digests, FillsEveryByteAskedFor) {
    std::string bytes(4096, '\0');
    fillRandomBytes(bytes.data(), bytes.size());
    // 4 KB from the kernel's source hold no run of 64 zero bytes but by a
    // one in 2^500 chance; a short fill leaves its tail zero.
    EXPECT_EQ(bytes.find(std::string(64, '\0')), std::string::npos);
    fillRandomBytes(bytes.data(), 0);
}
