#include "Tundo/Help/HelpText.h"

#include "Tundo/Components/TextRules.h"

namespace tundo {

namespace {
bool isWordBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
} // namespace

std::string capitalizedWords(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isWordBreak(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isWordBreak(text[end])) ++end;
        out += capitalizingFirstCharacter(lowercased(text.substr(i, end - i)));
        i = end;
    }
    return out;
}

} // namespace tundo
