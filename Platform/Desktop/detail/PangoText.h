#pragma once

// Text layout shared by the measurer and the renderer (desktop sources only:
// this header brings in Pango and Cairo).

#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/UI/View.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <map>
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

// The room a layout is given beyond its width for positive letter spacing
// (see make()); the renderer shifts centred and trailing lines back by it.
inline double trackingSlack(const ui::Font& font) { return font.tracking > 0 ? font.tracking : 0; }

// One laid-out text: one layout, or two when a line limit cuts a text of
// several paragraphs (the kept lines, then the last line ellipsized).
class TextBlock {
public:
    struct Part {
        PangoLayout* layout = nullptr;
        double y = 0;
    };
    TextBlock() = default;
    TextBlock(TextBlock&& other) noexcept : parts(std::move(other.parts)) { other.parts.clear(); }
    TextBlock& operator=(TextBlock&&) = delete;
    TextBlock(const TextBlock&) = delete;
    ~TextBlock() {
        for (auto& p : parts) g_object_unref(p.layout);
    }

    std::vector<Part> parts;
    ui::Size size;
    int lines = 0;
    bool truncated = false;
};

struct PangoTextMeasurer::Impl {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // File stem and family name of each bundled font -> its family name.
    std::map<std::string, std::string> families;
    // Measured answers by text, font, width and line limit (main loop only).
    std::unordered_map<std::string, ui::TextMeasurer::Result> answers;

    ~Impl();
    PangoFontDescription* describe(const ui::Font& font) const;
    TextBlock layout(const TextRequest& request) const;

private:
    PangoLayout* make(const std::string& text, const TextRequest& request) const;
};

} // namespace tundo::platform::desktop
