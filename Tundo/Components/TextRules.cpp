/*
 * Trims, changes case and counts in UTF-8 text with ICU. Trimming and splitting into words go by
 * code point, while counting and cutting go by user-perceived character through one shared walk.
 * Both work in byte offsets, so pieces are cut straight from the input. The functions that return
 * a view point into the caller's text, which must outlive the result.
 */
#include "Tundo/Components/TextRules.h"

#include "Platform/Text/CaseMapping.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

namespace tundo {

namespace {

// The separator category takes in the no-break space as well as the plain one. A newline is a
// control character and is not matched.
bool isSpaceOrTab(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

struct BreakCloser {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};

// Calls `visit(end)` with the byte offset after each character until it
// returns false.
template <class F>
void forEachCharacterEnd(std::string_view text, F visit) {
    if (text.empty()) return;
    // One iterator per thread, opened at the first non-empty text and used again after that.
    // `visit` must not start another walk on the same thread, as that would point this iterator at
    // other text.
    thread_local std::unique_ptr<UBreakIterator, BreakCloser> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UBreakIterator, BreakCloser> b(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_FAILURE(status)) throw std::runtime_error("no Unicode character breaks available");
        return b;
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
    // ICU calls do nothing when handed a failed status, so the one check below covers opening the
    // text as well.
    ubrk_setUText(iterator.get(), ut, &status);
    if (U_FAILURE(status)) {
        utext_close(ut);
        throw std::runtime_error("text could not be split into characters");
    }
    ubrk_first(iterator.get());
    // Offsets come in bytes of the UTF-8 text: an "e" followed by a combining acute accent is one
    // character that ends at 3.
    for (int32_t end = ubrk_next(iterator.get()); end != UBRK_DONE; end = ubrk_next(iterator.get()))
        if (!visit(std::size_t(end))) break;
    // The iterator keeps a shallow clone; it is pointed at the next text before
    // it is used again.
    utext_close(ut);
}

// Works inward from both ends. The second loop stops at `start`, so text made only of trimmed
// characters gives an empty view and no character is read twice as both ends.
std::string_view trimming(std::string_view text, bool (*isTrimmed)(UChar32)) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = int32_t(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        if (!isTrimmed(c)) break;
        // Moved only after the code point has proved trimmable, so the first kept one stays whole.
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, start, previous, c);
        if (!isTrimmed(c)) break;
        end = previous;
    }
    return text.substr(std::size_t(start), std::size_t(end - start));
}

// U8_NEXT and U8_PREV give a negative value for malformed bytes. Those count as text, so they are
// kept and not trimmed.
bool isWhitespaceOrNewline(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

} // namespace

std::string_view trimmingSpacesAndTabs(std::string_view text) { return trimming(text, isSpaceOrTab); }

std::string_view trimmingWhitespaceAndNewlines(std::string_view text) {
    return trimming(text, isWhitespaceOrNewline);
}

std::string lowercased(std::string_view text) { return platform::lowercasedText(text); }

std::string uppercased(std::string_view text) { return platform::uppercasedText(text); }

// Only the first character changes: "élan" is cut after its 2-byte "é" and becomes "Élan". Empty
// text leaves the cut at 0 and gives an empty string.
std::string capitalizingFirstCharacter(std::string_view text) {
    std::size_t first = 0;
    forEachCharacterEnd(text, [&first](std::size_t end) {
        first = end;
        return false;
    });
    return platform::uppercasedText(text.substr(0, first)) + std::string(text.substr(first));
}

// White space alone parts the words, so "ann-marie  LEE" becomes "Ann-marie  Lee" with both spaces
// kept.
std::string capitalizedWords(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = int32_t(text.size());
    std::string out;
    int32_t at = 0;
    while (at < length) {
        // A run of white space as it is, then a run of anything else as a word.
        int32_t end = at;
        bool space = false;
        while (end < length) {
            int32_t next = end;
            UChar32 c;
            U8_NEXT(s, next, length, c);
            const bool isSpace = isWhitespaceOrNewline(c);
            // The first code point decides the kind of the run and is always taken, so each round
            // moves forward.
            if (end == at) space = isSpace;
            else if (isSpace != space) break;
            end = next;
        }
        const std::string_view run = text.substr(std::size_t(at), std::size_t(end - at));
        out += space ? std::string(run) : capitalizingFirstCharacter(lowercased(run));
        at = end;
    }
    return out;
}

// Counts what a reader sees as characters, not bytes or code points: a flag emoji of two code
// points and 8 bytes counts as 1.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    forEachCharacterEnd(text, [&count](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    // Needed because the walk below tests after counting, and a count of zero would still let the
    // first character through.
    if (count == 0) return {};
    // The cut starts at the full size, so text with fewer characters than asked for comes back
    // whole.
    std::size_t seen = 0, cut = text.size();
    forEachCharacterEnd(text, [&](std::size_t end) {
        if (++seen < count) return true;
        cut = end;
        return false;
    });
    return text.substr(0, cut);
}

} // namespace tundo
