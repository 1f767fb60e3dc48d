/*
 * Cuts a name at its spaces and builds the short forms from the words. Initials are taken as whole
 * user-perceived characters rather than bytes, so an accented letter is not split.
 */
#include "Tundo/Components/PersonName.h"

#include "Tundo/Components/TextRules.h"

namespace tundo {

// The words are views into `name`, whose text must outlive them.
std::vector<std::string_view> nameWords(std::string_view name) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < name.size()) {
        const std::size_t end = std::min(name.find(' ', start), name.size());
        if (end > start) words.push_back(name.substr(start, end - start));
        // After the last word this is one past the size, which ends the loop.
        start = end + 1;
    }
    return words;
}

std::optional<std::string> firstWordAndInitial(std::string_view name, InitialOf initial) {
    const auto words = nameWords(name);
    if (words.size() < 2) return std::nullopt;
    // "Ada Mary Lovelace" gives "Ada L." by the last word and "Ada M." by the second. With two
    // words both rules pick the same one.
    const std::string_view initialWord = initial == InitialOf::lastWord ? words.back() : words[1];
    return std::string(words.front()) + " " + std::string(firstCharacters(initialWord, 1)) + ".";
}

std::string nameInitials(std::string_view name) {
    std::string initials;
    const auto words = nameWords(name);
    for (std::size_t i = 0; i < words.size() && i < 2; ++i) initials += firstCharacters(words[i], 1);
    return initials;
}

std::string capitalInitials(std::initializer_list<std::string_view> pieces) {
    std::string initials;
    for (const std::string_view piece : pieces) initials += firstCharacters(piece, 1);
    return uppercased(initials);
}

} // namespace tundo
