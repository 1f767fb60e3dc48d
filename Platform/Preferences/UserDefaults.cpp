/*
 * Keeps typed values in one map in memory and mirrors them to one or two JSON files. Constructors
 * fill the map through load; each setter changes it and rewrites the one file the key belongs to,
 * all under mutex_. isState_ decides which file that is, and replaceFile swaps the new text in
 * whole. standard hands out one shared store, built on first use from UserFolders and the prefixes
 * set until then.
 */
#include "Platform/Preferences/UserDefaults.h"

#include <boost/json.hpp>

#include "Platform/Preferences/UserFolders.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tundo::platform {

namespace {

// Guards the two globals below, not the contents of a store, which has its own mutex.
std::mutex gStandardMutex;
std::shared_ptr<UserDefaults> gStandard;
std::vector<std::string> gStateKeyPrefixes;

// Missing folders are made as the base directory rules ask: the user's alone.
bool makePrivateFolders(const std::filesystem::path& directory) {
    // Builds the path up one part at a time: for "/a/b" it tries "/", "/a" and "/a/b". Folders
    // that already exist answer EEXIST and keep the permissions they have.
    std::filesystem::path partial;
    for (const auto& part : directory) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A reader (or a crash) sees the old file or the new one, never half of one.
bool replaceFile(const std::filesystem::path& file, const std::string& text, mode_t mode) {
    if (!makePrivateFolders(file.parent_path())) return false;
    // Lies beside the target because rename replaces a file atomically only within one file
    // system. The process id keeps two processes from writing to the same temporary file.
    const auto temporary = file.string() + ".tmp." + std::to_string(::getpid());
    // O_NOFOLLOW makes the open fail if a symbolic link has the temporary name. O_TRUNC clears
    // what an earlier run with the same id may have left.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return false;
    bool written = true;
    // write may take only part of the text, so the loop goes on from what is done; a call
    // interrupted by a signal is repeated.
    for (std::size_t done = 0; written && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += std::size_t(n);
    }
    // Some file systems report a failed write only at close, so its result counts before the old
    // file is replaced.
    if (::close(fd) != 0) written = false;
    if (written && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

UserDefaults::UserDefaults() = default;

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) { load(*file_, false); }

// isState is called with mutex_ held, so it must not call back into this store: the mutex is not
// recursive.
UserDefaults::UserDefaults(std::filesystem::path file, std::filesystem::path stateFile,
                           std::function<bool(std::string_view key)> isState)
    : file_(std::move(file)), stateFile_(std::move(stateFile)), isState_(std::move(isState)) {
    load(*file_, false);
    bool moved = false;
    // Looks for state keys before the state file is loaded, because afterwards the map no longer
    // tells which file a key came from.
    for (const auto& entry : values_) moved = moved || isStateLocked(entry.first);
    load(*stateFile_, true);
    // The state file first: a crash in between leaves both copies, never none.
    std::lock_guard lock(mutex_);
    // The main file is rewritten without the moved keys only once the state file has been written.
    // If that fails, they stay where they were and the next start tries again.
    if (moved && persistFileLocked(true)) persistFileLocked(false);
}

// Adds to values_ and leaves it as it is when the file is missing, does not parse or holds no
// object at the top.
void UserDefaults::load(const std::filesystem::path& file, bool stateFile) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    auto parsed = boost::json::parse(text.str(), error);
    if (error || !parsed.is_object()) return;
    // Values of kinds other than these are kept out (and dropped on rewrite).
    for (const auto& [name, value] : parsed.as_object()) {
        // The main file is loaded first. When the state file follows, its state keys overwrite
        // what the main file gave, while an ordinary key found there is taken only if the map has
        // none.
        std::string key(name);
        // Each file speaks for its own keys; a key in the other one only fills a gap.
        if (stateFile != isStateLocked(key) && values_.contains(key)) continue;
        if (value.is_string()) values_[key] = std::string(value.as_string());
        else if (value.is_bool()) values_[key] = value.as_bool();
        else if (value.is_number()) values_[key] = value.to_number<double>();
        else if (value.is_null()) values_[key] = nullptr;
        else if (value.is_array()) {
            // Elements that are not text become none but keep their place, so the positions of the
            // others do not shift.
            List list;
            for (const auto& element : value.as_array())
                list.push_back(element.is_string() ? std::optional<std::string>(std::string(element.as_string())) : std::nullopt);
            values_[key] = std::move(list);
        }
    }
}

UserDefaults::~UserDefaults() = default;

// The reference stays valid only while something owns the store, so one obtained before
// setStandard must not be used after it unless the caller holds the store elsewhere.
UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(gStandardMutex);
    if (!gStandard) {
        const UserFolders folders = UserFolders::current();
        // The prefixes are copied into the predicate, so changing them later does not affect a
        // store already built.
        gStandard = std::make_shared<UserDefaults>(folders.config / "defaults.json", folders.state / "state.json",
                                                   [prefixes = gStateKeyPrefixes](std::string_view key) {
                                                       for (const auto& prefix : prefixes)
                                                           if (key.starts_with(prefix)) return true;
                                                       return false;
                                                   });
    }
    return *gStandard;
}

void UserDefaults::setStateKeyPrefixes(std::vector<std::string> prefixes) {
    std::lock_guard lock(gStandardMutex);
    gStateKeyPrefixes = std::move(prefixes);
}

// Passing null drops the current store, and the next call of standard builds a new one from the
// folders.
void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) {
    std::lock_guard lock(gStandardMutex);
    gStandard = std::move(defaults);
}

// Returns a copy, so the result stays valid when another thread changes the key after the lock is
// released. The other getters do the same.
std::optional<std::string> UserDefaults::string(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&it->second)) return *flag;
    return std::nullopt;
}

std::optional<double> UserDefaults::number(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* value = std::get_if<double>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<std::vector<std::optional<std::string>>> UserDefaults::stringArray(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* list = std::get_if<List>(&it->second)) return *list;
    return std::nullopt;
}

// Like the other setters, holds the lock across both the change and the write, so the files are
// written in the order the changes were made.
void UserDefaults::setStringArray(std::string_view key, std::vector<std::optional<std::string>> values) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::move(values);
    persistLocked(key);
}

void UserDefaults::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::string(value);
    persistLocked(key);
}

void UserDefaults::setBool(std::string_view key, bool value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = value;
    persistLocked(key);
}

void UserDefaults::setNumber(std::string_view key, double value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = value;
    persistLocked(key);
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Goes through find because the map can look up a string_view but not erase by one before
    // C++23. The file is rewritten even if the key was absent.
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    persistLocked(key);
}

void UserDefaults::persistLocked(std::string_view changedKey) const {
    persistFileLocked(stateFile_ && isStateLocked(changedKey));
}

// The caller holds mutex_. A store in memory has no file and counts as written.
bool UserDefaults::persistFileLocked(bool stateFile) const {
    const auto& file = stateFile ? stateFile_ : file_;
    if (!file) return true;
    boost::json::object object;
    for (const auto& [name, value] : values_) {
        // With two files, each gets only its own keys. With one, stateFile_ is empty and
        // everything is written to file_.
        if (stateFile_ && isStateLocked(name) != stateFile) continue;
        const std::string& key = name;  // a structured binding cannot be captured before clang 16
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::nullptr_t>) object[key] = nullptr;
                else if constexpr (std::is_same_v<V, List>) {
                    boost::json::array array;
                    for (const auto& element : v) {
                        if (element) array.emplace_back(boost::json::string(*element));
                        else array.emplace_back(nullptr);
                    }
                    object[key] = std::move(array);
                } else object[key] = v;
            },
            value);
    }
    // The umask lowers these modes: with 022, 0666 becomes 0644, while 0600 stays closed to
    // others. Since the file is replaced, its mode is set anew with each write.
    return replaceFile(*file, boost::json::serialize(object), stateFile ? 0600 : 0666);
}

} // namespace tundo::platform
