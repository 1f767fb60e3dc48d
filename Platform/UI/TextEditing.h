#pragma once

// Boundaries a caret moves by in UTF-8 text: user-perceived characters
// (grapheme clusters, so an emoji or an accented letter moves as one), words
// and lines. Offsets are byte offsets into the text; every function answers a
// boundary, whatever offset it is given.

#include <cstddef>
#include <string>
#include <utility>

namespace tundo::platform::ui::editing {

// The character boundary at or before `i` (i clamped to the text).
std::size_t graphemeBoundaryAtOrBefore(const std::string& text, std::size_t i);
std::size_t nextGrapheme(const std::string& text, std::size_t i);
std::size_t previousGrapheme(const std::string& text, std::size_t i);
// How many characters lie between two boundaries.
std::size_t graphemeCount(const std::string& text, std::size_t from, std::size_t to);
// The boundary `count` characters after `from`.
std::size_t advanceGraphemes(const std::string& text, std::size_t from, std::size_t count);

// Ctrl+Right: the end of the word at or after `i` (spaces and punctuation
// before it skipped); the text's end when no word follows.
std::size_t nextWordEnd(const std::string& text, std::size_t i);
// Ctrl+Left: the start of the word before `i`; 0 when none precedes.
std::size_t previousWordStart(const std::string& text, std::size_t i);
// A double click: the word (or run of spaces or punctuation) around `i`.
std::pair<std::size_t, std::size_t> wordAround(const std::string& text, std::size_t i);

// The text with every line break (CR LF, CR, vertical tab, form feed, NEL,
// the line and paragraph separators) written as one '\n'.
std::string normalizedLineBreaks(const std::string& text);

// The sentence holding `i` (at the very end, the last one): its start and
// where the next one starts, spaces and a newline after it included, by
// ICU's sentence rules (a newline ends a sentence too).
std::pair<std::size_t, std::size_t> sentenceAround(const std::string& text, std::size_t i);

// The start and end of the line (between newlines) holding `i`.
std::size_t lineStart(const std::string& text, std::size_t i);
std::size_t lineEnd(const std::string& text, std::size_t i);

} // namespace tundo::platform::ui::editing
