#pragma once

// libvips for the picture layers (Images, ImageTranscoding) only: opening
// untrusted bytes within bounds. Include only from their .cpp files.

#include <vips/vips.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tundo::platform::detail {

enum class PictureFormat { jpeg, png, webp, gif };

// The format from the first bytes; nothing for any other kind of file.
std::optional<PictureFormat> sniffPicture(const std::uint8_t* data, std::size_t size);

// Owns one reference to a VipsImage (or nothing).
class VipsRef {
public:
    VipsRef() = default;
    explicit VipsRef(VipsImage* image) : image_(image) {}
    VipsRef(VipsRef&& o) noexcept : image_(o.image_) { o.image_ = nullptr; }
    VipsRef& operator=(VipsRef&& o) noexcept {
        std::swap(image_, o.image_);
        return *this;
    }
    VipsRef(const VipsRef&) = delete;
    VipsRef& operator=(const VipsRef&) = delete;
    ~VipsRef() {
        if (image_) g_object_unref(image_);
    }
    VipsImage* get() const { return image_; }
    VipsImage** out() {
        reset();
        return &image_;
    }
    void reset() {
        if (image_) g_object_unref(image_);
        image_ = nullptr;
    }
    explicit operator bool() const { return image_ != nullptr; }

private:
    VipsImage* image_ = nullptr;
};

// Starts libvips once for the process: only the JPEG, PNG, WebP and GIF
// loaders from memory stay enabled (no ImageMagick, PDF, SVG or other
// loaders reach untrusted bytes), and libvips' operation cache is off (the
// callers keep their own caches of decoded pictures).
void ensureVips();

// The picture's header, read without decoding pixels, when the bytes are one
// of the four formats and declare at most `maxPixels` pixels. Pixels are
// decoded only when the returned image (or one made from it) is read, with
// damage reported as failure.
VipsRef openPicture(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels);

// A new image with the EXIF orientation applied (an image without one as it
// is); null on failure.
VipsRef upright(VipsImage* image);

// The image as 8-bit sRGB with alpha (4 bands); null on failure.
VipsRef asRgba(VipsImage* image);

} // namespace tundo::platform::detail
