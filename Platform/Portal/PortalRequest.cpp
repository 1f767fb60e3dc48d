/*
 * Asks one desktop portal method over D-Bus and waits for the answer the portal sends later as a
 * signal. ask subscribes to the expected request path, makes the call, then runs a private GLib
 * main loop until ResponseWait records a response, a cancellation or the time limit. The three
 * callbacks share one ResponseWait on the stack of ask, so they must be finished before it
 * returns. connectBus supplies the connection, and optionsWithToken builds the options that tie a
 * call to its request path.
 */
#include "Platform/Portal/detail/PortalRequest.h"

#include <atomic>

namespace tundo::platform::portal {

namespace {

constexpr const char* portalRequestInterface = "org.freedesktop.portal.Request";
// Atomic because ask may run on several threads at once; each call needs its own token, or two
// calls would listen on the same path.
std::atomic<unsigned> gRequestTokens{0};

// Takes the error by reference so that clearing it also nulls the caller's pointer. The message is
// copied first, since it belongs to the error; with no error set, the fallback text is used.
std::string requestError(GError*& error, const char* otherwise) {
    std::string message = error ? error->message : otherwise;
    g_clear_error(&error);
    return message;
}

// What the loop's callbacks leave behind for ask. If code is still empty once the loop has quit,
// there was no answer.
struct ResponseWait {
    GMainLoop* loop = nullptr;
    const Call* call = nullptr;
    std::optional<guint32> code;
    GVariant* results = nullptr;
    bool gaveUp = false;

    static void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                           gpointer self) {
        auto* w = static_cast<ResponseWait*>(self);
        // g_variant_get needs a value of exactly the type its format names, so a signal of another
        // shape is dropped and the wait goes on.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
        guint32 code = 2;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &results);
        w->code = code;
        // The "@" in the format hands over a reference of its own, so results of an earlier signal
        // are released before being replaced.
        if (w->results) g_variant_unref(w->results);
        w->results = results;
        g_main_loop_quit(w->loop);
    }
    // Polls for cancellation on the thread that runs ask. An empty cancelled function means the
    // wait ends only by a response or the time limit.
    static gboolean check(gpointer self) {
        auto* w = static_cast<ResponseWait*>(self);
        if (w->call->cancelled && w->call->cancelled()) {
            w->gaveUp = true;
            g_main_loop_quit(w->loop);
        }
        return G_SOURCE_CONTINUE;
    }
    static gboolean timedOut(gpointer self) {
        auto* w = static_cast<ResponseWait*>(self);
        w->gaveUp = true;
        g_main_loop_quit(w->loop);
        return G_SOURCE_REMOVE;
    }
};

} // namespace

// Opens a connection of its own rather than the shared one. The message bus flag makes GIO
// register with the bus, which assigns the unique name that ask builds its request path from.
GDBusConnection* connectBus(const std::string& address, std::string& why) {
    GError* error = nullptr;
    GDBusConnection* bus = nullptr;
    if (address.empty()) {
        gchar* session = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!session) {
            why = "no session bus: " + requestError(error, "none");
            return nullptr;
        }
        bus = g_dbus_connection_new_for_address_sync(
            session, GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(session);
    } else {
        bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
    }
    if (!bus) why = "the bus could not be reached: " + requestError(error, "no connection");
    return bus;
}

// Clears the source's pointer because both destructors run, and only one may drop the reference.
Response::Response(Response&& other) noexcept : failure(std::move(other.failure)), code(other.code), results(other.results) {
    other.results = nullptr;
}

Response::~Response() {
    if (results) g_variant_unref(results);
}

GVariant* optionsWithToken(const std::string& token, const std::function<void(GVariantBuilder&)>& add) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
    // The builder takes over the floating string. The finished vardict is floating too, so the
    // call it is passed to can adopt it.
    g_variant_builder_add(&b, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    if (add) add(b);
    return g_variant_builder_end(&b);
}

Response ask(GDBusConnection* bus, const Call& call) {
    Response out;
    GMainContext* context = g_main_context_new();
    // GIO delivers a subscription's signals to the context that is thread default when
    // subscribing, so this push has to come before subscribe.
    g_main_context_push_thread_default(context);
    ResponseWait wait;
    wait.loop = g_main_loop_new(context, FALSE);
    wait.call = &call;

    // Subscribed before the call, at the path the portal will use, so a
    // quick answer is not missed.
    const gchar* unique = g_dbus_connection_get_unique_name(bus);
    // The portal drops the leading colon of the caller's name and turns dots into underscores:
    // ":1.42" becomes "1_42", and with token "tundo7" the path ends in "/request/1_42/tundo7".
    std::string sender = unique ? unique + 1 : "";
    for (char& c : sender)
        if (c == '.') c = '_';
    const std::string token = "tundo" + std::to_string(++gRequestTokens);
    std::string handle = std::string(objectPath) + "/request/" + sender + "/" + token;
    auto subscribe = [&](const std::string& path) {
        return g_dbus_connection_signal_subscribe(bus, nullptr, portalRequestInterface, "Response", path.c_str(), nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, &ResponseWait::onResponse, &wait, nullptr);
    };
    guint subscription = subscribe(handle);

    GError* error = nullptr;
    // This blocks for up to 30 seconds without running our context. A response that arrives
    // meanwhile stays queued there until the loop runs.
    GVariant* reply = g_dbus_connection_call_sync(bus, service, objectPath, call.interface, call.method, call.parameters(token),
                                                  G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
    if (!reply) {
        out.failure = requestError(error, "no answer");
    } else {
        // Points into reply, so the path is copied to handle before reply is released.
        const gchar* returned = nullptr;
        g_variant_get(reply, "(&o)", &returned);
        // An older portal names the request its own way.
        if (returned && handle != returned) {
            handle = returned;
            g_dbus_connection_signal_unsubscribe(bus, subscription);
            subscription = subscribe(handle);
        }
        g_variant_unref(reply);
        GSource* poll = g_timeout_source_new(100);
        g_source_set_callback(poll, &ResponseWait::check, &wait, nullptr);
        g_source_attach(poll, context);
        // Counts from the portal's reply and not from the start of ask, so the time taken by the
        // call itself comes on top.
        GSource* limit = g_timeout_source_new(guint(call.timeout.count()));
        g_source_set_callback(limit, &ResponseWait::timedOut, &wait, nullptr);
        g_source_attach(limit, context);
        if (!wait.code) g_main_loop_run(wait.loop);
        // The sources carry a pointer to wait, so both are removed from the context before it goes
        // away. Destroying one that has already removed itself does no harm.
        g_source_destroy(poll);
        g_source_unref(poll);
        g_source_destroy(limit);
        g_source_unref(limit);
        if (!wait.code) {
            // Given up: the question goes with it.
            GVariant* closed = g_dbus_connection_call_sync(bus, service, handle.c_str(), portalRequestInterface, "Close", nullptr, nullptr,
                                                           G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            if (closed) g_variant_unref(closed);
        }
        // The reference to the results moves to out, whose destructor releases it; clearing
        // wait.results keeps the cleanup below from releasing it as well.
        out.code = wait.code;
        out.results = wait.results;
        wait.results = nullptr;
    }
    // Reached after a failed call too, since the subscription was made before it.
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    // Callbacks still queued on the context hold no reference past here.
    while (g_main_context_iteration(context, FALSE)) {
    }
    if (wait.results) g_variant_unref(wait.results);
    g_main_context_pop_thread_default(context);
    g_main_loop_unref(wait.loop);
    g_main_context_unref(context);
    return out;
}

} // namespace tundo::platform::portal
