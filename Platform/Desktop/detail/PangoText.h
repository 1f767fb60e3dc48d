#pragma once

// Text layout shared by the measurer and the renderer (desktop sources only:
// this header brings in Pango and Cairo).

#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/UI/View.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tundo::platform::desktop {

struct TextRequest {
    std::string text;
    ui::Font font;
    // Absent: no wrapping, lines break only at newlines.
    std::optional<double> width;
    std::optional<int> lineLimit;
    // Lines below this height are cut as a line limit cuts them (at least one
    // line stays): a text given less room than it needs.
    std::optional<double> maxHeight;
    ui::TextAlignment alignment = ui::TextAlignment::leading;
    ui::TruncationMode truncation = ui::TruncationMode::tail;
    bool strikethrough = false;
    std::optional<ui::Color> strikethroughColor;
};

// Every text is shaped in its face at one size and drawn scaled to its own:
// metrics are unhinted, so they grow with the size (a text measures the same
// to a hundredth of a point and draws the same pixels), and each size shaped
// would be a font of its own, which Pango matches with fontconfig anew (some
// milliseconds the first time in a process; a text that shrinks to fit
// tries several sizes, and the type scale has ten).
inline constexpr double kShapedSize = 17;

// The size a font is drawn at (Pango's least is a point).
double drawnSize(const ui::Font& font);

// The room a layout is given beyond its width for positive letter spacing
// (see make()); lines are aligned by their own width, so it shows nowhere.
inline double trackingSlack(const ui::Font& font) { return font.tracking > 0 ? font.tracking : 0; }

// One laid-out text: one layout, or two when a line limit cuts a text of
// several paragraphs (the kept lines, then the last line ellipsized). Lines
// are laid out from the left; whoever draws them aligns each one.
class TextBlock {
public:
    struct Part {
        PangoLayout* layout = nullptr;
        double y = 0;
    };
    TextBlock() = default;
    TextBlock(TextBlock&& other) noexcept
        : parts(std::move(other.parts)), size(other.size), lines(other.lines), truncated(other.truncated),
          madeWidth(other.madeWidth), widestLine(other.widestLine), wrapped(other.wrapped), madeLineLimit(other.madeLineLimit),
          madeMaxHeight(other.madeMaxHeight), madeTruncation(other.madeTruncation) {
        other.parts.clear();
    }
    TextBlock& operator=(TextBlock&&) = delete;
    TextBlock(const TextBlock&) = delete;
    ~TextBlock() {
        for (auto& p : parts) g_object_unref(p.layout);
    }

    std::vector<Part> parts;
    ui::Size size;
    int lines = 0;
    bool truncated = false;
    // How it was laid out: the width it wrapped to, its widest line (Pango
    // units) and whether any line ends where it wrapped rather than at a
    // paragraph's end. A text not cut short serves every width its lines
    // fit in up to the width it wrapped to, and any width at all when no
    // line wrapped.
    std::optional<double> madeWidth;
    int widestLine = 0;
    bool wrapped = false;
    // The room a text cut short was given: it serves only the same.
    std::optional<int> madeLineLimit;
    std::optional<double> madeMaxHeight;
    ui::TruncationMode madeTruncation = ui::TruncationMode::tail;
};

// A request as it is shaped (at kShapedSize, in a room as much larger as the
// size is smaller), and the scale from there to the size it is drawn at.
struct ShapedRequest {
    TextRequest request;
    double scale = 1;
};
ShapedRequest shapedRequest(TextRequest request);

// A text's lines as shaped, and the scale they are drawn at.
struct ShapedText {
    std::shared_ptr<const TextBlock> block;
    double scale = 1;
    ui::Size size() const { return {block->size.width * scale, block->size.height * scale}; }
};

struct PangoTextMeasurer::Impl {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // File stem and family name of each bundled font -> its family name.
    std::map<std::string, std::string> families;
    // Measured answers by text, font, width and line limit (main loop only).
    std::unordered_map<std::string, ui::TextMeasurer::Result> answers;
    std::string askKey;  // the key of the ask being answered

    // A text's layouts, kept across layouts and frames (main loop only):
    // measuring and painting shape a text once per font and width it needs.
    struct TextKey {
        std::string text;
        ui::Font font;
        bool strikethrough = false;
        std::optional<ui::Color> strikethroughColor;
        bool operator==(const TextKey& o) const;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct KeptText {
        std::vector<std::shared_ptr<const TextBlock>> blocks;
        std::uint64_t used = 0;
    };
    std::unordered_map<TextKey, KeptText, TextKeyHash> kept;
    std::size_t keptBlocks = 0;
    std::uint64_t uses = 0;
    // Layouts made since the measurer was made (for benchmarks and tests).
    mutable std::uint64_t made = 0;
    static constexpr std::size_t maxKeptBlocks = 6000;
    // The height of a letter's line, alone, by font and letter (Pango units).
    std::unordered_map<std::string, int> letterHeights;
    // The height of a line of one font's letters, by the font (a reference
    // held on each).
    std::unordered_map<PangoFont*, int> fontLineHeights;

    ~Impl();
    PangoFontDescription* describe(const ui::Font& font) const;
    // The lines of a request in the size it is drawn at, shaped at
    // kShapedSize: kept (as block() keeps them), or new ones.
    ShapedText shaped(const TextRequest& request, bool keep = true);
    // A new layout of `request`, at its own size.
    TextBlock layout(const TextRequest& request) const;
    // Sizes, lines and wrapping of a block from its laid-out parts.
    static void measureParts(TextBlock& block);
    // A kept layout that lays `request` out as layout() would, else a new
    // one, kept.
    std::shared_ptr<const TextBlock> block(const TextRequest& request);
    // What `request` (offered no room) measures, from its letters' lines;
    // none where layout() would not lay it out a letter to a paragraph.
    std::optional<ui::TextMeasurer::Result> noRoom(const TextRequest& request);
    void forget();
    // Makes `font`'s face at its size and its metrics (PangoTextMeasurer::prepareFont).
    void prepare(const ui::Font& font) const;
    // Makes the metrics of its fallback fonts (PangoTextMeasurer::prepareFallbackFonts).
    void prepareFallbacks(const ui::Font& font) const;
    // Fonts being made on Pango's threads (PangoTextMeasurer::startFonts).
    std::vector<PangoFontset*> started;

private:
    PangoLayout* make(const std::string& text, const TextRequest& request) const;
    int aloneHeight(const std::string& letter, const TextRequest& request) const;
    void forgetFontLineHeights();
    void evict();
    // A new layout of `request`, kept with `entry`'s.
    std::shared_ptr<const TextBlock> keep(KeptText& entry, const TextRequest& request);
    // `request` cut to its line limit (or the lines its height has room
    // for) at once, where a layout of `entry`'s shows it has more lines at
    // its width (as layout() would cut it): a kept layout cut to the same
    // lines, else a new one, kept. None where that is not known.
    std::shared_ptr<const TextBlock> cutFrom(KeptText& entry, const TextRequest& request);
    // `block` kept with `entry`'s, as made for `request`.
    std::shared_ptr<const TextBlock> keepMade(KeptText& entry, TextBlock block, const TextRequest& request);
    static void cutToLines(PangoLayout* layout, const TextRequest& request, int lines);
    // `block`'s parts measured, as laid out for `request`, and counted.
    TextBlock finished(TextBlock block, const TextRequest& request) const;
};

// The text as Pango is given it: a NUL and every byte that is no part of a
// UTF-8 character become U+FFFD (Pango would end the text at a NUL and
// refuse bytes that are not UTF-8). Empty when the text is fine as it is.
std::optional<std::string> drawableText(const std::string& text);
// A byte offset into a text and the offset of the same place in its
// drawable form, either way.
std::size_t drawnOffset(const std::string& text, std::size_t index);
std::size_t textOffset(const std::string& text, std::size_t drawnIndex);

// Draws a layout's lines, scaled by `scale`, with their tops at `top` and
// each line aligned within `width` from `left` (leading: where its direction
// starts).
void showLines(cairo_t* cr, PangoLayout* layout, double left, double top, double width, ui::TextAlignment alignment,
               double scale = 1);

} // namespace tundo::platform::desktop
