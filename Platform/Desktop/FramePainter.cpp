#include "Platform/Desktop/FramePainter.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/Renderer.h"

namespace tundo::platform::desktop {

struct FramePainter::Impl {
    const Renderer& renderer;
    std::unique_ptr<Canvas> canvas;
    std::vector<ui::DrawCommand> last;
    double scale = 0;
    ui::Color background;
    bool whole = true;
    std::vector<PixelRect> damage;
    Stats stats;

    explicit Impl(const Renderer& r) : renderer(r) {}
};

FramePainter::FramePainter(const Renderer& renderer) : impl_(std::make_unique<Impl>(renderer)) {}
FramePainter::~FramePainter() = default;

void FramePainter::repaintAll() { impl_->whole = true; }
const Canvas* FramePainter::canvas() const { return impl_->canvas.get(); }
const FramePainter::Stats& FramePainter::lastStats() const { return impl_->stats; }

const std::vector<PixelRect>& FramePainter::paint(std::vector<ui::DrawCommand> commands, int pixelWidth, int pixelHeight,
                                                  double scale, ui::Color background) {
    Impl& im = *impl_;
    if (!im.canvas || im.canvas->width() != pixelWidth || im.canvas->height() != pixelHeight) {
        im.canvas = std::make_unique<Canvas>(pixelWidth, pixelHeight);
        im.whole = true;
    }
    if (scale != im.scale || !(background == im.background)) im.whole = true;
    im.renderer.paint(commands, *im.canvas, scale, background);
    im.damage.assign(1, PixelRect{0, 0, im.canvas->width(), im.canvas->height()});
    im.stats = {int(commands.size()), double(im.canvas->width()) * double(im.canvas->height()), 0};
    im.last = std::move(commands);
    im.scale = scale;
    im.background = background;
    im.whole = false;
    return im.damage;
}

} // namespace tundo::platform::desktop
