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
// A bare key: the text comes from the tables only (the key itself when absent).
LocalizedString LKey(std::string key);

// Fills "%@", "%lld", "%ld", "%d", "%f", "%.Nf", "%%" and positional
// "%1$@"-style placeholders. A placeholder without an argument stays as it is.
std::string formatLocalized(const std::string& pattern, const std::vector<FormatArg>& args);

// The language tables and the in-app language choice. Lookups go: the chosen
// language's table, then the English default in the code, then the English
// table, then the key.
class Localizer {
public:
    static Localizer& shared();

    // Reads every "<language>.json" (a flat object of key to text) in `dir`,
    // and every "*.json" in a folder "<language>/" of `dir` into that
    // language's table. Throws when a file is malformed or two files give
    // one key different texts.
    void loadTables(const std::string& dir);
    void setTable(const std::string& language, std::map<std::string, std::string> table);
    // The system's preferred languages, first preferred first.
    void setSystemLanguages(std::vector<std::string> languages);
    // The in-app choice; absent follows the system. Redraws every screen.
    void setLanguageOverride(std::optional<std::string> language);
    std::optional<std::string> languageOverride() const { return override_; }
    // The language texts are shown in: the override, else the first system
    // language that has a table, else "en".
    std::string currentLanguage() const;
    std::vector<std::string> availableLanguages() const;

    std::string lookup(const LocalizedString& text) const;
    // Forgets tables and choices (tests).
    void reset();

private:
    void changed();

    std::map<std::string, std::map<std::string, std::string>> tables_;
    std::vector<std::string> systemLanguages_{"en"};
    std::optional<std::string> override_;
};

} // namespace tundo::platform::ui
