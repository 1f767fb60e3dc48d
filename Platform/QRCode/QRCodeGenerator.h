#pragma once

// QR codes (ISO/IEC 18004) of a message's bytes, as a module matrix or as a
// ready PNG picture. The encoder (libqrencode) and the PNG writer (libvips)
// are the picture codec module's (Images/detail/PictureCodec.h).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tundo::platform {

enum class QRErrorCorrection { low, medium, quartile, high };

// The modules of one code, row by row, without the quiet zone around it.
struct QRCodeMatrix {
    int width = 0;
    std::vector<std::uint8_t> modules;  // 1 dark, 0 light

    bool isDark(int x, int y) const { return modules[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

// The smallest code that holds `message` in byte mode at `level`; none when
// it does not fit in any version or the encoder fails.
std::optional<QRCodeMatrix> encodeQRCode(std::string_view message, QRErrorCorrection level);

// A black-on-white PNG of the matrix (grey, one bit per pixel), `scale`
// pixels a side per module, with no margin of its own; empty when it cannot
// be written.
std::vector<std::uint8_t> qrCodePNG(const QRCodeMatrix& matrix, int scale);

} // namespace tundo::platform
