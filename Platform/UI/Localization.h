#pragma once

// User-visible texts: a dotted key, the English default written beside it in
// the code, and format arguments for "%@" and "%lld"-style placeholders. The
// text is looked up when it is shown, in the table of the chosen language.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace tundo::platform::ui {

using FormatArg = std::variant<std::string, std::int64_t, double>;

struct LocalizedString {
    std::string key;
    // Absent: the text lives only in the tables (a bare key).
    std::optional<std::string> defaultValue;
    std::vector<FormatArg> args;
    // The English default's form for a count of one, when it has one; the
    // text's first number argument is the count.
    std::optional<std::string> defaultOne = std::nullopt;

    // The text in the current language, arguments filled in.
    std::string resolve() const;
    friend bool operator==(const LocalizedString&, const LocalizedString&) = default;
};

namespace detail {
inline FormatArg toFormatArg(const std::string& s) { return s; }
inline FormatArg toFormatArg(const char* s) { return std::string(s); }
inline FormatArg toFormatArg(double d) { return d; }
inline FormatArg toFormatArg(float d) { return double(d); }
template <class I>
    requires std::is_integral_v<I>
FormatArg toFormatArg(I i) {
    return std::int64_t(i);
}
} // namespace detail

// L("auth.log_in", "Log in"), L("notifications.bell_unread_accessibility",
// "Notifications, %lld unread", count).
template <class... Args>
LocalizedString L(std::string key, std::string defaultValue, const Args&... args) {
    return {std::move(key), std::move(defaultValue), {detail::toFormatArg(args)...}};
}
// An English default that counts: L("review.stars_count", Plural{"%lld star",
// "%lld stars"}, n). Other languages give their forms in the tables.
struct Plural {
    std::string one;
    std::string other;
};
template <class... Args>
LocalizedString L(std::string key, Plural defaultValue, const Args&... args) {
    return {std::move(key), std::move(defaultValue.other), {detail::toFormatArg(args)...}, std::move(defaultValue.one)};
}
// A bare key: the text comes from the tables only (the key itself when absent).
LocalizedString LKey(std::string key);

// Fills "%@", "%lld", "%ld", "%d", "%f", "%.Nf", "%%" and positional
// "%1$@"-style placeholders. A placeholder without an argument stays as it is.
std::string formatLocalized(const std::string& pattern, const std::vector<FormatArg>& args);

// The plural forms of one text by ICU plural category ("one", "few",
// "other"...). "other" is the form used when the language's category for the
// count has none.
using PluralForms = std::map<std::string, std::string>;

// The language tables and the in-app language choice. Lookups go: the chosen
// language's table, then the English default in the code, then the English
// table, then the key. A table text may be plural forms: the text's first
// number argument picks the form by the table language's plural rules.
class Localizer {
public:
    static Localizer& shared();

    // Finds every "<language>.json" (a flat object of key to text, or to an
    // object of plural forms such as {"one": "%lld star", "other": "%lld
    // stars"}) in `dir`, and every "*.json" in a folder "<language>/" of it:
    // that language's table, read now for English and the current language
    // (throws when a file is malformed, plural forms lack "other" or name an
    // unknown category, or two files give one key different texts), else when chosen.
    void loadTables(const std::string& dir);
    void setTable(const std::string& language, std::map<std::string, std::string> table,
                  std::map<std::string, PluralForms> plurals = {});
    // The system's preferred languages, first preferred first.
    void setSystemLanguages(std::vector<std::string> languages);
    // The in-app choice ("fr-CA"); absent follows the system. Numbers and
    // dates follow the choice too when its language has a table. Redraws
    // every screen.
    void setLanguageOverride(std::optional<std::string> language);
    std::optional<std::string> languageOverride() const { return override_; }
    // The language texts are shown in: the override's table (its own, else
    // its language's), else the first system language that has a table (its
    // own, else its language's), else "en".
    std::string currentLanguage() const;
    std::vector<std::string> availableLanguages() const;

    std::string lookup(const LocalizedString& text) const;
    // Forgets tables and choices (tests).
    void reset();

private:
    void changed();

    const std::string* find(const std::string& language, const LocalizedString& text) const;

    std::map<std::string, std::map<std::string, std::string>> tables_;
    std::map<std::string, std::map<std::string, PluralForms>> plurals_;
    std::vector<std::string> systemLanguages_{"en"};
    std::optional<std::string> override_;
};

} // namespace tundo::platform::ui
