#include "Platform/QRCode/QRCodeGenerator.h"

#include <qrencode.h>

#include <array>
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

const std::array<std::uint32_t, 256>& crcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = start; i < out.size(); ++i) crc = crcTable()[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    putBigEndian(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) blocks: two-colour pictures are
// small, and no compressor is needed.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(std::uint8_t(length & 0xFF));
        out.push_back(std::uint8_t(length >> 8));
        out.push_back(std::uint8_t(~length & 0xFF));
        out.push_back(std::uint8_t((~length >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(offset), raw.begin() + std::ptrdiff_t(offset + length));
        offset += length;
    } while (offset < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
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
    const std::uint32_t side = std::uint32_t(matrix.width) * std::uint32_t(scale);
    const std::size_t rowBytes = (side + 7) / 8;
    // One bit per pixel, grey scale: 0 black, 1 white; each row after its filter byte.
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * side);
    for (std::uint32_t py = 0; py < side; ++py) {
        raw.push_back(0);
        std::vector<std::uint8_t> row(rowBytes, 0xFF);
        for (std::uint32_t px = 0; px < side; ++px)
            if (matrix.isDark(int(px) / scale, int(py) / scale)) row[px / 8] &= std::uint8_t(~(0x80u >> (px % 8)));
        raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, side);
    putBigEndian(header, side);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // bit depth 1, grey, deflate, no filter set, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

} // namespace tundo::platform
