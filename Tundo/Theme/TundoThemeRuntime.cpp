/*
 * Keeps one palette behind a lazily loaded, process-wide state. A read before any setCurrent loads
 * the stored choice; setCurrent marks the state as loaded, so that step is then skipped.
 */
#include "Tundo/Theme/TundoThemeRuntime.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Tundo/Theme/ThemeCatalog.h"

#include <atomic>
#include <mutex>

namespace tundo {

namespace {

struct RuntimeState {
    std::mutex mutex;
    std::atomic<bool> loaded{false};
    TundoThemePalette palette;
};

RuntimeState& state() {
    static RuntimeState s;
    return s;
}

} // namespace

const TundoThemePalette& TundoThemeRuntime::current() {
    RuntimeState& s = state();
    // Double-checked: the acquire load pairs with the release store, so a thread that sees
    // `loaded` also sees the finished palette. The second test, under the lock, keeps a racing
    // reader from loading again.
    if (!s.loaded.load(std::memory_order_acquire)) {
        std::lock_guard lock(s.mutex);
        if (!s.loaded.load(std::memory_order_relaxed)) {
            auto stored = platform::UserDefaults::standard().string(preferredThemeKey);
            s.palette = ThemeCatalog::palette(stored ? std::optional<std::string_view>(*stored) : std::nullopt);
            s.loaded.store(true, std::memory_order_release);
        }
    }
    // A reference to the shared palette, read without the lock: a later setCurrent changes what it
    // shows.
    return s.palette;
}

void TundoThemeRuntime::setCurrent(const TundoThemePalette& palette) {
    RuntimeState& s = state();
    std::lock_guard lock(s.mutex);
    s.palette = palette;
    s.loaded.store(true, std::memory_order_release);
}

void TundoThemeRuntime::unload() {
    RuntimeState& s = state();
    std::lock_guard lock(s.mutex);
    s.loaded.store(false, std::memory_order_release);
}

} // namespace tundo
