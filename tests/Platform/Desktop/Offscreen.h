/*
 * Turns draw commands, or a whole view tree, into an in-memory canvas whose pixels tests can count
 * and compare. OffscreenScreen lays a view out, keeps the resulting commands and passes them to
 * paintCommands. Layout and the default renderer share one measurer, so text is painted with the
 * metrics it was laid out with. The pixel helpers take canvas pixels, not points: at scale 2,
 * point 10 is pixel 20.
 */
#pragma once

// Paints screens and draw commands offscreen, and reads the pixels back.

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/UI.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tundo::platform::desktop::testing {

// One measurer for the test program: loading the system's fonts takes a while.
inline std::shared_ptr<PangoTextMeasurer> sharedMeasurer() {
    // A static in an inline function is one object across all source files, so layouts kept by one
    // test are still there for the next.
    static auto measurer = std::make_shared<PangoTextMeasurer>(std::filesystem::path());
    return measurer;
}

// Where ink is: the pixels that differ from white.
struct InkBox {
    // Inverted bounds let the first ink pixel set all four; they mean nothing while count is 0.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

// One channel below 200 is enough: pure red counts, a faint grey of 210 does not.
inline bool isInk(const Canvas::Pixel& p) { return p.a > 0 && (p.r < 200 || p.g < 200 || p.b < 200); }

// x1 and y1 are exclusive, and negative means the canvas edge; the returned maxX and maxY are
// inclusive.
inline InkBox inkIn(const Canvas& canvas, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = canvas.width();
    if (y1 < 0) y1 = canvas.height();
    InkBox box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isInk(canvas.pixel(x, y))) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
                ++box.count;
            }
    return box;
}

// Channels of 0 to 1 are scaled to 255: 0.5 becomes 128, so the default tolerance accepts 125 to
// 131. Alpha must match too.
inline bool near(const Canvas::Pixel& p, const ui::Color& c, int tolerance = 3) {
    auto close = [&](int v, double want) { return std::abs(v - int(std::lround(want * 255))) <= tolerance; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b) && close(p.a, c.a);
}

// How many pixels of two canvases of one size differ.
inline std::uint64_t differingPixels(const Canvas& a, const Canvas& b) {
    std::uint64_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) ++n;
    return n;
}

inline std::unique_ptr<Canvas> paintCommands(const std::vector<ui::DrawCommand>& commands, ui::Size size, double scale = 1,
                                            const Renderer* renderer = nullptr) {
    auto canvas = std::make_unique<Canvas>(int(std::lround(size.width * scale)), int(std::lround(size.height * scale)));
    if (renderer) {
        renderer->paint(commands, *canvas, scale);
    } else {
        Renderer own(sharedMeasurer(), std::filesystem::path());
        own.paint(commands, *canvas, scale);
    }
    return canvas;
}

// A screen laid out with the real measurer on virtual time, then painted.
struct OffscreenScreen {
    // Declared before the host, so it is destroyed after it.
    VirtualRuntime runtime;
    std::unique_ptr<ui::ViewHost> host;
    std::unique_ptr<Canvas> canvas;
    std::vector<ui::DrawCommand> commands;

    OffscreenScreen(ui::View root, ui::Size size, double scale = 1, const Renderer* renderer = nullptr) {
        host = std::make_unique<ui::ViewHost>(std::move(root), size);
        // Set before the first render, so that layout already uses real font metrics.
        host->setTextMeasurer(sharedMeasurer());
        host->render();
        runtime.runUntilIdle();
        if (host->needsRender()) host->render();
        commands = host->drawList();
        canvas = paintCommands(commands, size, scale, renderer);
    }

    // The pointer refers into commands and is valid only while that vector is unchanged.
    const ui::DrawCommand* first(ui::DrawCommand::Kind kind) const {
        for (const auto& c : commands)
            if (c.kind == kind) return &c;
        return nullptr;
    }
};

} // namespace tundo::platform::desktop::testing
