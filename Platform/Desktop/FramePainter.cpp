#include "Platform/Desktop/FramePainter.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/Renderer.h"

#include <algorithm>
#include <cmath>

namespace tundo::platform::desktop {

using ui::DrawCommand;
using ui::Rect;

namespace {

bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.rect == b.rect && a.shape == b.shape && a.style == b.style && a.secondaryStyle == b.secondaryStyle &&
           a.lineWidth == b.lineWidth && a.text == b.text && a.font == b.font && a.alignment == b.alignment &&
           a.lineLimit == b.lineLimit && a.truncation == b.truncation && a.strikethrough == b.strikethrough &&
           a.strikethroughColor == b.strikethroughColor && a.imageName == b.imageName && a.imageKind == b.imageKind &&
           a.bitmap == b.bitmap && a.interpolation == b.interpolation && a.opacity == b.opacity && a.shadow == b.shadow;
}


// The clips in force before commands[end], starting from those before
// commands[begin]: the indices of their pushes.
void clipsAt(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end, std::vector<std::size_t>& stack) {
    for (std::size_t i = begin; i < end; ++i) {
        if (commands[i].kind == DrawCommand::Kind::pushClip) stack.push_back(i);
        else if (commands[i].kind == DrawCommand::Kind::popClip && !stack.empty()) stack.pop_back();
    }
}

bool sameClips(const std::vector<DrawCommand>& a, const std::vector<std::size_t>& as, const std::vector<DrawCommand>& b,
               const std::vector<std::size_t>& bs) {
    if (as.size() != bs.size()) return false;
    for (std::size_t k = 0; k < as.size(); ++k)
        if (!sameCommand(a[as[k]], b[bs[k]])) return false;
    return true;
}

// Adds where commands[begin, end) put ink, each within the clips in force
// (those before `begin` in `stack`), to `out` (in points).
void addInk(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end, std::vector<std::size_t> stack,
            std::vector<Rect>& out) {
    auto clipped = [&](Rect r) {
        for (std::size_t k : stack) r = r.intersection(commands[k].rect);
        return r;
    };
    for (std::size_t i = begin; i < end; ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::pushClip) stack.push_back(i);
        else if (c.kind == DrawCommand::Kind::popClip) {
            if (!stack.empty()) stack.pop_back();
        } else if (Rect r = clipped(Renderer::inkBounds(c)); !r.isEmpty()) out.push_back(r);
    }
}

} // namespace

struct FramePainter::Impl {
    const Renderer& renderer;
    std::unique_ptr<Canvas> canvas;
    std::vector<DrawCommand> last;
    double scale = 0;
    ui::Color background;
    bool whole = true;
    std::vector<PixelRect> damage;
    Stats stats;

    explicit Impl(const Renderer& r) : renderer(r) {}

    // The pixels where the new list may paint other than the last did.
    std::vector<PixelRect> changes(const std::vector<DrawCommand>& now) const;
};

std::vector<PixelRect> FramePainter::Impl::changes(const std::vector<DrawCommand>& now) const {
    const std::vector<DrawCommand>& was = last;
    // What stays the same at either end; the commands between changed.
    std::size_t prefix = 0;
    while (prefix < was.size() && prefix < now.size() && sameCommand(was[prefix], now[prefix])) ++prefix;
    std::size_t suffix = 0;
    while (suffix < was.size() - prefix && suffix < now.size() - prefix &&
           sameCommand(was[was.size() - 1 - suffix], now[now.size() - 1 - suffix]))
        ++suffix;
    std::vector<std::size_t> before;
    clipsAt(was, 0, prefix, before);
    // The commands after the change are drawn as before only within the
    // same clips: else they count as changed too.
    for (;; --suffix) {
        std::vector<std::size_t> wasClips = before, nowClips = before;
        clipsAt(was, prefix, was.size() - suffix, wasClips);
        clipsAt(now, prefix, now.size() - suffix, nowClips);
        if (suffix == 0 || sameClips(was, wasClips, now, nowClips)) break;
    }
    std::vector<Rect> ink;
    addInk(was, prefix, was.size() - suffix, before, ink);
    addInk(now, prefix, now.size() - suffix, before, ink);
    std::vector<PixelRect> out;
    const int w = canvas->width(), h = canvas->height();
    for (const Rect& r : ink) {
        const double x0 = std::floor(r.x * scale) - 1, y0 = std::floor(r.y * scale) - 1;
        const double x1 = std::ceil(r.maxX() * scale) + 1, y1 = std::ceil(r.maxY() * scale) + 1;
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return {PixelRect{0, 0, w, h}};
        const int left = int(std::clamp(x0, 0.0, double(w))), top = int(std::clamp(y0, 0.0, double(h)));
        const int right = int(std::clamp(x1, 0.0, double(w))), bottom = int(std::clamp(y1, 0.0, double(h)));
        if (right > left && bottom > top) out.push_back({left, top, right - left, bottom - top});
    }
    // Few rectangles: those that overlap or nearly touch become one.
    auto merges = [](const PixelRect& a, const PixelRect& b) {
        const int slack = 8;
        return a.x <= b.x + b.width + slack && b.x <= a.x + a.width + slack && a.y <= b.y + b.height + slack &&
               b.y <= a.y + a.height + slack;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                if (merges(out[i], out[j])) {
                    const int x = std::min(out[i].x, out[j].x), y = std::min(out[i].y, out[j].y);
                    const int r = std::max(out[i].x + out[i].width, out[j].x + out[j].width);
                    const int b = std::max(out[i].y + out[i].height, out[j].y + out[j].height);
                    out[i] = {x, y, r - x, b - y};
                    out.erase(out.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
    }
    if (out.size() > 16) {
        PixelRect all = out[0];
        for (const PixelRect& r : out) {
            const int x = std::min(all.x, r.x), y = std::min(all.y, r.y);
            all = {x, y, std::max(all.x + all.width, r.x + r.width) - x, std::max(all.y + all.height, r.y + r.height) - y};
        }
        out.assign(1, all);
    }
    return out;
}

FramePainter::FramePainter(const Renderer& renderer) : impl_(std::make_unique<Impl>(renderer)) {}
FramePainter::~FramePainter() = default;

void FramePainter::repaintAll() { impl_->whole = true; }
const Canvas* FramePainter::canvas() const { return impl_->canvas.get(); }
const FramePainter::Stats& FramePainter::lastStats() const { return impl_->stats; }

const std::vector<PixelRect>& FramePainter::paint(std::vector<DrawCommand> commands, int pixelWidth, int pixelHeight, double scale,
                                                  ui::Color background) {
    Impl& im = *impl_;
    if (!im.canvas || im.canvas->width() != pixelWidth || im.canvas->height() != pixelHeight) {
        im.canvas = std::make_unique<Canvas>(pixelWidth, pixelHeight);
        im.whole = true;
    }
    if (scale != im.scale || !(background == im.background)) im.whole = true;
    im.damage = im.whole ? std::vector<PixelRect>{{0, 0, im.canvas->width(), im.canvas->height()}} : im.changes(commands);
    std::vector<Renderer::PixelBox> region;
    double painted = 0;
    for (const PixelRect& r : im.damage) {
        region.push_back({r.x, r.y, r.width, r.height});
        painted += double(r.width) * double(r.height);
    }
    im.renderer.paintWithin(commands, *im.canvas, region, scale, background);
    im.stats = {int(commands.size()), painted, 0};
    im.last = std::move(commands);
    im.scale = scale;
    im.background = background;
    im.whole = false;
    return im.damage;
}

} // namespace tundo::platform::desktop
