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
#include <cstdlib>
#include <cstring>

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
    const detail::AtkBridge* atk = nullptr;
    detail::BridgeHost callbacks;
    detail::Bridge* bridge = nullptr;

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
    if (!accessibilityBusPresent() || !atkBridge()) return nullptr;
    std::unique_ptr<AccessibilityBridge> made(new AccessibilityBridge(host, std::move(title)));
    if (!made->impl_->bridge) return nullptr;
    return made;
}

AccessibilityBridge::AccessibilityBridge(ui::ViewHost& host, std::string title) : impl_(std::make_shared<Impl>()) {
    Impl& im = *impl_;
    im.host = &host;
    im.loop = &mainLoop();
    im.title = title;
    im.atk = atkBridge();
    im.callbacks = {
        .context = &im,
        .request = [](void* context, detail::Request asked) { static_cast<Impl*>(context)->request(std::move(asked)); },
        .sentenceAround = &ui::editing::sentenceAround,
    };
    im.bridge = im.atk->start(&im.callbacks, title);
    if (!im.bridge) return;  // one runs already: ATK's root and types are the process's
    // The app's announcements, as they are posted (on the window's thread).
    im.announcements = ui::accessibilityAnnouncements().connect([&im](const std::string& message) { im.atk->announce(im.bridge, message); });
}

AccessibilityBridge::~AccessibilityBridge() {
    Impl& im = *impl_;
    im.announcements = Subscription();
    im.hostAlive->store(false);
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
    im.atk->apply(im.bridge, std::move(snapshot), place);
}

void AccessibilityBridge::setTitle(std::string title) {
    impl_->title = std::move(title);
    impl_->handedRender = ~std::uint64_t(0);
}

void AccessibilityBridge::setActive(bool active) { impl_->atk->activate(impl_->bridge, active); }

bool AccessibilityBridge::snoopKey(const KeyEvent& key) {
    Impl& im = *impl_;
    if (!im.atk->listensToKeys(im.bridge)) return false;
    return im.atk->snoopKey(im.bridge, key, keyWait);
}

std::uint64_t AccessibilityBridge::updates() const { return impl_->updates; }
std::shared_ptr<const ui::AccessibilitySnapshot> AccessibilityBridge::handed() const { return impl_->handed; }
bool AccessibilityBridge::settle(std::chrono::milliseconds timeout) { return impl_->atk->settle(impl_->bridge, timeout); }
bool AccessibilityBridge::registered() const { return impl_->atk->registered(impl_->bridge); }

} // namespace tundo::platform::accessibility
