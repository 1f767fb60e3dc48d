#pragma once

// Where the app keeps its files and where the user keeps theirs, by the
// desktop's rules (the XDG base directories and user-dirs.dirs), read through
// GLib: every folder the app uses comes from here.

#include <filesystem>
#include <optional>
#include <string>

namespace tundo::platform {

struct UserFolders {
    std::filesystem::path home;
    // The app's own folders: "tundo" in the user's config, cache and state
    // folders ($XDG_CONFIG_HOME, $XDG_CACHE_HOME, $XDG_STATE_HOME).
    std::filesystem::path config;
    std::filesystem::path cache;
    std::filesystem::path state;
    // The user's folders; each is home/<its English name> when none is set.
    std::filesystem::path desktop;
    std::filesystem::path documents;
    std::filesystem::path downloads;
    std::filesystem::path pictures;

    // What the desktop reports, as GLib reads it: unset (null or empty)
    // values take their defaults under home.
    struct Reported {
        std::optional<std::string> home, config, cache, state;
        std::optional<std::string> desktop, documents, downloads, pictures;
    };
    // A relative folder is ignored, as the rules say.
    static UserFolders resolve(const Reported& reported);

    // The process's: the system's, unless a test put others in their place.
    static UserFolders current();
    // The defaults under one home folder, nothing else set (for tests).
    static UserFolders under(const std::filesystem::path& home);
    static void setCurrent(std::optional<UserFolders> folders);
};

} // namespace tundo::platform
