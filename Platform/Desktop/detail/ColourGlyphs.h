#pragma once

// Colour glyphs (emoji) decoded once. A colour font's glyphs are PNG
// pictures at the font's one or few sizes, and FreeType decodes a glyph's
// picture every time it is loaded: Cairo loads a glyph for its metrics and
// again for its image, in every scaled font, so one emoji on a screen was
// decoded some five times per size it is drawn at. Here FreeType's glyph
// loading (FT_Load_Glyph, which this program defines over FreeType's own)
// keeps each decoded picture by font file, size picked and glyph: every
// later load takes the glyph's metrics from the font and its pixels from
// the kept picture. While text is measured (MeasuringGlyphs), a colour
// glyph is loaded for its metrics alone: its picture is decoded only when
// it is first drawn. Cairo also loads each colour glyph without
// FT_LOAD_COLOR, for a grey mask of it, which FreeType decodes the picture
// again for: that mask is made here from the kept picture, as FreeType
// makes it. Pixels and metrics are FreeType's own either way.

#include <cstddef>
#include <cstdint>

namespace tundo::platform::desktop {

// While one lives on a thread, colour glyphs loaded there carry their
// metrics and no picture (text measuring asks for nothing else).
class MeasuringGlyphs {
public:
    MeasuringGlyphs();
    ~MeasuringGlyphs();
    MeasuringGlyphs(const MeasuringGlyphs&) = delete;
    MeasuringGlyphs& operator=(const MeasuringGlyphs&) = delete;
};

struct ColourGlyphCounts {
    // Pictures FreeType decoded since the process started.
    std::uint64_t decoded = 0;
    // Loads given a kept picture, and loads for metrics alone.
    std::uint64_t reused = 0;
    std::uint64_t metricsOnly = 0;
    // Loads without FT_LOAD_COLOR (a grey mask of the picture) made from
    // the colour picture, kept or decoded for it.
    std::uint64_t grey = 0;
    // Whether FreeType's loads pass through here at all (the program's own
    // definition is the one the libraries call).
    bool interposed = false;
    std::size_t keptBytes = 0;
    // Glyphs loaded by FreeType's callers (Cairo, Pango), colour or not;
    // the loads FreeType makes within one (the autohinter's unscaled
    // outline) are part of it.
    std::uint64_t loads = 0;
};
ColourGlyphCounts colourGlyphCounts();

// Off: every load goes to FreeType as it asks (the benchmarks' baseline and
// the tests' reference). On by default.
void keepColourGlyphs(bool keep);

} // namespace tundo::platform::desktop
