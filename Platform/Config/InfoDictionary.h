#pragma once

// The app's deployment settings (in place of a bundle's information list):
// an environment variable named after the key, else the key in the config
// file config.json in the app's config folder (UserFolders), a JSON object, else what the build put in as the bundle's own entries (its
// version and build number).

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

class InfoDictionary {
public:
    using Environment = std::function<std::optional<std::string>(const std::string&)>;
    using Entries = std::map<std::string, std::string, std::less<>>;

    // The entries the build gives every bundle: "CFBundleShortVersionString"
    // (the project's version) and "CFBundleVersion" (its build number, or
    // the version when the build was given none).
    static const Entries& builtIn();

    // Read once, on first use.
    static const InfoDictionary& main();
    // Read afresh: the process environment and the config file as they are now.
    static InfoDictionary load();
    static std::filesystem::path configFile();

    InfoDictionary(Environment environment, std::string_view configFileText, Entries bundle = builtIn());

    // The key's text; none when absent or not text.
    std::optional<std::string> text(const std::string& key) const;
    // The key's value as JSON text, of any type (an environment variable's
    // text as it is); none when absent.
    std::optional<std::string> json(const std::string& key) const;

private:
    Environment environment_;
    // Entries of the file that hold text; other entries are left out.
    Entries fileText_;
    Entries fileJson_;
    Entries bundle_;
};

} // namespace tundo::platform
