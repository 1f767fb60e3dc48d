/*
 * Runs a GeoClue client over D-Bus for each session and turns its signals into position fixes. The
 * constructor fills in the settings and callbacks, then launches run(), which connects, obtains
 * and starts a client and stays in the main loop, from which updated() and vanished() are called.
 * A fix takes two steps: the signal names only a location object, whose properties read() then
 * fetches. Fixes and failures are reported on the session's thread, so the callbacks must be fit
 * to run there.
 */
#include "Platform/Location/GeoClueLocation.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Location/detail/BusService.h"

#include <gio/gio.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace tundo::platform {

namespace {

constexpr const char* service = "org.freedesktop.GeoClue2";
constexpr const char* managerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* managerInterface = "org.freedesktop.GeoClue2.Manager";
constexpr const char* clientInterface = "org.freedesktop.GeoClue2.Client";
constexpr const char* locationInterface = "org.freedesktop.GeoClue2.Location";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int callTimeoutMs = 5000;

detail::InstalledOptions<GeoClueOptions>& installed() {
    static detail::InstalledOptions<GeoClueOptions> options;
    return options;
}

// Leaves `error` null again, as GLib requires of an error pointer before it is handed to another
// call.
std::string takeError(GError*& error, const char* fallback) {
    std::string text = error ? error->message : fallback;
    g_clear_error(&error);
    return text;
}

} // namespace

GeoClueOptions GeoClueOptions::fromSettings(const InfoDictionary& settings) {
    GeoClueOptions options;
    options.bus = detail::busFromSetting(settings, "TundoGeoClueBus", "system");
    return options;
}

void GeoClueLocation::configure(GeoClueOptions options) { installed().set(std::move(options)); }

GeoClueOptions GeoClueLocation::options() { return installed().get(); }

// The upper bounds are inclusive: 100 metres is street, 100.5 is neighborhood. Negative values ask
// for the exact level, and NaN fails every comparison and ends as country.
GeoClueAccuracyLevel GeoClueLocation::levelFor(double metres) {
    if (metres < 0 || metres <= 10) return GeoClueAccuracyLevel::exact;
    if (metres <= 100) return GeoClueAccuracyLevel::street;
    if (metres <= 1000) return GeoClueAccuracyLevel::neighborhood;
    if (metres <= 10000) return GeoClueAccuracyLevel::city;
    return GeoClueAccuracyLevel::country;
}

// Everything D-Bus happens on the session's own thread, on a GLib context
// of its own: the app's loop needs no GLib.
struct GeoClueLocation::Session::Impl : detail::BusThread {
    GeoClueOptions options;
    GeoClueAccuracyLevel level;
    unsigned distanceThreshold;
    std::function<void(ConfiguredPosition)> onFix;
    std::function<void(std::string)> onFailure;

    GDBusConnection* connection = nullptr;
    std::string clientPath;
    guint subscription = 0;
    std::atomic<bool> failed{false};

    // The first failure wins: the exchange lets one caller through, so onFailure is called at most
    // once a session. It does not quit the main loop.
    void fail(const std::string& why) {
        if (failed.exchange(true)) return;
        if (onFailure) onFailure(why);
    }

    // Blocks the calling thread for up to callTimeoutMs. The caller owns the reply and must unref
    // it; on null, `error` is set if one was passed. A null `reply` type accepts any answer.
    GVariant* call(const char* path, const char* interface, const char* method, GVariant* parameters, const GVariantType* reply,
                   GError** error) {
        return g_dbus_connection_call_sync(connection, service, path, interface, method, parameters, reply,
                                           G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, error);
    }

    bool setProperty(const char* name, GVariant* value, GError** error) {
        // The "v" in the format takes over the floating reference of `value`, so callers pass a
        // new variant and never free it, even when the call fails.
        GVariant* reply = call(clientPath.c_str(), propertiesInterface, "Set",
                               g_variant_new("(ssv)", clientInterface, name, value), nullptr, error);
        if (!reply) return false;
        g_variant_unref(reply);
        return true;
    }

    bool connect(std::string& why) {
        GError* error = nullptr;
        std::string address;
        // "system" and "session" are looked up as the well-known buses; any other value is taken
        // as a D-Bus address itself.
        if (options.bus == "system" || options.bus == "session") {
            gchar* a = g_dbus_address_get_for_bus_sync(options.bus == "system" ? G_BUS_TYPE_SYSTEM : G_BUS_TYPE_SESSION, nullptr,
                                                       &error);
            if (!a) {
                why = "no " + options.bus + " bus: " + takeError(error, "no address");
                return false;
            }
            address = a;
            g_free(a);
        } else {
            address = options.bus;
        }
        // A private connection rather than GLib's shared one, so run() may close it without
        // cutting off other users in the process, and losing the bus does not exit the program.
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection) {
            why = "the bus could not be reached: " + takeError(error, "no connection");
            return false;
        }
        return true;
    }

    bool start(std::string& why) {
        GError* error = nullptr;
        GVariant* reply = call(managerPath, managerInterface, "GetClient", nullptr, G_VARIANT_TYPE("(o)"), &error);
        if (!reply) {
            why = "GeoClue gave no client: " + takeError(error, "no answer");
            return false;
        }
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        // "&o" only borrows the path from the reply, so it is copied before the reply is released.
        clientPath = path;
        g_variant_unref(reply);
        // Subscribed before Start, or the first fix could be missed. Signals that arrive during
        // the blocking calls below wait in the context until run() enters the loop. The path
        // limits them to this client.
        subscription = g_dbus_connection_signal_subscribe(connection, service, clientInterface, "LocationUpdated",
                                                          clientPath.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Impl::updated,
                                                          this, nullptr);
        // GeoClue wants these set before Start, the DesktopId above all. The chain stops at the
        // first refusal, so `error` is never passed on while already set.
        if (!setProperty("DesktopId", g_variant_new_string("tundo"), &error) ||
            !setProperty("RequestedAccuracyLevel", g_variant_new_uint32(static_cast<unsigned>(level)), &error) ||
            !setProperty("DistanceThreshold", g_variant_new_uint32(distanceThreshold), &error)) {
            why = "GeoClue refused the client's settings: " + takeError(error, "no answer");
            return false;
        }
        reply = call(clientPath.c_str(), clientInterface, "Start", nullptr, nullptr, &error);
        if (!reply) {
            why = "GeoClue did not start: " + takeError(error, "no answer");
            return false;
        }
        g_variant_unref(reply);
        return true;
    }

    static void updated(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        // The types are checked first because g_variant_get must not be given a format that does
        // not match the value.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oo)"))) return;
        const gchar *old = nullptr, *now = nullptr;
        g_variant_get(parameters, "(&o&o)", &old, &now);
        impl->read(now);
    }

    // A failed read drops this one fix and the session goes on; the next LocationUpdated tries
    // again.
    void read(const char* locationPath) {
        GError* error = nullptr;
        GVariant* reply = call(locationPath, propertiesInterface, "GetAll", g_variant_new("(s)", locationInterface),
                               G_VARIANT_TYPE("(a{sv})"), &error);
        if (!reply) {
            g_clear_error(&error);
            return;
        }
        GVariant* all = g_variant_get_child_value(reply, 0);
        double latitude = 0, longitude = 0, accuracy = 0;
        bool hasLatitude = g_variant_lookup(all, "Latitude", "d", &latitude);
        bool hasLongitude = g_variant_lookup(all, "Longitude", "d", &longitude);
        // Optional, unlike the coordinates: without a double of this name, accuracy stays 0.
        g_variant_lookup(all, "Accuracy", "d", &accuracy);
        g_variant_unref(all);
        g_variant_unref(reply);
        // A fix outside the earth's coordinates is no fix.
        if (!hasLatitude || !hasLongitude || !(latitude >= -90 && latitude <= 90) || !(longitude >= -180 && longitude <= 180))
            return;
        // NaN coordinates do not get this far, since the range checks are written so that a false
        // comparison rejects.
        if (onFix) onFix({{latitude, longitude}, accuracy});
    }

    // GeoClue leaving the bus ends the session.
    static void vanished(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                         gpointer self) {
        const gchar *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
        // The signal also tells of a name gaining an owner. Only an empty new owner means that
        // GeoClue is gone: from ":1.42" to "" fails the session, from "" to ":1.42" does not.
        if (g_strcmp0(name, service) == 0 && newOwner && !*newOwner) static_cast<Impl*>(self)->fail("GeoClue left the bus");
    }

    void stop() {
        // run() calls this after a failed start too. The path is empty if GetClient failed, and
        // then there is no client to stop; a client whose settings were refused is still told to
        // stop.
        if (!clientPath.empty()) {
            GVariant* reply = call(clientPath.c_str(), clientInterface, "Stop", nullptr, nullptr, nullptr);
            if (reply) g_variant_unref(reply);
        }
        if (subscription) g_dbus_connection_signal_unsubscribe(connection, subscription);
    }

    void run() {
        // GDBus delivers signals to the context that is the thread's default when they are
        // subscribed. Without this push before the subscriptions, they would go to the global
        // context and not to this loop.
        g_main_context_push_thread_default(context);
        std::string why;
        if (connect(why)) {
            // Watched before start(), so that GeoClue leaving while the client is being set up is
            // noticed once the loop runs.
            guint owner = g_dbus_connection_signal_subscribe(connection, "org.freedesktop.DBus", "org.freedesktop.DBus",
                                                             "NameOwnerChanged", "/org/freedesktop/DBus", service,
                                                             G_DBUS_SIGNAL_FLAGS_NONE, &Impl::vanished, this, nullptr);
            // The loop blocks here for the session's working life; a failed start skips it and
            // goes straight to the cleanup.
            if (start(why)) g_main_loop_run(loop);
            else fail(why);
            // Stop and the unsubscribing still need the connection, so it is closed and released
            // last.
            stop();
            g_dbus_connection_signal_unsubscribe(connection, owner);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        } else {
            fail(why);
        }
        // Signals already queued for the subscriptions are dropped here.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
    }
};

GeoClueLocation::Session::Session(GeoClueOptions options, GeoClueAccuracyLevel level, unsigned distanceThreshold,
                                  std::function<void(ConfiguredPosition)> onFix, std::function<void(std::string)> onFailure)
    : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->level = level;
    impl_->distanceThreshold = distanceThreshold;
    impl_->onFix = std::move(onFix);
    impl_->onFailure = std::move(onFailure);
    // Launched last: run() reads the fields above without a lock, so all must be set before the
    // thread exists. The raw pointer stays valid because Impl lives on the heap.
    impl_->launch([impl = impl_.get()] { impl->run(); });
}

GeoClueLocation::Session::~Session() {
    // Must come before impl_ is destroyed, since run() and the signal handlers use it through raw
    // pointers.
    impl_->quitAndJoin();
}

} // namespace tundo::platform
