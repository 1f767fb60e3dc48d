#pragma once

// System symbols by name, drawn from the Material Icons font (Debian's
// fonts-material-design-icons-iconfont). A name the table does not hold
// itself is found through its variants: "x.fill" as "x" (the font's icons
// are the filled ones), "x.circle" as x inside a ring, "x.circle.fill" as x
// cut out of a disc (or, with a palette, x in the primary colour on a disc
// in the secondary one).

#include <optional>
#include <span>
#include <string_view>

namespace tundo::platform::desktop {

struct SymbolGlyph {
    // The icon's code point in the Material Icons font.
    char32_t codePoint = 0;
    enum class Frame { none, ring, disc } frame = Frame::none;
    friend bool operator==(const SymbolGlyph&, const SymbolGlyph&) = default;
};

// Nothing when neither the name nor its variants are in the table.
// `layered` (a palette is given): an "x.circle.fill" is drawn as x on a
// disc, so that each part can take its own colour, even where the font has
// the whole symbol as one icon.
std::optional<SymbolGlyph> symbolGlyph(std::string_view name, bool layered = false);

// The table itself: each name with its icon, in name order.
struct SymbolEntry {
    std::string_view name;
    char32_t codePoint;
};
std::span<const SymbolEntry> symbolTable();

// The family name of the icon font.
inline constexpr const char* symbolFontFamily = "Material Icons";

} // namespace tundo::platform::desktop
