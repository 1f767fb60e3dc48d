#include "Platform/ImageTranscoding/JPEGTranscoding.h"

#include "Platform/Images/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace tundo::platform {

namespace {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

bool withinLimit(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width * height <= std::uint64_t(maxTranscodedPixels);
}

// libjpeg reports errors through a callback that must not return: it jumps
// back to the call that set the jump point. Nothing with a destructor is
// made between that point and the jump.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

void silent(j_common_ptr) {}

bool isJpeg(std::string_view data) {
    return data.size() >= 3 && std::uint8_t(data[0]) == 0xFF && std::uint8_t(data[1]) == 0xD8 && std::uint8_t(data[2]) == 0xFF;
}

bool decodeJpeg(std::string_view data, RgbImage& out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.output_message = silent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !withinLimit(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgb.data() + std::size_t(info.output_scanline) * std::size_t(out.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Through the image caches' PNG decoder, then laid on white: JPEG has no alpha.
bool decodePng(std::string_view data, RgbImage& out) {
    auto image = decodeImage(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    if (!image || !withinLimit(std::uint64_t(image->width), std::uint64_t(image->height))) return false;
    out.width = image->width;
    out.height = image->height;
    const std::size_t pixels = std::size_t(image->width) * std::size_t(image->height);
    out.rgb.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* px = &image->rgba[i * 4];
        const unsigned alpha = px[3];
        for (int c = 0; c < 3; ++c) out.rgb[i * 3 + c] = std::uint8_t((px[c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    return true;
}

bool encodeJpeg(const RgbImage& image, int quality, std::string& out) {
    jpeg_compress_struct info;
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.output_message = silent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + std::size_t(info.next_scanline) * std::size_t(image.width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

} // namespace

std::optional<std::string> transcodeToJPEG(std::string_view data, double quality) {
    RgbImage image;
    const bool decoded = isJpeg(data) ? decodeJpeg(data, image) : decodePng(data, image);
    if (!decoded) return std::nullopt;
    // The platform's scale of 0...1 onto libjpeg's 1...100.
    double q = quality * 100;
    if (!(q >= 1)) q = 1;
    if (q > 100) q = 100;
    std::string out;
    if (!encodeJpeg(image, int(q + 0.5), out)) return std::nullopt;
    return out;
}

} // namespace tundo::platform
