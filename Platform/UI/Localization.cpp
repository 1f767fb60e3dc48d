/*
 * Turns a key with arguments into text in the language being shown. Tables come in through
 * loadTables() or setTable(), and lookup() takes a pattern from them or from the default in the
 * code, which formatLocalized() then fills with the arguments. The shared state is the text and
 * plural tables, the system languages and the override; each method that alters them ends in
 * changed(), which brings the rest of the app in line. Tables outside English and the current
 * language stay as a folder marker until changed() finds their language chosen, so code that
 * alters this state must end there too.
 */
#include "Platform/UI/Localization.h"

#include "Platform/Text/Formatting.h"
#include "Platform/Text/detail/FormattingLibrary.h"
#include "Platform/Text/Localization.h"
#include "Platform/UI/State.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tundo::platform::ui {

LocalizedString LKey(std::string key) { return {std::move(key), std::nullopt, {}}; }

std::string LocalizedString::resolve() const { return Localizer::shared().lookup(*this); }

namespace {

// "%.1f" in the language's decimal sign ("4,5" in French); whole numbers
// ("%lld") stay bare digits.
std::string fixedText(double value, int precision) {
    // A negative precision means the placeholder gave none, and 6 is what printf uses for a plain
    // "%f".
    const int digits = precision < 0 ? 6 : precision;
    if (auto text = formatNumber(value, {.minFractionDigits = digits, .maxFractionDigits = digits, .grouping = false}))
        return *text;
    // Reached when formatNumber gives no text; the decimal sign is then the C locale's.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    return buf;
}

// The argument's own type decides first and the conversion second. A string is put in whatever the
// conversion says, and an integer gets decimals for 'f' alone. A double is cut towards zero for
// 'd' (3.9 gives "3") and takes the short "%g" form for '@' (2.50 gives "2.5").
std::string argText(const FormatArg& arg, char conversion, int precision) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    char buf[64];
    if (auto* i = std::get_if<std::int64_t>(&arg)) {
        if (conversion == 'f') return fixedText(double(*i), precision);
        std::snprintf(buf, sizeof buf, "%" PRId64, *i);
        return buf;
    }
    // The string and integer cases have returned by now, so the variant holds a double and this
    // get cannot throw.
    double d = std::get<double>(arg);
    if (conversion == 'f') return fixedText(d, precision);
    else if (conversion == 'd') std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
    else std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

} // namespace

// One pass over the pattern. With the arguments "Ann" and 3, "%2$lld for %1$@" gives "3 for Ann",
// and "%@: %lld" gives "Ann: 3". Filled-in text goes straight to `out`, so a '%' inside an
// argument is not read as a placeholder.
std::string formatLocalized(const std::string& pattern, const std::vector<FormatArg>& args) {
    std::string out;
    // Counts placeholders without a position; a positional one does not advance it.
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A '%' that ends the pattern has nothing to convert and is copied like any other
        // character.
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::optional<std::size_t> position;
        std::size_t digitsStart = j;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
        // Digits are a position when '$' follows them. Otherwise `j` goes back to the first digit,
        // which is no known conversion, so "%5d" comes out unchanged.
        if (j < pattern.size() && pattern[j] == '$' && j > digitsStart) {
            // Positions count from 1. "%0$@" wraps round to the largest size_t, fails the range
            // check below and stays as written.
            position = std::stoul(pattern.substr(digitsStart, j - digitsStart)) - 1;
            ++j;
        } else {
            j = digitsStart;
        }
        int precision = -1;
        if (j < pattern.size() && pattern[j] == '.') {
            std::size_t p = ++j;
            while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
            // A dot without digits means no decimals, as in printf: "%.f" shows 2.0 as "2".
            precision = j > p ? std::stoi(pattern.substr(p, j - p)) : 0;
        }
        while (j < pattern.size() && (pattern[j] == 'l' || pattern[j] == 'q' || pattern[j] == 'h')) ++j;
        // The pattern ended inside a placeholder, so everything from its '%' is copied and the
        // loop is done.
        if (j >= pattern.size()) {
            out += pattern.substr(i);
            break;
        }
        char conversion = pattern[j];
        // Here the '%' is plain text. `i` stays where it is, so the characters after it are read
        // again as ordinary ones and "50% off" survives whole.
        if (conversion != '@' && conversion != 'd' && conversion != 'i' && conversion != 'u' && conversion != 'f') {
            out += c;
            continue;
        }
        // `next` moves on here, after the conversion is known to be good, so a stray '%' earlier
        // in the pattern uses up no argument.
        std::size_t index = position ? *position : next++;
        // 'i' and 'u' are passed on as 'd', the one whole-number conversion argText tests for.
        if (index < args.size()) out += argText(args[index], conversion == 'i' || conversion == 'u' ? 'd' : conversion, precision);
        else out += pattern.substr(i, j - i + 1);
        // The loop's own ++i then steps past the conversion character.
        i = j;
    }
    return out;
}

Localizer& Localizer::shared() {
    static Localizer localizer;
    return localizer;
}

namespace {

// What one language's files hold, gathered apart from the Localizer so that a read that throws
// leaves its tables as they were.
struct TableData {
    std::map<std::string, std::string> texts;
    std::map<std::string, PluralForms> plurals;
};

PluralForms pluralForms(const std::filesystem::path& file, const std::string& key, const boost::json::object& forms) {
    static const char* const categories[] = {"zero", "one", "two", "few", "many", "other"};
    PluralForms out;
    for (const auto& [category, text] : forms) {
        if (std::find(std::begin(categories), std::end(categories), std::string_view(category)) == std::end(categories) ||
            !text.is_string())
            throw std::runtime_error("localisation table " + file.string() + ": \"" + key +
                                     "\" has a plural form that is not a category and a text");
        out.emplace(std::string(category), std::string(text.as_string()));
    }
    // Localizer::find falls back on "other" and dereferences it unchecked; this gives tables read
    // from files that guarantee.
    if (!out.count("other"))
        throw std::runtime_error("localisation table " + file.string() + ": \"" + key + "\" has no \"other\" form");
    return out;
}

// One table file: a flat JSON object of key to text or plural forms, merged
// into `table`. A key that two files of one language give different texts
// is an error: one of them would silently lose.
void readTableFile(const std::filesystem::path& file, TableData& table) {
    // A file that cannot be opened leaves the buffer empty, which fails to parse and is reported
    // below as not a JSON object.
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    boost::system::error_code ec;
    boost::json::value doc = boost::json::parse(buffer.str(), ec);
    if (ec || !doc.is_object())
        throw std::runtime_error("localisation table " + file.string() + " is not a JSON object");
    for (const auto& [jsonKey, value] : doc.as_object()) {
        const std::string key(jsonKey);
        bool added = true, same = true;
        if (value.is_string()) {
            // emplace leaves an existing entry alone, so for a repeated key `it.first` is the
            // earlier text to compare with.
            auto it = table.texts.emplace(key, std::string(value.as_string()));
            added = it.second && !table.plurals.count(key);
            same = it.first->second == value.as_string();
        } else if (value.is_object()) {
            auto forms = pluralForms(file, key, value.as_object());
            auto it = table.plurals.emplace(key, forms);
            added = it.second && !table.texts.count(key);
            same = it.first->second == forms;
        } else {
            throw std::runtime_error("localisation table " + file.string() + ": the value of \"" + key +
                                     "\" is neither a text nor plural forms");
        }
        // Repeating a key with an equal value is allowed.
        if (!added && !same)
            throw std::runtime_error("localisation table " + file.string() + ": \"" + key +
                                     "\" is given another text elsewhere");
    }
}

// The plural category of `count` in `language` ("one", "other"...).
std::string pluralCategory(const std::string& language, double count) {
    return ::tundo::platform::detail::formattingLibrary().pluralCategory(language, count);
}

// Goes by the order of the arguments, not of the placeholders: for ("Ann", 3, 7) the count is 3,
// even if the pattern shows "%3$lld" first. A string of digits is no count.
std::optional<double> pluralCount(const std::vector<FormatArg>& args) {
    for (const auto& arg : args) {
        if (auto* i = std::get_if<std::int64_t>(&arg)) return double(*i);
        if (auto* d = std::get_if<double>(&arg)) return *d;
    }
    return std::nullopt;
}

// A language's table not read yet holds only the folder it is read from,
// under a key no text has (keys are dotted names).
constexpr std::string_view kUnreadFolder{"\0folder", 7};

// The languages `dir` has tables of: "<language>.json" and folders "<language>/".
std::set<std::string> languagesIn(const std::filesystem::path& dir) {
    // A set, as a language with both "fr.json" and a folder "fr" is to be listed once.
    std::set<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            languages.insert(entry.path().stem().string());
        else if (entry.is_directory()) languages.insert(entry.path().filename().string());
    }
    return languages;
}

// One language's table in `dir`: its file, and its folder's files (one per
// area), read in name order.
TableData readLanguage(const std::filesystem::path& dir, const std::string& language) {
    // The file and the folder fill the same table, so a clash between them is found as well as one
    // between two files of the folder.
    TableData table;
    if (const auto file = dir / (language + ".json"); std::filesystem::is_regular_file(file))
        readTableFile(file, table);
    if (const auto folder = dir / language; std::filesystem::is_directory(folder)) {
        std::vector<std::filesystem::path> files;
        for (const auto& file : std::filesystem::directory_iterator(folder))
            if (file.is_regular_file() && file.path().extension() == ".json") files.push_back(file.path());
        // directory_iterator gives no fixed order; sorting makes a clash name the same file on
        // each run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) readTableFile(file, table);
    }
    return table;
}

} // namespace

// Directory and file errors are thrown before a stored table is replaced, so after a failed load
// the earlier tables still stand and changed() has not run.
void Localizer::loadTables(const std::string& dir) {
    const std::set<std::string> languages = languagesIn(dir);
    // The language current once these are known (an unread table is one).
    std::string current;
    {
        // currentLanguage() goes by which languages have an entry in tables_. Empty entries stand
        // in for the new ones while it is asked, and just those are taken out again; languages
        // already there keep their tables.
        std::vector<std::string> added;
        for (const auto& language : languages)
            if (tables_.try_emplace(language).second) added.push_back(language);
        current = currentLanguage();
        for (const auto& language : added) tables_.erase(language);
    }
    // English's (the fallback) and the current language's tables are read
    // now, both before either is kept; another one when it is chosen.
    auto keeps = [&](const std::string& language) { return language == "en" || language == current; };
    std::map<std::string, TableData> kept;
    for (const auto& language : languages)
        if (keeps(language)) kept.emplace(language, readLanguage(dir, language));
    for (const auto& language : languages)
        if (!keeps(language)) {
            // The marker takes the place of an earlier table of this language. Its plural forms
            // must go too, since find() looks at them first and would go on showing the old ones.
            tables_[language] = {{std::string(kUnreadFolder), dir}};
            plurals_.erase(language);
        }
    for (auto& [language, table] : kept) {
        tables_[language] = std::move(table.texts);
        plurals_[language] = std::move(table.plurals);
    }
    changed();
}

void Localizer::setTable(const std::string& language, std::map<std::string, std::string> table,
                         std::map<std::string, PluralForms> plurals) {
    // Both maps are replaced whole, so leaving out `plurals` drops the forms the language had.
    tables_[language] = std::move(table);
    plurals_[language] = std::move(plurals);
    changed();
}

void Localizer::setSystemLanguages(std::vector<std::string> languages) {
    systemLanguages_ = std::move(languages);
    changed();
}

void Localizer::setLanguageOverride(std::optional<std::string> language) {
    override_ = std::move(language);
    changed();
}

// The order matters: the chosen table is read before its texts are passed on, and the state change
// comes last, when texts and locale already agree.
void Localizer::changed() {
    // The chosen language's table, read as it is chosen. A malformed one is
    // said on standard error and leaves the language's texts to English.
    const std::string language = currentLanguage();
    if (auto t = tables_.find(language); t != tables_.end())
        if (auto unread = t->second.find(std::string(kUnreadFolder)); unread != t->second.end()) {
            // A copy, because clear() destroys the string `unread` points to.
            const std::string dir = unread->second;
            // Removing the marker first means a failed read is not tried again at the next change.
            // The language keeps an empty table and still counts as available.
            t->second.clear();
            try {
                TableData read = readLanguage(dir, language);
                t->second = std::move(read.texts);
                plurals_[language] = std::move(read.plurals);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "tundo: %s\n", e.what());
            }
        }
    // Texts made outside views (the network layer's messages) follow the
    // same language.
    LocalizationTable table;
    // Plain texts alone are handed over; plural forms stay in plurals_. With no table for the
    // language, an empty one replaces the former.
    if (auto it = tables_.find(currentLanguage()); it != tables_.end())
        for (const auto& [key, text] : it->second) table.emplace(key, text);
    setLocalizationTable(std::move(table));
    // Numbers and dates in the chosen language's conventions ("fr-CA": 1 234,50 $).
    const bool chosen = override_ && !override_->empty();
    const bool chosenHasTable = chosen && tables_.count(override_->substr(0, override_->find('-'))) + tables_.count(*override_) > 0;
    // The whole choice is passed, not the table's language: with "fr-CA" chosen and a table for
    // "fr", texts come from "fr" but numbers follow "fr-CA".
    setInterfaceLocale(chosenHasTable ? override_ : std::nullopt);
    detail::stateDidChange();
}

// An entry in tables_ is enough, even an empty or unread one. For system languages "de-AT", "fr"
// and tables "de", "fr" the answer is "de": a language's base form comes before the next
// preference. The final "en" is given even when it has no table.
std::string Localizer::currentLanguage() const {
    if (override_ && !override_->empty()) {
        if (tables_.count(*override_)) return *override_;
        const std::string language = override_->substr(0, override_->find('-'));
        if (tables_.count(language)) return language;
        // No table for the choice: as if none were made.
    }
    for (const auto& lang : systemLanguages_) {
        if (tables_.count(lang)) return lang;
        auto dash = lang.find('-');
        if (dash != std::string::npos && tables_.count(lang.substr(0, dash))) return lang.substr(0, dash);
    }
    return "en";
}

std::vector<std::string> Localizer::availableLanguages() const {
    std::vector<std::string> out;
    for (const auto& [lang, table] : tables_) out.push_back(lang);
    return out;
}

// The result points into the tables, so it must be used before they change; null means this
// language has no text for the key. Plural forms win over a plain text of the same key.
const std::string* Localizer::find(const std::string& language, const LocalizedString& text) const {
    if (auto p = plurals_.find(language); p != plurals_.end()) {
        if (auto forms = p->second.find(text.key); forms != p->second.end()) {
            auto count = pluralCount(text.args);
            // end() stands for "no form found", both without a number argument and when the table
            // lacks the count's category; either way "other" is used.
            auto form = count ? forms->second.find(pluralCategory(language, *count)) : forms->second.end();
            if (form == forms->second.end()) form = forms->second.find("other");
            return &form->second;
        }
    }
    auto t = tables_.find(language);
    if (t == tables_.end()) return nullptr;
    auto v = t->second.find(text.key);
    return v == t->second.end() ? nullptr : &v->second;
}

std::string Localizer::lookup(const LocalizedString& text) const {
    const std::string* pattern = find(currentLanguage(), text);
    if (!pattern && text.defaultValue) {
        auto count = pluralCount(text.args);
        // The default is English whatever language is current, so English rules pick its form: a
        // count of 1 takes defaultOne, 0 takes defaultValue.
        pattern = text.defaultOne && count && pluralCategory("en", *count) == "one" ? &*text.defaultOne : &*text.defaultValue;
    }
    // A text with a default has its pattern by now, so this serves bare keys.
    if (!pattern) pattern = find("en", text);
    if (!pattern) pattern = &text.key;
    return formatLocalized(*pattern, text.args);
}

// Ends in changed() so that the texts and locale handed to the rest of the app are cleared as
// well.
void Localizer::reset() {
    tables_.clear();
    plurals_.clear();
    systemLanguages_ = {"en"};
    override_.reset();
    changed();
}

} // namespace tundo::platform::ui
