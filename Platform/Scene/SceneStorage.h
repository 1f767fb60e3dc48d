#pragma once

// Our stand-in for the platform's per-scene state storage: small values a
// screen keeps for its window (a form's draft) that outlive the screen and
// come back when the screen is built again, also after a relaunch. The app
// has one window, so one scene: the values live in the standard user
// defaults under "scene." followed by their key.
//
//   SceneStorage<std::string> email{"register.email", ""};
//   TextField(L("auth.email", "Email"), email.binding())

#include "Platform/UI/State.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tundo::platform {

struct SceneStorageStore {
    SceneStorageStore() = delete;
    // What the standard user defaults keep the values under.
    static constexpr std::string_view keyPrefix = "scene.";
    static std::optional<std::string> string(std::string_view key);
    static std::optional<bool> boolean(std::string_view key);
    static void setString(std::string_view key, std::string_view value);
    static void setBool(std::string_view key, bool value);
};

} // namespace tundo::platform

namespace tundo::platform::ui {

// A view member bound to one stored value; T is std::string or bool. Like
// State, assigning the member (a parent's rebuild) keeps its own key.
template <class T>
    requires std::is_same_v<T, std::string> || std::is_same_v<T, bool>
class SceneStorage {
public:
    SceneStorage(std::string key, T defaultValue) : key_(std::move(key)), default_(std::move(defaultValue)) {}
    SceneStorage(const SceneStorage&) = default;
    SceneStorage& operator=(const SceneStorage&) { return *this; }

    T get() const {
        std::optional<T> stored;
        if constexpr (std::is_same_v<T, bool>) stored = SceneStorageStore::boolean(key_);
        else stored = SceneStorageStore::string(key_);
        return stored.value_or(default_);
    }
    T operator*() const { return get(); }
    void set(const T& value) const {
        if constexpr (std::is_same_v<T, bool>) SceneStorageStore::setBool(key_, value);
        else SceneStorageStore::setString(key_, value);
        detail::stateDidChange();
    }
    SceneStorage& operator=(const T& value) {
        set(value);
        return *this;
    }
    Binding<T> binding() const {
        SceneStorage self = *this;
        return Binding<T>([self] { return self.get(); }, [self](const T& v) { self.set(v); });
    }
    const std::string& key() const { return key_; }

private:
    std::string key_;
    T default_;
};

} // namespace tundo::platform::ui
