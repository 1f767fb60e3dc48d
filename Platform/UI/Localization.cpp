#include "Platform/UI/Localization.h"

#include "Platform/Text/Localization.h"
#include "Platform/UI/State.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tundo::platform::ui {

LocalizedString LKey(std::string key) { return {std::move(key), std::nullopt, {}}; }

std::string LocalizedString::resolve() const { return Localizer::shared().lookup(*this); }

namespace {

std::string argText(const FormatArg& arg, char conversion, int precision) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    char buf[64];
    if (auto* i = std::get_if<std::int64_t>(&arg)) {
        if (conversion == 'f') std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 6 : precision, double(*i));
        else std::snprintf(buf, sizeof buf, "%" PRId64, *i);
        return buf;
    }
    double d = std::get<double>(arg);
    if (conversion == 'f') std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 6 : precision, d);
    else if (conversion == 'd') std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
    else std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

} // namespace

std::string formatLocalized(const std::string& pattern, const std::vector<FormatArg>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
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
        if (j < pattern.size() && pattern[j] == '$' && j > digitsStart) {
            position = std::stoul(pattern.substr(digitsStart, j - digitsStart)) - 1;
            ++j;
        } else {
            j = digitsStart;
        }
        int precision = -1;
        if (j < pattern.size() && pattern[j] == '.') {
            std::size_t p = ++j;
            while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
            precision = j > p ? std::stoi(pattern.substr(p, j - p)) : 0;
        }
        while (j < pattern.size() && (pattern[j] == 'l' || pattern[j] == 'q' || pattern[j] == 'h')) ++j;
        if (j >= pattern.size()) {
            out += pattern.substr(i);
            break;
        }
        char conversion = pattern[j];
        if (conversion != '@' && conversion != 'd' && conversion != 'i' && conversion != 'u' && conversion != 'f') {
            out += c;
            continue;
        }
        std::size_t index = position ? *position : next++;
        if (index < args.size()) out += argText(args[index], conversion == 'i' || conversion == 'u' ? 'd' : conversion, precision);
        else out += pattern.substr(i, j - i + 1);
        i = j;
    }
    return out;
}

Localizer& Localizer::shared() {
    static Localizer localizer;
    return localizer;
}

namespace {

// One table file: a flat JSON object of key to text, merged into `table`. A
// key that two files of one language give different texts is an error: one
// of them would silently lose.
void readTableFile(const std::filesystem::path& file, std::map<std::string, std::string>& table) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    boost::system::error_code ec;
    boost::json::value doc = boost::json::parse(buffer.str(), ec);
    if (ec || !doc.is_object())
        throw std::runtime_error("localisation table " + file.string() + " is not a JSON object");
    for (const auto& [key, value] : doc.as_object()) {
        if (!value.is_string())
            throw std::runtime_error("localisation table " + file.string() + ": the value of \"" +
                                     std::string(key) + "\" is not a string");
        auto [it, added] = table.emplace(std::string(key), std::string(value.as_string()));
        if (!added && it->second != value.as_string())
            throw std::runtime_error("localisation table " + file.string() + ": \"" + std::string(key) +
                                     "\" is given another text elsewhere");
    }
}

} // namespace

void Localizer::loadTables(const std::string& dir) {
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dir))) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            readTableFile(entry.path(), tables[entry.path().stem().string()]);
        } else if (entry.is_directory()) {
            // A language's folder: one file per area, read in name order.
            std::vector<std::filesystem::path> files;
            for (const auto& file : std::filesystem::directory_iterator(entry.path()))
                if (file.is_regular_file() && file.path().extension() == ".json") files.push_back(file.path());
            std::sort(files.begin(), files.end());
            auto& table = tables[entry.path().filename().string()];
            for (const auto& file : files) readTableFile(file, table);
        }
    }
    for (auto& [language, table] : tables) setTable(language, std::move(table));
}

void Localizer::setTable(const std::string& language, std::map<std::string, std::string> table) {
    tables_[language] = std::move(table);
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

void Localizer::changed() {
    // Texts made outside views (the network layer's messages) follow the
    // same language.
    LocalizationTable table;
    if (auto it = tables_.find(currentLanguage()); it != tables_.end())
        for (const auto& [key, text] : it->second) table.emplace(key, text);
    setLocalizationTable(std::move(table));
    detail::stateDidChange();
}

std::string Localizer::currentLanguage() const {
    if (override_ && !override_->empty()) return *override_;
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

std::string Localizer::lookup(const LocalizedString& text) const {
    const std::string* pattern = nullptr;
    auto find = [&](const std::string& lang) -> const std::string* {
        auto t = tables_.find(lang);
        if (t == tables_.end()) return nullptr;
        auto v = t->second.find(text.key);
        return v == t->second.end() ? nullptr : &v->second;
    };
    pattern = find(currentLanguage());
    if (!pattern && text.defaultValue) pattern = &*text.defaultValue;
    if (!pattern) pattern = find("en");
    if (!pattern) pattern = &text.key;
    return formatLocalized(*pattern, text.args);
}

void Localizer::reset() {
    tables_.clear();
    systemLanguages_ = {"en"};
    override_.reset();
    changed();
}

} // namespace tundo::platform::ui
