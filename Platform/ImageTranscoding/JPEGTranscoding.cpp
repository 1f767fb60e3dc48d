#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/detail/VipsImages.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace tundo::platform {

namespace {

detail::VipsRef failed() {
    vips_error_clear();
    return {};
}

// Upright 8-bit sRGB without alpha: JPEG has none, so transparency is laid
// on white.
detail::VipsRef opaqueRgb(VipsImage* image) {
    detail::VipsRef turned = detail::upright(image);
    if (!turned) return {};
    detail::VipsRef srgb;
    if (vips_colourspace(turned.get(), srgb.out(), VIPS_INTERPRETATION_sRGB, nullptr) != 0) return failed();
    detail::VipsRef flat;
    if (vips_image_hasalpha(srgb.get())) {
        VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
        int result = vips_flatten(srgb.get(), flat.out(), "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        if (result != 0) return failed();
    } else {
        flat = std::move(srgb);
    }
    detail::VipsRef bytes;
    if (vips_cast_uchar(flat.get(), bytes.out(), nullptr) != 0) return failed();
    return bytes;
}

// The platform's scale of 0...1 onto the encoder's 1...100.
int encoderQuality(double quality) {
    double q = quality * 100;
    if (!(q >= 1)) q = 1;
    if (q > 100) q = 100;
    return int(q + 0.5);
}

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
    auto image = detail::openPicture(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), maxTranscodedPixels);
    if (!image) return std::nullopt;
    auto rgb = opaqueRgb(image.get());
    if (!rgb) return std::nullopt;
    void* buffer = nullptr;
    std::size_t size = 0;
    if (vips_jpegsave_buffer(rgb.get(), &buffer, &size, "Q", encoderQuality(quality), "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        return std::nullopt;
    }
    std::string out(static_cast<const char*>(buffer), size);
    g_free(buffer);
    return out;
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
    jpeg_set_quality(&encoder, encoderQuality(quality), TRUE);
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
