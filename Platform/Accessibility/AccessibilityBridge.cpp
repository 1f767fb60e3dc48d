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
#include <thread>
#include <vector>

namespace tundo::platform::accessibility {

bool accessibilityBusPresent() {
    if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "0") != 0 && *off) return false;
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address) return true;
    // Asked without starting it: the bus launcher's name has an owner.
    GError* error = nullptr;
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!session) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "NameHasOwner", g_variant_new("(s)", "org.a11y.Bus"), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, &error);
    bool owned = false;
    if (reply) {
        gboolean has = FALSE;
        g_variant_get(reply, "(b)", &has);
        owned = has;
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(session);
    return owned;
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
