/*
 * Shows desktop notifications over D-Bus and reports when the user opens one. The constructor
 * subscribes to the server's action signal and starts a thread that runs a private GLib loop for
 * it; show sends a notification from the calling thread and returns its id. That id comes back
 * through onActivated when the notification is clicked. The destructor stops the thread before it
 * releases what the thread uses.
 */
#include "Platform/Push/DesktopNotifier.h"

#include "Platform/Config/AppIdentity.h"
#include "Platform/Push/PushNotificationCenter.h"

#include <gio/gio.h>

#include <thread>

namespace tundo::platform {

namespace {
constexpr const char* busName = "org.freedesktop.Notifications";
constexpr const char* objectPath = "/org/freedesktop/Notifications";
constexpr const char* interfaceName = "org.freedesktop.Notifications";
} // namespace

// The signal subscription and the thread hold plain pointers to this object, so it must outlive
// both.
struct DesktopNotifier::Impl {
    std::function<void(std::uint32_t)> onActivated;
    GDBusConnection* connection = nullptr;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    guint subscription = 0;
    std::thread thread;

    static void actionInvoked(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                              GVariant* parameters, gpointer self) {
        guint32 id = 0;
        const gchar* action = nullptr;
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
        // The "&" borrows the action's text from parameters, which is enough as it is not used
        // after this callback.
        g_variant_get(parameters, "(u&s)", &id, &action);
        // This is the action key that show registers; signals for others are ignored. The signal
        // goes to all listeners, so an id may belong to another app's notification and onActivated
        // has to recognise its own.
        if (g_strcmp0(action, "default") != 0) return;
        auto* impl = static_cast<Impl*>(self);
        // Runs on the notifier's thread, not on the one that called show, so the handler must do
        // its own locking or hand the work over.
        if (impl->onActivated) impl->onActivated(id);
    }
};

DesktopNotifier::DesktopNotifier(std::function<void(std::uint32_t)> onActivated) : impl_(std::make_unique<Impl>()) {
    impl_->onActivated = std::move(onActivated);
    GError* error = nullptr;
    impl_->connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!impl_->connection) {
        std::string message = error ? error->message : "no session bus";
        g_clear_error(&error);
        // A constructor that throws gets no destructor call; at this point there is no context,
        // loop or thread to release.
        throw PushError("no desktop notifications: " + message);
    }
    // Signals are dispatched on the context current when subscribing: our
    // own, run by our own thread, so the app's loop needs no GLib.
    impl_->context = g_main_context_new();
    // A thread default context belongs to one thread: it is pushed here just for subscribing, and
    // the new thread pushes it again for itself.
    g_main_context_push_thread_default(impl_->context);
    impl_->subscription = g_dbus_connection_signal_subscribe(impl_->connection, busName, interfaceName, "ActionInvoked",
                                                             objectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                             &Impl::actionInvoked, impl_.get(), nullptr);
    g_main_context_pop_thread_default(impl_->context);
    impl_->loop = g_main_loop_new(impl_->context, FALSE);
    impl_->thread = std::thread([impl = impl_.get()] {
        g_main_context_push_thread_default(impl->context);
        g_main_loop_run(impl->loop);
        g_main_context_pop_thread_default(impl->context);
    });
}

// Ends the subscription and the thread first, then releases the loop, the context and the
// connection they used. It must not run inside onActivated, since the thread cannot join itself.
DesktopNotifier::~DesktopNotifier() {
    g_dbus_connection_signal_unsubscribe(impl_->connection, impl_->subscription);
    g_main_loop_quit(impl_->loop);
    impl_->thread.join();
    g_main_loop_unref(impl_->loop);
    g_main_context_unref(impl_->context);
    g_object_unref(impl_->connection);
}

// Blocks the caller for up to 5 seconds and throws PushError when the server gives no valid reply.
std::uint32_t DesktopNotifier::show(const std::string& title, const std::string& body, bool sound) {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    // The list alternates keys and labels, so these two entries make one action, whose key
    // actionInvoked compares.
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "Open");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // The installed desktop entry (its name without ".desktop") and icon.
    const std::string appId(AppIdentity::id);
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(appId.c_str()));
    if (!sound) g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
    // Servers may read the body as markup; what the service sent is text.
    gchar* escaped = g_markup_escape_text(body.c_str(), -1);
    GError* error = nullptr;
    // The 0 asks for a new notification instead of replacing an earlier one, and the -1 leaves the
    // time on screen to the server. Building the parameters also uses up both builders.
    GVariant* reply = g_dbus_connection_call_sync(
        impl_->connection, busName, objectPath, interfaceName, "Notify",
        g_variant_new("(susssasa{sv}i)", "Tundo", guint32(0), appId.c_str(), title.c_str(), escaped, &actions, &hints, gint32(-1)),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    // The parameters hold their own copy of the text, so it is released here, ahead of the throw
    // below.
    g_free(escaped);
    if (!reply) {
        std::string message = error ? error->message : "no answer";
        g_clear_error(&error);
        throw PushError("the notification was not shown: " + message);
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

} // namespace tundo::platform
