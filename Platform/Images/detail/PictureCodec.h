#pragma once

// The picture codec (libvips, and the sixty-odd libraries it brings) is a
// module of its own, tundo-pictures.so among the program's modules
// (AppResources::modulesDirectory), loaded the first time a picture is
// decoded or encoded: the program starts without loading it. The encoders
// of camera pictures (libjpeg) and QR codes (libqrencode) are there too:
// libvips brings libjpeg, and neither is needed before a screen asks.

#include "Platform/Images/ImageCodec.h"
#include "Platform/QRCode/QRCodeGenerator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo::platform::detail {

// What the module gives, as ImageCodec.h, JPEGTranscoding.h and
// QRCodeGenerator.h declare it.
struct PictureCodec {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 3;
    unsigned layout = currentLayout;
    std::optional<PixelImage> (*decodeImage)(const std::uint8_t* data, std::size_t size) = nullptr;
    std::optional<PixelImage> (*decodeThumbnail)(const std::uint8_t* data, std::size_t size, double maxPixelSize) = nullptr;
    std::optional<std::vector<std::uint8_t>> (*encodePNG)(const PixelImage& image) = nullptr;
    std::optional<std::string> (*transcodeToJPEG)(std::string_view data, double quality) = nullptr;
    std::vector<std::uint8_t> (*qrCodePNG)(const QRCodeMatrix& matrix, int scale) = nullptr;
    // The callers check their arguments first.
    std::optional<std::string> (*encodePixelsAsJPEG)(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow,
                                                     double quality) = nullptr;
    std::optional<QRCodeMatrix> (*encodeQRCode)(std::string_view message, QRErrorCorrection level) = nullptr;
    // Starts libvips (its types and threads), as the first decode would.
    void (*start)() = nullptr;
};

// The module's encoders (PixelEncoders.cpp), in its table.
std::optional<std::string> libjpegEncode(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow, double quality);
std::optional<QRCodeMatrix> qrencodeMatrix(std::string_view message, QRErrorCorrection level);

// The module's entry point, by this name.
inline constexpr const char* pictureCodecEntry = "tundo_picture_codec";
inline constexpr const char* pictureCodecModule = "tundo-pictures.so";

// The module's table, loaded once (from any thread); null when it cannot be
// loaded, which is said once on standard error: pictures then do not decode.
const PictureCodec* pictureCodec();

} // namespace tundo::platform::detail
