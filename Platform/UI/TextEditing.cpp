/*
 * Answers where characters, words, sentences and lines begin and end in UTF-8 text, as byte
 * offsets. Characters, words and sentences come from ICU break iterators, lines and line breaks
 * from plain byte searches. The boundary functions clamp the offset they get first, so one past
 * the end acts as the end. No iterator is kept between calls: a call opens its own over the whole
 * text, so a loop of single steps costs far more than one counted step. When ICU gives no
 * iterator, steps fall back to code points, words to one segment, and sentences to lines.
 */
#include "Platform/UI/TextEditing.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tundo::platform::ui::editing {

namespace {

// A break iterator over the UTF-8 bytes themselves, so its indices are byte
// offsets.
class Breaks {
public:
    // The text is opened in place, not copied, so the string must outlive this object. On failure
    // `it_` ends up null, which is what ok() tests.
    Breaks(UBreakIteratorType type, const std::string& text) {
        UErrorCode status = U_ZERO_ERROR;
        text_ = utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status);
        if (U_FAILURE(status)) return;
        it_ = ubrk_open(type, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            it_ = nullptr;
            return;
        }
        ubrk_setUText(it_, text_, &status);
        if (U_FAILURE(status)) {
            // Closed here because the destructor skips a null iterator.
            ubrk_close(it_);
            it_ = nullptr;
        }
    }
    ~Breaks() {
        if (it_) ubrk_close(it_);
        if (text_) utext_close(text_);
    }
    // A copy would close the same ICU handles a second time.
    Breaks(const Breaks&) = delete;
    Breaks& operator=(const Breaks&) = delete;

    bool ok() const { return it_ != nullptr; }
    UBreakIterator* get() const { return it_; }

private:
    UText* text_ = nullptr;
    UBreakIterator* it_ = nullptr;
};

std::size_t clampTo(const std::string& text, std::size_t i) { return std::min(i, text.size()); }

// Code-point steps, for when ICU cannot answer.
std::size_t nextCodePoint(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    // Leaves the byte at `i`, then its continuation bytes (10xxxxxx): from 0 in C3 A9, to 1, then
    // 2.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
std::size_t previousCodePoint(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// A half-open byte range of the text; `word` is false for spaces and punctuation.
struct Segment {
    std::size_t start;
    std::size_t end;
    bool word;
};

void icuWordSegments(const std::string& text, std::size_t from, std::size_t to, std::vector<Segment>& out) {
    // ICU sees only this piece, so its offsets count from 0 and `from` is added back below.
    const std::string piece = text.substr(from, to - from);
    Breaks b(UBRK_WORD, piece);
    if (!b.ok()) {
        out.push_back({from, to, true});
        return;
    }
    std::int32_t start = ubrk_first(b.get());
    for (std::int32_t end = ubrk_next(b.get()); end != UBRK_DONE; start = end, end = ubrk_next(b.get())) {
        std::int32_t status = ubrk_getRuleStatus(b.get());
        bool word = !(status >= UBRK_WORD_NONE && status < UBRK_WORD_NONE_LIMIT);
        out.push_back({from + std::size_t(start), from + std::size_t(end), word});
    }
}

// The segments come out in order and without gaps, which wordAround relies on. With "a@b" as one
// ICU word, the result is [0,1) word, [1,2) not a word, [2,3) word.
std::vector<Segment> wordSegments(const std::string& text) {
    std::vector<Segment> icu, out;
    icuWordSegments(text, 0, text.size(), icu);
    // ICU 72 counts "@" as a letter, so an e-mail address or a mention is
    // one word; its rules from 73 on (and the platforms' word steps) break
    // on both sides of it, so a double click in "paula@tundo.test" takes
    // "paula". Such a word is split at each "@" and its pieces segmented
    // again as those rules would.
    for (const Segment& s : icu) {
        // The search is not bounded by the segment, so a hit at or past `s.end` belongs to a later
        // one.
        std::size_t at = s.word ? text.find('@', s.start) : std::string::npos;
        if (at == std::string::npos || at >= s.end) {
            out.push_back(s);
            continue;
        }
        std::size_t from = s.start;
        for (; at != std::string::npos && at < s.end; from = at + 1, at = text.find('@', from)) {
            // A leading or doubled "@" leaves an empty piece, which is not added.
            if (at > from) icuWordSegments(text, from, at, out);
            out.push_back({at, at + 1, false});
        }
        if (from < s.end) icuWordSegments(text, from, s.end, out);
    }
    return out;
}

} // namespace

std::size_t graphemeBoundaryAtOrBefore(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    if (i == 0 || i == text.size()) return i;
    // ICU pins an offset inside a code point to its start first.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    Breaks b(UBRK_CHARACTER, text);
    if (!b.ok()) return i;
    if (ubrk_isBoundary(b.get(), std::int32_t(i))) return i;
    // Asked only after the boundary test, since ICU answers strictly before `i`. For "e" with a
    // combining accent (65 CC 81), offset 2 first drops to 1, then to 0.
    std::int32_t p = ubrk_preceding(b.get(), std::int32_t(i));
    return p == UBRK_DONE ? 0 : std::size_t(p);
}

// Below the text's end the answer is greater than `i`, so loops stepping with it finish.
std::size_t nextGrapheme(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    if (i >= text.size()) return text.size();
    Breaks b(UBRK_CHARACTER, text);
    if (!b.ok()) return nextCodePoint(text, i);
    std::int32_t n = ubrk_following(b.get(), std::int32_t(i));
    return n == UBRK_DONE ? text.size() : std::size_t(n);
}

std::size_t previousGrapheme(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    if (i == 0) return 0;
    Breaks b(UBRK_CHARACTER, text);
    if (!b.ok()) return previousCodePoint(text, i);
    std::int32_t p = ubrk_preceding(b.get(), std::int32_t(i));
    return p == UBRK_DONE ? 0 : std::size_t(p);
}

// Counts the boundaries after `from` up to and including `to`, so a cluster reaching past `to` is
// left out.
std::size_t graphemeCount(const std::string& text, std::size_t from, std::size_t to) {
    from = clampTo(text, from);
    to = clampTo(text, to);
    if (to <= from) return 0;
    Breaks b(UBRK_CHARACTER, text);
    std::size_t count = 0;
    if (!b.ok()) {
        for (std::size_t i = from; i < to; i = nextCodePoint(text, i)) ++count;
        return count;
    }
    for (std::int32_t at = ubrk_following(b.get(), std::int32_t(from)); at != UBRK_DONE && std::size_t(at) <= to;
         at = ubrk_next(b.get()))
        ++count;
    return count;
}

std::size_t advanceGraphemes(const std::string& text, std::size_t from, std::size_t count) {
    from = clampTo(text, from);
    if (count == 0) return from;
    Breaks b(UBRK_CHARACTER, text);
    if (!b.ok()) {
        while (count-- && from < text.size()) from = nextCodePoint(text, from);
        return from;
    }
    // This call is already the first step, hence the decrement before the test below: a count of 3
    // makes two more steps.
    std::int32_t at = ubrk_following(b.get(), std::int32_t(from));
    while (at != UBRK_DONE && --count) at = ubrk_next(b.get());
    return at == UBRK_DONE ? text.size() : std::size_t(at);
}

// In "hi, you", offset 1 gives 2, but offset 2, already at a word's end, gives 7.
std::size_t nextWordEnd(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    for (const Segment& s : wordSegments(text))
        if (s.word && s.end > i) return s.end;
    return text.size();
}

// In "hi, you", offset 6 gives 4, and offset 4 gives 0.
std::size_t previousWordStart(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    auto segments = wordSegments(text);
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
        if (it->word && it->start < i) return it->start;
    return 0;
}

std::pair<std::size_t, std::size_t> wordAround(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    if (text.empty()) return {0, 0};
    auto segments = wordSegments(text);
    // The segment that starts at or holds `i`; at the very end, the last one.
    const Segment* found = nullptr;
    for (const Segment& s : segments)
        if (s.start <= i && i < s.end) {
            found = &s;
            break;
        }
    // No half-open segment holds the text's end. The text is not empty here, so there is a last
    // segment.
    if (!found) found = &segments.back();
    // A click just after a word (on the space that follows) takes the word.
    if (!found->word && found->start == i && found != &segments.front()) {
        // Segments touch, so the one before ends exactly at `i`: in "hi you", offset 2 selects
        // [0,2).
        const Segment* before = found - 1;
        if (before->word) found = before;
    }
    return {found->start, found->end};
}

std::string normalizedLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Skips the CR of a pair so that CR LF yields one newline, not two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += '\n';
        } else if (c == '\v' || c == '\f') {
            out += '\n';
        } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\x85') {  // NEL
            out += '\n';
            ++i;
        } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            out += '\n';  // line and paragraph separators
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::pair<std::size_t, std::size_t> sentenceAround(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    Breaks b(UBRK_SENTENCE, text);
    if (!b.ok()) return {lineStart(text, i), std::min(text.size(), lineEnd(text, i) + 1)};
    const auto at = std::int32_t(i);
    // A sentence starting at `i` is the one wanted; at the text's end, the step back picks the
    // last. In "Hi. Yes.", offset 4 gives [4,8), and so does 8.
    std::int32_t start = i < text.size() && ubrk_isBoundary(b.get(), at) ? at : ubrk_preceding(b.get(), at);
    if (start == UBRK_DONE) start = 0;
    std::int32_t end = ubrk_following(b.get(), start);
    if (end == UBRK_DONE) end = std::int32_t(text.size());
    return {std::size_t(start), std::size_t(end)};
}

std::size_t lineStart(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    // Starts before `i`, so a newline at `i` ends its own line: in "ab\ncd", offset 2 gives 0 and
    // 3 gives 3. At 0, `i - 1` would wrap round and search the whole text.
    std::size_t nl = i == 0 ? std::string::npos : text.rfind('\n', i - 1);
    return nl == std::string::npos ? 0 : nl + 1;
}

std::size_t lineEnd(const std::string& text, std::size_t i) {
    i = clampTo(text, i);
    // An offset on a newline is its own line's end; the last line ends with the text.
    std::size_t nl = text.find('\n', i);
    return nl == std::string::npos ? text.size() : nl;
}

} // namespace tundo::platform::ui::editing
