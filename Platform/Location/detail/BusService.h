#pragma once

// What the location layer's D-Bus services (the portal's, GeoClue's) share:
// the bus they are asked on, from a setting and as installed, and the thread
// with a GLib context of its own on which a session talks to its service.
// GIO stays in the .cpp files that include this.

#include "Platform/Config/InfoDictionary.h"

#include <gio/gio.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tundo::platform::detail {

// The setting `key`: unset (or empty) is `otherwise`, "off" is none (empty),
// anything else names the bus.
inline std::string busFromSetting(const InfoDictionary& settings, const char* key, const char* otherwise) {
    auto bus = settings.text(key);
    if (!bus || bus->empty()) return otherwise;
    if (*bus == "off") return {};
    return *bus;
}

// A service's options as `configure` installed them; any thread.
template <class Options>
class InstalledOptions {
public:
    void set(Options options) {
        std::lock_guard lock(mutex_);
        options_ = std::move(options);
    }
    Options get() const {
        std::lock_guard lock(mutex_);
        return options_;
    }

private:
    mutable std::mutex mutex_;
    Options options_;
};

// A session's thread: `launch` runs on it; `quitAndJoin` quits the context's loop once
// it runs (a quit queued before is simply drained) and waits for the thread.
struct BusThread {
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::thread thread;

    BusThread() = default;
    BusThread(const BusThread&) = delete;
    BusThread& operator=(const BusThread&) = delete;
    ~BusThread() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    template <class Run>
    void launch(Run run) {
        thread = std::thread(std::move(run));
    }
    void quitAndJoin() {
        g_main_context_invoke(
            context,
            [](gpointer l) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(l));
                return G_SOURCE_REMOVE;
            },
            loop);
        thread.join();
    }
};

} // namespace tundo::platform::detail
