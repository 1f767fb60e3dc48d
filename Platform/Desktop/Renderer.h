#pragma once

// Paints a host's draw list onto a Canvas with Cairo: shapes, gradients,
// materials, shadows, opacity, clips, text (through the measurer's own
// layouts), pictures and placeholder glyphs for system symbols.

#include "Platform/UI/ViewHost.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tundo::platform::desktop {

class Canvas;
class PangoTextMeasurer;

class Renderer {
public:
    // Asset images are `<name>.png` in `assetsDirectory`.
    explicit Renderer(std::shared_ptr<const PangoTextMeasurer> text,
                      std::filesystem::path assetsDirectory = defaultAssetsDirectory());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the canvas to `background`, then paints `commands` (in points)
    // at `scale` pixels per point.
    void paint(const std::vector<ui::DrawCommand>& commands, Canvas& canvas, double scale = 1,
               ui::Color background = ui::Color::white) const;
    // The same, within `region` (rectangles of pixels) alone: the rest of
    // the canvas keeps what it has. Commands whose ink falls outside it are
    // skipped.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void paintWithin(const std::vector<ui::DrawCommand>& commands, Canvas& canvas, const std::vector<PixelBox>& region,
                     double scale = 1, ui::Color background = ui::Color::white) const;
    // Where a command may put ink, in points: its rectangle with what strokes,
    // shadows, text overhang and symbols' weights add around it (and a
    // text's line below a frame shorter than it).
    ui::Rect inkBounds(const ui::DrawCommand& command) const;

    // Texts are drawn from the layouts the measurer keeps (those layout
    // measured them with); off, each is shaped anew at every paint (the
    // benchmarks' baseline).
    void setKeepsTextLayouts(bool keeps);
    // Each rectangle of a paint of at least `minimumPixels` is cut into up
    // to `bands` horizontal bands of whole rows, painted at once on the
    // paint threads, the calling thread painting one; 1 paints on the
    // calling thread alone. Each band's pixels are those one paint of all
    // of it gives.
    void setPaintBands(int bands, double minimumPixels = defaultBandingPixels);
    // One a core this process may run on, up to four.
    static int defaultPaintBands();
    static constexpr double defaultBandingPixels = 256000;
    // Forgets the shadows it keeps, as for shapes it has never painted.
    void clearCache();
    // Shadows and outlines are kept as their corners and edges alone; on,
    // each is kept as one mask as large as its shape (the benchmarks' and
    // tests' baseline; the pixels are the same).
    void setKeepsWholeMasks(bool whole);
    // The bytes of the shadow and outline masks kept.
    std::size_t keptMaskBytes() const;

    // resources/images beside the fonts (see PangoTextMeasurer).
    static std::filesystem::path defaultAssetsDirectory();

    // A picture the renderer has not decoded yet: an asset, or a bitmap's
    // encoded bytes (a camera's raw pixels need no decoding). decode() may
    // run on any thread; once kept (keep(), on the painting thread) the
    // picture is painted without being decoded there. Paint decodes what
    // was not kept itself. An asset drawn smaller than it is, on whole
    // pixels, is decoded again at that size (row by row, never whole), and
    // then drawn from that decode alone, to the same pixels.
    class Decoding {
    public:
        void decode();
        // The same for the same asset or bytes.
        const std::string& key() const;
        struct State;

    private:
        friend class Renderer;
        std::shared_ptr<State> state_;
    };
    // Those `commands` name, each once, painted at `scale` pixels a point.
    std::vector<Decoding> picturesToDecode(const std::vector<ui::DrawCommand>& commands, double scale = 1) const;
    // The assets folder's pictures not decoded yet, no more than `maxBytes`
    // of files in all: to decode ahead of the screens that show them.
    std::vector<Decoding> bundledPictures(std::uintmax_t maxBytes) const;
    // Whether it let a picture's memory go for it (an asset's whole decode,
    // once it is kept at the size drawn).
    bool keep(Decoding decoded);
    // The assets paint drew whole, scaled down, since last asked: to decode
    // at the sizes drawn, and keep.
    std::vector<Decoding> picturesToShrink() const;
    // How many pictures paint had to decode itself.
    std::uint64_t picturesDecodedWhilePainting() const;
    // The bytes of the decoded pictures kept.
    std::size_t keptPictureBytes() const;

private:
    void paintRegion(const std::vector<ui::DrawCommand>& commands, Canvas& canvas, const std::vector<PixelBox>& region,
                     double scale, ui::Color background) const;
    void finishPaint(Canvas& canvas) const;
    // inkBounds with a text's layout given (a ShapedText), or made.
    ui::Rect inkBoundsShaped(const ui::DrawCommand& command, const void* shapedText) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop
