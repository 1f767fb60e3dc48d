// The deterministic measurer of tests: a character is a fixed share of the
// font size wide, a line a fixed share of it tall.

#include "Platform/UI/Layout.h"

#include <algorithm>
#include <vector>

namespace tundo::platform::ui {

TextMeasurer::Result FixedTextMeasurer::measure(const std::string& text, const Font& font, std::optional<double> width,
                                                std::optional<int> lineLimit) const {
    // Tracking widens every character's advance; the last one on a line
    // keeps no gap after it.
    double tracking = font.tracking;
    double charW = charWidth_ * font.size + tracking;
    double lineH = lineHeight_ * font.size;
    // Split into code points; only spaces and line breaks matter here, so
    // each is kept as its first byte (0 for a multi-byte one).
    std::string chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        chars.push_back(len == 1 ? char(c) : '\0');
        i += len;
    }
    std::vector<double> lines;  // widths, without trailing spaces
    double current = 0;
    int pendingSpaces = 0;
    std::size_t i = 0;
    auto fits = [&](double w) { return !width || w - tracking <= *width + 1e-9; };
    while (i < chars.size()) {
        if (chars[i] == '\n') {
            lines.push_back(current);
            current = 0;
            pendingSpaces = 0;
            ++i;
            continue;
        }
        if (chars[i] == ' ') {
            ++pendingSpaces;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < chars.size() && chars[j] != ' ' && chars[j] != '\n') ++j;
        double wordW = double(j - i) * charW;
        double withSpaces = current + double(pendingSpaces) * charW;
        if (current > 0 && !fits(withSpaces + wordW)) {
            lines.push_back(current);
            withSpaces = 0;
        } else if (current == 0) {
            withSpaces = double(pendingSpaces) * charW;  // leading spaces count
        }
        pendingSpaces = 0;
        current = withSpaces;
        if (!fits(current + wordW)) {
            // Break the word between characters.
            for (std::size_t k = i; k < j; ++k) {
                if (current > 0 && !fits(current + charW)) {
                    lines.push_back(current);
                    current = 0;
                }
                current += charW;
            }
        } else {
            current += wordW;
        }
        i = j;
    }
    if (pendingSpaces && lines.empty() && current == 0) current = double(pendingSpaces) * charW;
    lines.push_back(current);
    // Trailing spaces do not widen a wrapped line.
    Result result;
    int count = int(lines.size());
    if (lineLimit && *lineLimit > 0 && count > *lineLimit) {
        result.truncated = true;
        count = *lineLimit;
    }
    double w = 0;
    for (int k = 0; k < count; ++k) w = std::max(w, lines[std::size_t(k)] > 0 ? lines[std::size_t(k)] - tracking : 0.0);
    if (width) w = std::min(w, *width);
    if (text.empty()) w = 0;
    result.size = {w, lineH * count};
    result.lines = count;
    return result;
}

} // namespace tundo::platform::ui
