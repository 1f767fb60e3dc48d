/*
 * Forwards QR encoding and PNG writing to the picture codec module, and returns an empty result
 * when that module is not available.
 */
#include "Platform/QRCode/QRCodeGenerator.h"

#include "Platform/Images/detail/PictureCodec.h"

#include <string>

namespace tundo::platform {

std::optional<QRCodeMatrix> encodeQRCode(std::string_view message, QRErrorCorrection level) {
    if (message.empty()) return std::nullopt;  // the encoder refuses empty data
    const auto* codec = detail::pictureCodec();
    // A missing codec and a failed encoding both give nullopt, so callers cannot tell them apart.
    return codec ? codec->encodeQRCode(message, level) : std::nullopt;
}

std::vector<std::uint8_t> qrCodePNG(const QRCodeMatrix& matrix, int scale) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->qrCodePNG(matrix, scale) : std::vector<std::uint8_t>{};
}

} // namespace tundo::platform
