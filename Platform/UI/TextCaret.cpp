// Caret geometry for measurers that only measure: lines are found by
// measuring (wrapping at spaces, a word too long for a line broken between
// characters), and a caret's x is the advance of the line before it.

#include "Platform/UI/Layout.h"
#include "Platform/UI/TextEditing.h"

#include <cmath>
#include <vector>

namespace tundo::platform::ui {

namespace {

struct VisualLine {
    std::size_t start;
    std::size_t end;  // before the newline, or where the next line starts
};

std::vector<VisualLine> visualLines(const TextMeasurer& m, const std::string& text, const Font& font, std::optional<double> width) {
    std::vector<VisualLine> lines;
    std::size_t ls = 0;
    while (true) {
        std::size_t le = editing::lineEnd(text, ls);
        if (!width) {
            lines.push_back({ls, le});
        } else {
            auto fits = [&](std::size_t from, std::size_t to) {
                return m.measure(text.substr(from, to - from), font, std::nullopt, 1).size.width <= *width + 1e-6;
            };
            std::size_t pos = ls;
            do {
                std::size_t lineFrom = pos, end = pos;
                bool any = false;
                while (true) {
                    std::size_t w = end;
                    while (w < le && text[w] == ' ') ++w;
                    std::size_t we = w;
                    while (we < le && text[we] != ' ') ++we;
                    if (we == w) {  // only spaces left: they stay on this line
                        end = le;
                        break;
                    }
                    if (fits(lineFrom, we)) {
                        end = we;
                        any = true;
                        continue;
                    }
                    if (!any) {
                        // A word longer than the line: as many characters as fit, at least one.
                        std::size_t cut = editing::nextGrapheme(text, w);
                        while (cut < we) {
                            std::size_t next = editing::nextGrapheme(text, cut);
                            if (!fits(lineFrom, next)) break;
                            cut = next;
                        }
                        end = cut;
                        any = true;
                        if (cut < we) break;
                        continue;
                    }
                    // The spaces before the word that did not fit end this line.
                    end = w;
                    break;
                }
                if (end <= lineFrom) end = le;
                lines.push_back({lineFrom, end});
                pos = end;
            } while (pos < le);
        }
        if (le >= text.size()) break;
        ls = le + 1;
    }
    if (lines.empty()) lines.push_back({0, 0});
    return lines;
}

std::size_t lineOf(const std::vector<VisualLine>& lines, std::size_t index) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        bool last = k + 1 == lines.size();
        if (index < lines[k].end) return k;
        // The end of a line that a newline ends (or of the text) stays on it;
        // the end of a wrapped line is the start of the next.
        if (index == lines[k].end && (last || lines[k + 1].start > lines[k].end)) return k;
    }
    return lines.size() - 1;
}

} // namespace

double TextMeasurer::runWidth(const std::string& text, const Font& font) const {
    return measure(text, font, std::nullopt, 1).size.width;
}

Rect TextMeasurer::caretRect(const std::string& text, const Font& font, std::optional<double> width, std::size_t index) const {
    index = editing::graphemeBoundaryAtOrBefore(text, index);
    double lineH = measure("X", font, std::nullopt, 1).size.height;
    auto lines = visualLines(*this, text, font, width);
    std::size_t k = lineOf(lines, index);
    double x = runWidth(text.substr(lines[k].start, index - lines[k].start), font);
    return {x, double(k) * lineH, 0, lineH};
}

std::vector<std::size_t> TextMeasurer::lineStarts(const std::string& text, const Font& font, std::optional<double> width) const {
    std::vector<std::size_t> starts;
    for (const VisualLine& line : visualLines(*this, text, font, width)) starts.push_back(line.start);
    return starts;
}

std::size_t TextMeasurer::indexAt(const std::string& text, const Font& font, std::optional<double> width, Point point) const {
    double lineH = measure("X", font, std::nullopt, 1).size.height;
    auto lines = visualLines(*this, text, font, width);
    double row = lineH > 0 ? std::floor(point.y / lineH) : 0;
    std::size_t k = row < 0 ? 0 : std::min(lines.size() - 1, std::size_t(row));
    const VisualLine& line = lines[k];
    bool wrapped = k + 1 < lines.size() && lines[k + 1].start == line.end;
    std::size_t best = line.start;
    double bestDistance = std::abs(point.x);
    for (std::size_t b = line.start; b < line.end;) {
        b = editing::nextGrapheme(text, b);
        // The end of a wrapped line belongs to the next one.
        if (b == line.end && wrapped) break;
        double d = std::abs(runWidth(text.substr(line.start, b - line.start), font) - point.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = b;
        }
    }
    return best;
}

double FixedTextMeasurer::runWidth(const std::string& text, const Font& font) const {
    std::size_t points = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++points;
    if (points == 0) return 0;
    return double(points) * (charWidth_ * font.size + font.tracking) - font.tracking;
}

} // namespace tundo::platform::ui
