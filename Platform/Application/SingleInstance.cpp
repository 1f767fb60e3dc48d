/*
 * Settles at construction whether this process is the app's one instance, and carries later
 * launches' links to it. start() connects to the bus, exports the object, then asks for the name:
 * an owner starts a thread running a GLib loop for incoming calls, while any other launch passes
 * its own links on through handOver(). Incoming calls cross from that thread to the main loop by
 * post(), so handler and waiting need no lock. ~Impl ends the loop and its thread first, and only
 * then lets go of what the thread was using.
 */
#include "Platform/Application/SingleInstance.h"

#include "Platform/Runtime/MainLoop.h"

#include <gio/gio.h>

#include <cstdlib>
#include <optional>
#include <thread>

namespace tundo::platform {

namespace {

constexpr const char* applicationInterface = "org.freedesktop.Application";
// GDBus checks a call's arguments against this description before it reaches methodCall, which is
// why methodCall unpacks them without checking types. A changed signature here needs the matching
// format string there and in handOver().
constexpr const char* applicationXml =
    "<node><interface name='org.freedesktop.Application'>"
    "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
    "<method name='Open'><arg type='as' name='uris' direction='in'/>"
    "<arg type='a{sv}' name='platform_data' direction='in'/></method>"
    "</interface></node>";
// Anyone on the session bus may call: what one call can hand over is bounded.
constexpr std::size_t maxLinksPerLaunch = 32;
constexpr std::size_t maxLinkBytes = 8192;

// RequestName's flag and answers.
constexpr guint32 doNotQueue = 4;
// Either of these two answers makes this process the first instance. Another one, such as 3 for a
// name somebody else holds, leads to handOver().
constexpr guint32 primaryOwner = 1;
constexpr guint32 alreadyOwner = 4;

// Only reads the error: the caller still has to clear it.
std::string messageOf(GError* error, const char* otherwise) {
    std::string text = error ? error->message : otherwise;
    return text;
}

// What the launcher gave this launch to pass on (focus may follow it).
GVariant* platformData() {
    // The result is a floating reference, which g_variant_new takes over through the "@a{sv}" in
    // handOver(), so nobody unrefs it. With neither variable set it is an empty dictionary, which
    // both methods still require.
    GVariantBuilder data;
    g_variant_builder_init(&data, G_VARIANT_TYPE("a{sv}"));
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id)
        g_variant_builder_add(&data, "{sv}", "desktop-startup-id", g_variant_new_string(id));
    if (const char* token = std::getenv("XDG_ACTIVATION_TOKEN"); token && *token)
        g_variant_builder_add(&data, "{sv}", "activation-token", g_variant_new_string(token));
    return g_variant_builder_end(&data);
}

} // namespace

// Held by shared_ptr so that a call posted to the main loop can keep a weak reference and find out
// whether the instance is still there.
struct SingleInstance::Impl : std::enable_shared_from_this<Impl> {
    Options options;
    Role role = Role::alone;
    std::string reason;
    GDBusConnection* connection = nullptr;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint registration = 0;
    std::thread thread;
    // The main loop's alone.
    std::function<void(std::vector<std::string>)> handler;
    std::vector<std::vector<std::string>> waiting;

    // Runs on the main loop. Until a handler is set, each launch is kept as its own entry, an
    // empty list included, since that one stands for a plain Activate.
    void deliver(std::vector<std::string> links) {
        if (handler) handler(std::move(links));
        else waiting.push_back(std::move(links));
    }

    // Runs on the bus thread, so it may not touch handler or waiting; it only builds the list and
    // posts it.
    static void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        std::vector<std::string> links;
        // Activate leaves the list empty, and that is how the handler tells it from a launch with
        // links.
        if (g_strcmp0(method, "Open") == 0) {
            GVariantIter* uris = nullptr;
            g_variant_get(parameters, "(as@a{sv})", &uris, nullptr);
            const gchar* uri = nullptr;
            // "&s" lends a pointer into the message, so emplace_back makes the copy that outlives
            // it. Links beyond a bound are skipped and the rest of the call still counts: of 40
            // short links the first 32 are kept, and a link of 8193 bytes is left out without
            // taking up one of the 32.
            while (g_variant_iter_next(uris, "&s", &uri))
                if (links.size() < maxLinksPerLaunch && std::char_traits<char>::length(uri) <= maxLinkBytes)
                    links.emplace_back(uri);
            g_variant_iter_free(uris);
        }
        std::weak_ptr<Impl> weak = static_cast<Impl*>(self)->weak_from_this();
        mainLoop().post([weak, links = std::move(links)]() mutable {
            if (auto impl = weak.lock()) impl->deliver(std::move(links));
        });
        // Answered once queued, not once handled: the launch waiting for it
        // ends while the app takes the links.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // Each early return leaves the role at alone with a reason set; the role changes only once the
    // name is owned or the owner has answered.
    void start() {
        GError* error = nullptr;
        // A connection of its own, not GLib's shared one, so that ~Impl can close it without
        // cutting off other users of the bus in this process.
        gchar* address = options.busAddress.empty() ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)
                                                    : g_strdup(options.busAddress.c_str());
        if (address)
            connection = g_dbus_connection_new_for_address_sync(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                     G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
        g_free(address);
        if (!connection) {
            reason = "no session bus: " + messageOf(error, "none found");
            g_clear_error(&error);
            return;
        }
        // Served before the name is taken, so no launch finds the name without it.
        context = g_main_context_new();
        node = g_dbus_node_info_new_for_xml(applicationXml, nullptr);
        static const GDBusInterfaceVTable vtable{&Impl::methodCall, nullptr, nullptr, {}};
        // GDBus delivers an object's calls in the context that is the thread's default at
        // registration. Pushing ours for this one call sends them to the bus thread; calls that
        // arrive before its loop runs wait in the context.
        g_main_context_push_thread_default(context);
        registration = g_dbus_connection_register_object(connection, options.objectPath.c_str(),
                                                         g_dbus_node_info_lookup_interface(node, applicationInterface),
                                                         &vtable, this, nullptr, &error);
        g_main_context_pop_thread_default(context);
        if (!registration) {
            reason = "the app's bus object was refused: " + messageOf(error, "no reason given");
            g_clear_error(&error);
            return;
        }
        // The owner may end between its answer and our call: then the name is free again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // For example, the first round answers 3, handOver() finds the owner gone, and the
            // second round gets 1: this launch becomes the first instance. If the owner is gone
            // both times, the role stays alone.
            std::optional<guint32> answer = requestName();
            if (!answer) return;
            if (*answer == primaryOwner || *answer == alreadyOwner) {
                role = Role::first;
                loop = g_main_loop_new(context, FALSE);
                thread = std::thread([this] {
                    g_main_context_push_thread_default(context);
                    g_main_loop_run(loop);
                    g_main_context_pop_thread_default(context);
                });
                return;
            }
            const HandOver handed = handOver();
            if (handed == HandOver::taken) role = Role::handedOver;
            // Only a vanished owner is worth another round. After a timeout or an error reply the
            // owner may still hold the name, so asking again would gain nothing.
            if (handed != HandOver::ownerGone) return;
        }
    }

    // Returns the bus's answer as it stands, or none with a reason set when the call itself
    // failed. Asking not to be queued matters: a queued launch could be given the name later,
    // after it had decided to run alone.
    std::optional<guint32> requestName() {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", options.name.c_str(), doNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
            int(options.timeout.count()), nullptr, &error);
        if (!reply) {
            reason = "the bus did not give the app's name: " + messageOf(error, "no answer");
            g_clear_error(&error);
            return std::nullopt;
        }
        guint32 answer = 0;
        g_variant_get(reply, "(u)", &answer);
        g_variant_unref(reply);
        return answer;
    }

    enum class HandOver { taken, ownerGone, failed };
    // Sends this launch to the owner and waits up to the timeout for its answer. No links means
    // Activate, one or more means Open.
    HandOver handOver() {
        GVariant* parameters;
        const char* method = "Activate";
        if (options.links.empty()) {
            parameters = g_variant_new("(@a{sv})", platformData());
        } else {
            method = "Open";
            GVariantBuilder uris;
            g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
            for (const auto& link : options.links) g_variant_builder_add(&uris, "s", link.c_str());
            parameters = g_variant_new("(as@a{sv})", &uris, platformData());
        }
        GError* error = nullptr;
        // NO_AUTO_START keeps the bus from launching a new process for the name when the owner has
        // just ended; the call then fails with one of the two errors tested below.
        GVariant* reply = g_dbus_connection_call_sync(connection, options.name.c_str(), options.objectPath.c_str(),
                                                      applicationInterface, method, parameters, nullptr,
                                                      G_DBUS_CALL_FLAGS_NO_AUTO_START, int(options.timeout.count()),
                                                      nullptr, &error);
        if (reply) {
            g_variant_unref(reply);
            return HandOver::taken;
        }
        const bool gone = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
        reason = "the running instance did not take the launch: " + messageOf(error, "no answer");
        g_clear_error(&error);
        return gone ? HandOver::ownerGone : HandOver::failed;
    }

    // The join must come before the connection, the node and the context go, because methodCall
    // runs on that thread with a plain pointer to this object. Each part is tested first, as
    // start() may have stopped at any stage.
    ~Impl() {
        if (loop) {
            // Through the context: a quit before the thread's loop has started would be lost.
            GSource* quit = g_idle_source_new();
            g_source_set_callback(
                quit, [](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; }, loop, nullptr);
            g_source_attach(quit, context);
            g_source_unref(quit);
            thread.join();
            g_main_loop_unref(loop);
        }
        if (registration) g_dbus_connection_unregister_object(connection, registration);
        // Comes after the object is unregistered, which still needs the connection.
        if (connection) {
            // Closing gives the name back at once.
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (node) g_dbus_node_info_unref(node);
        if (context) g_main_context_unref(context);
    }
};

// start() runs only after make_shared has finished, since weak_from_this() needs an owning
// shared_ptr. The reason is cleared for the first role because a failed first round may have left
// one behind.
SingleInstance::SingleInstance(Options options) : impl_(std::make_shared<Impl>()) {
    impl_->options = std::move(options);
    impl_->start();
    if (impl_->role == Role::first) impl_->reason.clear();
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::role() const { return impl_->role; }

const std::string& SingleInstance::reason() const { return impl_->reason; }

// Call on the main loop, where deliver() runs too. The stored launches are moved out before the
// handler is called, so the loop walks a list that a nested call cannot change.
void SingleInstance::setHandler(std::function<void(std::vector<std::string>)> handler) {
    impl_->handler = std::move(handler);
    auto waiting = std::move(impl_->waiting);
    impl_->waiting.clear();
    for (auto& links : waiting) impl_->handler(std::move(links));
}

} // namespace tundo::platform
