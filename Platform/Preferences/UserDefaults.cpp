#include "Platform/Preferences/UserDefaults.h"

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tundo::platform {

namespace {

std::mutex gStandardMutex;
std::shared_ptr<UserDefaults> gStandard;

} // namespace

UserDefaults::UserDefaults() = default;

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(*file_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code error;
    auto parsed = boost::json::parse(text.str(), error);
    if (error || !parsed.is_object()) return;
    // Values of kinds other than these are kept out (and dropped on rewrite).
    for (const auto& [key, value] : parsed.as_object()) {
        if (value.is_string()) values_[std::string(key)] = std::string(value.as_string());
        else if (value.is_bool()) values_[std::string(key)] = value.as_bool();
        else if (value.is_number()) values_[std::string(key)] = value.to_number<double>();
        else if (value.is_null()) values_[std::string(key)] = nullptr;
        else if (value.is_array()) {
            List list;
            for (const auto& element : value.as_array())
                list.push_back(element.is_string() ? std::optional<std::string>(std::string(element.as_string())) : std::nullopt);
            values_[std::string(key)] = std::move(list);
        }
    }
}

UserDefaults::~UserDefaults() = default;

std::filesystem::path UserDefaults::standardFile() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".config";
    else base = std::filesystem::temp_directory_path();
    return base / "tundo" / "defaults.json";
}

UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(gStandardMutex);
    if (!gStandard) gStandard = std::make_shared<UserDefaults>(standardFile());
    return *gStandard;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) {
    std::lock_guard lock(gStandardMutex);
    gStandard = std::move(defaults);
}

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

std::optional<std::vector<std::optional<std::string>>> UserDefaults::stringArray(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* list = std::get_if<List>(&it->second)) return *list;
    return std::nullopt;
}

void UserDefaults::setStringArray(std::string_view key, std::vector<std::optional<std::string>> values) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::move(values);
    persistLocked();
}

void UserDefaults::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::string(value);
    persistLocked();
}

void UserDefaults::setBool(std::string_view key, bool value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = value;
    persistLocked();
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    persistLocked();
}

void UserDefaults::persistLocked() const {
    if (!file_) return;
    boost::json::object object;
    for (const auto& [name, value] : values_) {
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
    std::error_code error;
    std::filesystem::create_directories(file_->parent_path(), error);
    // A reader (or a crash) sees the old file or the new one, never half of one.
    const auto temporary = file_->string() + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out << boost::json::serialize(object);
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, *file_, error);
    if (error) std::filesystem::remove(temporary, error);
}

} // namespace tundo::platform
