/*
 * Works out the folders for the app's own files and the user's. systemFolders collects what GLib
 * reports, and resolve turns it into full paths, filling gaps with defaults under home. current
 * returns the override if one is set, else asks the system afresh.
 */
#include "Platform/Preferences/UserFolders.h"

#include <glib.h>

#include <mutex>

namespace tundo::platform {

namespace fs = std::filesystem;

namespace {

std::mutex gFoldersMutex;
std::optional<UserFolders> gFoldersOverride;

// Accepts absolute paths only; none, "" and "data/x" all make the caller fall back to its default.
std::optional<fs::path> absoluteFolder(const std::optional<std::string>& value) {
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    return fs::path(*value);
}

// GLib returns null for a special folder that is not configured, and a std::string must not be
// built from null.
std::optional<std::string> reportedFolder(const char* value) {
    if (!value) return std::nullopt;
    return std::string(value);
}

UserFolders systemFolders() {
    UserFolders::Reported r;
    r.home = reportedFolder(g_get_home_dir());
    r.config = reportedFolder(g_get_user_config_dir());
    r.cache = reportedFolder(g_get_user_cache_dir());
    r.state = reportedFolder(g_get_user_state_dir());
    r.desktop = reportedFolder(g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP));
    r.documents = reportedFolder(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS));
    r.downloads = reportedFolder(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD));
    r.pictures = reportedFolder(g_get_user_special_dir(G_USER_DIRECTORY_PICTURES));
    return UserFolders::resolve(r);
}

} // namespace

UserFolders UserFolders::resolve(const Reported& r) {
    UserFolders f;
    std::error_code error;
    // Home comes first, since the defaults below are built on it. value_or evaluates its argument
    // even when home is known, so the form of temp_directory_path that does not throw matters in
    // either case.
    f.home = absoluteFolder(r.home).value_or(fs::temp_directory_path(error));
    // The app's name is added to either choice: "/x" gives "/x/tundo", and without a value home
    // "/home/u" gives "/home/u/.config/tundo".
    f.config = absoluteFolder(r.config).value_or(f.home / ".config") / "tundo";
    f.cache = absoluteFolder(r.cache).value_or(f.home / ".cache") / "tundo";
    f.state = absoluteFolder(r.state).value_or(f.home / ".local" / "state") / "tundo";
    f.desktop = absoluteFolder(r.desktop).value_or(f.home / "Desktop");
    f.documents = absoluteFolder(r.documents).value_or(f.home / "Documents");
    f.downloads = absoluteFolder(r.downloads).value_or(f.home / "Downloads");
    f.pictures = absoluteFolder(r.pictures).value_or(f.home / "Pictures");
    return f;
}

UserFolders UserFolders::under(const fs::path& home) { return resolve({.home = home.string()}); }

UserFolders UserFolders::current() {
    {
        std::lock_guard lock(gFoldersMutex);
        // Returns a copy made under the lock, so a later setCurrent cannot change it.
        if (gFoldersOverride) return *gFoldersOverride;
    }
    // GLib reads the environment once and keeps what it found.
    return systemFolders();
}

// None brings back the system's folders. UserDefaults::standard asks for the folders only when it
// builds its store, so an override meant for it must be set before then.
void UserFolders::setCurrent(std::optional<UserFolders> folders) {
    std::lock_guard lock(gFoldersMutex);
    gFoldersOverride = std::move(folders);
}

} // namespace tundo::platform
