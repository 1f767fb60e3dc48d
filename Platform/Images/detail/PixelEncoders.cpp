// The picture codec's encoders of raw pixels as JPEG (libjpeg) and of
// messages as QR codes (libqrencode), in tundo-pictures.so (PictureCodec.h).

#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Platform/Images/detail/PictureCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <qrencode.h>

namespace tundo::platform::detail {

namespace {

// libjpeg reports a failure by a jump back into the call, never by exit.
// The output lives here too: after the jump only memory is to be trusted.
struct JpegFailure {
    // Must stay the first member: error_exit gets a pointer to this manager and casts it back to
    // the whole JpegFailure to find `back`.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    unsigned char* out = nullptr;
    unsigned long size = 0;
};

QRecLevel toLevel(QRErrorCorrection level) {
    switch (level) {
    case QRErrorCorrection::low: return QR_ECLEVEL_L;
    case QRErrorCorrection::medium: return QR_ECLEVEL_M;
    case QRErrorCorrection::quartile: return QR_ECLEVEL_Q;
    case QRErrorCorrection::high: return QR_ECLEVEL_H;
    }
    // Reached only by a value outside the four cases above, which is then encoded as medium.
    return QR_ECLEVEL_M;
}

} // namespace

std::optional<std::string> libjpegEncode(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow, double quality) {
    jpeg_compress_struct encoder{};
    JpegFailure failure{};
    encoder.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = [](j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1); };
    failure.manager.output_message = [](j_common_ptr) {};
    if (setjmp(failure.back)) {
        jpeg_destroy_compress(&encoder);
        std::free(failure.out);
        return std::nullopt;
    }
    jpeg_create_compress(&encoder);
    jpeg_mem_dest(&encoder, &failure.out, &failure.size);
    // The input's size, components and colour space come before jpeg_set_defaults, which picks the
    // JPEG's own colour space from them. The quality comes after it, because the defaults would
    // overwrite it.
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    encoder.input_components = 4;
    // Four bytes a pixel, in the order blue, green, red and one that is ignored, so alpha has no
    // effect.
    encoder.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, jpegEncoderQuality(quality), TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        // libjpeg advances next_scanline itself. Rows are found by bytesPerRow, not by width, so
        // padding is skipped: at 100 pixels and 416 bytes a row, row 2 starts at byte 832, not
        // 800.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + std::size_t(encoder.next_scanline) * bytesPerRow);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    // The buffer and its size are final only after jpeg_finish_compress. Destroying the encoder
    // does not free the buffer, so it is copied and freed here.
    std::string bytes(reinterpret_cast<const char*>(failure.out), failure.size);
    std::free(failure.out);
    return bytes;
}

std::optional<QRCodeMatrix> qrencodeMatrix(std::string_view message, QRErrorCorrection level) {
    // Version 0 lets libqrencode choose the smallest code that holds the message. The length is
    // passed along, so zero bytes within the message are encoded too.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(message.size()), reinterpret_cast<const unsigned char*>(message.data()), 0, toLevel(level)),
        QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    QRCodeMatrix matrix;
    matrix.width = code->width;
    const std::size_t count = std::size_t(code->width) * std::size_t(code->width);
    matrix.modules.resize(count);
    // Only the lowest bit tells black (1) from white (0); libqrencode keeps the module's role in
    // the others. A code 21 wide gives 441 modules, row by row.
    for (std::size_t i = 0; i < count; ++i) matrix.modules[i] = code->data[i] & 1;
    return matrix;
}

} // namespace tundo::platform::detail
