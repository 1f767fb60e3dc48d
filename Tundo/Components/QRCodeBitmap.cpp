/*
 * Encodes the text as a module matrix, draws that as a PNG and wraps the bytes with their pixel
 * size; a failure of either step gives nothing.
 */
#include "Tundo/Components/QRCodeBitmap.h"

#include "Platform/QRCode/QRCodeGenerator.h"

namespace tundo {

std::optional<platform::ui::Bitmap> qrCodeBitmap(std::string_view text) {
    using namespace platform;
    auto matrix = encodeQRCode(text, QRErrorCorrection::medium);
    if (!matrix) return std::nullopt;
    constexpr int scale = 8;
    auto png = qrCodePNG(*matrix, scale);
    if (png.empty()) return std::nullopt;
    ui::Bitmap bitmap;
    // A matrix 25 modules wide gives 200 pixels each way.
    bitmap.width = matrix->width * scale;
    bitmap.height = matrix->width * scale;
    bitmap.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(png));
    bitmap.description = "QR code";
    return bitmap;
}

} // namespace tundo
