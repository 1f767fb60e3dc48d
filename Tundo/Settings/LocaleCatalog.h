#pragma once

// The languages the app offers for its own texts, from the "locales.json"
// resource shipped with the app; read once per process. A missing, unreadable
// or malformed file gives the built-in one-entry English catalogue.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

struct LocaleEntry {
    std::string code;
    std::string displayNative;
    std::string displayEn;
    std::string regionalDefault;
    bool rtl = false;
    friend bool operator==(const LocaleEntry&, const LocaleEntry&) = default;
};

// One catalogue over a way of finding its file; loads on its first read,
// guarded for concurrent first reads, and never again.
class LocaleCatalogLoader {
public:
    using Locate = std::function<std::optional<std::filesystem::path>()>;
    explicit LocaleCatalogLoader(Locate locate) : locate_(std::move(locate)) {}

    const std::vector<LocaleEntry>& supported();

    // The entries of a catalogue file, or none when the file is not one
    // (every key present and of its type, at both levels).
    static std::optional<std::vector<LocaleEntry>> decode(std::string_view json);
    static std::vector<LocaleEntry> builtIn();

private:
    struct CatalogFile {
        std::int64_t version = 0;
        std::vector<LocaleEntry> locales;
        std::map<std::string, std::string> aliases;
        std::string defaultLocale;
    };
    static std::optional<CatalogFile> decodeFile(std::string_view json);

    Locate locate_;
    std::once_flag once_;
    std::optional<CatalogFile> parsed_;
};

struct LocaleCatalog {
    LocaleCatalog() = delete;
    // The app's catalogue, in file order.
    static const std::vector<LocaleEntry>& supported();
    // A file of the app's resources (platform::AppResources), when it is there.
    static std::optional<std::filesystem::path> appResource(const std::string& name, const std::string& extension);
};

} // namespace tundo
