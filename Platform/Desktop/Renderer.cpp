#include "Platform/Desktop/Renderer.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PaintPool.h"
#include "Platform/Desktop/SymbolTable.h"
#include "Platform/Images/ImageCodec.h"
#include "Platform/Desktop/detail/Coverage.h"
#include "Platform/Desktop/detail/PangoText.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <variant>

namespace tundo::platform::desktop {

using ui::Color;
using ui::DrawCommand;
using ui::Rect;
using ui::ShapeKind;
using ui::ShapeStyle;
using ui::ShapeValue;

// ---- canvas ---------------------------------------------------------------------------------

struct Canvas::Impl {
    std::unique_ptr<unsigned char[]> pixels;  // a canvas not cleared: its own
    cairo_surface_t* surface = nullptr;
    ~Impl() {
        if (surface) cairo_surface_destroy(surface);
    }
};

Canvas::Canvas(int pixelWidth, int pixelHeight, bool cleared) : impl_(std::make_unique<Impl>()) {
    const int width = std::max(1, pixelWidth), height = std::max(1, pixelHeight);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (!cleared && stride > 0 && height <= std::numeric_limits<int>::max() / stride) {
        // Cairo clears the pages it allocates (calloc zeroes reused memory).
        impl_->pixels.reset(new (std::nothrow) unsigned char[std::size_t(stride) * std::size_t(height)]);
        if (impl_->pixels)
            impl_->surface = cairo_image_surface_create_for_data(impl_->pixels.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
    }
    if (!impl_->surface) impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a canvas of " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight));
}

Canvas::~Canvas() = default;

int Canvas::width() const { return cairo_image_surface_get_width(impl_->surface); }
int Canvas::height() const { return cairo_image_surface_get_height(impl_->surface); }
int Canvas::stride() const { return cairo_image_surface_get_stride(impl_->surface); }
const std::uint8_t* Canvas::data() const {
    cairo_surface_flush(impl_->surface);
    return cairo_image_surface_get_data(impl_->surface);
}

void Canvas::moveRows(int x, int y, int w, int h, int dy) {
    x = std::clamp(x, 0, width());
    y = std::clamp(y, 0, height());
    w = std::min(w, width() - x);
    h = std::min(h, height() - y);
    if (w <= 0 || h <= 0 || dy == 0 || std::abs(dy) >= h) return;
    cairo_surface_flush(impl_->surface);
    std::uint8_t* pixels = cairo_image_surface_get_data(impl_->surface);
    const std::size_t rowBytes = std::size_t(w) * 4, step = std::size_t(stride());
    auto row = [&](int r) { return pixels + std::size_t(r) * step + std::size_t(x) * 4; };
    if (dy < 0)
        for (int r = y; r < y + h + dy; ++r) std::memmove(row(r), row(r - dy), rowBytes);
    else
        for (int r = y + h - 1; r >= y + dy; --r) std::memmove(row(r), row(r - dy), rowBytes);
    cairo_surface_mark_dirty(impl_->surface);
}

Canvas::Pixel Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    std::uint32_t v;
    std::memcpy(&v, data() + std::size_t(y) * std::size_t(stride()) + std::size_t(x) * 4, 4);
    int a = int(v >> 24);
    auto straight = [a](std::uint32_t c) { return a == 0 ? 0 : int((c * 255 + std::uint32_t(a) / 2) / std::uint32_t(a)); };
    return {straight((v >> 16) & 0xFF), straight((v >> 8) & 0xFF), straight(v & 0xFF), a};
}

bool Canvas::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---- renderer -------------------------------------------------------------------------------

namespace {

struct SurfaceRef {
    cairo_surface_t* surface = nullptr;
    explicit SurfaceRef(cairo_surface_t* s = nullptr) : surface(s) {}
    SurfaceRef(SurfaceRef&& o) noexcept : surface(o.surface) { o.surface = nullptr; }
    SurfaceRef& operator=(SurfaceRef&& o) noexcept {
        std::swap(surface, o.surface);
        return *this;
    }
    ~SurfaceRef() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// Where a text's lines start: in the middle of a frame taller than they
// are, at the top of a shorter one (painting and its ink bounds agree).
double linesTop(const Rect& frame, double linesHeight) { return frame.y + std::max(0.0, (frame.height - linesHeight) / 2); }

// Pictures are kept decoded at most this many pixels on their longer side:
// more than any window shows, and a large photo never lies in memory whole.
constexpr double maxPicturePixels = 4096;

// Decoded picture bytes (JPEG, PNG, WebP, GIF; upright), or null when they
// are none the image layer reads.
// Whether `bytes` are a PNG that Cairo reads as the image layer would: eight
// bits a channel, no larger than kept pictures are, no orientation to turn
// it upright by. The pictures the app's image loader hands over are.
bool plainPng(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto word = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const std::uint32_t width = word(16), height = word(20);
    if (width == 0 || height == 0 || width > maxPicturePixels || height > maxPicturePixels || bytes[24] != 8) return false;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = word(at);
        if (std::memcmp(bytes.data() + at + 4, "eXIf", 4) == 0) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        if (length > bytes.size()) return false;
        at += std::size_t(length) + 12;
    }
    return false;
}

// A PNG read by Cairo straight into its premultiplied pixels: a small
// picture costs tens of microseconds this way against about a millisecond
// through the image layer, and it is decoded while a frame is painted.
cairo_surface_t* readPng(const std::vector<std::uint8_t>& bytes) {
    struct Reader {
        const std::vector<std::uint8_t>& bytes;
        std::size_t at = 0;
    } reader{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto& r = *static_cast<Reader*>(closure);
            if (length > r.bytes.size() - r.at) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r.bytes.data() + r.at, length);
            r.at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// A new image surface whose rows `fill(row, y)` writes; null when none can be made.
template <class Fill>
cairo_surface_t* filledSurface(cairo_format_t format, int width, int height, Fill fill) {
    cairo_surface_t* s = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) fill(data + std::size_t(y) * std::size_t(stride), y);
    cairo_surface_mark_dirty(s);
    return s;
}

// A camera's raw pixels: already in Cairo's own order, copied row by row.
cairo_surface_t* rawPicture(const ui::Bitmap& bitmap) {
    const auto& bytes = *bitmap.data;
    const int width = int(bitmap.width), height = int(bitmap.height);
    if (width <= 0 || height <= 0 || bitmap.bytesPerRow < std::size_t(width) * 4 ||
        bytes.size() < bitmap.bytesPerRow * std::size_t(height - 1) + std::size_t(width) * 4)
        return nullptr;
    return filledSurface(CAIRO_FORMAT_RGB24, width, height, [&](unsigned char* row, int y) {
        std::memcpy(row, bytes.data() + std::size_t(y) * bitmap.bytesPerRow, std::size_t(width) * 4);
    });
}

// The asset `name` of the folder, or null when it has none such.
cairo_surface_t* readAsset(const std::filesystem::path& assets, const std::string& name) {
    // Only a plain name: an asset name never reaches outside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
        return nullptr;
    const std::filesystem::path file = assets / (name + ".png");
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// A bundled picture's pixel size as its file gives it; nothing when it is
// not one decodeAtSize reads.
struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

// Reads a PNG's rows one at a time, as Cairo's own reader reads them into
// its pixels (expanded to eight bits a channel, premultiplied, in Cairo's
// order). libpng reports errors by a long jump: each call that may fail
// sets its own landing in a function of its own, and answers false.
class PngRows {
public:
    explicit PngRows(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngRows() { png_destroy_read_struct(png_ ? &png_ : nullptr, info_ ? &info_ : nullptr, nullptr); }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Reads the header and sets the reading up; false for a file it cannot
    // read (or one interlaced, whose rows do not come in order).
    bool start() {
        if (!png_ || !info_) return false;
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, this, [](png_structp png, png_bytep data, png_size_t length) {
            auto& self = *static_cast<PngRows*>(png_get_io_ptr(png));
            if (length > self.bytes_.size() - self.at_) png_error(png, "the file ends early");
            std::memcpy(data, self.bytes_.data() + self.at_, length);
            self.at_ += length;
        });
        png_read_info(png_, info_);
        png_uint_32 width = 0, height = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png_, info_, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
        if (interlace != PNG_INTERLACE_NONE || width == 0 || height == 0 || width > maxPicturePixels || height > maxPicturePixels)
            return false;
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
        if (colour == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png_);
        if (png_get_valid(png_, info_, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_);
        if (depth == 16) png_set_strip_16(png_);
        if (depth < 8) png_set_packing(png_);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png_);
        png_set_filler(png_, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png_, info_);
        png_get_IHDR(png_, info_, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
        if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA) || png_get_rowbytes(png_, info_) != width * 4)
            return false;
        alpha_ = colour == PNG_COLOR_TYPE_RGB_ALPHA;
        size_ = {int(width), int(height)};
        return true;
    }
    PictureSize size() const { return size_; }
    cairo_format_t format() const { return alpha_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24; }

    // The next row, in Cairo's pixels, into `row` (width * 4 bytes).
    bool read(unsigned char* row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_row(png_, row, nullptr);
        for (int x = 0; x < size_.width; ++x) {
            unsigned char* p = row + std::size_t(x) * 4;
            const std::uint32_t a = alpha_ ? p[3] : 0xff;
            // Cairo's own rounding of a premultiplied channel.
            auto times = [a](std::uint32_t c) {
                const std::uint32_t t = a * c + 0x80;
                return (t + (t >> 8)) >> 8;
            };
            const std::uint32_t pixel = a == 0      ? 0
                                        : a == 0xff ? (a << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]
                                                    : (a << 24) | (times(p[0]) << 16) | (times(p[1]) << 8) | times(p[2]);
            std::memcpy(p, &pixel, 4);
        }
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool alpha_ = false;
    PictureSize size_;
};

// The PNG `bytes` drawn at `to` pixels, as painting the whole picture scaled
// to a rectangle on whole pixels of that size draws it (Cairo's good filter,
// its edges padded), but never holding the whole picture: its rows are read
// in turn into a window that holds the rows the next few drawn rows are made
// of, and those rows are drawn from it alone. Null when the file is none it
// reads (the whole decode then stands).
cairo_surface_t* decodeAtSize(const std::vector<std::uint8_t>& bytes, PictureSize to) {
    PngRows rows(bytes);
    if (!rows.start() || to.width <= 0 || to.height <= 0) return nullptr;
    const PictureSize from = rows.size();
    const std::size_t stride = std::size_t(cairo_format_stride_for_width(rows.format(), from.width));
    cairo_surface_t* out = cairo_image_surface_create(rows.format(), to.width, to.height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    // A drawn row is made of the picture's rows around its centre, no
    // further than the filter's width (at most 16 rows) and a row beside.
    const double step = double(from.height) / to.height;
    const int reach = int(std::ceil(std::min(step, 16.0))) + 3;
    const int band = 16;
    std::vector<unsigned char> window;
    int windowFrom = 0, windowTo = 0;  // the picture's rows it holds
    bool failed = false;
    for (int y = 0; y < to.height && !failed; y += band) {
        const int last = std::min(to.height, y + band);
        const int need = std::max(0, int(std::floor(y * step)) - reach);
        const int upTo = std::min(from.height, int(std::ceil(last * step)) + reach);
        if (need > windowFrom) {
            const int keep = std::max(0, windowTo - need);
            std::memmove(window.data(), window.data() + std::size_t(windowTo - keep - windowFrom) * stride, std::size_t(keep) * stride);
            windowFrom = windowTo - keep;
        }
        window.resize(std::size_t(upTo - windowFrom) * stride);
        for (; windowTo < upTo && !failed; ++windowTo)
            failed = !rows.read(window.data() + std::size_t(windowTo - windowFrom) * stride);
        if (failed) break;
        // The window stands as the whole picture would, its rows where they
        // are in it: the drawn rows here sample no row outside it.
        unsigned char* origin = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(window.data()) -
                                                                 std::uintptr_t(windowFrom) * stride);
        cairo_surface_t* whole = cairo_image_surface_create_for_data(origin, rows.format(), from.width, from.height, int(stride));
        cairo_save(cr);
        cairo_rectangle(cr, 0, y, to.width, last - y);
        cairo_clip(cr);
        cairo_scale(cr, double(to.width) / from.width, double(to.height) / from.height);
        cairo_set_source_surface(cr, whole, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_finish(whole);
        cairo_surface_destroy(whole);
    }
    cairo_destroy(cr);
    if (failed) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_surface_flush(out);
    return out;
}

cairo_surface_t* decodePicture(const std::vector<std::uint8_t>& bytes) {
    if (plainPng(bytes))
        if (cairo_surface_t* s = readPng(bytes)) return s;
    auto image = decodeThumbnail(bytes, maxPicturePixels);
    if (!image) return nullptr;
    return filledSurface(CAIRO_FORMAT_ARGB32, image->width, image->height, [&](unsigned char* row, int y) {
        const std::uint8_t* in = image->rgba.data() + std::size_t(y) * std::size_t(image->width) * 4;
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < image->width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
        }
    });
}

double materialAlpha(ui::Material m) {
    switch (m) {
    case ui::Material::ultraThin: return 0.35;
    case ui::Material::thin: return 0.5;
    case ui::Material::regular: return 0.7;
    case ui::Material::thick: return 0.85;
    // Alerts, dialogs and menus: without a blur, anything thinner lets the
    // texts beneath read through their own.
    case ui::Material::ultraThick: return 0.98;
    case ui::Material::bar: return 0.9;
    }
    return 0.7;
}

void shapePath(cairo_t* cr, const ShapeValue& shape, const Rect& r) {
    // Cairo never finishes an arc of a size that is no number.
    if (!(r.width > 0 && r.height > 0 && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
          std::isfinite(r.height)))
        return;
    auto rounded = [&](double radius) {
        radius = std::isnan(radius) ? 0 : std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
        if (radius <= 0) {
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            return;
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.maxX() - radius, r.y + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, r.x + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    switch (shape.kind) {
    case ShapeKind::rectangle: cairo_rectangle(cr, r.x, r.y, r.width, r.height); return;
    case ShapeKind::roundedRectangle: rounded(shape.cornerRadius); return;
    case ShapeKind::capsule: rounded(std::min(r.width, r.height) / 2); return;
    case ShapeKind::circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.midX(), r.midY(), std::min(r.width, r.height) / 2, 0, 2 * M_PI);
        cairo_close_path(cr);
        return;
    case ShapeKind::ellipse: {
        cairo_matrix_t saved;
        cairo_get_matrix(cr, &saved);
        cairo_translate(cr, r.midX(), r.midY());
        cairo_scale(cr, r.width / 2, r.height / 2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_set_matrix(cr, &saved);
        return;
    }
    }
}

void setColor(cairo_t* cr, const Color& c, double opacity) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * opacity); }

void setSource(cairo_t* cr, const ShapeStyle& style, const Rect& r, double opacity) {
    if (auto* c = std::get_if<Color>(&style)) {
        setColor(cr, *c, opacity);
    } else if (auto* g = std::get_if<ui::LinearGradient>(&style)) {
        cairo_pattern_t* p = cairo_pattern_create_linear(r.x + g->startPoint.x * r.width, r.y + g->startPoint.y * r.height,
                                                         r.x + g->endPoint.x * r.width, r.y + g->endPoint.y * r.height);
        // Cairo blends stops without their opacities: between two of
        // different opacity the blend is given in steps, as premultiplied
        // (LinearGradient::colorAt), so a fade to a faint tint does not
        // darken half-way.
        auto add = [&](double at, const Color& c) {
            cairo_pattern_add_color_stop_rgba(p, std::clamp(at, 0.0, 1.0), c.r, c.g, c.b, c.a * opacity);
        };
        for (std::size_t i = 0; i < g->stops.size(); ++i) {
            const auto& stop = g->stops[i];
            add(stop.location, stop.color);
            if (i + 1 == g->stops.size() || std::abs(g->stops[i + 1].color.a - stop.color.a) < 1e-6) continue;
            constexpr int steps = 16;
            for (int k = 1; k < steps; ++k) {
                const double at = stop.location + (g->stops[i + 1].location - stop.location) * k / steps;
                add(at, g->colorAt(at));
            }
        }
        if (g->stops.empty()) cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    } else {
        // A material is a frosted layer: here, translucent white.
        setColor(cr, Color::whiteLevel(0.97, materialAlpha(std::get<ui::Material>(style))), opacity);
    }
}

Rect inflated(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Whole pixels that an opaque fill covers entirely, a pixel in from its edge:
// up to three rectangles that do not overlap (the band between its corners
// and the two sides beside it). None for anything that lets what is under it
// show.
std::vector<Renderer::PixelBox> coveredPixels(const ShapeValue& shape, const Rect& r, double scale, int canvasWidth,
                                              int canvasHeight) {
    std::vector<Renderer::PixelBox> boxes;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height) || r.width <= 0 ||
        r.height <= 0)
        return boxes;
    double cut = 0;
    switch (shape.kind) {
    case ShapeKind::rectangle: break;
    case ShapeKind::roundedRectangle:
        if (!std::isfinite(shape.cornerRadius)) return boxes;
        cut = std::clamp(shape.cornerRadius, 0.0, std::min(r.width, r.height) / 2);
        break;
    case ShapeKind::capsule: cut = std::min(r.width, r.height) / 2; break;
    default: return boxes;
    }
    auto px = [scale](double points, int limit, bool up) {
        const double v = std::clamp(points * scale, -2.0, double(limit) + 2);
        return int(up ? std::ceil(v) : std::floor(v));
    };
    const int x0 = px(r.x, canvasWidth, true) + 1, x3 = px(r.maxX(), canvasWidth, false) - 1;
    const int y0 = px(r.y, canvasHeight, true) + 1, y3 = px(r.maxY(), canvasHeight, false) - 1;
    const int x1 = std::max(x0, px(r.x + cut, canvasWidth, true)), x2 = std::min(x3, px(r.maxX() - cut, canvasWidth, false));
    const int y1 = px(r.y + cut, canvasHeight, true) + 1, y2 = px(r.maxY() - cut, canvasHeight, false) - 1;
    auto add = [&](int left, int top, int right, int bottom) {
        if (right > left && bottom > top) boxes.push_back({left, top, right - left, bottom - top});
    };
    add(x1, y0, x2, y3);
    add(x0, y1, std::min(x1, x3), y2);
    add(std::max(x2, x1), y1, x3, y2);
    return boxes;
}

// The pixels a clip of `shape` in `r` passes, if it cuts along whole device
// pixels only (a list's): every pixel inside it, to its edge, within a
// couple of pixels of the canvas.
std::optional<std::vector<Renderer::PixelBox>> wholePixelsPassed(cairo_t* cr, const ShapeValue& shape, const Rect& r, int canvasWidth,
                                                                 int canvasHeight) {
    if (!(shape.kind == ShapeKind::rectangle || (shape.kind == ShapeKind::roundedRectangle && shape.cornerRadius <= 0)))
        return std::nullopt;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return std::nullopt;
    double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    auto whole = [](double v) { return std::isfinite(v) && std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1)) return std::nullopt;
    auto px = [](double v, int limit) { return int(std::clamp(std::round(v), -2.0, double(limit) + 2)); };
    const int left = px(std::min(x0, x1), canvasWidth), right = px(std::max(x0, x1), canvasWidth);
    const int top = px(std::min(y0, y1), canvasHeight), bottom = px(std::max(y0, y1), canvasHeight);
    std::vector<Renderer::PixelBox> boxes;
    if (right > left && bottom > top) boxes.push_back({left, top, right - left, bottom - top});
    return boxes;
}

// Clips to the canvas but `boxes` (whole device pixels, so Cairo keeps a
// region), with the device's own transform in force.
void clipOutsideBoxes(cairo_t* cr, int canvasWidth, int canvasHeight, const std::vector<Renderer::PixelBox>& boxes) {
    cairo_new_path(cr);
    cairo_rectangle(cr, -1, -1, canvasWidth + 2, canvasHeight + 2);
    for (const Renderer::PixelBox& b : boxes) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

std::vector<Renderer::PixelBox> opaquePixels(const DrawCommand& c, double scale, int canvasWidth, int canvasHeight) {
    auto* colour = std::get_if<Color>(&c.style);
    if (c.kind != DrawCommand::Kind::fill || !colour || colour->a < 1 || c.opacity < 1) return {};
    return coveredPixels(c.shape, c.rect, scale, canvasWidth, canvasHeight);
}

// The pixels of `a` that are in `b` too (each a set of rectangles that do not
// overlap).
std::vector<Renderer::PixelBox> intersection(const std::vector<Renderer::PixelBox>& a, const std::vector<Renderer::PixelBox>& b) {
    std::vector<Renderer::PixelBox> out;
    for (const auto& p : a)
        for (const auto& q : b) {
            const int x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
            const int x1 = std::min(p.x + p.width, q.x + q.width), y1 = std::min(p.y + p.height, q.y + q.height);
            if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    return out;
}

// How much of `b` (in points, at `scale`) `boxes` (which do not overlap)
// cover, in pixels.
double coveredArea(const Rect& b, double scale, const std::vector<Renderer::PixelBox>& boxes) {
    double area = 0;
    for (const auto& r : boxes) {
        const double w = std::min(b.maxX() * scale, double(r.x + r.width)) - std::max(b.x * scale, double(r.x));
        const double h = std::min(b.maxY() * scale, double(r.y + r.height)) - std::max(b.y * scale, double(r.y));
        if (w > 0 && h > 0) area += w * h;
    }
    return area;
}

// Whether ink within `b` (in points, at `scale`) falls inside `boxes` (which
// do not overlap): a chip across a card's middle and its side.
bool withinPixels(const Rect& b, double scale, const std::vector<Renderer::PixelBox>& boxes) {
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) return false;
    const double x0 = b.x * scale, y0 = b.y * scale, x1 = b.maxX() * scale, y1 = b.maxY() * scale;
    for (const auto& r : boxes)
        if (x0 >= r.x && y0 >= r.y && x1 <= r.x + r.width && y1 <= r.y + r.height) return true;
    const double area = (x1 - x0) * (y1 - y0);
    return area > 0 && coveredArea(b, scale, boxes) >= area * (1 - 1e-9);
}

// A shape as a rectangle with round corners of one radius (a circle is a
// square with half its side as the radius), as shapePath draws it; none for
// an ellipse or a shape that is no number.
struct RoundedOutline {
    Rect rect;
    double radius = 0;
};
std::optional<RoundedOutline> roundedOutline(const ShapeValue& shape, const Rect& r) {
    if (!(r.width > 0 && r.height > 0 && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)))
        return std::nullopt;
    const double half = std::min(r.width, r.height) / 2;
    switch (shape.kind) {
    case ShapeKind::rectangle: return RoundedOutline{r, 0};
    case ShapeKind::roundedRectangle:
        return RoundedOutline{r, std::isnan(shape.cornerRadius) ? 0 : std::clamp(shape.cornerRadius, 0.0, half)};
    case ShapeKind::capsule: return RoundedOutline{r, half};
    case ShapeKind::circle: return RoundedOutline{{r.midX() - half, r.midY() - half, 2 * half, 2 * half}, half};
    case ShapeKind::ellipse: return std::nullopt;
    }
    return std::nullopt;
}

// Whether outline `a` lies within outline `b`. Found exactly, from the
// ideal outlines: a rounded rectangle lies within one whose corners are no
// rounder when its rectangle does; within a rounder one, when the centres
// of its corner arcs lie within that one shrunk by its own radius too.
bool outlineWithin(const RoundedOutline& a, const RoundedOutline& b) {
    const Rect& r = a.rect;
    const Rect& q = b.rect;
    constexpr double slack = 1e-9;
    if (r.x < q.x - slack || r.y < q.y - slack || r.maxX() > q.maxX() + slack || r.maxY() > q.maxY() + slack) return false;
    if (a.radius >= b.radius) return true;
    const double reach = b.radius - a.radius;
    const double left = q.x + b.radius, right = q.maxX() - b.radius, top = q.y + b.radius, bottom = q.maxY() - b.radius;
    for (const double x : {r.x + a.radius, r.maxX() - a.radius})
        for (const double y : {r.y + a.radius, r.maxY() - a.radius}) {
            const double dx = x - std::clamp(x, left, right), dy = y - std::clamp(y, top, bottom);
            if (std::hypot(dx, dy) > reach + slack) return false;
        }
    return true;
}

// The outline of all a stroke of `shape` in `r`, `lineWidth` wide, covers:
// half its width out from its path, its corners as round as the path's
// grown by as much (a rectangle's are mitred square).
std::optional<RoundedOutline> strokeOutline(const ShapeValue& shape, const Rect& r, double lineWidth) {
    const auto path = roundedOutline(shape, r);
    if (!path || !(lineWidth > 0) || !std::isfinite(lineWidth)) return std::nullopt;
    const double half = lineWidth / 2;
    return RoundedOutline{{path->rect.x - half, path->rect.y - half, path->rect.width + lineWidth, path->rect.height + lineWidth},
                          path->radius > 0 ? path->radius + half : 0};
}

// Whether a clip of `clip` in `q` cuts nothing off what lies within
// `outline` (a card's border stroked inside its own rounded clip, a text
// well inside a card): then it need not be applied. Cairo cuts a drawing
// by a clip's outline through a mask, losing part of the ink along an edge
// the two share, and composites glyphs through a mask cut to their extents,
// which loses a row or column of their soft edge.
bool clipPassesAll(const std::optional<RoundedOutline>& outline, const ShapeValue& clip, const Rect& q) {
    const auto bounds = roundedOutline(clip, q);
    return outline && bounds && outlineWithin(*outline, *bounds);
}

} // namespace

// What of a command is painted: its shadow, itself, or both (shadow first).
enum class Part { shadow, body, both };

struct Renderer::Impl {
    std::shared_ptr<const PangoTextMeasurer> text;
    std::filesystem::path assets;
    bool keepsTextLayouts = true;
    struct CachedBitmap {
        std::weak_ptr<const std::vector<std::uint8_t>> bytes;
        SurfaceRef surface;
    };
    mutable std::map<const void*, CachedBitmap> bitmaps;
    // A bundled picture: decoded whole (ahead, or while painting), and at
    // the sizes it was last drawn at, smaller. Once it is kept at a size it
    // is drawn at, its whole decode goes.
    struct KeptAsset {
        SurfaceRef whole;
        bool missing = false;  // none there, or none that decodes
        PictureSize size;      // its own, once decoded
        struct Drawn {
            PictureSize size;
            SurfaceRef surface;
        };
        std::vector<Drawn> drawn;  // the latest last
        cairo_surface_t* at(PictureSize wanted) const {
            for (const Drawn& d : drawn)
                if (d.size == wanted) return d.surface.surface;
            return nullptr;
        }
    };
    mutable std::map<std::string, KeptAsset> assetImages;
    // Assets painted whole scaled down, to keep at the sizes drawn.
    mutable std::set<std::pair<std::string, std::pair<int, int>>> assetsToShrink;
    mutable std::uint64_t decodedWhilePainting = 0;
    // While shadows are cast: the pixels an opaque fill will paint over, at
    // `scale` pixels a point.
    // (What a paint is drawing now is each painting thread's own: a frame's
    // bands are painted at once.)
    static inline thread_local const std::vector<Renderer::PixelBox>* hiddenShadows = nullptr;
    static inline thread_local double scale = 1;
    // Guard what the bands of a frame share: Pango's layouts and fonts
    // (their extents and metrics are filled in as they are first asked
    // for, the symbols' layouts are kept here), and the pictures and masks
    // kept.
    // Pango is guarded across the process: renderers share the measurer.
    static inline std::mutex pangoMutex;
    mutable std::mutex cacheMutex;

    cairo_surface_t* bitmapSurface(const ui::Bitmap& bitmap) const {
        if (!bitmap.data) return nullptr;
        std::lock_guard lock(cacheMutex);
        auto it = bitmaps.find(bitmap.data.get());
        if (it != bitmaps.end() && !it->second.bytes.expired()) return it->second.surface.surface;
        if (!bitmap.bytesPerRow) ++decodedWhilePainting;
        CachedBitmap entry{bitmap.data, SurfaceRef(bitmap.bytesPerRow ? rawPicture(bitmap) : decodePicture(*bitmap.data))};
        cairo_surface_t* s = entry.surface.surface;
        bitmaps.insert_or_assign(bitmap.data.get(), std::move(entry));
        return s;
    }

    // The pixels a picture is drawn over, when they are whole pixels and
    // its filter the good one: where drawing it kept at that size draws
    // what scaling it whole does.
    static std::optional<PictureSize> drawnPixels(const cairo_matrix_t& m, const DrawCommand& c) {
        if (c.interpolation != ui::ImageInterpolation::medium || m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0))
            return std::nullopt;
        const double values[] = {c.rect.x * m.xx + m.x0, c.rect.y * m.yy + m.y0, c.rect.width * m.xx, c.rect.height * m.yy};
        for (double v : values)
            if (!(std::abs(v) < 1 << 24) || std::abs(v - std::round(v)) > 1e-6) return std::nullopt;
        const PictureSize size{int(std::lround(values[2])), int(std::lround(values[3]))};
        if (size.width < 1 || size.height < 1) return std::nullopt;
        return size;
    }
    // Whether a picture of `own` size is kept smaller at `drawn`: only where
    // the scale between the two is exact in the 16.16 fixed point pixman
    // samples in (half, a fifth, an eighth of its own size…). Drawn whole,
    // it is sampled through a transform that holds the picture's place on
    // the canvas; made at its size, through one that does not: only an
    // exact scale rounds both to the same positions, so the same pixels.
    static bool keptSmaller(PictureSize own, PictureSize drawn) {
        auto exact = [](int from, int to) { return (std::int64_t(from) << 16) % to == 0; };
        return drawn.width <= own.width && drawn.height <= own.height && (drawn.width < own.width || drawn.height < own.height) &&
               exact(own.width, drawn.width) && exact(own.height, drawn.height);
    }

    cairo_surface_t* assetSurface(cairo_t* cr, const DrawCommand& c) const {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const std::optional<PictureSize> drawn = drawnPixels(m, c);
        std::lock_guard lock(cacheMutex);
        KeptAsset& kept = assetImages[c.imageName];
        if (drawn)
            if (cairo_surface_t* s = kept.at(*drawn)) return s;
        if (!kept.whole.surface && !kept.missing) {
            ++decodedWhilePainting;
            kept.whole = SurfaceRef(readAsset(assets, c.imageName));
            kept.missing = !kept.whole.surface;
            if (kept.whole.surface)
                kept.size = {cairo_image_surface_get_width(kept.whole.surface), cairo_image_surface_get_height(kept.whole.surface)};
        }
        if (kept.whole.surface && drawn && keptSmaller(kept.size, *drawn))
            assetsToShrink.insert({c.imageName, {drawn->width, drawn->height}});
        return kept.whole.surface;
    }

    // Whether a bitmap's picture is decoded and kept.
    bool hasBitmap(const ui::Bitmap& bitmap) const {
        auto it = bitmaps.find(bitmap.data.get());
        return it != bitmaps.end() && !it->second.bytes.expired();
    }

    void dropUnusedBitmaps() const {
        for (auto it = bitmaps.begin(); it != bitmaps.end();) {
            if (it->second.bytes.expired()) it = bitmaps.erase(it);
            else ++it;
        }
    }

    // A shadow's layers: its shape offset, growing by the radius in steps,
    // each a fraction as dark (dark in the middle, fading out at the
    // blur's edge); the largest first.
    struct ShadowLayer {
        ShapeValue shape;
        Rect rect;
    };
    static std::vector<ShadowLayer> shadowLayers(const ui::Shadow& s, const ShapeValue& shape, const Rect& r) {
        const int steps = s.radius > 0 ? 4 : 1;
        const Rect moved = r.offsetBy(s.x, s.y);
        std::vector<ShadowLayer> layers;
        for (int i = steps; i >= 1; --i) {
            double grow = s.radius * double(i) / steps;
            ShapeValue grown = shape;
            if (grown.kind == ShapeKind::rectangle && grow > 0) grown = ui::RoundedRectangle(grow);
            else if (grown.kind == ShapeKind::roundedRectangle) grown.cornerRadius += grow;
            layers.push_back({grown, inflated(moved, grow)});
        }
        return layers;
    }

    void shadow(cairo_t* cr, const DrawCommand& c, const ShapeValue& shape, const Rect& r) const {
        const ui::Shadow& s = *c.shadow;
        const double alpha = s.color.a * c.opacity;
        if (alpha <= 0) return;
        if (const KeptMask* mask = shadowMask(cr, s, shape, r, alpha)) {
            cairo_set_source_rgba(cr, s.color.r, s.color.g, s.color.b, 1);
            paintMask(cr, *mask, shadowHoles);
            return;
        }
        const auto layers = shadowLayers(s, shape, r);
        for (const auto& layer : layers) {
            shapePath(cr, layer.shape, layer.rect);
            if (shadowHoles) {
                // Left out of the fill by the even-odd rule: Cairo fills a
                // shape with holes for about what it costs whole, where a clip
                // with holes costs a third more.
                cairo_save(cr);
                cairo_identity_matrix(cr);
                for (const auto& b : *shadowHoles) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
                cairo_restore(cr);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            }
            setColor(cr, s.color.opacity(1.0 / double(layers.size())), c.opacity);
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
    // While a fill casts its shadow: pixels its own opaque body paints over
    // next, where the shadow need not be filled (what falls there anyway is
    // painted over).
    static inline thread_local const std::vector<Renderer::PixelBox>* shadowHoles = nullptr;

    // Shadows and outlines kept as masks (the coverage of a shadow's layers
    // or of a stroke, alpha only) by what they look like in pixels: a
    // card's shadow and border are made once, not filled in four layers and
    // stroked at every paint. One is made from its corners and edges alone,
    // of the shape with the straight middle cut out: along a straight edge
    // every row (or column) is the same. Only its ring is kept, as four
    // bands (the top and bottom edges with their corners, the left and
    // right edges between), and its middle as a small tile laid as often as
    // it takes, where that covers anything: a card's mask costs its ring's
    // pixels, not its whole shape's, and each band is one plain composite
    // (Cairo's padding would stretch a row exactly, but through pixman's
    // slow general path).
    struct ShadowKey {
        int kind;
        double corner, width, height, radius, line, x, y, alpha;
        auto operator<=>(const ShadowKey&) const = default;
    };
    struct KeptMask {
        struct Band {
            SurfaceRef surface;
            int x = 0, y = 0;  // where it lies, from the mask's origin
        };
        std::vector<Band> bands;  // the ring
        SurfaceRef middle;        // what lies inside the ring, if anything, a tile of it
        Renderer::PixelBox inside;
        SurfaceRef whole;  // with masks kept whole (the baseline): all of it, and nothing else
        int width = 0, height = 0;
        Renderer::PixelBox empty;  // where an outline's mask is nothing, within it
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    mutable std::map<ShadowKey, KeptMask> shadowMasks;
    mutable std::size_t shadowMaskBytes = 0;
    mutable std::uint64_t paints = 0;
    bool keepsWholeMasks = false;
    static inline thread_local std::pair<int, int> maskOrigin;  // in pixels, of the mask last given

    // Paints the current source through a kept mask laid at `maskOrigin`:
    // around what of it is nothing (an outline's middle) or is painted over
    // next (`holes`, a card's body over its shadow), not over all of it.
    void paintMask(cairo_t* cr, const KeptMask& mask, const std::vector<Renderer::PixelBox>* holes = nullptr) const {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        const int x = maskOrigin.first, y = maskOrigin.second;
        const int w = mask.width, h = mask.height;
        const Renderer::PixelBox& e = mask.empty;
        if (e.width > 0 && e.height > 0) {
            cairo_new_path(cr);
            cairo_rectangle(cr, x, y, w, e.y);
            cairo_rectangle(cr, x, y + e.y + e.height, w, h - e.y - e.height);
            cairo_rectangle(cr, x, y + e.y, e.x, e.height);
            cairo_rectangle(cr, x + e.x + e.width, y + e.y, w - e.x - e.width, e.height);
            cairo_clip(cr);
        } else if (holes && !holes->empty()) {
            // Whole pixels, so Cairo clips to boxes: only the ring around
            // the body is composited.
            cairo_new_path(cr);
            cairo_rectangle(cr, x, y, w, h);
            for (const auto& b : *holes) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        if (mask.whole.surface) {
            cairo_mask_surface(cr, mask.whole.surface, x, y);
            cairo_restore(cr);
            return;
        }
        // Wholly within a body that paints over it (and no other, where
        // the two would leave it), or the outline's empty middle.
        auto hidden = [&](int fromX, int fromY, int toX, int toY) {
            if (fromX >= e.x && fromY >= e.y && toX <= e.x + e.width && toY <= e.y + e.height) return true;
            if (!holes) return false;
            int within = 0, meeting = 0;
            for (const auto& b : *holes) {
                if (x + toX <= b.x || y + toY <= b.y || x + fromX >= b.x + b.width || y + fromY >= b.y + b.height) continue;
                ++meeting;
                if (x + fromX >= b.x && y + fromY >= b.y && x + toX <= b.x + b.width && y + toY <= b.y + b.height) ++within;
            }
            return within == 1 && meeting == 1;
        };
        // Each band as it is (a mask covers nothing beyond its surface).
        for (const auto& band : mask.bands) {
            const int bw = cairo_image_surface_get_width(band.surface.surface), bh = cairo_image_surface_get_height(band.surface.surface);
            if (!hidden(band.x, band.y, band.x + bw, band.y + bh)) cairo_mask_surface(cr, band.surface.surface, x + band.x, y + band.y);
        }
        if (mask.middle.surface) {
            const Renderer::PixelBox& in = mask.inside;
            const int tw = cairo_image_surface_get_width(mask.middle.surface), th = cairo_image_surface_get_height(mask.middle.surface);
            for (int ty = in.y; ty < in.y + in.height; ty += th)
                for (int tx = in.x; tx < in.x + in.width; tx += tw) {
                    const int toX = std::min(tx + tw, in.x + in.width), toY = std::min(ty + th, in.y + in.height);
                    if (hidden(tx, ty, toX, toY)) continue;
                    cairo_save(cr);
                    cairo_new_path(cr);
                    cairo_rectangle(cr, x + tx, y + ty, toX - tx, toY - ty);
                    cairo_clip(cr);
                    cairo_mask_surface(cr, mask.middle.surface, x + tx, y + ty);
                    cairo_restore(cr);
                }
        }
        cairo_restore(cr);
    }
    // While a list is painted: what each clip in force covers wholly, and
    // whether it cuts along whole pixels.
    struct ClipInForce {
        std::vector<Renderer::PixelBox> covered;
        bool sharp = false;
        ShapeValue shape;
        Rect rect;
    };
    // Those that cut what is being drawn.
    static inline thread_local const std::vector<const ClipInForce*>* clipsInForce = nullptr;

    // The mask of a shadow, in pixels, with its origin in `maskOrigin`; null
    // where the shape or the drawing's transform has no simple one.
    const KeptMask* shadowMask(cairo_t* cr, const ui::Shadow& s, const ShapeValue& shape, const Rect& r, double alpha) const {
        ui::Shadow unmoved = s;
        unmoved.x = unmoved.y = 0;
        auto layersOf = [&](const Rect& q) { return shadowLayers(unmoved, shape, q); };
        return keptMask(cr, shape, r.offsetBy(s.x, s.y), s.radius, 0, alpha, layersOf);
    }

    // An outline's coverage, for a stroke in any colour.
    const KeptMask* outlineMask(cairo_t* cr, const ShapeValue& shape, const Rect& r, double lineWidth) const {
        auto layersOf = [&](const Rect& q) { return std::vector<ShadowLayer>{{shape, q}}; };
        return keptMask(cr, shape, r, 0, lineWidth, 1, layersOf);
    }

    // The mask of `layersOf(rect)` (a shadow's layers filled, each a share
    // of `alpha`, or with `lineWidth` one outline stroked), reaching
    // `radius` beyond the rectangle, in pixels, with its origin in
    // `maskOrigin`; null where the shape or the drawing's transform has no
    // simple one, or it is off the canvas, or a soft clip edge crosses it.
    template <typename LayersOf>
    const KeptMask* keptMask(cairo_t* cr, const ShapeValue& shape, const Rect& r, double radius, double lineWidth, double alpha,
                              const LayersOf& layersOf) const {
        if (shape.kind != ShapeKind::rectangle && shape.kind != ShapeKind::roundedRectangle && shape.kind != ShapeKind::capsule)
            return nullptr;
        // Kept by numbers only.
        if (!std::isfinite(shape.cornerRadius) || !std::isfinite(radius) || !std::isfinite(lineWidth) || !std::isfinite(alpha))
            return nullptr;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || m.xx != m.yy) return nullptr;
        const double scale = m.xx;
        const auto layers = layersOf(r);
        const Rect outer = inflated(layers.front().rect, lineWidth / 2);
        const double left = outer.x * scale + m.x0, top = outer.y * scale + m.y0;
        const double right = outer.maxX() * scale + m.x0, bottom = outer.maxY() * scale + m.y0;
        // Beyond this it is not worth keeping (and may not be a number).
        constexpr double most = 8192;
        if (!(left > -most && top > -most && right < most && bottom < most && right > left && bottom > top)) return nullptr;
        const int ox = int(std::floor(left)) - 1, oy = int(std::floor(top)) - 1;
        const int width = int(std::ceil(right)) + 1 - ox, height = int(std::ceil(bottom)) + 1 - oy;
        // What is off the canvas altogether is left to Cairo, which draws
        // nothing of it, and what is too large to keep too. The canvas cuts
        // the rest as a clip on whole pixels: a mask the same as a shape.
        cairo_surface_t* target = cairo_get_target(cr);
        if (ox + width <= 0 || oy + height <= 0 || ox >= cairo_image_surface_get_width(target) ||
            oy >= cairo_image_surface_get_height(target) || double(width) * double(height) > double(4 << 20))
            return nullptr;
        // Nor what a soft clip edge crosses: Cairo cuts a shape by the clip's
        // outline itself, a mask only by its coverage. An edge on whole
        // pixels (a list's) cuts both alike.
        if (clipsInForce)
            for (const ClipInForce* clip : *clipsInForce) {
                if (clip->sharp) continue;
                const auto& boxes = clip->covered;
                if (std::none_of(boxes.begin(), boxes.end(), [&](const Renderer::PixelBox& b) {
                        return ox >= b.x && oy >= b.y && ox + width <= b.x + b.width && oy + height <= b.y + b.height;
                    }))
                    return nullptr;
            }
        maskOrigin = {ox, oy};
        const ShadowKey key{int(shape.kind),
                            shape.kind == ShapeKind::roundedRectangle ? shape.cornerRadius * scale : 0,
                            r.width * scale,
                            r.height * scale,
                            radius * scale,
                            lineWidth * scale,
                            r.x * scale + m.x0 - ox,
                            r.y * scale + m.y0 - oy,
                            alpha};
        {
            std::lock_guard lock(cacheMutex);
            if (auto it = shadowMasks.find(key); it != shadowMasks.end()) {
                it->second.used = paints;
                return &it->second;
            }
        }
        // Made outside the lock: another band that makes the same mask
        // meanwhile makes the same pixels, and the first kept is used.
        // The pixel columns (and rows) that every layer covers the same way:
        // those between its corners' arcs.
        double fromX = -most, toX = most, fromY = -most, toY = most;
        for (const auto& layer : layers) {
            const Rect& q = layer.rect;
            double inset = 0;
            if (layer.shape.kind == ShapeKind::roundedRectangle)
                inset = std::clamp(layer.shape.cornerRadius, 0.0, std::min(q.width, q.height) / 2);
            else if (layer.shape.kind == ShapeKind::capsule)
                inset = std::min(q.width, q.height) / 2;
            // A line's own width (and its pen's facets at an arc's end).
            if (lineWidth > 0) inset = std::max(inset, lineWidth / 2) + lineWidth / 2 + 1 / scale;
            fromX = std::max(fromX, (q.x + inset) * scale + m.x0 - ox);
            toX = std::min(toX, (q.maxX() - inset) * scale + m.x0 - ox);
            fromY = std::max(fromY, (q.y + inset) * scale + m.y0 - oy);
            toY = std::min(toY, (q.maxY() - inset) * scale + m.y0 - oy);
        }
        const int pureX = int(std::ceil(fromX)), pureY = int(std::ceil(fromY));
        const int cutX = std::max(0, int(std::floor(toX)) - pureX - 1), cutY = std::max(0, int(std::floor(toY)) - pureY - 1);
        // The shadow with `cut` whole pixels of its middle left out.
        SurfaceRef small(cairo_image_surface_create(CAIRO_FORMAT_A8, width - cutX, height - cutY));
        if (cairo_surface_status(small.surface) != CAIRO_STATUS_SUCCESS) return nullptr;
        {
            cairo_t* mc = cairo_create(small.surface);
            cairo_matrix_t local = m;
            local.x0 -= ox;
            local.y0 -= oy;
            cairo_set_matrix(mc, &local);
            const Rect shrunk{r.x, r.y, r.width - cutX / scale, r.height - cutY / scale};
            const auto cutLayers = layersOf(shrunk);
            cairo_surface_flush(small.surface);
            unsigned char* data = cairo_image_surface_get_data(small.surface);
            const int stride = cairo_image_surface_get_stride(small.surface);
            for (const auto& layer : cutLayers) {
                shapePath(mc, layer.shape, layer.rect);
                const double share = alpha / double(cutLayers.size());
                if (lineWidth <= 0 && detail::fillConvexCoverage(mc, data, stride, width - cutX, height - cutY, share)) continue;
                cairo_surface_mark_dirty(small.surface);
                cairo_set_source_rgba(mc, 0, 0, 0, share);
                if (lineWidth > 0) {
                    cairo_set_line_width(mc, lineWidth);
                    cairo_stroke(mc);
                } else {
                    cairo_fill(mc);
                }
                cairo_surface_flush(small.surface);
            }
            cairo_destroy(mc);
        }
        KeptMask kept;
        kept.width = width;
        kept.height = height;
        const unsigned char* from = cairo_image_surface_get_data(small.surface);
        const int fromStride = cairo_image_surface_get_stride(small.surface);
        // A surface of `w` × `h` whose row `y` is written by `at(row, y)`.
        auto made = [&](int w, int h, const auto& at) -> SurfaceRef {
            SurfaceRef out(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
            if (cairo_surface_status(out.surface) != CAIRO_STATUS_SUCCESS) return SurfaceRef();
            cairo_surface_flush(out.surface);
            unsigned char* to = cairo_image_surface_get_data(out.surface);
            const int toStride = cairo_image_surface_get_stride(out.surface);
            for (int y = 0; y < h; ++y) at(to + std::size_t(y) * std::size_t(toStride), y);
            cairo_surface_mark_dirty(out.surface);
            kept.bytes += std::size_t(toStride) * std::size_t(h);
            return out;
        };
        auto rowOf = [&](int y) { return from + std::size_t(y) * std::size_t(fromStride); };
        // Row `y` of the whole mask: the middle rows and columns repeated
        // from the first straight ones.
        auto wholeRow = [&](unsigned char* out, int y) {
            const unsigned char* in = rowOf(y <= pureY ? y : y <= pureY + cutY ? pureY : y - cutY);
            if (cutX == 0) {
                std::memcpy(out, in, std::size_t(width));
                return;
            }
            std::memcpy(out, in, std::size_t(pureX) + 1);
            std::memset(out + pureX + 1, in[pureX], std::size_t(cutX));
            std::memcpy(out + pureX + 1 + cutX, in + pureX + 1, std::size_t(width - cutX - pureX - 1));
        };
        if (keepsWholeMasks) {
            kept.whole = made(width, height, wholeRow);
            if (!kept.whole.surface) return nullptr;
        } else {
            std::vector<unsigned char> row(static_cast<std::size_t>(width));
            // The whole mask's columns from `x`, `w` wide, rows from `y`, `h` tall.
        auto band = [&](int x, int y, int w, int h) {
                if (w <= 0 || h <= 0) return true;
                SurfaceRef surface = made(w, h, [&](unsigned char* out, int r) {
                    wholeRow(row.data(), y + r);
                    std::memcpy(out, row.data() + x, std::size_t(w));
                });
                if (!surface.surface) return false;
                kept.bands.push_back({std::move(surface), x, y});
                return true;
            };
            // The ring: above and below the cut down (all of it where there is
            // none), and beside the cut across within it.
            const int topH = cutY > 0 ? pureY + 1 : height, belowY = pureY + 1 + cutY;
            const int leftW = cutX > 0 ? pureX + 1 : width, rightX = pureX + 1 + cutX;
            bool madeAll = band(0, 0, width, topH);
            if (cutY > 0) {
                madeAll = madeAll && band(0, belowY, width, height - belowY) && band(0, pureY + 1, leftW, cutY);
                if (cutX > 0) madeAll = madeAll && band(rightX, pureY + 1, width - rightX, cutY);
            }
            if (!madeAll) return nullptr;
            // Inside it, one value, where it covers anything: a tile no
            // larger than this, laid as often as it takes.
            constexpr int middleTile = 64;
            const unsigned char inside = rowOf(pureY)[pureX];
            if (cutX > 0 && cutY > 0 && inside > 0) {
                kept.inside = {pureX + 1, pureY + 1, cutX, cutY};
                const int tw = std::min(cutX, middleTile), th = std::min(cutY, middleTile);
                kept.middle = made(tw, th, [&](unsigned char* out, int) { std::memset(out, inside, std::size_t(tw)); });
                if (!kept.middle.surface) return nullptr;
            }
        }
        // An outline covers nothing between its edges' bands.
        if (lineWidth > 0 && int(std::floor(toX)) > pureX && int(std::floor(toY)) > pureY)
            kept.empty = {pureX, pureY, int(std::floor(toX)) - pureX, int(std::floor(toY)) - pureY};
        kept.used = paints;
        const std::size_t bytes = kept.bytes;
        std::lock_guard lock(cacheMutex);
        auto [it, added] = shadowMasks.emplace(key, std::move(kept));
        if (added) shadowMaskBytes += bytes;
        return &it->second;
    }

    // Masks no paint has used for a while are forgotten, and the least
    // recently used beyond a budget.
    void dropUnusedShadows() const {
        constexpr std::size_t budget = 32u << 20;
        constexpr std::uint64_t forgetAfter = 32;
        for (auto it = shadowMasks.begin(); it != shadowMasks.end();) {
            if (it->second.used + forgetAfter < paints) {
                shadowMaskBytes -= it->second.bytes;
                it = shadowMasks.erase(it);
            } else {
                ++it;
            }
        }
        while (shadowMaskBytes > budget && !shadowMasks.empty()) {
            auto oldest = std::min_element(shadowMasks.begin(), shadowMasks.end(),
                                           [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            shadowMaskBytes -= oldest->second.bytes;
            shadowMasks.erase(oldest);
        }
    }

    void fill(cairo_t* cr, const DrawCommand& c, Part part) const {
        // A shadow is cast by what is drawn: a clear fill (a hidden unread
        // dot, a spacer's background) casts none.
        auto* colour = std::get_if<Color>(&c.style);
        if (colour && colour->a <= 0) return;
        if (c.shadow && part != Part::body) shadow(cr, c, c.shape, c.rect);
        if (part == Part::shadow) return;
        shapePath(cr, c.shape, c.rect);
        setSource(cr, c.style, c.rect, c.opacity);
        cairo_fill(cr);
    }

    void stroke(cairo_t* cr, const DrawCommand& c, Part part) const {
        if (c.lineWidth <= 0) return;
        if (c.shadow && part != Part::body) {
            ui::Shadow s = *c.shadow;
            // As faint as the line: a card's hairline border casts a
            // hairline's shadow, not a dark rule below the card.
            const auto* colour = std::get_if<Color>(&c.style);
            setColor(cr, s.color, c.opacity * (colour ? colour->a : 1));
            if (const KeptMask* mask = outlineMask(cr, c.shape, c.rect.offsetBy(s.x, s.y), c.lineWidth)) {
                paintMask(cr, *mask);
            } else {
                shapePath(cr, c.shape, c.rect.offsetBy(s.x, s.y));
                cairo_set_line_width(cr, c.lineWidth);
                cairo_stroke(cr);
            }
        }
        if (part == Part::shadow) return;
        setSource(cr, c.style, c.rect, c.opacity);
        if (const KeptMask* mask = outlineMask(cr, c.shape, c.rect, c.lineWidth)) {
            paintMask(cr, *mask);
            return;
        }
        shapePath(cr, c.shape, c.rect);
        cairo_set_line_width(cr, c.lineWidth);
        cairo_stroke(cr);
    }

    void showText(cairo_t* cr, const TextRequest& request, const Rect& rect, const ShapeStyle& style, double opacity,
                  const std::optional<ui::Shadow>& shadow, Part part = Part::both, const ShapedText* given = nullptr) const {
        std::lock_guard pango(pangoMutex);
        // Kept across frames (and shared with layout, which measured the
        // same text), unless the baseline of the benchmarks asks for none.
        const ShapedText shaped = given ? *given : text->impl().shaped(request, keepsTextLayouts);
        const ui::Size size = shaped.size();
        const double top = linesTop(rect, size.height);
        auto show = [&](double dx, double dy) {
            for (const auto& part : shaped.block->parts)
                showLines(cr, part.layout, rect.x + dx, top + part.y * shaped.scale + dy, rect.width, request.alignment, shaped.scale);
        };
        if (opacity <= 0) return;
        // Ink stays near the text's frame across and near the lines it
        // shows down (in a taller frame, not its empty room above and
        // below, so a bar's title does not reach the list under the bar):
        // a letter carrying thousands of combining marks is cut at its row
        // instead of painting across the list. A quarter of the font's size
        // around it is left for letters that reach past their line (an
        // italic's lean, marks below an Arabic letter, emoji), and its
        // shadow falls where it is cast. inkBounds says the same.
        const double overhang = request.font.size / 4;
        const double aroundX = overhang + (shadow ? std::abs(shadow->x) + shadow->radius : 0);
        const double aroundY = overhang + (shadow ? std::abs(shadow->y) + shadow->radius : 0);
        const double clipTop = top - aroundY;
        const double clipBottom = top + size.height + aroundY;
        const Rect inkRect{rect.x - aroundX, clipTop, rect.width + 2 * aroundX, clipBottom - clipTop};
        if (part == Part::shadow && hiddenShadows && withinPixels(inkRect, scale, *hiddenShadows)) return;
        cairo_save(cr);
        cairo_rectangle(cr, inkRect.x, inkRect.y, inkRect.width, inkRect.height);
        cairo_clip(cr);
        // Colour glyphs (emoji) paint their own colours and ignore the source's
        // alpha, so a faded text is drawn whole into a group and faded there.
        bool group = opacity < 1;
        if (group) cairo_push_group(cr);
        double ink = group ? 1 : opacity;
        if (shadow && part != Part::body) {
            setColor(cr, shadow->color, ink);
            show(shadow->x, shadow->y);
        }
        if (part != Part::shadow) {
            setSource(cr, style, rect, ink);
            show(0, 0);
        }
        if (group) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, opacity);
        }
        cairo_restore(cr);
    }

    void textRun(cairo_t* cr, const DrawCommand& c, Part part) const {
        if (c.text.empty() || c.rect.width <= 0) return;
        showText(cr, textRequest(c), c.rect, c.style, c.opacity, c.shadow, part, prepared ? prepared->shapedOf(c) : nullptr);
    }

    // What the bands of one frame share, made before they are painted on
    // the painting thread: where each command puts ink, and each text's
    // layout (the measurer is the painting thread's alone).
    struct Prepared {
        const std::vector<DrawCommand>* commands = nullptr;
        std::vector<Rect> ink;
        std::vector<std::optional<ShapedText>> shaped;
        std::size_t indexOf(const DrawCommand& c) const {
            const DrawCommand* first = commands->data();
            return &c >= first && &c < first + commands->size() ? std::size_t(&c - first) : commands->size();
        }
        const ShapedText* shapedOf(const DrawCommand& c) const {
            const std::size_t i = indexOf(c);
            return i < shaped.size() && shaped[i] ? &*shaped[i] : nullptr;
        }
    };
    static inline thread_local const Prepared* prepared = nullptr;
    // The surface a band is painted on (none: the canvas's own).
    static inline thread_local cairo_surface_t* bandTarget = nullptr;
    // How many bands a paint of at least `bandingPixels` is cut into.
    int bands = Renderer::defaultPaintBands();
    double bandingPixels = Renderer::defaultBandingPixels;

    static TextRequest textRequest(const DrawCommand& c) {
        TextRequest request;
        request.text = c.text;
        request.font = c.font;
        request.width = c.rect.width;
        request.lineLimit = c.lineLimit;
        request.maxHeight = c.rect.height;
        request.alignment = c.alignment;
        request.truncation = c.truncation;
        request.strikethrough = c.strikethrough;
        request.strikethroughColor = c.strikethroughColor;
        return request;
    }

    static cairo_filter_t filterFor(ui::ImageInterpolation interpolation) {
        switch (interpolation) {
        case ui::ImageInterpolation::none: return CAIRO_FILTER_NEAREST;
        case ui::ImageInterpolation::low: return CAIRO_FILTER_FAST;
        case ui::ImageInterpolation::medium: return CAIRO_FILTER_GOOD;
        case ui::ImageInterpolation::high: return CAIRO_FILTER_BEST;
        }
        return CAIRO_FILTER_GOOD;
    }

    void picture(cairo_t* cr, cairo_surface_t* s, const Rect& r, double opacity, ui::ImageInterpolation interpolation) const {
        double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        if (w <= 0 || h <= 0) return;
        // A picture of one pixel a device pixel (one fetched at the window's
        // scale) is put on whole pixels as it is: resampled at a fraction of
        // a pixel it would cost Cairo some twenty times as much, and blur.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 && std::abs(r.width * m.xx - w) < 0.01 &&
            std::abs(r.height * m.yy - h) < 0.01) {
            const double x = std::round(r.x * m.xx + m.x0), y = std::round(r.y * m.yy + m.y0);
            if (std::abs(x) < 1 << 24 && std::abs(y) < 1 << 24) {
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_rectangle(cr, x, y, w, h);
                cairo_clip(cr);
                cairo_set_source_surface(cr, s, x, y);
                cairo_paint_with_alpha(cr, opacity);
                cairo_restore(cr);
                return;
            }
        }
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, r.width / w, r.height / h);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), filterFor(interpolation));
        // Edge pixels scaled up keep their colour instead of fading out.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    }

    // What stands in for a picture that is not there or cannot be decoded.
    void missingPicture(cairo_t* cr, const Rect& r, double opacity) const {
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        setColor(cr, Color::gray.opacity(0.2), opacity);
        cairo_fill(cr);
        cairo_move_to(cr, r.x, r.y);
        cairo_line_to(cr, r.maxX(), r.maxY());
        cairo_move_to(cr, r.maxX(), r.y);
        cairo_line_to(cr, r.x, r.maxY());
        setColor(cr, Color::gray.opacity(0.6), opacity);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // The icon at `size` points, its ink centred on (cx, cy); a heavier
    // weight than regular thickens the outline (the icon font has one weight).
    // Shaped at one size and drawn scaled, as texts are.
    void glyph(cairo_t* cr, char32_t codePoint, double size, double cx, double cy, ui::FontWeight weight) const {
        std::lock_guard pango(pangoMutex);
        const SymbolShape& kept = symbolShape(codePoint);
        if (!kept.font) return;
        const PangoRectangle& ink = kept.ink;
        const double shapedScale = std::clamp(size, 1.0, 4096.0) / kShapedSize;
        double thicken = weight >= ui::FontWeight::black      ? 0.06
                         : weight >= ui::FontWeight::heavy    ? 0.05
                         : weight >= ui::FontWeight::bold     ? 0.035
                         : weight >= ui::FontWeight::semibold ? 0.02
                                                              : 0;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, shapedScale, shapedScale);
        cairo_move_to(cr, -(ink.x + ink.width / 2.0) / PANGO_SCALE, -(ink.y + ink.height / 2.0) / PANGO_SCALE);
        if (thicken > 0) {
            pango_cairo_glyph_string_path(cr, kept.font, kept.glyphs);
            cairo_set_line_width(cr, size * thicken / shapedScale);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        } else {
            pango_cairo_show_glyph_string(cr, kept.font, kept.glyphs);
        }
        cairo_restore(cr);
        if (!keepsTextLayouts) symbolShapes.clear();
    }

    // One symbol's glyph in the icon font, kept across frames: the font the
    // itemizer would pick for it and its glyph from the font's character
    // map, not a layout of it. A layout's line asks its font's metrics,
    // which shape a sample text of their own through the icon font's
    // ligatures and read glyphs all over it (some 0.2 MB of its file at
    // Welcome, for one symbol); a symbol is one code point, which no
    // ligature takes.
    struct SymbolShape {
        PangoFont* font = nullptr;
        PangoGlyphString* glyphs = nullptr;
        PangoRectangle ink{};
        SymbolShape() = default;
        SymbolShape(SymbolShape&& o) noexcept
            : font(std::exchange(o.font, nullptr)), glyphs(std::exchange(o.glyphs, nullptr)), ink(o.ink) {}
        SymbolShape& operator=(SymbolShape&&) = delete;
        ~SymbolShape() {
            if (glyphs) pango_glyph_string_free(glyphs);
            if (font) g_object_unref(font);
        }
    };
    mutable std::map<char32_t, SymbolShape> symbolShapes;

    const SymbolShape& symbolShape(char32_t codePoint) const {
        if (auto it = symbolShapes.find(codePoint); it != symbolShapes.end()) return it->second;
        if (symbolShapes.size() >= 1024) symbolShapes.clear();
        PangoContext* context = text->impl().context;
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, symbolFontFamily);
        pango_font_description_set_absolute_size(d, kShapedSize * PANGO_SCALE);
        SymbolShape made;
        if (PangoFontset* fonts = pango_context_load_fontset(context, d, pango_context_get_language(context))) {
            made.font = pango_fontset_get_font(fonts, guint(codePoint));
            g_object_unref(fonts);
        }
        pango_font_description_free(d);
        made.glyphs = pango_glyph_string_new();
        pango_glyph_string_set_size(made.glyphs, 1);
        PangoGlyphInfo& info = made.glyphs->glyphs[0];
        info = PangoGlyphInfo{};
        info.attr.is_cluster_start = 1;
        made.glyphs->log_clusters[0] = 0;
        hb_codepoint_t glyph = 0;
        // Not in the font: the box Pango draws for a missing character.
        info.glyph =
            made.font && hb_font_get_nominal_glyph(pango_font_get_hb_font(made.font), hb_codepoint_t(codePoint), &glyph)
                ? PangoGlyph(glyph)
                : PANGO_GET_UNKNOWN_GLYPH(codePoint);
        if (made.font) {
            PangoRectangle logical{};
            pango_font_get_glyph_extents(made.font, info.glyph, &made.ink, &logical);
            info.geometry.width = logical.width;
            // Placed as a layout's line places it, its baseline its ascent
            // below the top, and its ink measured from the top: the same
            // arithmetic gives the same pixels.
            info.geometry.y_offset = -logical.y;
            made.ink.y -= logical.y;
        }
        return symbolShapes.emplace(codePoint, std::move(made)).first->second;
    }

    // A system symbol from the icon font, in its colour or palette; a name
    // the table lacks draws a rounded square with its initial. With a
    // palette the frame (ring or disc) is the second layer, drawn in the
    // secondary colour behind the glyph in the primary one.
    void symbol(cairo_t* cr, const DrawCommand& c) const {
        const Rect& r = c.rect;
        double side = std::min(r.width, r.height);
        if (side <= 0) return;
        Rect box{r.midX() - side / 2, r.midY() - side / 2, side, side};
        const bool palette = c.secondaryStyle.has_value();
        auto found = symbolGlyph(c.imageName, palette);
        if (!found) return unknownSymbol(cr, c, box);
        const ui::FontWeight weight = c.font.weight;
        const ui::ShapeStyle& frameStyle = palette ? *c.secondaryStyle : c.style;
        auto disc = [&](double radius) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, box.midX(), box.midY(), radius, 0, 2 * M_PI);
            cairo_close_path(cr);
        };
        switch (found->frame) {
        case SymbolGlyph::Frame::none:
            setSource(cr, c.style, box, c.opacity);
            glyph(cr, found->codePoint, side, box.midX(), box.midY(), weight);
            return;
        case SymbolGlyph::Frame::ring: {
            double line = side * (weight >= ui::FontWeight::bold ? 0.1 : 0.08);
            setSource(cr, frameStyle, box, c.opacity);
            disc(side * 0.46 - line / 2);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
            setSource(cr, c.style, box, c.opacity);
            glyph(cr, found->codePoint, side * 0.6, box.midX(), box.midY(), weight);
            return;
        }
        case SymbolGlyph::Frame::disc:
            // A group is as large as the clip: only the symbol's pixels.
            cairo_save(cr);
            clipToPixelsAround(cr, box);
            if (palette) {
                // Two layers, each in its own colour, as one group so that a
                // translucent disc does not show through a translucent glyph.
                cairo_push_group(cr);
                setSource(cr, frameStyle, box, 1);
                disc(side * 0.46);
                cairo_fill(cr);
                setSource(cr, c.style, box, 1);
                glyph(cr, found->codePoint, side * 0.6, box.midX(), box.midY(), weight);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, c.opacity);
                cairo_restore(cr);
                return;
            }
            // One colour: the icon is cut out of the disc, showing what is behind.
            cairo_push_group(cr);
            setSource(cr, c.style, box, 1);
            disc(side * 0.46);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            glyph(cr, found->codePoint, side * 0.6, box.midX(), box.midY(), weight);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, c.opacity);
            cairo_restore(cr);
            return;
        }
    }

    // Clips to the whole device pixels around `r` (a region, which costs
    // Cairo no mask).
    static void clipToPixelsAround(cairo_t* cr, const Rect& r) {
        double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
        cairo_user_to_device(cr, &x0, &y0);
        cairo_user_to_device(cr, &x1, &y1);
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        const double left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
        cairo_rectangle(cr, left, top, std::ceil(std::max(x0, x1)) - left, std::ceil(std::max(y0, y1)) - top);
        cairo_clip(cr);
        cairo_set_matrix(cr, &m);
    }

    void unknownSymbol(cairo_t* cr, const DrawCommand& c, const Rect& box) const {
        double side = box.width;
        double line = std::max(1.0, side / 12);
        shapePath(cr, ui::RoundedRectangle(side / 4), inflated(box, -line / 2));
        setSource(cr, c.style, box, c.opacity);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        std::string initial;
        for (char ch : c.imageName)
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                initial = std::string(1, char(std::toupper(static_cast<unsigned char>(ch))));
                break;
            }
        if (initial.empty()) return;
        TextRequest request;
        request.text = initial;
        request.font = ui::Font::system(side * 0.6, ui::FontWeight::semibold);
        request.width = side;
        request.lineLimit = 1;
        request.alignment = ui::TextAlignment::center;
        showText(cr, request, box, c.style, c.opacity, std::nullopt);
    }

    void image(cairo_t* cr, const DrawCommand& c, Part part) const {
        if (c.rect.isEmpty()) return;
        // A symbol casts no shadow; a picture casts its rectangle's.
        const bool symbolic = c.imageKind == DrawCommand::ImageKind::systemSymbol;
        if (c.shadow && part != Part::body && !symbolic) {
            shapePath(cr, ui::Rectangle(), c.rect.offsetBy(c.shadow->x, c.shadow->y));
            setColor(cr, c.shadow->color, c.opacity);
            cairo_fill(cr);
        }
        if (part == Part::shadow) return;
        cairo_surface_t* s = nullptr;
        switch (c.imageKind) {
        case DrawCommand::ImageKind::systemSymbol: symbol(cr, c); return;
        case DrawCommand::ImageKind::asset: s = assetSurface(cr, c); break;
        case DrawCommand::ImageKind::bitmap: s = c.bitmap ? bitmapSurface(*c.bitmap) : nullptr; break;
        }
        if (s) picture(cr, s, c.rect, c.opacity, c.interpolation);
        else missingPicture(cr, c.rect, c.opacity);
    }
};

Renderer::Renderer(std::shared_ptr<const PangoTextMeasurer> text, std::filesystem::path assetsDirectory)
    : impl_(std::make_unique<Impl>()) {
    if (!text) throw std::invalid_argument("the renderer needs the text measurer the layout used");
    impl_->text = std::move(text);
    impl_->assets = std::move(assetsDirectory);
}

Renderer::~Renderer() = default;

void Renderer::setKeepsTextLayouts(bool keeps) { impl_->keepsTextLayouts = keeps; }

void Renderer::clearCache() {
    impl_->shadowMasks.clear();
    impl_->shadowMaskBytes = 0;
}

void Renderer::setKeepsWholeMasks(bool whole) {
    if (whole != impl_->keepsWholeMasks) clearCache();
    impl_->keepsWholeMasks = whole;
}

std::size_t Renderer::keptMaskBytes() const {
    std::lock_guard lock(impl_->cacheMutex);
    return impl_->shadowMaskBytes;
}

std::filesystem::path Renderer::defaultAssetsDirectory() { return PangoTextMeasurer::defaultFontsDirectory().parent_path() / "images"; }

struct Renderer::Decoding::State {
    std::string key;
    // An asset's folder and name, else a bitmap's bytes.
    std::filesystem::path assets;
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    // An asset to decode at the size it is drawn at, else whole.
    std::optional<PictureSize> drawn;
    SurfaceRef surface;
    bool decoded = false;
};

void Renderer::Decoding::decode() {
    State& s = *state_;
    if (s.decoded) return;
    // A picture that cannot be decoded is shown as none; the frame waiting
    // for it must not wait for ever.
    try {
        if (s.bytes) {
            s.surface = SurfaceRef(decodePicture(*s.bytes));
        } else if (s.drawn) {
            // Only a plain name (readAsset's rule).
            const bool plain = !s.name.empty() && s.name.find('/') == std::string::npos && s.name.find('\\') == std::string::npos &&
                               s.name != "." && s.name != "..";
            std::ifstream in(s.assets / (s.name + ".png"), std::ios::binary);
            const std::vector<std::uint8_t> file = plain && in ? std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})
                                                               : std::vector<std::uint8_t>();
            s.surface = SurfaceRef(file.empty() ? nullptr : decodeAtSize(file, *s.drawn));
        } else {
            s.surface = SurfaceRef(readAsset(s.assets, s.name));
        }
    } catch (const std::exception&) {
        s.surface = SurfaceRef(nullptr);
    }
    s.decoded = true;
}

const std::string& Renderer::Decoding::key() const { return state_->key; }

std::vector<Renderer::Decoding> Renderer::picturesToDecode(const std::vector<DrawCommand>& commands, double scale) const {
    std::vector<Decoding> out;
    auto add = [&](std::string key, auto fill) {
        for (const Decoding& d : out)
            if (d.key() == key) return;
        Decoding d;
        d.state_ = std::make_shared<Decoding::State>();
        d.state_->key = std::move(key);
        fill(*d.state_);
        out.push_back(std::move(d));
    };
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, scale, scale);
    for (const DrawCommand& c : commands) {
        if (c.kind != DrawCommand::Kind::image) continue;
        if (c.imageKind == DrawCommand::ImageKind::asset) {
            auto it = impl_->assetImages.find(c.imageName);
            if (it != impl_->assetImages.end() && (it->second.whole.surface || it->second.missing)) continue;
            const std::optional<PictureSize> drawn = Impl::drawnPixels(m, c);
            // Kept at the size drawn; or, its own size known, made at it.
            if (it != impl_->assetImages.end() && drawn && it->second.at(*drawn)) continue;
            if (it != impl_->assetImages.end() && drawn && Impl::keptSmaller(it->second.size, *drawn)) {
                add("asset:" + c.imageName + "@" + std::to_string(drawn->width) + "x" + std::to_string(drawn->height), [&](Decoding::State& s) {
                    s.assets = impl_->assets;
                    s.name = c.imageName;
                    s.drawn = drawn;
                });
                continue;
            }
            add("asset:" + c.imageName, [&](Decoding::State& s) {
                s.assets = impl_->assets;
                s.name = c.imageName;
            });
        } else if (c.imageKind == DrawCommand::ImageKind::bitmap && c.bitmap && c.bitmap->data && c.bitmap->bytesPerRow == 0 &&
                   !impl_->hasBitmap(*c.bitmap)) {
            char key[32];
            std::snprintf(key, sizeof key, "bytes:%p", static_cast<const void*>(c.bitmap->data.get()));
            add(key, [&](Decoding::State& s) { s.bytes = c.bitmap->data; });
        }
    }
    return out;
}

std::vector<Renderer::Decoding> Renderer::bundledPictures(std::uintmax_t maxBytes) const {
    std::vector<DrawCommand> named;
    std::error_code ec;
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(impl_->assets, ec)) {
        if (entry.path().extension() != ".png" || !entry.is_regular_file(ec)) continue;
        total += entry.file_size(ec);
        if (total > maxBytes) break;
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.imageKind = DrawCommand::ImageKind::asset;
        c.imageName = entry.path().stem().string();
        // Whole: the size it will be drawn at is not known yet.
        c.interpolation = ui::ImageInterpolation::none;
        named.push_back(std::move(c));
    }
    return picturesToDecode(named);
}

std::vector<Renderer::Decoding> Renderer::picturesToShrink() const {
    std::set<std::pair<std::string, std::pair<int, int>>> wanted;
    {
        std::lock_guard lock(impl_->cacheMutex);
        wanted.swap(impl_->assetsToShrink);
    }
    std::vector<Decoding> out;
    for (const auto& [name, size] : wanted) {
        Decoding d;
        d.state_ = std::make_shared<Decoding::State>();
        d.state_->key = "asset:" + name + "@" + std::to_string(size.first) + "x" + std::to_string(size.second);
        d.state_->assets = impl_->assets;
        d.state_->name = name;
        d.state_->drawn = PictureSize{size.first, size.second};
        out.push_back(std::move(d));
    }
    return out;
}

std::uint64_t Renderer::picturesDecodedWhilePainting() const { return impl_->decodedWhilePainting; }

std::size_t Renderer::keptPictureBytes() const {
    std::lock_guard lock(impl_->cacheMutex);
    auto bytes = [](cairo_surface_t* s) {
        return s ? std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s)) : 0;
    };
    std::size_t total = 0;
    for (const auto& [name, kept] : impl_->assetImages) {
        total += bytes(kept.whole.surface);
        for (const auto& d : kept.drawn) total += bytes(d.surface.surface);
    }
    for (const auto& [key, bitmap] : impl_->bitmaps) total += bytes(bitmap.surface.surface);
    return total;
}

bool Renderer::keep(Decoding decoded) {
    decoded.decode();
    Decoding::State& s = *decoded.state_;
    if (!s.bytes) {
        Impl::KeptAsset& kept = impl_->assetImages[s.name];
        if (!s.drawn) {
            if (kept.whole.surface || kept.missing) return false;
            kept.whole = std::move(s.surface);
            kept.missing = !kept.whole.surface;
            if (kept.whole.surface)
                kept.size = {cairo_image_surface_get_width(kept.whole.surface), cairo_image_surface_get_height(kept.whole.surface)};
            return false;
        }
        // Not made at its size: drawn from the whole decode as before.
        if (!s.surface.surface || kept.at(*s.drawn)) return false;
        kept.drawn.push_back({*s.drawn, std::move(s.surface)});
        // A window resized twice keeps the last two sizes.
        if (kept.drawn.size() > 2) kept.drawn.erase(kept.drawn.begin());
        const bool gave = kept.whole.surface != nullptr;
        kept.whole = SurfaceRef(nullptr);
        return gave;
    }
    if (auto it = impl_->bitmaps.find(s.bytes.get()); it != impl_->bitmaps.end() && !it->second.bytes.expired()) return false;
    impl_->bitmaps.insert_or_assign(s.bytes.get(), Impl::CachedBitmap{s.bytes, std::move(s.surface)});
    return false;
}

Rect Renderer::inkBounds(const DrawCommand& c) const { return inkBoundsShaped(c, nullptr); }

Rect Renderer::inkBoundsShaped(const DrawCommand& c, const void* shapedText) const {
    double around = 1 + c.lineWidth;
    if (c.kind == DrawCommand::Kind::text) around += c.font.size / 4;
    if (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::systemSymbol)
        around += std::max(c.rect.width, c.rect.height) / 4;
    double aroundX = around, aroundY = around;
    if (c.shadow) {
        aroundX += std::abs(c.shadow->x) + c.shadow->radius;
        aroundY += std::abs(c.shadow->y) + c.shadow->radius;
    }
    double top = c.rect.y, height = c.rect.height;
    // A text's ink is near its lines (see showText).
    if (c.kind == DrawCommand::Kind::text && !c.text.empty() && c.rect.width > 0) {
        height = shapedText ? static_cast<const ShapedText*>(shapedText)->size().height
                            : impl_->text->impl().shaped(Impl::textRequest(c), impl_->keepsTextLayouts).size().height;
        top = linesTop(c.rect, height);
    }
    return {c.rect.x - aroundX, top - aroundY, c.rect.width + 2 * aroundX, height + 2 * aroundY};
}

void Renderer::paint(const std::vector<DrawCommand>& commands, Canvas& canvas, double scale, Color background) const {
    paintWithin(commands, canvas, {{0, 0, canvas.width(), canvas.height()}}, scale, background);
}

namespace {

// Whether a clip of `shape` in `r` cuts along whole device pixels at
// `scale` (a list's), as wholePixelsPassed finds it.
bool sharpClip(const ShapeValue& shape, const Rect& r, double scale) {
    if (!(shape.kind == ShapeKind::rectangle || (shape.kind == ShapeKind::roundedRectangle && shape.cornerRadius <= 0))) return false;
    auto whole = [](double v) { return std::isfinite(v) && std::abs(v - std::round(v)) < 1e-6; };
    return whole(r.x * scale) && whole(r.y * scale) && whole(r.maxX() * scale) && whole(r.maxY() * scale);
}

// Adds the pixels of `box` that `set` (rectangles that do not overlap) does
// not hold yet, so it still holds no two that overlap.
void addUncovered(std::vector<Renderer::PixelBox>& set, const Renderer::PixelBox& box) {
    std::vector<Renderer::PixelBox> pieces{box}, next;
    for (const Renderer::PixelBox& s : set) {
        next.clear();
        for (const Renderer::PixelBox& p : pieces) {
            const int x0 = std::max(p.x, s.x), y0 = std::max(p.y, s.y);
            const int x1 = std::min(p.x + p.width, s.x + s.width), y1 = std::min(p.y + p.height, s.y + s.height);
            if (x1 <= x0 || y1 <= y0) {
                next.push_back(p);
                continue;
            }
            // Above, below, then left and right of the overlap.
            if (y0 > p.y) next.push_back({p.x, p.y, p.width, y0 - p.y});
            if (p.y + p.height > y1) next.push_back({p.x, y1, p.width, p.y + p.height - y1});
            if (x0 > p.x) next.push_back({p.x, y0, x0 - p.x, y1 - y0});
            if (p.x + p.width > x1) next.push_back({x1, y0, p.x + p.width - x1, y1 - y0});
        }
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    set.insert(set.end(), pieces.begin(), pieces.end());
}

// The pixels of `within` that opaque fills after the first command paint
// whole within the clips in force there (a screen's cards over its
// background), as rectangles that do not overlap: what the first need
// not paint, as they write every one of those pixels anyway. Small ones
// are left out (each costs the clip a rectangle, for little saved).
std::vector<Renderer::PixelBox> coveredByLaterFills(const std::vector<DrawCommand>& commands, double scale,
                                                    int canvasWidth, int canvasHeight,
                                                    const std::vector<Renderer::PixelBox>& within) {
    constexpr int kLeastPixels = 4096;
    std::vector<Renderer::PixelBox> covered;
    // What lies beyond all of `within` is passed over at once.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& b : within) {
        left = std::min(left, double(b.x)), top = std::min(top, double(b.y));
        right = std::max(right, double(b.x + b.width)), bottom = std::max(bottom, double(b.y + b.height));
    }
    std::vector<std::vector<Renderer::PixelBox>> clips; // what each clip in force passes whole
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::pushClip) {
            std::vector<Renderer::PixelBox> passed;
            if (sharpClip(c.shape, c.rect, scale)) {
                auto px = [](double v, int limit) { return int(std::clamp(std::round(v), -2.0, double(limit) + 2)); };
                const int left = px(c.rect.x * scale, canvasWidth), right = px(c.rect.maxX() * scale, canvasWidth);
                const int top = px(c.rect.y * scale, canvasHeight), bottom = px(c.rect.maxY() * scale, canvasHeight);
                if (right > left && bottom > top) passed.push_back({left, top, right - left, bottom - top});
            } else {
                passed = coveredPixels(c.shape, c.rect, scale, canvasWidth, canvasHeight);
            }
            clips.push_back(std::move(passed));
            continue;
        }
        if (c.kind == DrawCommand::Kind::popClip) {
            if (!clips.empty()) clips.pop_back();
            continue;
        }
        if (c.kind != DrawCommand::Kind::fill || !(c.rect.x * scale < right && c.rect.maxX() * scale > left &&
                                                   c.rect.y * scale < bottom && c.rect.maxY() * scale > top))
            continue;
        auto boxes = opaquePixels(c, scale, canvasWidth, canvasHeight);
        if (boxes.empty()) continue;
        boxes = intersection(boxes, within);
        for (const auto& clip : clips) boxes = intersection(boxes, clip);
        for (const auto& b : boxes)
            if (double(b.width) * double(b.height) >= kLeastPixels) addUncovered(covered, b);
    }
    return covered;
}

// The rows of `box` cut into up to `bands` bands of about as much work
// (the area of each drawing's ink, glyphs counting thrice). No
// cut runs through the ink of a drawing whose pixels depend on where its
// clip ends: Cairo composites glyphs within a clip that is no region
// through a mask cut to their extents (texts are cut to their own frame),
// and intersects a shape with a soft clip's outline within the clip's
// extents, so a band's edge across such a drawing may move a step of its
// ink. A cut moves to the nearest row that crosses none, else is left out.
std::vector<Renderer::PixelBox> bandsOf(const Renderer::PixelBox& box, int bands, const std::vector<DrawCommand>& commands,
                                        const std::vector<Rect>& ink, double scale) {
    const int top = box.y, bottom = box.y + box.height;
    // blocked[r - top]: a cut above row r would cross such a drawing.
    std::vector<char> blocked(std::size_t(box.height) + 1, 0);
    // The work of each row, as differences from the row above.
    std::vector<double> work(std::size_t(box.height) + 1, 0);
    int softClips = 0;
    std::vector<bool> soft;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::pushClip) {
            soft.push_back(!sharpClip(c.shape, c.rect, scale));
            softClips += soft.back();
            continue;
        }
        if (c.kind == DrawCommand::Kind::popClip) {
            if (!soft.empty()) softClips -= soft.back(), soft.pop_back();
            continue;
        }
        const bool glyphs = c.kind == DrawCommand::Kind::text ||
                            (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::systemSymbol);
        const Rect& b = ink[i];
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) continue;
        const double from = std::floor(b.y * scale) - 1, to = std::ceil(b.maxY() * scale) + 1;
        const int first = int(std::clamp(from + 1, double(top), double(bottom))), last = int(std::clamp(to, double(top), double(bottom)));
        const double wide = std::clamp(b.maxX() * scale, double(box.x), double(box.x + box.width)) -
                            std::clamp(b.x * scale, double(box.x), double(box.x + box.width));
        if (last > first && wide > 0) {
            const double each = wide * (glyphs ? 3 : 1) * (c.shadow ? 2 : 1);
            work[std::size_t(first - top)] += each;
            work[std::size_t(last - top)] -= each;
        }
        if (!glyphs && softClips == 0) continue;
        for (int r = first; r < last; ++r) blocked[std::size_t(r - top)] = 1;
    }
    // The work above each row.
    std::vector<double> above(std::size_t(box.height) + 1, 0);
    double row = 0, sum = 0;
    for (std::size_t r = 0; r < std::size_t(box.height); ++r) {
        row += work[r];
        sum += row + box.width * 0.1;
        above[r + 1] = sum;
    }
    std::vector<int> cuts{top};
    const double step = double(box.height) / bands;
    for (int k = 1; k < bands; ++k) {
        const double share = above.back() * k / bands;
        const int ideal = top + int(std::lower_bound(above.begin(), above.end(), share) - above.begin()), reach = int(step / 2);
        for (int d = 0; d <= reach; ++d) {
            const int below = ideal + d, above = ideal - d;
            const int found = below < bottom && !blocked[std::size_t(below - top)] ? below
                              : above > top && !blocked[std::size_t(above - top)] ? above
                                                                                     : -1;
            if (found > cuts.back() && found < bottom) {
                cuts.push_back(found);
                break;
            }
        }
    }
    cuts.push_back(bottom);
    std::vector<Renderer::PixelBox> out;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) out.push_back({box.x, cuts[k], box.width, cuts[k + 1] - cuts[k]});
    return out;
}

} // namespace

void Renderer::setPaintBands(int bands, double minimumPixels) {
    impl_->bands = std::max(1, bands);
    impl_->bandingPixels = minimumPixels;
}

int Renderer::defaultPaintBands() { return PaintPool::bandsAtOnce(); }

void Renderer::paintWithin(const std::vector<DrawCommand>& commands, Canvas& canvas, const std::vector<PixelBox>& region,
                           double scale, Color background) const {
    if (region.empty()) return;
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // Each rectangle is painted alone, in turn (within several at once,
    // Cairo covers a fill's edge off whole pixels, a rectangle's, a
    // gradient's, a step otherwise than a whole paint does), and a large
    // one in bands: a frame's changed rows and its bar, too, not on one
    // thread for being two.
    auto large = [&](const PixelBox& box) {
        return double(std::max(0, box.width)) * double(std::max(0, box.height)) >= impl_->bandingPixels;
    };
    if (impl_->bands < 2 || std::none_of(region.begin(), region.end(), large)) {
        for (const PixelBox& box : region) paintRegion(commands, canvas, {box}, scale, background);
        finishPaint(canvas);
        return;
    }
    Impl::Prepared prepared;
    prepared.commands = &commands;
    prepared.ink.reserve(commands.size());
    prepared.shaped.resize(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::text && !c.text.empty() && c.rect.width > 0)
            prepared.shaped[i] = impl_->text->impl().shaped(Impl::textRequest(c), impl_->keepsTextLayouts);
        prepared.ink.push_back(inkBoundsShaped(c, prepared.shaped[i] ? &*prepared.shaped[i] : nullptr));
    }
    // What the paints of one thread draw with, for as long as it stands.
    struct OnThisThread {
        OnThisThread(const Impl::Prepared* layouts, cairo_surface_t* target) {
            Impl::prepared = layouts;
            Impl::bandTarget = target;
        }
        ~OnThisThread() {
            Impl::prepared = nullptr;
            Impl::bandTarget = nullptr;
        }
    };
    auto alone = [&](const PixelBox& box) {
        OnThisThread drawing{&prepared, nullptr};
        paintRegion(commands, canvas, {box}, scale, background);
    };
    for (const PixelBox& whole : region) {
        if (!large(whole)) {
            alone(whole);
            continue;
        }
        const int x0 = std::max(0, whole.x), y0 = std::max(0, whole.y);
        const PixelBox box{x0, y0, std::min(whole.x + whole.width, canvas.width()) - x0,
                           std::min(whole.y + whole.height, canvas.height()) - y0};
        const auto bands = box.width > 0 && box.height > 0 ? bandsOf(box, impl_->bands, commands, prepared.ink, scale) : std::vector<PixelBox>{};
        if (bands.size() < 2) {
            alone(whole);
            continue;
        }
        // Each band is painted as a partial repaint of its own, clipped to
        // its rows (so every pixel is what one paint of all of it gives),
        // on a surface of its own over the canvas's pixels: Cairo keeps a
        // surface's clip and state in it, so two threads never share one.
        cairo_surface_t* surface = canvas.impl().surface;
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int w = canvas.width(), h = canvas.height(), stride = canvas.stride();
        PaintPool::shared().run(int(bands.size()), [&](int band) {
            SurfaceRef own(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride));
            {
                OnThisThread drawing{&prepared, own.surface};
                paintRegion(commands, canvas, {bands[std::size_t(band)]}, scale, background);
            }
            cairo_surface_flush(own.surface);
        });
        cairo_surface_mark_dirty(surface);
    }
    finishPaint(canvas);
}

void Renderer::finishPaint(Canvas& canvas) const {
    canvas.data();  // flushes
    impl_->dropUnusedBitmaps();
    impl_->dropUnusedShadows();
    ++impl_->paints;
}

void Renderer::paintRegion(const std::vector<DrawCommand>& commands, Canvas& canvas, const std::vector<PixelBox>& region,
                           double scale, Color background) const {
    cairo_t* cr = cairo_create(Impl::bandTarget ? Impl::bandTarget : canvas.impl().surface);
    const bool whole = region.size() == 1 && region[0].x <= 0 && region[0].y <= 0 && region[0].width >= canvas.width() &&
                       region[0].height >= canvas.height();
    if (!whole) {
        for (const PixelBox& b : region) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
        cairo_clip(cr);
    }
    // The background is not cleared where the first drawing, an opaque fill
    // outside any clip (a screen's own background), paints every pixel
    // over it: at twice the scale that is megabytes not written twice.
    std::vector<PixelBox> hidden;
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::pushClip || c.kind == DrawCommand::Kind::popClip) break;
        if (!c.shadow) hidden = opaquePixels(c, scale, canvas.width(), canvas.height());
        break;
    }
    // Nor is that first drawing painted where later opaque fills paint
    // every pixel anyway (a screen's cards: at twice the scale, megabytes
    // written twice). Only a rectangle on whole pixels, which Cairo fills
    // box by box: clipped, none of its other pixels changes.
    std::vector<PixelBox> paintedLater;
    if (!hidden.empty() && commands[0].shape.kind == ShapeKind::rectangle &&
        sharpClip(commands[0].shape, commands[0].rect, scale)) {
        // Of what this paint covers alone: a scroll's band looks at its rows.
        if (const auto painted = intersection(hidden, region); !painted.empty())
            paintedLater = coveredByLaterFills(commands, scale, canvas.width(), canvas.height(), painted);
    }
    cairo_save(cr);
    if (!hidden.empty()) clipOutsideBoxes(cr, canvas.width(), canvas.height(), hidden);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColor(cr, background, 1);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_scale(cr, scale, scale);
    // What lies wholly outside the region is not drawn at all.
    // Where a command puts ink: made once for all bands.
    const Impl::Prepared* prepared = Impl::prepared;
    auto inkOf = [&](const DrawCommand& c) {
        if (prepared)
            if (const std::size_t i = prepared->indexOf(c); i < prepared->ink.size()) return prepared->ink[i];
        return inkBounds(c);
    };
    auto outside = [&](const DrawCommand& c) {
        if (whole) return false;
        const Rect b = inkOf(c);
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) return false;
        const double x0 = b.x * scale, y0 = b.y * scale, x1 = b.maxX() * scale, y1 = b.maxY() * scale;
        for (const PixelBox& r : region)
            if (x1 >= r.x && x0 <= r.x + r.width && y1 >= r.y && y0 <= r.y + r.height) return false;
        return true;
    };
    auto within = [&](const Rect& b, const std::vector<PixelBox>& boxes) { return withinPixels(b, scale, boxes); };
    impl_->scale = scale;
    int clips = 0;
    std::vector<Impl::ClipInForce> clipPixels;
    // The clips in force that cut the command being drawn: each is applied
    // to it alone. One that passes all of a command's ink is left out (a
    // clip that is no region costs Cairo a mask for every drawing it cuts,
    // and a card clipped to its rounded corners cuts nothing of its
    // middle).
    std::vector<const Impl::ClipInForce*> cutting;
    impl_->clipsInForce = &cutting;
    std::vector<std::pair<std::size_t, std::vector<PixelBox>>> covering;  // opaque fills of a run of one shadow
    // What the runs of one shadow before a clip covered, painted already:
    // a card's content inside a clip (a picture's, a badge's) casts nothing
    // onto the card, as its shadow is the card's own beneath it all.
    // Each by its shadow: a card's content after a thumb of a shadow of its
    // own (a picker's) still casts nothing onto the card. With the outline
    // it was painted in, where that is one shape (a card's rounded clip, or
    // its rounded fill): its corners, which the pixel boxes leave out, take
    // no shadow either, so its border drawn after the clip casts none into
    // them and each corner shows one arc.
    struct Carried {
        ui::Shadow shadow;
        std::vector<PixelBox> boxes;
        std::optional<std::pair<ShapeValue, Rect>> outline;
    };
    std::vector<Carried> carried;
    // The one shape a fill painted within the clips in force: the fill's or
    // a soft clip's, the others (rectangles around it) cutting nothing off
    // it; none where a clip on whole pixels cuts it or two shapes do.
    auto outlineOf = [&](const DrawCommand& fill) -> std::optional<std::pair<ShapeValue, Rect>> {
        std::vector<std::pair<ShapeValue, Rect>> shapes{{fill.shape, fill.rect}};
        for (const auto& clip : clipPixels) {
            if (clip.sharp && !(clip.rect.x <= fill.rect.x && clip.rect.y <= fill.rect.y && clip.rect.maxX() >= fill.rect.maxX() &&
                                clip.rect.maxY() >= fill.rect.maxY()))
                return std::nullopt;
            if (!clip.sharp) shapes.push_back({clip.shape, clip.rect});
        }
        auto contains = [](const Rect& outer, const Rect& inner) {
            return outer.x <= inner.x && outer.y <= inner.y && outer.maxX() >= inner.maxX() && outer.maxY() >= inner.maxY();
        };
        std::vector<std::pair<ShapeValue, Rect>> cutting;
        for (std::size_t a = 0; a < shapes.size(); ++a) {
            bool cuts = true;
            if (shapes[a].first.kind == ShapeKind::rectangle) {
                cuts = false;
                for (std::size_t b = 0; b < shapes.size(); ++b)
                    if (b != a && !contains(shapes[a].second, shapes[b].second)) cuts = true;
            }
            if (cuts) cutting.push_back(shapes[a]);
        }
        if (cutting.size() == 1) return cutting.front();
        return std::nullopt;
    };
    auto draw = [&](const DrawCommand& c, Part part) {
        if (outside(c)) return;
        cutting.clear();
        if (!clipPixels.empty()) {
            // Glyphs (texts and symbols) are composited otherwise within a
            // clip that is no region, a step of one in 255 apart from
            // unclipped ones: those keep every clip whose outline may cut
            // them, even where it covers their pixels, so that pixels a
            // scroll moves past a corner stay what painting them anew gives.
            // A text wholly inside the outline is drawn without it.
            const bool glyphs = c.kind == DrawCommand::Kind::text ||
                                (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::systemSymbol);
            const Rect ink = glyphs ? Rect{} : inkOf(c);
            // What a soft clip must pass all of to be left out: a stroke
            // (and its shadow, where it casts one), or the whole pixels
            // around all a text may draw (its own clip, its shadow too).
            std::optional<RoundedOutline> drawn, shadowDrawn;
            if (c.kind == DrawCommand::Kind::stroke) {
                drawn = strokeOutline(c.shape, c.rect, c.lineWidth);
                if (c.shadow && part != Part::body)
                    shadowDrawn = strokeOutline(c.shape, c.rect.offsetBy(c.shadow->x, c.shadow->y), c.lineWidth);
            } else if (c.kind == DrawCommand::Kind::text) {
                const Rect b = inkOf(c);
                const double x0 = std::floor(b.x * scale) / scale, y0 = std::floor(b.y * scale) / scale;
                const Rect around{x0, y0, std::ceil(b.maxX() * scale) / scale - x0, std::ceil(b.maxY() * scale) / scale - y0};
                drawn = roundedOutline(ui::Rectangle(), around);
            }
            for (const auto& clip : clipPixels) {
                if (!glyphs && within(ink, clip.covered)) continue;
                if (!clip.sharp && clipPassesAll(drawn, clip.shape, clip.rect) &&
                    (!c.shadow || part == Part::body || c.kind != DrawCommand::Kind::stroke ||
                     clipPassesAll(shadowDrawn, clip.shape, clip.rect)))
                    continue;
                cutting.push_back(&clip);
            }
        }
        if (!cutting.empty()) {
            cairo_save(cr);
            for (const Impl::ClipInForce* clip : cutting) {
                cairo_new_path(cr);
                shapePath(cr, clip->shape, clip->rect);
                cairo_clip(cr);
            }
        }
        switch (c.kind) {
        case DrawCommand::Kind::fill: impl_->fill(cr, c, part); break;
        case DrawCommand::Kind::stroke: impl_->stroke(cr, c, part); break;
        case DrawCommand::Kind::text: impl_->textRun(cr, c, part); break;
        case DrawCommand::Kind::image: impl_->image(cr, c, part); break;
        default: break;
        }
        cairo_new_path(cr);
        if (!cutting.empty()) cairo_restore(cr);
    };
    auto overlap = [&](const Rect& ink, const std::vector<PixelBox>& boxes) { return coveredArea(ink, scale, boxes); };
    // Paints outside `shape` in `rect` (its edge soft, as the fill's was).
    auto paintOutsideShape = [&](const std::pair<ShapeValue, Rect>& outline, const auto& paint) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, -1, -1, canvas.width() + 2, canvas.height() + 2);
        cairo_scale(cr, scale, scale);
        shapePath(cr, outline.first, outline.second);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        paint();
        cairo_restore(cr);
    };
    // Paints with `boxes` cut out of where it may.
    auto paintOutside = [&](const std::vector<PixelBox>& boxes, const auto& paint) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        clipOutsideBoxes(cr, canvas.width(), canvas.height(), boxes);
        cairo_scale(cr, scale, scale);
        paint();
        cairo_restore(cr);
    };
    // The shadow of commands[k], in a run whose bodies are drawn after all
    // its shadows: none where one of the run's opaque fills before it (or
    // itself) will cover it, a blurred fill's clipped out of what its own
    // fill covers.
    auto castOwnShadow = [&](std::size_t k, const Rect& ink) {
        const DrawCommand& c = commands[k];
        const bool text = c.kind == DrawCommand::Kind::text;
        const std::pair<std::size_t, std::vector<PixelBox>>* bestEntry = nullptr;
        double bestArea = 0;
        auto first = std::lower_bound(covering.begin(), covering.end(), k >= 32 ? k - 32 : 0,
                                      [](const auto& entry, std::size_t at) { return entry.first < at; });
        for (auto it = first; it != covering.end() && it->first <= k; ++it)
            if (const double area = overlap(ink, it->second); area > bestArea) bestEntry = &*it, bestArea = area;
        if (!bestEntry) return draw(c, Part::shadow);
        const std::vector<PixelBox>* best = &bestEntry->second;
        if (!text && within(ink, *best)) return;
        auto cast = [&] {
            impl_->hiddenShadows = best;
            draw(c, Part::shadow);
            impl_->hiddenShadows = nullptr;
        };
        if (c.kind != DrawCommand::Kind::fill || !(c.shadow->radius > 0)) return cast();
        // A fill's own body: its shadow's layers are filled around it.
        if (bestEntry->first == k) {
            impl_->shadowHoles = best;
            cast();
            impl_->shadowHoles = nullptr;
            return;
        }
        paintOutside(*best, cast);
    };
    // And where an opaque fill of the same shadow was painted already (the
    // runs before a clip: a card's, around the picture it clips), it casts
    // nothing onto it either.
    auto castShadow = [&](std::size_t k) {
        const DrawCommand& c = commands[k];
        // A text's lines are only known as it is drawn: its frame picks.
        // Of the rest, only what falls on the canvas matters.
        Rect ink = c.rect;
        if (c.kind != DrawCommand::Kind::text) {
            ink = inkOf(c);
            const double right = std::min(ink.maxX(), canvas.width() / scale), bottom = std::min(ink.maxY(), canvas.height() / scale);
            ink.x = std::max(ink.x, 0.0);
            ink.y = std::max(ink.y, 0.0);
            ink.width = std::max(0.0, right - ink.x);
            ink.height = std::max(0.0, bottom - ink.y);
        }
        const Carried* under = nullptr;
        double underArea = 0;
        for (const Carried& entry : carried)
            if (const double area = entry.shadow == *c.shadow ? overlap(ink, entry.boxes) : 0; area > underArea)
                under = &entry, underArea = area;
        if (!under) return castOwnShadow(k, ink);
        if (c.kind != DrawCommand::Kind::text && within(ink, under->boxes)) return;
        if (under->outline) return paintOutsideShape(*under->outline, [&] { castOwnShadow(k, ink); });
        paintOutside(under->boxes, [&] { castOwnShadow(k, ink); });
    };
    const auto isClip = [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::pushClip || c.kind == DrawCommand::Kind::popClip;
    };
    std::vector<std::optional<std::pair<ShapeValue, Rect>>> coveringOutlines;
    // A shadow's view cut to a shape whose own opaque background fills it
    // (a card clipped to its rounded corners): the shadow is the outline's,
    // cast as the clip begins, beneath all it holds; what it holds casts
    // none (its shadows would be cut by the clip, its soft edge darkened by
    // them), and what follows it casts none onto it.
    struct Silhouette {
        ui::Shadow shadow;
        int depth;
    };
    std::vector<Silhouette> silhouettes;
    auto silenced = [&](const DrawCommand& c) {
        return c.shadow && std::any_of(silhouettes.begin(), silhouettes.end(), [&](const Silhouette& s) { return s.shadow == *c.shadow; });
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (!c.shadow && !isClip(c)) carried.clear();
        if (silenced(c) && !isClip(c)) {
            draw(c, Part::body);
            continue;
        }
        // A shadow is cast by the whole of what it was given to, beneath it:
        // the commands in a row that share one shadow (a card's fill, border
        // and content) first cast theirs, then are drawn over them, so the
        // card's own fill hides what its texts and dividers would cast.
        if (c.shadow && !isClip(c)) {
            std::size_t end = i + 1;
            while (end < commands.size() && !isClip(commands[end]) && commands[end].shadow == c.shadow) ++end;
            // What an opaque fill of the run covers wholly (within clips
            // that cover it wholly too, so no soft clip edge lets a shadow
            // show through) is painted over by it: shadows are not drawn
            // there. A card's content follows its fill.
            covering.clear();
            coveringOutlines.clear();
            for (std::size_t k = i; k < end; ++k) {
                auto boxes = opaquePixels(commands[k], scale, canvas.width(), canvas.height());
                for (const auto& clip : clipPixels) boxes = intersection(boxes, clip.covered);
                if (boxes.empty()) continue;
                covering.emplace_back(k, std::move(boxes));
                coveringOutlines.push_back(outlineOf(commands[k]));
            }
            const bool carries = std::any_of(carried.begin(), carried.end(), [&](const Carried& entry) { return entry.shadow == *c.shadow; });
            if (end - i > 1 || !covering.empty() || carries) {
                for (std::size_t k = i; k < end; ++k) castShadow(k);
                for (std::size_t k = i; k < end; ++k) draw(commands[k], Part::body);
                for (std::size_t n = 0; n < covering.size(); ++n)
                    carried.push_back({*c.shadow, covering[n].second, coveringOutlines[n]});
                if (carried.size() > 16) carried.erase(carried.begin(), carried.end() - 16);
                i = end - 1;
                continue;
            }
        }
        if (i == 0 && !paintedLater.empty()) {
            paintOutside(paintedLater, [&] { draw(c, Part::both); });
            continue;
        }
        switch (c.kind) {
        case DrawCommand::Kind::fill:
        case DrawCommand::Kind::stroke:
        case DrawCommand::Kind::text:
        case DrawCommand::Kind::image: draw(c, Part::both); continue;
        case DrawCommand::Kind::pushClip:
            if (c.shadow && !silenced(c) && i + 1 < commands.size()) {
                const DrawCommand& background = commands[i + 1];
                const auto* colour = std::get_if<Color>(&background.style);
                const bool fills = background.kind == DrawCommand::Kind::fill && background.shadow == c.shadow && colour &&
                                   colour->a >= 1 && background.opacity >= 1 && background.rect.x <= c.rect.x &&
                                   background.rect.y <= c.rect.y && background.rect.maxX() >= c.rect.maxX() &&
                                   background.rect.maxY() >= c.rect.maxY();
                if (fills) {
                    DrawCommand outline = background;
                    outline.shape = c.shape;
                    outline.rect = c.rect;
                    draw(outline, Part::shadow);
                    auto boxes = coveredPixels(c.shape, c.rect, scale, canvas.width(), canvas.height());
                    for (const auto& clip : clipPixels) boxes = intersection(boxes, clip.covered);
                    carried.push_back({*c.shadow, std::move(boxes), outlineOf(outline)});
                    silhouettes.push_back({*c.shadow, clips + 1});
                }
            }
            ++clips;
            if (auto passed = wholePixelsPassed(cr, c.shape, c.rect, canvas.width(), canvas.height()))
                clipPixels.push_back({std::move(*passed), true, c.shape, c.rect});
            else
                clipPixels.push_back({coveredPixels(c.shape, c.rect, scale, canvas.width(), canvas.height()), false, c.shape, c.rect});
            break;
        case DrawCommand::Kind::popClip:
            if (clips > 0) {
                --clips;
                clipPixels.pop_back();
                std::erase_if(silhouettes, [&](const Silhouette& s) { return s.depth > clips; });
            }
            break;
        }
        cairo_new_path(cr);
    }
    impl_->clipsInForce = nullptr;
    cairo_destroy(cr);
}

} // namespace tundo::platform::desktop
