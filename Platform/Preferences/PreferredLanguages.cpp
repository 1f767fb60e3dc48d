/*
 * Turns the locale variables of the environment into an ordered list of language tags without
 * repeats. preferredLanguages picks the variables and their order, and passes each entry through
 * languageTagFromLocale, which drops names it cannot convert. The lookup is a parameter, so the
 * same logic can run on values other than the process's own.
 */
#include "Platform/Preferences/PreferredLanguages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tundo::platform {

namespace {
// The character goes through unsigned char because the cctype functions are undefined for negative
// values. Empty text fails, although all_of alone would accept it.
bool allOf(std::string_view s, int (*test)(int)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [test](unsigned char c) { return test(c) != 0; });
}
} // namespace

std::optional<std::string> languageTagFromLocale(std::string_view locale) {
    // Drop the codeset and the modifier.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" is caught as "C" and ".UTF-8" as empty.
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    const auto separator = locale.find_first_of("_-");
    const std::string_view language = locale.substr(0, separator);
    if (language.size() < 2 || language.size() > 3 || !allOf(language, std::isalpha)) return std::nullopt;
    std::string tag;
    for (char c : language) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (separator == std::string_view::npos) return tag;
    const std::string_view region = locale.substr(separator + 1);
    // Two letters or three digits make a region: "pt_br" gives "pt-BR" and "es_419" gives
    // "es-419". Anything else, such as "zh_Hant", rejects the whole name rather than just the
    // region.
    if (region.size() == 2 && allOf(region, std::isalpha)) {
        tag += '-';
        for (char c : region) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (region.size() == 3 && allOf(region, std::isdigit)) {
        tag += '-';
        tag += region;
    } else {
        return std::nullopt;
    }
    return tag;
}

std::vector<std::string> preferredLanguages(const std::function<std::optional<std::string>(const char*)>& environment) {
    std::vector<std::string> tags;
    auto add = [&](std::string_view locale) {
        if (auto tag = languageTagFromLocale(locale); tag && std::find(tags.begin(), tags.end(), *tag) == tags.end())
            tags.push_back(*tag);
    };
    std::optional<std::string> messagesLocale;
    // The first variable that is set and not empty wins, so an empty LC_ALL does not hide LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = environment(name); value && !value->empty()) {
            messagesLocale = value;
            break;
        }
    }
    // With LANGUAGE "fr:en_GB:fr" and LANG "de_DE.UTF-8" the result is fr, en-GB, de-DE: the
    // second fr is skipped and the locale of messages comes last.
    if (auto list = environment("LANGUAGE"); list && !list->empty()) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    if (messagesLocale) add(*messagesLocale);
    return tags;
}

std::vector<std::string> preferredLanguages() {
    return preferredLanguages([](const char* name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name)) return std::string(value);
        return std::nullopt;
    });
}

} // namespace tundo::platform
