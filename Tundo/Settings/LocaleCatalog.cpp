/*
 * Reads the language catalogue from a JSON resource and hands out its entries. The app-wide
 * accessor owns one loader, which finds the file, decodes it on the first request and keeps the
 * result for later ones. Decoding is all or nothing: a single bad entry rejects the whole file,
 * and the loader then falls back to its built-in English entry.
 */
#include "Tundo/Settings/LocaleCatalog.h"

#include "Platform/Config/AppResources.h"

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tundo {

namespace {

// A key set to null counts as absent. The pointer refers into the object and is valid only while
// the parsed document lives unchanged.
const boost::json::value* member(const boost::json::object& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end() || it->value().is_null()) return nullptr;
    return &it->value();
}

std::optional<std::string> stringMember(const boost::json::object& object, std::string_view key) {
    const auto* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return std::string(value->as_string());
}

} // namespace

std::vector<LocaleEntry> LocaleCatalogLoader::builtIn() { return {LocaleEntry{"en", "English", "English", "en-CA", false}}; }

std::optional<std::vector<LocaleEntry>> LocaleCatalogLoader::decode(std::string_view json) {
    auto file = decodeFile(json);
    if (!file) return std::nullopt;
    return std::move(file->locales);
}

std::optional<LocaleCatalogLoader::CatalogFile> LocaleCatalogLoader::decodeFile(std::string_view json) {
    boost::system::error_code error;
    auto document = boost::json::parse(json, error);
    if (error || !document.is_object()) return std::nullopt;
    const auto& root = document.as_object();
    CatalogFile file;
    const auto* version = member(root, "version");
    // Only a whole number that fits a signed 64-bit integer passes; 1.0 or "1" rejects the file.
    if (!version || !version->is_int64()) return std::nullopt;
    file.version = version->as_int64();
    const auto* aliases = member(root, "aliases");
    if (!aliases || !aliases->is_object()) return std::nullopt;
    for (const auto& [key, value] : aliases->as_object()) {
        if (!value.is_string()) return std::nullopt;
        file.aliases[std::string(key)] = std::string(value.as_string());
    }
    auto defaultLocale = stringMember(root, "default_locale");
    if (!defaultLocale) return std::nullopt;
    file.defaultLocale = *defaultLocale;
    const auto* locales = member(root, "locales");
    if (!locales || !locales->is_array()) return std::nullopt;
    // The entries keep the array's order. An empty array passes and gives an empty catalogue, not
    // the built-in one.
    for (const auto& item : locales->as_array()) {
        if (!item.is_object()) return std::nullopt;
        const auto& o = item.as_object();
        auto code = stringMember(o, "code");
        auto native = stringMember(o, "display_native");
        auto english = stringMember(o, "display_en");
        auto regional = stringMember(o, "regional_default");
        const auto* rtl = member(o, "rtl");
        if (!code || !native || !english || !regional || !rtl || !rtl->is_bool()) return std::nullopt;
        file.locales.push_back({*code, *native, *english, *regional, rtl->as_bool()});
    }
    return file;
}

const std::vector<LocaleEntry>& LocaleCatalogLoader::supported() {
    // Concurrent first callers wait here until one has filled parsed_. If the loading throws, the
    // flag stays unset and the next call tries again.
    std::call_once(once_, [this] {
        std::optional<CatalogFile> file;
        // An empty std::function would throw when called, so it is treated like a locator that
        // found nothing.
        if (auto path = locate_ ? locate_() : std::nullopt) {
            std::ifstream in(*path, std::ios::binary);
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                if (!in.bad()) file = decodeFile(text.str());
            }
        }
        // An empty file also ends here, since empty text is not valid JSON. parsed_ therefore
        // holds a value whenever call_once returns normally.
        parsed_ = file ? std::move(*file) : CatalogFile{0, builtIn(), {}, "en"};
    });
    // parsed_ is not assigned again after loading, so the reference stays valid as long as the
    // loader does.
    return parsed_->locales;
}

std::optional<std::filesystem::path> LocaleCatalog::appResource(const std::string& name, const std::string& extension) {
    const std::string file = name + "." + extension;
    std::error_code error;
    auto path = platform::AppResources::directory() / file;
    // The overload with an error code returns false instead of throwing when the path cannot be
    // examined.
    if (std::filesystem::is_regular_file(path, error)) return path;
    return std::nullopt;
}

const std::vector<LocaleEntry>& LocaleCatalog::supported() {
    // The function-local static is initialised once, even under concurrent calls, and lives until
    // program exit, so callers can hold on to the returned reference.
    static LocaleCatalogLoader loader([] { return appResource("locales", "json"); });
    return loader.supported();
}

} // namespace tundo
