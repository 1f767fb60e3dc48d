/*
 * Answers setting lookups from three layers, the first that has the key winning: the environment
 * function, the config file, the bundle's entries. The constructor parses the file once into two
 * maps, one of plain strings for text() and one of serialized values for json(). Environment
 * variables are asked for at each lookup, so even main() sees changes to them, but not to the
 * file.
 */
#include "Platform/Config/InfoDictionary.h"

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Config/BundleVersion.h"
#include "Platform/Preferences/UserFolders.h"

namespace tundo::platform {

const InfoDictionary::Entries& InfoDictionary::builtIn() {
    static const Entries entries{{"CFBundleShortVersionString", TUNDO_BUNDLE_SHORT_VERSION},
                                 {"CFBundleVersion", TUNDO_BUNDLE_VERSION}};
    return entries;
}

InfoDictionary::InfoDictionary(Environment environment, std::string_view configFileText, Entries bundle)
    : environment_(std::move(environment)), bundle_(std::move(bundle)) {
    boost::system::error_code error;
    auto parsed = boost::json::parse(configFileText, error);
    // An empty, missing or malformed file leaves both maps empty, and lookups go on to the bundle.
    if (error || !parsed.is_object()) return;
    for (const auto& [key, value] : parsed.as_object()) {
        if (value.is_string()) fileText_[std::string(key)] = std::string(value.as_string());
        // From {"a": "x", "b": 3}, json() gives "x" with its quotes and 3, while text() gives x
        // for a and passes over b to the bundle.
        fileJson_[std::string(key)] = boost::json::serialize(value);
    }
}

std::optional<std::string> InfoDictionary::json(const std::string& key) const {
    if (environment_)
        if (auto value = environment_(key)) return value;
    if (auto it = fileJson_.find(key); it != fileJson_.end()) return it->second;
    // Bundle entries are plain text, so they are quoted here to match the file's values.
    if (auto it = bundle_.find(key); it != bundle_.end()) return boost::json::serialize(boost::json::value(it->second));
    return std::nullopt;
}

std::optional<std::string> InfoDictionary::text(const std::string& key) const {
    if (environment_)
        if (auto value = environment_(key)) return value;
    if (auto it = fileText_.find(key); it != fileText_.end()) return it->second;
    if (auto it = bundle_.find(key); it != bundle_.end()) return it->second;
    return std::nullopt;
}

std::filesystem::path InfoDictionary::configFile() {
    return UserFolders::current().config / "config.json";
}

InfoDictionary InfoDictionary::load() {
    std::ifstream in(configFile(), std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    return InfoDictionary(
        [](const std::string& key) -> std::optional<std::string> {
            // A variable set to nothing still counts, and hides the file's value.
            if (const char* value = std::getenv(key.c_str())) return std::string(value);
            return std::nullopt;
        },
        text.str());
}

const InfoDictionary& InfoDictionary::main() {
    static const InfoDictionary dictionary = load();
    return dictionary;
}

} // namespace tundo::platform
