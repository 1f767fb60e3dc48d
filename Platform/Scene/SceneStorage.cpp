/*
 * Keeps scene values in the standard user defaults, with reads and writes both going through
 * storedKey so that they meet at the same entry.
 */
#include "Platform/Scene/SceneStorage.h"

#include "Platform/Preferences/UserDefaults.h"

namespace tundo::platform {

namespace {
// The key "register.email" is stored as "scene.register.email"; with another prefix, values
// already saved would no longer be found.
std::string storedKey(std::string_view key) { return std::string(SceneStorageStore::keyPrefix) + std::string(key); }
} // namespace

std::optional<std::string> SceneStorageStore::string(std::string_view key) {
    return UserDefaults::standard().string(storedKey(key));
}

std::optional<bool> SceneStorageStore::boolean(std::string_view key) {
    return UserDefaults::standard().boolean(storedKey(key));
}

void SceneStorageStore::setString(std::string_view key, std::string_view value) {
    UserDefaults::standard().setString(storedKey(key), value);
}

void SceneStorageStore::setBool(std::string_view key, bool value) { UserDefaults::standard().setBool(storedKey(key), value); }

} // namespace tundo::platform
