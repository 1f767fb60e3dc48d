// The accessibility bridge's program side: snapshots of what the window
// shows, handed to the ATK module (detail/AtkBridge.h), and what a reader asks
// to be done, posted to the window's main loop and done there through the UI
// layer, as the user's own taps and keys would be.

#include "Platform/Accessibility/AccessibilityBridge.h"

#include "Platform/Accessibility/detail/AtkBridge.h"
#include "Platform/Config/ModuleTable.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Published.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/State.h"
#include "Platform/UI/TextEditing.h"
#include "Platform/UI/ViewHost.h"

#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tundo::platform::accessibility {

namespace {

constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kStatusMatch =
    "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
    "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.a11y.Status'";

bool turnedOff() {
    const char* off = std::getenv("NO_AT_BRIDGE");
    return off && *off && std::strcmp(off, "0") != 0;
}

bool namedBus() {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    return address && *address;
}

// Null when there is none.
GDBusConnection* sessionBus() {
    GError* error = nullptr;
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    return session;
}

// The launcher's unique name on the bus, asked without starting it (empty
// when it does not run): only its own signals say whether accessibility is
// on.
std::string launcherOwner(GDBusConnection* session) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
        g_variant_new("(s)", kLauncher), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, &error);
    std::string owner;
    if (reply) {
        const gchar* name = nullptr;
        g_variant_get(reply, "(&s)", &name);
        if (name) owner = name;
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    return owner;
}

// Whether org.a11y.Status's properties (a{sv}) say accessibility is on.
bool saysOn(GVariant* properties) {
    for (const char* name : {"IsEnabled", "ScreenReaderEnabled"}) {
        gboolean on = FALSE;
        if (g_variant_lookup(properties, name, "b", &on) && on) return true;
    }
    return false;
}

void busCall(GDBusConnection* session, const char* method, const char* rule, bool wait) {
    GVariant* arguments = g_variant_new("(s)", rule);
    if (!wait) {
        g_dbus_connection_call(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
                               arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
        return;
    }
    GError* error = nullptr;
    if (GVariant* reply = g_dbus_connection_call_sync(session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", method, arguments, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error))
        g_variant_unref(reply);
    g_clear_error(&error);
}

} // namespace

bool accessibilityBusPresent() {
    if (turnedOff()) return false;
    if (namedBus()) return true;
    GDBusConnection* session = sessionBus();
    if (!session) return false;
    const bool runs = !launcherOwner(session).empty();
    g_object_unref(session);
    return runs;
}

struct AccessibilityWatch::Impl {
    MainLoop* loop = nullptr;
    GDBusConnection* session = nullptr;
    std::string launcher; // its unique name, set before the filter is added
    guint filter = 0;
    // Taken by the first "on" seen; cleared when the watch ends (on the
    // window's thread, where the posted call runs).
    std::mutex mutex;
    std::function<void()> wanted;
    bool posted = false;

    // On GDBus's own thread, for every message the connection gets.
    static GDBusMessage* filterMessage(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
        if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL) return message;
        const std::shared_ptr<Impl>& im = *static_cast<std::shared_ptr<Impl>*>(data);
        if (g_strcmp0(g_dbus_message_get_sender(message), im->launcher.c_str()) != 0 ||
            g_strcmp0(g_dbus_message_get_path(message), kLauncherPath) != 0 ||
            g_strcmp0(g_dbus_message_get_interface(message), "org.freedesktop.DBus.Properties") != 0 ||
            g_strcmp0(g_dbus_message_get_member(message), "PropertiesChanged") != 0)
            return message;
        GVariant* body = g_dbus_message_get_body(message);
        if (!body || !g_variant_is_of_type(body, G_VARIANT_TYPE("(sa{sv}as)"))) return message;
        const gchar* interface = nullptr;
        GVariant* changed = nullptr;
        g_variant_get(body, "(&s@a{sv}@as)", &interface, &changed, nullptr);
        const bool on = g_strcmp0(interface, kStatus) == 0 && saysOn(changed);
        g_variant_unref(changed);
        if (on) {
            std::lock_guard lock(im->mutex);
            if (!im->posted && im->wanted) {
                im->posted = true;
                im->loop->post([im] {
                    std::function<void()> wanted;
                    {
                        std::lock_guard lock(im->mutex);
                        wanted = std::move(im->wanted);
                        im->wanted = nullptr;
                    }
                    if (wanted) wanted();
                });
            }
        }
        return message;
    }
};

AccessibilityWatch::AccessibilityWatch(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

AccessibilityWatch::~AccessibilityWatch() {
    Impl& im = *impl_;
    {
        std::lock_guard lock(im.mutex);
        im.wanted = nullptr;
    }
    g_dbus_connection_remove_filter(im.session, im.filter);
    busCall(im.session, "RemoveMatch", kStatusMatch, false);
    g_object_unref(im.session);
}

std::unique_ptr<AccessibilityWatch> whenAccessibilityWanted(std::function<void()> wanted) {
    if (turnedOff()) return nullptr;
    if (namedBus()) {
        wanted();
        return nullptr;
    }
    GDBusConnection* session = sessionBus();
    if (!session) return nullptr;
    // A bus that starts later is not watched for.
    std::string launcher = launcherOwner(session);
    if (launcher.empty()) {
        g_object_unref(session);
        return nullptr;
    }
    using Impl = AccessibilityWatch::Impl;
    auto im = std::make_shared<Impl>();
    im->loop = &mainLoop();
    im->session = session;
    im->launcher = std::move(launcher);
    im->wanted = std::move(wanted);
    // Watched before it is read, so a change in between is not missed.
    im->filter = g_dbus_connection_add_filter(session, &Impl::filterMessage, new std::shared_ptr<Impl>(im),
                                              [](gpointer data) { delete static_cast<std::shared_ptr<Impl>*>(data); });
    busCall(session, "AddMatch", kStatusMatch, true);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(session, kLauncher, kLauncherPath, "org.freedesktop.DBus.Properties",
                                                  "GetAll", g_variant_new("(s)", kStatus), G_VARIANT_TYPE("(a{sv})"),
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, &error);
    g_clear_error(&error);
    // A launcher that tells no status (or did not answer) is taken as on.
    bool on = true;
    if (reply) {
        GVariant* properties = g_variant_get_child_value(reply, 0);
        on = saysOn(properties);
        g_variant_unref(properties);
        g_variant_unref(reply);
    }
    auto watch = std::make_unique<AccessibilityWatch>(im);
    if (!on) return watch;
    std::function<void()> now;
    {
        std::lock_guard lock(im->mutex);
        // Turned on meanwhile: the call posted for it runs it.
        if (im->posted) return watch;
        im->posted = true;
        now = std::exchange(im->wanted, nullptr);
    }
    watch.reset();
    now();
    return nullptr;
}

struct AccessibilityBridge::Impl {
    ui::ViewHost* host = nullptr;
    MainLoop* loop = nullptr;
    std::string title;
    std::uint64_t handedRender = ~std::uint64_t(0);
    std::shared_ptr<const ui::AccessibilitySnapshot> handed;
    WindowPlace handedPlace;
    bool placed = false;
    Subscription announcements;
    // Cleared before the window's thread lets the host go: requests posted
    // from the bridge thread then do nothing.
    std::shared_ptr<std::atomic<bool>> hostAlive = std::make_shared<std::atomic<bool>>(true);
    std::atomic<std::uint64_t> updates{0};
    detail::BridgeHost callbacks;
    // The module is loaded and its bridge started on a thread of their own
    // (`loader`), so the window's thread waits for neither: what it hands
    // over meanwhile waits in `pending`, in order. `atk` and `bridge` are set
    // once before `ready`; `bridge` stays null when the module cannot be
    // loaded or another bridge runs.
    std::thread loader;
    std::mutex mutex;
    std::condition_variable readied;
    bool ready = false;
    std::vector<std::function<void()>> pending;
    const detail::AtkBridge* atk = nullptr;
    detail::Bridge* bridge = nullptr;

    // Runs `work` with the bridge once it runs (at once when it does); never without one.
    void withBridge(std::function<void()> work) {
        std::unique_lock lock(mutex);
        if (!ready) {
            pending.push_back(std::move(work));
            return;
        }
        lock.unlock();
        if (bridge) work();
    }
    // Whether it became ready by `deadline`.
    bool waitUntilReady(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        return readied.wait_until(lock, deadline, [this] { return ready; });
    }

    // On the bridge thread: done on the window's, by id, while the host is there.
    void request(detail::Request asked) {
        auto alive = hostAlive;
        ui::ViewHost* h = host;
        loop->post([alive, h, asked = std::move(asked)] {
            if (!alive->load()) return;
            using Kind = detail::Request::Kind;
            switch (asked.kind) {
            case Kind::focus: ui::focusAccessible(*h, asked.id); break;
            case Kind::action: ui::performAccessibleAction(*h, asked.id, asked.action); break;
            case Kind::text: ui::setAccessibleText(*h, asked.id, asked.text); break;
            case Kind::selection: ui::setAccessibleSelection(*h, asked.id, asked.start, asked.end); break;
            case Kind::value: ui::setAccessibleValue(*h, asked.id, asked.value); break;
            }
        });
    }
};

namespace {

// Loaded once, by the first bridge; null (said on standard error) when it
// cannot be: the window is then not on the bus.
const detail::AtkBridge* atkBridge() {
    static const detail::AtkBridge* const atk =
        loadModuleTable<detail::AtkBridge>(detail::atkBridgeModule, detail::atkBridgeEntry, "the window is not on the accessibility bus");
    return atk;
}

} // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityBridge::start(ui::ViewHost& host, std::string title) {
    if (!accessibilityBusPresent()) return nullptr;
    return std::unique_ptr<AccessibilityBridge>(new AccessibilityBridge(host, std::move(title)));
}

AccessibilityBridge::AccessibilityBridge(ui::ViewHost& host, std::string title) : impl_(std::make_shared<Impl>()) {
    Impl& im = *impl_;
    im.host = &host;
    im.loop = &mainLoop();
    im.title = title;
    im.callbacks = {
        .context = &im,
        .request = [](void* context, detail::Request asked) { static_cast<Impl*>(context)->request(std::move(asked)); },
        .sentenceAround = &ui::editing::sentenceAround,
    };
    // Loading ATK and offering the app to the bus (a few D-Bus round trips)
    // take a dozen milliseconds: not the window's.
    im.loader = std::thread([&im, title] {
        const detail::AtkBridge* atk = atkBridge();
        // Null when one runs already: ATK's root and types are the process's.
        detail::Bridge* bridge = atk ? atk->start(&im.callbacks, title) : nullptr;
        std::lock_guard lock(im.mutex);
        im.atk = atk;
        im.bridge = bridge;
        if (bridge)
            for (auto& work : im.pending) work();
        im.pending.clear();
        im.ready = true;
        im.readied.notify_all();
    });
    // The app's announcements, as they are posted (on the window's thread).
    im.announcements = ui::accessibilityAnnouncements().connect(
        [&im](const std::string& message) { im.withBridge([&im, message] { im.atk->announce(im.bridge, message); }); });
}

AccessibilityBridge::~AccessibilityBridge() {
    Impl& im = *impl_;
    im.announcements = Subscription();
    im.hostAlive->store(false);
    im.loader.join();
    if (im.bridge) im.atk->stop(im.bridge);
}

void AccessibilityBridge::update(const WindowPlace& place) {
    Impl& im = *impl_;
    const std::uint64_t render = im.host->renderCount();
    if (render == im.handedRender && im.placed && place == im.handedPlace) return;
    im.handedRender = render;
    im.handedPlace = place;
    im.placed = true;
    auto snapshot = std::make_shared<const ui::AccessibilitySnapshot>(ui::accessibilitySnapshot(*im.host, im.title));
    ++im.updates;
    im.handed = snapshot;
    im.withBridge([&im, snapshot = std::move(snapshot), place] { im.atk->apply(im.bridge, snapshot, place); });
}

void AccessibilityBridge::setTitle(std::string title) {
    impl_->title = std::move(title);
    impl_->handedRender = ~std::uint64_t(0);
}

void AccessibilityBridge::setActive(bool active) {
    Impl& im = *impl_;
    im.withBridge([&im, active] { im.atk->activate(im.bridge, active); });
}

bool AccessibilityBridge::snoopKey(const KeyEvent& key) {
    Impl& im = *impl_;
    {
        // No listener is there before the bridge runs.
        std::lock_guard lock(im.mutex);
        if (!im.ready || !im.bridge) return false;
    }
    if (!im.atk->listensToKeys(im.bridge)) return false;
    return im.atk->snoopKey(im.bridge, key, keyWait);
}

std::uint64_t AccessibilityBridge::updates() const { return impl_->updates; }
std::shared_ptr<const ui::AccessibilitySnapshot> AccessibilityBridge::handed() const { return impl_->handed; }
bool AccessibilityBridge::settle(std::chrono::milliseconds timeout) {
    Impl& im = *impl_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!im.waitUntilReady(deadline) || !im.bridge) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return im.atk->settle(im.bridge, std::max(left, std::chrono::milliseconds(0)));
}
bool AccessibilityBridge::registered() const {
    Impl& im = *impl_;
    {
        // As long as the bus takes to answer.
        std::unique_lock lock(im.mutex);
        im.readied.wait(lock, [&im] { return im.ready; });
    }
    return im.bridge && im.atk->registered(im.bridge);
}

} // namespace tundo::platform::accessibility
