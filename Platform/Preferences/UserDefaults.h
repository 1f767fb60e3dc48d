#pragma once

// The user's preferences: a small key-value store kept in a JSON file under
// the XDG config directory (written atomically), or in memory for tests. What
// the app keeps for itself rather than as the user's choice (a device token,
// an answer once given, drafts) goes to a second file under the state folder.

#include <filesystem>
#include <functional>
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
    // The keys `isState` picks live in `stateFile` (readable by the user
    // alone), the others in `file`. Such keys found in `file`, where an older
    // store kept everything, are moved to `stateFile` on loading.
    UserDefaults(std::filesystem::path file, std::filesystem::path stateFile,
                 std::function<bool(std::string_view key)> isState);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The app's store: defaults.json in the app's config folder, and
    // state.json in its state folder for the keys that begin with one of the
    // state prefixes (UserFolders). Tests may put another one in its place.
    static UserDefaults& standard();
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
    // Set before the standard store is first used.
    static void setStateKeyPrefixes(std::vector<std::string> prefixes);

    // None when absent or of another type.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    // A list; an element that is not a text reads as none. None when the key
    // is absent or holds no list.
    std::optional<std::vector<std::optional<std::string>>> stringArray(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    void setBool(std::string_view key, bool value);
    void setNumber(std::string_view key, double value);
    void setStringArray(std::string_view key, std::vector<std::optional<std::string>> values);
    void remove(std::string_view key);

private:
    using List = std::vector<std::optional<std::string>>;
    using Value = std::variant<std::string, bool, double, std::nullptr_t, List>;
    void load(const std::filesystem::path& file, bool stateFile);
    bool isStateLocked(std::string_view key) const { return isState_ && isState_(key); }
    void persistLocked(std::string_view changedKey) const;
    bool persistFileLocked(bool stateFile) const;

    mutable std::mutex mutex_;
    std::optional<std::filesystem::path> file_;
    std::optional<std::filesystem::path> stateFile_;
    std::function<bool(std::string_view)> isState_;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace tundo::platform
