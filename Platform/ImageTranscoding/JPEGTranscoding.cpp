#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/detail/PictureCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace tundo::platform {

namespace {

// libjpeg reports a failure by a jump back into the call, never by exit.
// The output lives here too: after the jump only memory is to be trusted.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    unsigned char* out = nullptr;
    unsigned long size = 0;
};

} // namespace

std::optional<std::string> transcodeToJPEG(std::string_view data, double quality) {
    const auto* codec = detail::pictureCodec();
    return codec ? codec->transcodeToJPEG(data, quality) : std::nullopt;
}

std::optional<std::string> encodePixelsAsJPEG(const std::uint8_t* pixels, std::size_t size, int width, int height,
                                              std::size_t bytesPerRow, double quality) {
    if (!pixels || width <= 0 || height <= 0 || std::int64_t(width) * height > maxTranscodedPixels ||
        bytesPerRow < std::size_t(width) * 4 || size < bytesPerRow * std::size_t(height - 1) + std::size_t(width) * 4)
        return std::nullopt;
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
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    encoder.input_components = 4;
    encoder.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, jpegEncoderQuality(quality), TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + std::size_t(encoder.next_scanline) * bytesPerRow);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::string bytes(reinterpret_cast<const char*>(failure.out), failure.size);
    std::free(failure.out);
    return bytes;
}

} // namespace tundo::platform
