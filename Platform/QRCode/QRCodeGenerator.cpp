#include "Platform/QRCode/QRCodeGenerator.h"

#include "Platform/Images/detail/VipsImages.h"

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
    if (scale < 1) scale = 1;
    if (matrix.width <= 0) return {};
    // One grey byte per module, black or white, grown to `scale` pixels a
    // side and written with one bit per pixel.
    std::vector<std::uint8_t> grey(matrix.modules.size());
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = matrix.modules[i] ? 0 : 255;
    detail::ensureVips();
    detail::VipsRef modules(
        vips_image_new_from_memory(grey.data(), grey.size(), matrix.width, matrix.width, 1, VIPS_FORMAT_UCHAR));
    detail::VipsRef scaled;
    void* buffer = nullptr;
    std::size_t size = 0;
    if (!modules || vips_zoom(modules.get(), scaled.out(), scale, scale, nullptr) != 0 ||
        vips_pngsave_buffer(scaled.get(), &buffer, &size, "bitdepth", 1, "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> png(bytes, bytes + size);
    g_free(buffer);
    return png;
}

} // namespace tundo::platform
