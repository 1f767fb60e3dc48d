#include "Platform/Desktop/PangoTextMeasurer.h"

#include "Platform/Config/AppResources.h"
#include "Platform/Desktop/detail/ColourGlyphs.h"
#include "Platform/Desktop/detail/PangoText.h"

#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>


namespace tundo::platform::desktop {

using ui::Font;
using ui::FontDesign;
using ui::FontWeight;

namespace {

// Pango counts in ints: a point beyond them saturates instead of wrapping.
int units(double points) {
    const double u = std::ceil(points * PANGO_SCALE);
    if (!(u > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    return u < double(std::numeric_limits<int>::max()) ? int(u) : std::numeric_limits<int>::max();
}

// A width no line reaches (an unbounded offer is infinite) wraps nothing.
std::optional<double> wrapWidth(std::optional<double> width) {
    if (width && !(std::abs(*width) < 1e6)) return std::nullopt;
    return width;
}

PangoWeight pangoWeight(FontWeight w) {
    switch (w) {
    case FontWeight::ultraLight: return PANGO_WEIGHT_ULTRALIGHT;
    case FontWeight::thin: return PANGO_WEIGHT_THIN;
    case FontWeight::light: return PANGO_WEIGHT_LIGHT;
    case FontWeight::regular: return PANGO_WEIGHT_NORMAL;
    case FontWeight::medium: return PANGO_WEIGHT_MEDIUM;
    case FontWeight::semibold: return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::bold: return PANGO_WEIGHT_BOLD;
    case FontWeight::heavy: return PANGO_WEIGHT_ULTRABOLD;
    case FontWeight::black: return PANGO_WEIGHT_HEAVY;
    }
    return PANGO_WEIGHT_NORMAL;
}

PangoEllipsizeMode ellipsizeMode(ui::TruncationMode m, int lines) {
    // Pango cuts several lines only at their end.
    if (lines > 1) return PANGO_ELLIPSIZE_END;
    switch (m) {
    case ui::TruncationMode::head: return PANGO_ELLIPSIZE_START;
    case ui::TruncationMode::middle: return PANGO_ELLIPSIZE_MIDDLE;
    case ui::TruncationMode::tail: return PANGO_ELLIPSIZE_END;
    }
    return PANGO_ELLIPSIZE_END;
}

bool severalParagraphs(const std::string& text) {
    return text.find_first_of("\n\r") != std::string::npos || text.find("\xE2\x80\xA9") != std::string::npos;
}

std::string joinedIntoOneLine(std::string s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += (s[i] == '\n' || s[i] == '\r') ? ' ' : s[i];
    }
    return out;
}

// Letters laid out alone as on a line of their own: left to right, shaped
// without their neighbours, no tab stops, no emoji sequences (Latin, Greek,
// Cyrillic, their marks, punctuation, currency, kana and Han).
bool laidOutAloneAsOnALine(gunichar c) {
    if (c == '\t') return false;
    if (c < 0x0590) return true;
    if (c >= 0x2000 && c <= 0x20CF)  // not the joiner, nor the direction marks
        return c != 0x200D && !(c >= 0x200E && c <= 0x200F) && !(c >= 0x202A && c <= 0x202E) && !(c >= 0x2066 && c <= 0x2069);
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// At no width at all (a stack asking how narrow a text gets) Pango puts a
// letter on each line and shapes what is left of the paragraph again for
// every line (and the whole paragraph again to cut it at a line limit).
// The letters as paragraphs of their own give the same lines, each shaped
// once. None for a text that breaks lines itself, has fewer
// than two letters or letters that depend on the line around them.
std::optional<std::vector<std::string>> lettersAlone(const std::string& text) {
    auto drawable = drawableText(text);
    const std::string& s = drawable ? *drawable : text;
    // Printable ASCII is a letter to a byte, with no break inside it.
    if (std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        if (s.size() < 2) return std::nullopt;
        std::vector<std::string> letters;
        letters.reserve(s.size());
        for (char c : s) letters.emplace_back(1, c);
        return letters;
    }
    const int n = int(g_utf8_strlen(s.data(), gssize(s.size())));
    if (n < 2) return std::nullopt;
    for (const char* c = s.data(); c < s.data() + s.size(); c = g_utf8_next_char(c))
        if (!laidOutAloneAsOnALine(g_utf8_get_char(c))) return std::nullopt;
    std::vector<PangoLogAttr> attrs(std::size_t(n) + 1);
    pango_get_log_attrs(s.data(), int(s.size()), -1, pango_language_get_default(), attrs.data(), n + 1);
    std::vector<std::string> letters;
    const char* p = s.data();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && attrs[std::size_t(i)].is_mandatory_break) return std::nullopt;
        if (i == 0 || attrs[std::size_t(i)].is_char_break) letters.emplace_back();
        const char* next = g_utf8_next_char(p);
        letters.back().append(p, next);
        p = next;
    }
    return letters;
}

std::optional<std::string> aLetterToAParagraph(const std::string& text) {
    auto letters = lettersAlone(text);
    if (!letters) return std::nullopt;
    std::string out;
    for (const auto& letter : *letters) {
        if (!out.empty()) out += '\n';
        out += letter;
    }
    return out;
}

// Numbers go into cache keys as their bytes, of a fixed length after the
// text's or family's end: formatting them cost more than the lookup they key.
template <typename... Values>
void appendBytes(std::string& key, const Values&... values) {
    (key.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
}

// What tells one font from another in a cache key: its family, size,
// weight, design, slant, digits and letter spacing.
void appendFontKey(std::string& key, const Font& font) {
    key += font.family;
    key += '\0';
    appendBytes(key, font.size, int(font.weight), int(font.design), bool(font.italic), bool(font.monospacedDigits),
                font.tracking);
}

// Cut kana and Han are cut by Pango itself (the ellipsis is drawn in the
// font of the text, not in their fallback).
bool hasKanaOrHan(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

// The rooms where the caret and a point's index are found: Pango's own
// lines, a letter to a line where there is no room.
std::optional<double> editingWidth(std::optional<double> width) {
    width = wrapWidth(width);
    if (width && !(*width > 0)) width = 1.0 / PANGO_SCALE;
    return width;
}

// A text as the caret, a point's index and the lines' starts read it.
TextRequest editingRequest(const std::string& text, const ui::Font& font, std::optional<double> width) {
    TextRequest request;
    request.text = text;
    request.font = font;
    request.width = editingWidth(width);
    return request;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Whether the text from `layout`'s last line on has a place to break before
// a letter: laid out whole at its width, it would take another line.
bool wrapsAgain(PangoLayout* layout) {
    const int lines = pango_layout_get_line_count(layout);
    const int start = pango_layout_get_line_readonly(layout, lines - 1)->start_index;
    const char* text = pango_layout_get_text(layout);
    gint attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    const glong first = g_utf8_pointer_to_offset(text, text + start);
    for (glong i = first + 1; i < glong(attrCount) - 1; ++i)
        if ((attrs[i].is_char_break || attrs[i].is_line_break) && !attrs[i].is_white) return true;
    return false;
}

// The lines of `layout` from its top that a height holds, at least one.
int linesWithin(PangoLayout* layout, double height) {
    int fitting = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        if (double(logical.y + logical.height) / PANGO_SCALE > height + 0.5) break;
        ++fitting;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return std::max(1, fitting);
}

} // namespace

PangoTextMeasurer::Impl::~Impl() {
    for (PangoFontset* set : started) g_object_unref(set);
    forgetFontLineHeights();
    if (context) g_object_unref(context);
    if (fontMap) g_object_unref(fontMap);
    if (config) FcConfigDestroy(config);
}

PangoFontDescription* PangoTextMeasurer::Impl::describe(const Font& font) const {
    std::string family;
    if (!font.family.empty())
        if (auto it = families.find(font.family); it != families.end()) family = it->second + ",";
    switch (font.design) {
    case FontDesign::standard:
    case FontDesign::rounded: family += "sans-serif"; break;
    case FontDesign::serif: family += "serif"; break;
    case FontDesign::monospaced: family += "monospace"; break;
    }
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_weight(d, pangoWeight(font.weight));
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, std::max(1.0, font.size) * PANGO_SCALE);
    return d;
}

PangoLayout* PangoTextMeasurer::Impl::make(const std::string& text, const TextRequest& request) const {
    PangoLayout* l = pango_layout_new(context);
    PangoFontDescription* d = describe(request.font);
    pango_layout_set_font_description(l, d);
    pango_font_description_free(d);
    if (auto drawable = drawableText(text)) pango_layout_set_text(l, drawable->data(), int(drawable->size()));
    else pango_layout_set_text(l, text.data(), int(text.size()));
    {
        PangoAttrList* attrs = pango_attr_list_new();
        // A word too long for its line is broken between two letters as it
        // is; an inserted hyphen would show in codes, links and addresses.
        pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
        if (request.font.monospacedDigits) pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum=1"));
        if (request.font.tracking != 0) pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(units(request.font.tracking)));
        if (request.strikethrough) {
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
            if (const auto& c = request.strikethroughColor) {
                auto channel = [](double v) { return guint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
                pango_attr_list_insert(attrs, pango_attr_strikethrough_color_new(channel(c->r), channel(c->g), channel(c->b)));
            }
        }
        pango_layout_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
    }
    if (request.width) {
        // Pango counts the spacing after a line's last letter when it decides
        // where to wrap, then trims it: a text would not fit its own width.
        pango_layout_set_width(l, std::max(0, units(*request.width + trackingSlack(request.font))));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    }
    return l;
}

TextBlock PangoTextMeasurer::Impl::layout(const TextRequest& request) const {
    TextBlock block;
    std::optional<int> limit;
    if (request.lineLimit && *request.lineLimit > 0) limit = *request.lineLimit;
    std::optional<std::string> letters;
    if (request.width && !(*request.width > 0) && !request.maxHeight && request.font.tracking == 0)
        letters = aLetterToAParagraph(request.text);
    const auto letterCount = letters ? std::size_t(std::count(letters->begin(), letters->end(), '\n')) + 1 : 0;
    // The ellipsis is drawn in the cut text's font: only where that is the
    // text's own (not the fallback kana and Han are drawn in).
    if (letters && limit && letterCount > std::size_t(*limit) && hasKanaOrHan(*letters)) letters.reset();
    if (letters) {
        // More letters than lines: the last line is the ellipsis alone,
        // as no letter fits beside it.
        if (limit && letterCount > std::size_t(*limit)) {
            std::size_t end = 0;
            for (int kept = 1; kept < *limit; ++kept) end = letters->find('\n', end) + 1;
            letters->resize(end);
            *letters += "\xE2\x80\xA6";
            block.truncated = true;
        }
        block.parts.push_back({make(*letters, request), 0});
        TextBlock done = finished(std::move(block), request);
        done.wrapped = done.lines > 1;
        return done;
    }
    PangoLayout* full = make(request.text, request);
    // At a width narrower than a letter (a stack asking how small a text
    // gets) a paragraph laid out whole takes a line a letter, each shaped
    // again, to be cut to its limit below: one paragraph is laid out cut
    // at once there. (Elsewhere a text that fits its lines is never cut:
    // the first cut in a size costs a millisecond more.)
    bool cutAtOnce = limit && request.width && *request.width < request.font.size && !request.maxHeight &&
                     !severalParagraphs(request.text);
    if (cutAtOnce) {
        pango_layout_set_ellipsize(full, ellipsizeMode(request.truncation, *limit));
        pango_layout_set_height(full, -*limit);
    }
    int count = pango_layout_get_line_count(full);
    if (cutAtOnce && pango_layout_is_ellipsized(full) && !wrapsAgain(full)) {
        // Perhaps cut only for being wider than its line (one letter wider
        // than the width): laid out whole, that keeps its line.
        g_object_unref(full);
        full = make(request.text, request);
        count = pango_layout_get_line_count(full);
        cutAtOnce = false;
    }
    if (request.maxHeight) limit = std::min(limit.value_or(INT_MAX), linesWithin(full, *request.maxHeight));

    if (!limit || count <= *limit || cutAtOnce) {
        block.parts.push_back({full, 0});
    } else if (request.width && !severalParagraphs(request.text)) {
        cutToLines(full, request, *limit);
        block.parts.push_back({full, 0});
        block.truncated = true;
    } else {
        // Pango limits lines per paragraph: keep the lines above the last
        // one as they are, and put everything from there on one cut line.
        int start = pango_layout_get_line_readonly(full, *limit - 1)->start_index;
        std::string kept = request.text.substr(0, std::size_t(start));
        std::string rest = request.text.substr(std::size_t(start));
        g_object_unref(full);
        if (!kept.empty() && kept.back() == '\n') kept.pop_back();
        if (!kept.empty() && kept.back() == '\r') kept.pop_back();
        if (!request.width) {
            // Nothing wraps: the last kept paragraph ends the text.
            rest = rest.substr(0, rest.find_first_of("\n\r")) + "\xE2\x80\xA6";
        }
        if (*limit > 1) block.parts.push_back({make(kept, request), 0});
        PangoLayout* last = make(joinedIntoOneLine(rest), request);
        if (request.width) {
            pango_layout_set_ellipsize(last, ellipsizeMode(request.truncation, 1));
            pango_layout_set_height(last, -1);
        }
        block.parts.push_back({last, 0});
        block.truncated = true;
    }

    return finished(std::move(block), request);
}

TextBlock PangoTextMeasurer::Impl::finished(TextBlock block, const TextRequest& request) const {
    measureParts(block);
    block.madeWidth = request.width;
    ++made;
    return block;
}

void PangoTextMeasurer::Impl::cutToLines(PangoLayout* layout, const TextRequest& request, int lines) {
    pango_layout_set_ellipsize(layout, ellipsizeMode(request.truncation, lines));
    pango_layout_set_height(layout, -lines);
}

void PangoTextMeasurer::Impl::measureParts(TextBlock& block) {
    double y = 0;
    for (auto& part : block.parts) {
        PangoRectangle logical;
        pango_layout_get_extents(part.layout, nullptr, &logical);
        part.y = y;
        y += double(logical.height) / PANGO_SCALE;
        block.size.width = std::max(block.size.width, double(logical.width) / PANGO_SCALE);
        block.lines += pango_layout_get_line_count(part.layout);
        if (pango_layout_is_ellipsized(part.layout)) block.truncated = true;
        PangoLayoutIter* it = pango_layout_get_iter(part.layout);
        do {
            PangoRectangle line;
            pango_layout_line_get_extents(pango_layout_iter_get_line_readonly(it), nullptr, &line);
            block.widestLine = std::max(block.widestLine, line.width);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        for (int i = 1, n = pango_layout_get_line_count(part.layout); i < n && !block.wrapped; ++i)
            if (!pango_layout_get_line_readonly(part.layout, i)->is_paragraph_start) block.wrapped = true;
    }
    block.size.height = y;
}

bool PangoTextMeasurer::Impl::TextKey::operator==(const TextKey& o) const {
    return text == o.text && font.size == o.font.size && font.weight == o.font.weight && font.design == o.font.design &&
           font.italic == o.font.italic && font.monospacedDigits == o.font.monospacedDigits && font.family == o.font.family &&
           font.tracking == o.font.tracking && strikethrough == o.strikethrough && strikethroughColor == o.strikethroughColor;
}

std::size_t PangoTextMeasurer::Impl::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(k.font.size));
    mix(std::size_t(k.font.weight) * 31 + std::size_t(k.font.design) * 7 + std::size_t(k.font.italic) * 3 +
        std::size_t(k.font.monospacedDigits));
    mix(std::hash<std::string>()(k.font.family));
    mix(std::hash<double>()(k.font.tracking));
    mix(std::size_t(k.strikethrough));
    return h;
}

namespace {

// Whether `block` lays `request` out line for line as a new layout would.
bool serves(const TextBlock& block, const TextRequest& request) {
    if (block.truncated)
        return block.madeWidth == request.width && block.madeLineLimit == request.lineLimit &&
               block.madeMaxHeight == request.maxHeight && block.madeTruncation == request.truncation;
    // Whole: as long as the request would not cut it.
    if (request.lineLimit && *request.lineLimit > 0 && block.lines > *request.lineLimit) return false;
    if (request.maxHeight && block.lines > 1 && block.size.height > *request.maxHeight + 0.5) return false;
    // Spacing after the letters makes where lines wrap depend on the width
    // itself (see make()): only the same width.
    if (request.font.tracking != 0) return block.madeWidth == request.width;
    if (!request.width) return !block.wrapped;
    if (block.widestLine > units(*request.width)) return false;
    // Lines that fit a narrower room break there too; a wider one may join them.
    return !block.wrapped || !block.madeWidth || *block.madeWidth >= *request.width;
}

// Letters written right to left: their caret and a point's index are placed
// from the right end of the width a layout wraps in, so they keep it.
bool writtenRightToLeft(gunichar c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200F || c == 0x061C ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether a text is, by its letters' count, narrow enough for its width on
// one line (most letters are well under 0.7 of the size): only a guess of
// which layout to try first, so either answer lays it out the same.
bool likelyFitsUnwrapped(const TextRequest& request) {
    if (!(*request.width > 0) || request.font.tracking != 0) return false;
    const std::string& text = request.text;
    const double room = *request.width / (0.7 * request.font.size);
    if (double(text.size()) <= room &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return false;
    std::size_t letters = 0;
    for (const char* c = text.data(); c < text.data() + text.size(); c = g_utf8_next_char(c), ++letters)
        if (writtenRightToLeft(g_utf8_get_char(c))) return false;
    return double(letters) <= room;
}

} // namespace

std::shared_ptr<const TextBlock> PangoTextMeasurer::Impl::cutFrom(KeptText& entry, const TextRequest& request) {
    // Where layout() would lay the text out whole to count its lines (and
    // the lines a height has room for) first, not cut at once, one
    // paragraph: a kept layout with the same lines at this width counted
    // them already.
    const bool limited = request.lineLimit && *request.lineLimit > 0;
    if ((!limited && !request.maxHeight) || !request.width || *request.width < request.font.size ||
        severalParagraphs(request.text))
        return nullptr;
    TextRequest whole = request;
    whole.lineLimit.reset();
    whole.maxHeight.reset();
    auto counted = std::find_if(entry.blocks.begin(), entry.blocks.end(),
                                [&](const auto& b) { return !b->truncated && serves(*b, whole); });
    if (counted == entry.blocks.end()) return nullptr;
    int limit = limited ? *request.lineLimit : INT_MAX;
    if (request.maxHeight) limit = std::min(limit, linesWithin((*counted)->parts.front().layout, *request.maxHeight));
    if ((*counted)->lines <= limit) return nullptr;
    // Layout cuts a text to the lines its frame has room for, and the frame
    // draws it at a height and a limit of its own: the same text cut at the
    // same width to as many lines, the same way, is the same layout.
    const PangoEllipsizeMode mode = ellipsizeMode(request.truncation, limit);
    for (const auto& b : entry.blocks)
        if (b->truncated && b->parts.size() == 1 && b->madeWidth == request.width &&
            pango_layout_get_height(b->parts.front().layout) == -limit &&
            pango_layout_get_ellipsize(b->parts.front().layout) == mode)
            return b;
    TextBlock block;
    PangoLayout* cut = make(request.text, request);
    cutToLines(cut, request, limit);
    block.parts.push_back({cut, 0});
    block.truncated = true;
    return keepMade(entry, finished(std::move(block), request), request);
}

std::shared_ptr<const TextBlock> PangoTextMeasurer::Impl::block(const TextRequest& request) {
    TextKey key{request.text, request.font, request.strikethrough, request.strikethroughColor};
    auto [it, added] = kept.try_emplace(std::move(key));
    KeptText& entry = it->second;
    entry.used = ++uses;
    if (!added)
        for (const auto& b : entry.blocks)
            if (serves(*b, request)) return b;
    // Pango shapes a run that fits its wrapped line a second time; laid out
    // unwrapped it is shaped once, into the same line. Tried only where the
    // text likely fits: one that wraps is laid out again at its width.
    if (request.width && likelyFitsUnwrapped(request)) {
        TextRequest unwrapped = request;
        unwrapped.width.reset();
        unwrapped.lineLimit.reset();
        unwrapped.maxHeight.reset();
        auto whole = keep(entry, unwrapped);
        if (serves(*whole, request)) return whole;
    }
    return keep(entry, request);
}

std::shared_ptr<const TextBlock> PangoTextMeasurer::Impl::keep(KeptText& entry, const TextRequest& request) {
    if (auto cut = cutFrom(entry, request)) return cut;
    return keepMade(entry, layout(request), request);
}

std::shared_ptr<const TextBlock> PangoTextMeasurer::Impl::keepMade(KeptText& entry, TextBlock block,
                                                                   const TextRequest& request) {
    auto made = std::make_shared<TextBlock>(std::move(block));
    made->madeLineLimit = request.lineLimit;
    made->madeMaxHeight = request.maxHeight;
    made->madeTruncation = request.truncation;
    entry.blocks.push_back(made);
    if (++keptBlocks > maxKeptBlocks) evict();
    return made;
}

// Forgets the texts used least recently, about half of what is kept.
void PangoTextMeasurer::Impl::evict() {
    std::vector<std::uint64_t> stamps;
    stamps.reserve(kept.size());
    for (const auto& [key, entry] : kept) stamps.push_back(entry.used);
    auto middle = stamps.begin() + std::ptrdiff_t(stamps.size() / 2);
    std::nth_element(stamps.begin(), middle, stamps.end());
    const std::uint64_t cut = *middle;
    for (auto i = kept.begin(); i != kept.end();) {
        if (i->second.used < cut) {
            keptBlocks -= i->second.blocks.size();
            i = kept.erase(i);
        } else {
            ++i;
        }
    }
}

// The lines of a letter to a paragraph are those of each letter alone: the
// height of each letter's line is kept by font, and a text asked how narrow
// it gets (every text beside another in a row that does not fit) is no
// layout of its own.
std::optional<ui::TextMeasurer::Result> PangoTextMeasurer::Impl::noRoom(const TextRequest& request) {
    auto letters = lettersAlone(request.text);
    if (!letters) return std::nullopt;
    int lines = int(letters->size());
    bool cut = false;
    if (request.lineLimit && *request.lineLimit > 0 && lines > *request.lineLimit) {
        if (hasKanaOrHan(request.text)) return std::nullopt;
        lines = *request.lineLimit;
        letters->resize(std::size_t(lines));
        letters->back() = "\xE2\x80\xA6";
        cut = true;
    }
    std::string key;
    appendFontKey(key, request.font);
    key += '\0';
    const std::size_t prefix = key.size();
    if (letterHeights.size() > 16384) letterHeights.clear();
    if (fontLineHeights.size() > 256) forgetFontLineHeights();
    // A line's height is its font's (ascent and descent, the same for every
    // glyph): a printable ASCII letter takes the height of the font Pango
    // picks for it, laid out once per font. Other letters may pick fonts by
    // their script and language, and a space alone takes the base font, not
    // the first that has it: those are laid out alone.
    PangoFontset* fonts = nullptr;
    int height = 0;
    for (const auto& letter : *letters) {
        key.resize(prefix);
        key += letter;
        auto [it, added] = letterHeights.try_emplace(key, 0);
        if (added) {
            PangoFont* font = nullptr;
            if (letter.size() == 1 && letter[0] > 0x20 && letter[0] < 0x7F) {
                if (!fonts) {
                    PangoFontDescription* d = describe(request.font);
                    fonts = pango_context_load_fontset(context, d, pango_context_get_language(context));
                    pango_font_description_free(d);
                }
                if (fonts) font = pango_fontset_get_font(fonts, gunichar(letter[0]));
                if (font && !pango_font_has_char(font, gunichar(letter[0]))) g_clear_object(&font);
            }
            if (!font) {
                it->second = aloneHeight(letter, request);
            } else if (auto known = fontLineHeights.find(font); known != fontLineHeights.end()) {
                it->second = known->second;
                g_object_unref(font);
            } else {
                it->second = fontLineHeights[font] = aloneHeight(letter, request);
            }
        }
        height += it->second;
    }
    if (fonts) g_object_unref(fonts);
    return ui::TextMeasurer::Result{{0, double(height) / PANGO_SCALE}, lines, cut};
}

int PangoTextMeasurer::Impl::aloneHeight(const std::string& letter, const TextRequest& request) const {
    PangoLayout* alone = make(letter, request);
    PangoRectangle logical;
    pango_layout_get_extents(alone, nullptr, &logical);
    g_object_unref(alone);
    return logical.height;
}

void PangoTextMeasurer::Impl::forgetFontLineHeights() {
    for (auto& [font, height] : fontLineHeights) g_object_unref(font);
    fontLineHeights.clear();
}

void PangoTextMeasurer::Impl::forget() {
    kept.clear();
    keptBlocks = 0;
    letterHeights.clear();
    forgetFontLineHeights();
}

double drawnSize(const Font& font) {
    // A size beyond any screen's keeps Pango's counts in range.
    return std::clamp(std::isfinite(font.size) ? font.size : 1.0, 1.0, 4096.0);
}

ShapedRequest shapedRequest(TextRequest request) {
    const double scale = drawnSize(request.font) / kShapedSize;
    request.font.size = kShapedSize;
    request.font.tracking /= scale;
    if (request.width) *request.width /= scale;
    if (request.maxHeight) *request.maxHeight /= scale;
    return {std::move(request), scale};
}

ShapedText PangoTextMeasurer::Impl::shaped(const TextRequest& request, bool keep) {
    const MeasuringGlyphs measuring;
    auto [at, scale] = shapedRequest(request);
    return {keep ? block(at) : std::make_shared<const TextBlock>(layout(at)), scale};
}

std::optional<std::string> drawableText(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    if (text.find('\0') == std::string::npos && g_utf8_validate(p, gssize(text.size()), nullptr)) return std::nullopt;
    std::string out;
    out.reserve(text.size() + 8);
    while (p < end) {
        gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == 0 || c == gunichar(-1) || c == gunichar(-2)) {
            out += "\xEF\xBF\xBD";
            ++p;
            continue;
        }
        const char* next = g_utf8_next_char(p);
        out.append(p, next);
        p = next;
    }
    return out;
}

namespace {

// Walks a text and its drawable form side by side: `step` gets each
// character's offset in both.
template <class Step>
void walkDrawn(const std::string& text, Step step) {
    const char* begin = text.data();
    const char* p = begin;
    const char* end = p + text.size();
    std::size_t drawn = 0;
    while (p < end) {
        if (!step(std::size_t(p - begin), drawn)) return;
        gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == 0 || c == gunichar(-1) || c == gunichar(-2)) {
            drawn += 3;
            ++p;
            continue;
        }
        const char* next = g_utf8_next_char(p);
        drawn += std::size_t(next - p);
        p = next;
    }
    step(text.size(), drawn);
}

} // namespace

std::size_t drawnOffset(const std::string& text, std::size_t index) {
    std::size_t result = 0;
    walkDrawn(text, [&](std::size_t at, std::size_t drawn) {
        if (at > index) return false;
        result = drawn;
        return true;
    });
    return result;
}

std::size_t textOffset(const std::string& text, std::size_t drawnIndex) {
    std::size_t result = 0;
    walkDrawn(text, [&](std::size_t at, std::size_t drawn) {
        if (drawn > drawnIndex) return false;
        result = at;
        return true;
    });
    return result;
}

void showLines(cairo_t* cr, PangoLayout* layout, double left, double top, double width, ui::TextAlignment alignment,
               double scale) {
    if (scale != 1) {
        cairo_save(cr);
        cairo_translate(cr, left, top);
        cairo_scale(cr, scale, scale);
        left = top = 0;
        width /= scale;
    }
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        const double lineWidth = double(logical.width) / PANGO_SCALE;
        const bool rtl = line->resolved_dir == PANGO_DIRECTION_RTL;
        double x = 0;
        switch (alignment) {
        case ui::TextAlignment::leading: x = rtl ? width - lineWidth : 0; break;
        case ui::TextAlignment::center: x = (width - lineWidth) / 2; break;
        case ui::TextAlignment::trailing: x = rtl ? 0 : width - lineWidth; break;
        }
        cairo_move_to(cr, left + x - double(logical.x) / PANGO_SCALE, top + double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE);
        pango_cairo_show_layout_line(cr, line);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    if (scale != 1) cairo_restore(cr);
}

PangoTextMeasurer::PangoTextMeasurer(const std::filesystem::path& fontsDirectory) : impl_(std::make_unique<Impl>()) {
    Impl& im = *impl_;
    std::vector<std::filesystem::path> bundled;
    std::error_code ec;
    if (!fontsDirectory.empty() && std::filesystem::is_directory(fontsDirectory, ec))
        for (const auto& entry : std::filesystem::directory_iterator(fontsDirectory, ec)) {
            std::string ext = lower(entry.path().extension().string());
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") bundled.push_back(entry.path());
        }
    // Reading the configuration is most of what a measurer costs to make
    // (fontconfig parses some thirty files). Without fonts of its own it
    // shares the process's, which Pango's font map reads anyway: made first
    // here, the font map finds it made.
    if (bundled.empty()) {
        if (FcInit()) im.config = FcConfigReference(nullptr);
    } else {
        im.config = FcInitLoadConfigAndFonts();
        if (im.config)
            for (const auto& font : bundled) FcConfigAppFontAddFile(im.config, reinterpret_cast<const FcChar8*>(font.c_str()));
    }
    if (!im.config) throw std::runtime_error("fontconfig could not load its configuration");
    if (FcFontSet* set = FcConfigGetFonts(im.config, FcSetApplication)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
                continue;
            std::string name = reinterpret_cast<const char*>(family);
            im.families.emplace(std::filesystem::path(reinterpret_cast<const char*>(file)).stem().string(), name);
            im.families.emplace(name, name);
            FcChar8* postscript = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &postscript) == FcResultMatch)
                im.families.emplace(reinterpret_cast<const char*>(postscript), name);
        }
    }
    im.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!im.fontMap) throw std::runtime_error("no FreeType font map for Pango");
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(im.fontMap), im.config);
    im.context = pango_font_map_create_context(im.fontMap);
    // Unhinted metrics and unrounded positions: a text measures the same at
    // every scale the window may paint it at.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(im.context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(im.context, FALSE);
    // Named, the language texts are itemized in is also the one fontsets are
    // asked for in (startFonts, noRoom): without it those ask for none, and
    // fontconfig matches each face again for the environment's language.
    pango_context_set_language(im.context, pango_language_get_default());
}

PangoTextMeasurer::~PangoTextMeasurer() = default;

ui::TextMeasurer::Result PangoTextMeasurer::measure(const std::string& text, const Font& font, std::optional<double> width,
                                                    std::optional<int> lineLimit) const {
    // Layout asks for the same texts at the same widths again and again, and
    // shaping is what costs: answers are kept (a bounded number of them).
    // Built in one buffer kept for it: most asks are answered from the table.
    std::string& key = impl_->askKey;
    key.assign(text);
    key += '\0';
    appendFontKey(key, font);
    appendBytes(key, width.value_or(-1.0), lineLimit.value_or(0));
    if (auto it = impl_->answers.find(key); it != impl_->answers.end()) return it->second;
    if (impl_->answers.size() >= 8192) impl_->answers.clear();
    const MeasuringGlyphs measuring;
    TextRequest asked;
    asked.text = text;
    asked.font = font;
    asked.width = wrapWidth(width);
    asked.lineLimit = lineLimit;
    const ShapedRequest shaped = shapedRequest(asked);
    const TextRequest& request = shaped.request;
    const double scale = shaped.scale;
    // Scaled, a size is rounded up to Pango's units, as a text's own are:
    // the room layout adds up from it is exact, and holds what is drawn.
    auto scaled = [scale](double v) { return scale == 1 ? v : std::ceil(v * scale * PANGO_SCALE - 1e-6) / PANGO_SCALE; };
    // No room: no width, and lines of letters (see Impl::noRoom).
    if (request.width && !(*request.width > 0) && font.tracking == 0)
        if (auto letters = impl_->noRoom(request)) {
            letters->size.height = scaled(letters->size.height);
            impl_->answers.emplace(key, *letters);
            return *letters;
        }
    auto block = impl_->block(request);
    ui::Size size{scaled(block->size.width), scaled(block->size.height)};
    // A glyph wider than the line still gets a line of its own.
    if (asked.width) size.width = std::min(size.width, std::max(0.0, *asked.width));
    Result result{size, block->lines, block->truncated};
    impl_->answers.emplace(key, result);
    return result;
}

std::uint64_t PangoTextMeasurer::layoutsMade() const { return impl_->made; }

void PangoTextMeasurer::prepareFont(const Font& font) const { impl_->prepare(font); }

void PangoTextMeasurer::Impl::prepare(const Font& font) const {
    const MeasuringGlyphs measuring;
    TextRequest request;
    request.font = font;
    // Pango makes the metrics (for the line height) of every font a line
    // takes when its extents are first asked for: the printable ASCII
    // letters, laid out whole, make the face's own and read their extents.
    std::string letters;
    for (char c = 0x21; c < 0x7F; ++c) letters += c;
    PangoRectangle logical;
    PangoLayout* whole = make(letters, shapedRequest(request).request);
    pango_layout_get_extents(whole, nullptr, &logical);
    g_object_unref(whole);
    // Its ellipsis is made the first time a text in it is cut. The fallback
    // fonts a symbol or an emoji takes wait for prepareFallbacks: shaping a
    // run in one reads its font file, which the app's own texts need not.
    request.width = 1;
    PangoLayout* cut = make("Ag", shapedRequest(request).request);
    pango_layout_set_ellipsize(cut, PANGO_ELLIPSIZE_END);
    pango_layout_set_height(cut, -1);
    pango_layout_get_extents(cut, nullptr, &logical);
    g_object_unref(cut);
}

void PangoTextMeasurer::prepareFallbackFonts(const Font& font) const { impl_->prepareFallbacks(font); }

void PangoTextMeasurer::Impl::prepareFallbacks(const Font& font) const {
    const MeasuringGlyphs measuring;
    TextRequest request;
    request.font = font;
    // A font's first metrics lay out a sample text of their own in a
    // fontset of their own: made here for the star's and the emoji's fonts,
    // laid out whole.
    PangoLayout* layout = make("\xE2\x98\x85 \xF0\x9F\x91\x8D", shapedRequest(request).request);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
}

void PangoTextMeasurer::startFonts(const std::vector<Font>& faces) const {
    // A fontset matches its pattern when it is made and waits for the match
    // only when a text first takes a font of it. Emoji are looked up in a
    // fontset of their own per face.
    for (const Font& face : faces) {
        PangoFontDescription* d = impl_->describe(shapedRequest(TextRequest{.font = face}).request.font);
        for (const char* family : {pango_font_description_get_family(d), "emoji"}) {
            PangoFontDescription* one = pango_font_description_copy(d);
            pango_font_description_set_family(one, family);
            if (PangoFontset* set = pango_context_load_fontset(impl_->context, one, pango_context_get_language(impl_->context)))
                impl_->started.push_back(set);
            pango_font_description_free(one);
        }
        pango_font_description_free(d);
    }
}

std::vector<Font> PangoTextMeasurer::typeScaleFonts() {
    // Every size of a face is shaped in one font: a font per weight the
    // screens give their texts, and the codes' monospaced one.
    const FontWeight weights[] = {FontWeight::regular, FontWeight::bold,  FontWeight::semibold,
                                  FontWeight::heavy,   FontWeight::black, FontWeight::medium};
    std::vector<Font> fonts;
    for (FontWeight weight : weights) fonts.push_back(Font::body.weighted(weight));
    fonts.push_back(Font::body.withDesign(FontDesign::monospaced));
    return fonts;
}

void PangoTextMeasurer::clearCache() const {
    impl_->answers.clear();
    impl_->forget();
}

ui::Rect PangoTextMeasurer::caretRect(const std::string& text, const Font& font, std::optional<double> width,
                                      std::size_t index) const {
    const MeasuringGlyphs measuring;
    const ShapedText shaped = impl_->shaped(editingRequest(text, font, width));
    if (shaped.block->parts.empty()) return {};
    index = std::min(index, text.size());
    PangoRectangle pos;
    pango_layout_index_to_pos(shaped.block->parts.front().layout, int(drawnOffset(text, index)), &pos);
    const double points = shaped.scale / PANGO_SCALE;
    return {double(pos.x) * points, double(pos.y) * points, 0, double(pos.height) * points};
}

std::size_t PangoTextMeasurer::indexAt(const std::string& text, const Font& font, std::optional<double> width, ui::Point point) const {
    const MeasuringGlyphs measuring;
    const ShapedText shaped = impl_->shaped(editingRequest(text, font, width));
    if (shaped.block->parts.empty() || text.empty()) return 0;
    PangoLayout* layout = shaped.block->parts.front().layout;
    int index = 0, trailing = 0;
    // A point far beyond a line's end (End, Home) must not overflow Pango's units.
    auto units = [&](double v) { return int(std::clamp(v / shaped.scale, -1e6, 1e6) * PANGO_SCALE); };
    pango_layout_xy_to_index(layout, units(point.x), units(point.y), &index, &trailing);
    // `trailing` counts the characters of the cluster to step over.
    const char* at = pango_layout_get_text(layout) + index;
    const char* end = pango_layout_get_text(layout) + std::strlen(pango_layout_get_text(layout));
    for (; trailing > 0 && at < end; --trailing) at = g_utf8_next_char(at);
    return std::min(text.size(), textOffset(text, std::size_t(at - pango_layout_get_text(layout))));
}

std::vector<std::size_t> PangoTextMeasurer::lineStarts(const std::string& text, const Font& font, std::optional<double> width) const {
    const MeasuringGlyphs measuring;
    auto block = impl_->shaped(editingRequest(text, font, width)).block;
    std::vector<std::size_t> starts;
    if (!block->parts.empty())
        for (GSList* l = pango_layout_get_lines_readonly(block->parts.front().layout); l; l = l->next)
            starts.push_back(std::min(text.size(), textOffset(text, std::size_t(static_cast<PangoLayoutLine*>(l->data)->start_index))));
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    return starts;
}

std::string PangoTextMeasurer::resolvedFamily(const Font& font) const {
    PangoFontDescription* d = impl_->describe(font);
    PangoFont* loaded = pango_font_map_load_font(impl_->fontMap, impl_->context, d);
    pango_font_description_free(d);
    if (!loaded) return "";
    PangoFontDescription* used = pango_font_describe(loaded);
    std::string family = pango_font_description_get_family(used) ? pango_font_description_get_family(used) : "";
    pango_font_description_free(used);
    g_object_unref(loaded);
    return family;
}

std::filesystem::path PangoTextMeasurer::defaultFontsDirectory() {
    return AppResources::directory() / "fonts";
}

} // namespace tundo::platform::desktop
