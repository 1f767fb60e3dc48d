/*
 * Runs a location session with the desktop portal over D-Bus and turns its signals into position
 * fixes. Each session has a worker thread that connects, subscribes to updates, creates and starts
 * the portal session, then sits in a GLib main loop until the portal closes it or the owner
 * destroys it. Fixes and the single end notice are called back on that worker thread. A refusal by
 * the person is also remembered in a process-wide flag that outlives the session.
 */
#include "Platform/Location/PortalLocation.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Location/detail/BusService.h"
#include "Platform/Portal/detail/PortalRequest.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace tundo::platform {

namespace {

constexpr const char* locationPortalInterface = "org.freedesktop.portal.Location";
constexpr const char* sessionPortalInterface = "org.freedesktop.portal.Session";

detail::InstalledOptions<PortalLocationOptions>& installedPortal() {
    static detail::InstalledOptions<PortalLocationOptions> options;
    return options;
}
// Shared by all sessions and read from other threads, hence atomic; it stays set until
// forgetRefusal() clears it.
std::atomic<bool> gPortalRefused{false};
// Numbers the session tokens, so that two sessions of this process never ask for the same object
// path.
std::atomic<unsigned> gPortalSessions{0};

// The portal's accuracy (0 none … 5 exact) for GeoClue's level.
guint32 portalAccuracy(GeoClueAccuracyLevel level) {
    switch (level) {
    case GeoClueAccuracyLevel::none: return 0;
    case GeoClueAccuracyLevel::country: return 1;
    case GeoClueAccuracyLevel::city: return 2;
    case GeoClueAccuracyLevel::neighborhood: return 3;
    case GeoClueAccuracyLevel::street: return 4;
    case GeoClueAccuracyLevel::exact: return 5;
    }
    // Reached only by a value outside the enumerators, which is treated as exact.
    return 5;
}

// Errors that say the portal, or its location interface, is not there.
bool portalAbsent(const GError* error) {
    // Separates "unavailable" from "failed" for the caller of CreateSession; a null error counts
    // as not absent.
    return error && (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
                     g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER));
}

} // namespace

PortalLocationOptions PortalLocationOptions::fromSettings(const InfoDictionary& settings) {
    PortalLocationOptions options;
    options.bus = detail::busFromSetting(settings, "TundoLocationPortalBus", "session");
    return options;
}

void PortalLocation::configure(PortalLocationOptions options) { installedPortal().set(std::move(options)); }

PortalLocationOptions PortalLocation::options() { return installedPortal().get(); }

bool PortalLocation::refused() { return gPortalRefused; }
void PortalLocation::forgetRefusal() { gPortalRefused = false; }

// Everything D-Bus happens on the session's own thread, on a GLib context of
// its own.
struct PortalLocation::Session::Impl : detail::BusThread {
    PortalLocationOptions options;
    GeoClueAccuracyLevel level;
    unsigned distanceThreshold;
    std::function<void(ConfiguredPosition)> onFix;
    std::function<void(End)> onEnd;

    // Opened, used and released on the worker thread only, within run().
    GDBusConnection* connection = nullptr;
    std::string sessionPath;
    std::atomic<bool> ended{false};
    // Set by the destructor on the owner's thread and polled by the worker, both while it waits
    // for the portal's answer and before it enters the loop.
    std::atomic<bool> stopping{false};

    void end(End how) {
        // The first end wins: exchange returns the old value, so a later failure or close cannot
        // call onEnd a second time.
        if (ended.exchange(true)) return;
        if (onEnd) onEnd(how);
    }

    static void updated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        // g_variant_get requires a matching type, so a signal of another shape is dropped before
        // unpacking.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oa{sv})"))) return;
        const gchar* session = nullptr;
        GVariant* location = nullptr;
        // "&o" borrows the path from parameters, while "@a{sv}" hands over a new reference to the
        // dictionary, which is released once the numbers are read.
        g_variant_get(parameters, "(&o@a{sv})", &session, &location);
        double latitude = 0, longitude = 0, accuracy = 0;
        bool hasLatitude = g_variant_lookup(location, "Latitude", "d", &latitude);
        bool hasLongitude = g_variant_lookup(location, "Longitude", "d", &longitude);
        // The result is not checked: without an "Accuracy" entry the fix is still reported, with
        // accuracy 0.
        g_variant_lookup(location, "Accuracy", "d", &accuracy);
        g_variant_unref(location);
        // Updates are matched by the session they name, since the subscription itself filters only
        // on the portal's object path. The negated range tests that follow also reject NaN, which
        // fails every comparison.
        if (impl->sessionPath != session) return;
        // A fix outside the earth's coordinates is no fix.
        if (!hasLatitude || !hasLongitude || !(latitude >= -90 && latitude <= 90) || !(longitude >= -180 && longitude <= 180))
            return;
        if (impl->onFix && !impl->stopping) impl->onFix({{latitude, longitude}, accuracy});
    }

    // The portal's own end of the session (it was closed under us).
    static void closed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        impl->end(End::failed);
        // Lets run() leave the loop and go on to its cleanup on this same thread.
        g_main_loop_quit(impl->loop);
    }

    // Creates and starts the session; false when it ended meanwhile.
    bool start() {
        GError* error = nullptr;
        const std::string token = "tundo_location" + std::to_string(++gPortalSessions);
        // The session path is worked out in advance from the connection's unique name, without its
        // colon and with dots replaced: ":1.42" and token "tundo_location1" give
        // "/session/1_42/tundo_location1" below the portal's object path.
        const gchar* unique = g_dbus_connection_get_unique_name(connection);
        std::string sender = unique ? unique + 1 : "";
        for (char& c : sender)
            if (c == '.') c = '_';
        sessionPath = std::string(portal::objectPath) + "/session/" + sender + "/" + token;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(token.c_str()));
        g_variant_builder_add(&options, "{sv}", "distance-threshold", g_variant_new_uint32(distanceThreshold));
        g_variant_builder_add(&options, "{sv}", "accuracy", g_variant_new_uint32(portalAccuracy(level)));
        // The call takes over the floating parameters, which in turn consume the builder, so
        // neither is freed here. It blocks the worker for at most 10000 ms.
        GVariant* reply = g_dbus_connection_call_sync(connection, portal::service, portal::objectPath, locationPortalInterface,
                                                      "CreateSession", g_variant_new("(a{sv})", &options), G_VARIANT_TYPE("(o)"),
                                                      G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
        if (!reply) {
            end(portalAbsent(error) ? End::unavailable : End::failed);
            g_clear_error(&error);
            return false;
        }
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        // The path the portal returns replaces the predicted one. It is copied before the reply is
        // released, because "&o" only borrows from it.
        sessionPath = path;
        g_variant_unref(reply);
        // Start is answered separately from the method call, possibly after the person has been
        // asked. The main loop is not running yet, so the stop flag is passed in as the way to
        // give up.
        portal::Response answer = portal::ask(
            connection, {.interface = locationPortalInterface,
                         .method = "Start",
                         .parameters =
                             [this](const std::string& requestToken) {
                                 return g_variant_new("(os@a{sv})", sessionPath.c_str(), "", portal::optionsWithToken(requestToken));
                             },
                         .cancelled = [this] { return stopping.load(); }});
        if (!answer.failure.empty() || !answer.code) {
            end(End::failed);
            return false;
        }
        // 1: the person said no; 2: the desktop ended it otherwise (a
        // refusal it keeps, or no location service behind it).
        if (*answer.code == 1) {
            // Set before end(), so that a callback that checks refused() already sees the refusal.
            gPortalRefused = true;
            end(End::refused);
            return false;
        }
        if (*answer.code != 0) {
            end(End::failed);
            return false;
        }
        return true;
    }

    void close() {
        // Also runs after a failed start(), with whichever path was known last. Errors are
        // ignored, and the 2000 ms limit bounds how long teardown waits.
        if (sessionPath.empty()) return;
        GVariant* reply = g_dbus_connection_call_sync(connection, portal::service, sessionPath.c_str(), sessionPortalInterface, "Close",
                                                      nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
    }

    void run() {
        // GDBus delivers signals to the context that is thread-default when subscribing, so this
        // must come before the subscriptions for the callbacks to run on this thread.
        g_main_context_push_thread_default(context);
        std::string why;
        connection = portal::connectBus(options.bus == "session" ? std::string() : options.bus, why);
        if (connection) {
            // Subscribed before start(), so a first fix sent right after the session starts is not
            // missed.
            guint updates = g_dbus_connection_signal_subscribe(connection, portal::service, locationPortalInterface, "LocationUpdated",
                                                               portal::objectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Impl::updated,
                                                               this, nullptr);
            guint closing = 0;
            if (start()) {
                // Waits for start() because the filter needs the final session path.
                closing = g_dbus_connection_signal_subscribe(connection, portal::service, sessionPortalInterface, "Closed",
                                                             sessionPath.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Impl::closed,
                                                             this, nullptr);
                // A stop requested during start() skips the loop and goes straight to cleanup.
                if (!stopping) g_main_loop_run(loop);
            }
            close();
            g_dbus_connection_signal_unsubscribe(connection, updates);
            if (closing) g_dbus_connection_signal_unsubscribe(connection, closing);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        } else {
            end(End::unavailable);
        }
        // Signals already queued for the subscriptions are dropped here.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
    }
};

PortalLocation::Session::Session(PortalLocationOptions options, GeoClueAccuracyLevel level, unsigned distanceThreshold,
                                 std::function<void(ConfiguredPosition)> onFix, std::function<void(End)> onEnd)
    : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->level = level;
    impl_->distanceThreshold = distanceThreshold;
    impl_->onFix = std::move(onFix);
    impl_->onEnd = std::move(onEnd);
    // Launched last: the thread reads these fields as soon as it runs. The raw pointer stays valid
    // because the destructor joins the thread before impl_ is released.
    impl_->launch([impl = impl_.get()] { impl->run(); });
}

PortalLocation::Session::~Session() {
    // The flag goes first, so a worker still in start() sees the stop even though no loop is
    // running to be quit.
    impl_->stopping = true;
    impl_->quitAndJoin();
}

} // namespace tundo::platform
