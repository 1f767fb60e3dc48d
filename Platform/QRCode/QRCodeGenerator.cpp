#include "Platform/QRCode/QRCodeGenerator.h"

#include "Platform/Images/detail/PictureCodec.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace tundo::platform {

namespace {

QRecLevel toLevel(QRErrorCorrection level) {
    switch (level) {
    case QRErrorCorrection::low: return QR_ECLEVEL_L;
    case QRErrorCorrection::medium: return QR_ECLEVEL_M;
    case QRErrorCorrection::quartile: return QR_ECLEVEL_Q;
    case QRErrorCorrection::high: return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

} // namespace

std::optional<QRCodeMatrix> encodeQRCode(std::string_view message, QRErrorCorrection level) {
    if (message.empty()) return std::nullopt;  // the encoder refuses empty data
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(message.size()), reinterpret_cast<const unsigned char*>(message.data()), 0, toLevel(level)),
        QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    QRCodeMatrix matrix;
    matrix.width = code->width;
    const std::size_t count = std::size_t(code->width) * std::size_t(code->width);
    matrix.modules.resize(count);
    for (std::size_t i = 0; i < count; ++i) matrix.modules[i] = code->data[i] & 1;
    return matrix;
}

std::vector<std::uint8_t> qrCodePNG(const QRCodeMatrix& matrix, int scale) {
    // The PNG writer is the picture codec's.
    const auto* codec = detail::pictureCodec();
    return codec ? codec->qrCodePNG(matrix, scale) : std::vector<std::uint8_t>{};
}

} // namespace tundo::platform
