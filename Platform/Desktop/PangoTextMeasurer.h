#pragma once

// Text metrics from real fonts (Pango over fontconfig). The renderer draws
// text through the same layouts, so what is measured is what is drawn.

#include "Platform/UI/Layout.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tundo::platform::desktop {

class PangoTextMeasurer final : public ui::TextMeasurer {
public:
    // Every .ttf/.otf file in `fontsDirectory` can be named by a Font's
    // family, as its file name without extension or as its family name; a
    // family that names no such font falls back to the system font.
    explicit PangoTextMeasurer(const std::filesystem::path& fontsDirectory = defaultFontsDirectory());
    ~PangoTextMeasurer() override;
    PangoTextMeasurer(const PangoTextMeasurer&) = delete;
    PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

    // Called on the main loop only (answers are kept between calls).
    Result measure(const std::string& text, const ui::Font& font, std::optional<double> width,
                   std::optional<int> lineLimit) const override;

    // Caret positions from Pango's own layout of the text.
    ui::Rect caretRect(const std::string& text, const ui::Font& font, std::optional<double> width, std::size_t index) const override;
    std::size_t indexAt(const std::string& text, const ui::Font& font, std::optional<double> width, ui::Point point) const override;
    std::vector<std::size_t> lineStarts(const std::string& text, const ui::Font& font, std::optional<double> width) const override;

    // Forgets every kept answer and layout: the next frame shapes its texts
    // anew, as a screen's first does.
    void clearCache() const;
    // Texts shaped so far (each a new Pango layout), for benchmarks and tests.
    std::uint64_t layoutsMade() const;

    // Makes what a first text in `font` would make (the font its texts are
    // shaped in, its metrics and fallbacks, some milliseconds each), so that
    // text does not wait for them. Texts of every size are shaped in one
    // font of their face. Keeps no text and no answer.
    void prepareFont(const ui::Font& font) const;
    // Makes the metrics of the fallback fonts a text in `font` takes for a
    // symbol or an emoji (each a sample layout in a fontset of its own, which
    // a first line with one would make). Texts that people wrote bring them;
    // they cost some memory, so a window makes them once data is on its way.
    void prepareFallbackFonts(const ui::Font& font) const;
    // Starts making the fonts of `faces` (and their emoji), waiting for none:
    // Pango has fontconfig match them on threads of its own, so that
    // preparing them later waits for no match.
    void startFonts(const std::vector<ui::Font>& faces) const;
    // The faces of the type scale (the weights the screens give their
    // texts), the most used first: what a window prepares while it has
    // nothing else to do.
    static std::vector<ui::Font> typeScaleFonts();

    // The family the font map picks for `font` (for checks and diagnostics).
    std::string resolvedFamily(const ui::Font& font) const;

    // fonts in the app's resources (AppResources).
    static std::filesystem::path defaultFontsDirectory();

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop
