#pragma once

// The user's preferences: a small key-value store kept in a JSON file under
// the XDG config directory (written atomically), or in memory for tests.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tundo::platform {

class UserDefaults {
public:
    // In memory only.
    UserDefaults();
    // Loaded from `file` (a missing or unreadable file starts empty); every
    // change rewrites it through a temporary file and a rename.
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The app's store: $XDG_CONFIG_HOME/tundo/defaults.json (~/.config when
    // unset). Tests may put another one in its place.
    static UserDefaults& standard();
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
    static std::filesystem::path standardFile();

    // None when absent or of another type.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    // A list; an element that is not a text reads as none. None when the key
    // is absent or holds no list.
    std::optional<std::vector<std::optional<std::string>>> stringArray(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    void setBool(std::string_view key, bool value);
    void setStringArray(std::string_view key, std::vector<std::optional<std::string>> values);
    void remove(std::string_view key);

private:
    using List = std::vector<std::optional<std::string>>;
    using Value = std::variant<std::string, bool, double, std::nullptr_t, List>;
    void persistLocked() const;

    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> file_;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace tundo::platform
