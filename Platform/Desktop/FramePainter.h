#pragma once

// The pixels of a window's frames: keeps the canvas and the draw list it
// last painted, and gives each new frame's changed rectangles, so that the
// window uploads only those.

#include "Platform/UI/ViewHost.h"

#include <memory>
#include <optional>
#include <vector>

namespace tundo::platform::desktop {

class Canvas;
class Renderer;

// A rectangle of pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class FramePainter {
public:
    explicit FramePainter(const Renderer& renderer);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Paints `commands` (in points) at `scale` pixels per point onto a canvas
    // of `pixelWidth` x `pixelHeight` (made anew when the size changes) over
    // `background`. Gives the rectangles whose pixels may differ from the
    // last frame's: none when nothing changed, the whole canvas on the
    // first frame, at another size, scale or background, or after
    // repaintAll().
    const std::vector<PixelRect>& paint(std::vector<ui::DrawCommand> commands, int pixelWidth, int pixelHeight, double scale,
                                        ui::Color background = ui::Color::white);
    // The next frame paints every pixel.
    void repaintAll();

    const Canvas* canvas() const;

    // What the last frame cost, for the window's frame log.
    struct Stats {
        int commands = 0;
        // Pixels painted anew, and moved by a scroll.
        double paintedPixels = 0;
        double movedPixels = 0;
        // With frames checked: for a frame not painted whole, the pixels
        // that differ from a whole paint of the same list (-1: not
        // checked), and their bounds.
        long long differingPixels = -1;
        PixelRect differingBounds;
    };
    const Stats& lastStats() const;
    // Each frame not painted whole is painted whole again into a canvas of
    // its own and compared (lastStats): a developer's check that a partial
    // repaint is exact, at the cost of a whole paint per frame.
    void setChecksFrames(bool checks);

    // The last frame's scroll, if it moved pixels rather than painting them:
    // those of `area` moved `dy` rows (Canvas::moveRows), then `painted`
    // was painted; what paint() gave is both. A window that can move what
    // it shows by itself puts `painted` alone.
    struct Scroll {
        PixelRect area;
        int dy = 0;
        std::vector<PixelRect> painted;
    };
    const std::optional<Scroll>& lastScroll() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop
