/*
 * Sets the version and variant bits in 16 random bytes and writes them as hex.
 */
#include "Platform/Text/UUID.h"

#include "Platform/Security/Digests.h"

#include <array>

namespace tundo::platform {

std::string makeUUID() {
    std::array<unsigned char, 16> bytes{};
    fillRandomBytes(bytes.data(), bytes.size());
    // The high half of byte 6 becomes 4 and the top two bits of byte 8 become 10: 0xFF turns into
    // 0x4F and 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace tundo::platform
