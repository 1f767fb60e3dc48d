#pragma once

// An image in memory that the renderer paints into and a window shows:
// 32-bit pixels, premultiplied alpha, native-endian ARGB (as a texture of
// format ARGB8888 takes them).

#include <cstdint>
#include <memory>
#include <string>

namespace tundo::platform::desktop {

class Canvas {
public:
    // Cleared to transparent, or with `cleared` false left as the memory
    // was, for one whose first paint covers every pixel (a window's frame):
    // megabytes not written twice.
    Canvas(int pixelWidth, int pixelHeight, bool cleared = true);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const;
    int height() const;
    // Bytes from one row to the next.
    int stride() const;
    const std::uint8_t* data() const;

    // A pixel with straight alpha, 0...255 each (out of bounds: all zero).
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };
    Pixel pixel(int x, int y) const;
    // Moves the pixels of the rectangle (x, y, w, h) by dy rows, within it:
    // what moves out is lost, what it leaves behind keeps its old pixels.
    void moveRows(int x, int y, int w, int h, int dy);
    // For looking at a frame; false when it cannot be written.
    bool writePng(const std::string& path) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop
