/*
 * Plays the desktop portal for a test: it answers D-Bus calls from a fixed script and counts what
 * was asked of it. Calls arrive in method and property reads in get, both handed the FakePortal as
 * user data, and they read script_, raise the counters and send signals over the connection of
 * bus_. Permission answers travel as a Response signal on a request path worked out from the
 * caller's name and token, and that signal leaves before the method's own reply. A client
 * therefore has to subscribe to the path before it calls.
 */
#pragma once

// A desktop portal of the tests' own on a bus of their own (a bare
// PrivateSessionBus: on the shared one, a call that found no portal there
// would start the real one): the camera's
// interface (whether a camera is there, the answer to AccessCamera, and a
// PipeWire remote: a connection to the PipeWire socket the test names) and
// the location's (the answer to Start, then one fix). Header-only; GIO stays
// in the tests that include it.

#include "tests/Platform/Support/FakeBusService.h"

#include <gio/gunixfdlist.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace tundo::testing {

class FakePortal {
public:
    struct Script {
        bool cameraPresent = true;
        // Goes out unchanged as the code of the Response signal that follows AccessCamera. It does
        // not affect OpenPipeWireRemote, which depends on the socket alone.
        guint32 cameraAnswer = 0;
        // The PipeWire socket OpenPipeWireRemote connects to.
        std::string pipeWireSocket;
        // Sent as the Response code for Start. Only 0 is followed by a LocationUpdated signal
        // carrying the three numbers below; with another code they are not sent.
        guint32 locationAnswer = 0;
        double latitude = 0, longitude = 0, accuracy = 0;
    };

    FakePortal(Script script, std::string busAddress) : script_(std::move(script)), address_(std::move(busAddress)) {}
    ~FakePortal() { g_dbus_node_info_unref(info_); }

    const std::string& failure() const { return bus_.failure(); }
    int accessAsked() const { return accessAsked_; }
    int locationStarted() const { return locationStarted_; }
    int sessionsClosed() const { return sessionsClosed_; }

private:
    // Builds the object path a client can work out before it calls: the sender's unique name
    // without its leading colon and with dots turned to underscores, then the token. Sender
    // ":1.42" with kind "request" and token "abc" gives
    // /org/freedesktop/portal/desktop/request/1_42/abc. Both sides must apply the same rule, or
    // the Response goes to a path where no one listens.
    static std::string requestPath(const gchar* sender, const char* kind, const std::string& token) {
        std::string s = sender ? sender + 1 : "";
        for (char& c : s)
            if (c == '.') c = '_';
        return std::string("/org/freedesktop/portal/desktop/") + kind + "/" + s + "/" + token;
    }
    // The "&s" format borrows the text from options, and the returned std::string copies it, so
    // callers may unref options right after. A key that is missing or holds another type gives
    // "t".
    static std::string token(GVariant* options, const char* key) {
        const gchar* t = nullptr;
        return g_variant_lookup(options, key, "&s", &t) ? t : "t";
    }

    void answer(const std::string& path, guint32 code) {
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        // The null destination broadcasts the signal to whoever subscribed to this path.
        // g_variant_new ends the results builder, here with no entries, and the emit call takes
        // the floating tuple, so nothing is left to free.
        g_dbus_connection_emit_signal(bus_.connection(), nullptr, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                      g_variant_new("(ua{sv})", code, &results), nullptr);
    }

    // Returns a connected descriptor that the caller owns, or -1 when the socket cannot be made or
    // connected; a descriptor that failed to connect is closed first.
    int connectPipeWire() const {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than sun_path holds; the zeroed address supplies the
        // terminator, and a longer path is cut.
        std::strncpy(address.sun_path, script_.pipeWireSocket.c_str(), sizeof address.sun_path - 1);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
        return fd;
    }

    static void method(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface, const gchar* name,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user) {
        auto* self = static_cast<FakePortal*>(user);
        if (g_strcmp0(name, "AccessCamera") == 0) {
            ++self->accessAsked_;
            // "@a{sv}" hands out a new reference to the options, so it is dropped once the token
            // has been copied into the path.
            GVariant* options = nullptr;
            g_variant_get(parameters, "(@a{sv})", &options);
            std::string request = requestPath(sender, "request", token(options, "handle_token"));
            g_variant_unref(options);
            // The Response is emitted before the reply that carries the request path, so a client
            // that subscribes only after reading the reply has missed it.
            self->answer(request, self->script_.cameraAnswer);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        } else if (g_strcmp0(name, "OpenPipeWireRemote") == 0) {
            int fd = self->connectPipeWire();
            if (fd < 0) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.Failed", "no PipeWire");
                return;
            }
            // The list takes over the descriptor and closes it when it is freed, so there is no
            // close here. The 0 in the reply is an index into this list, not a descriptor number.
            GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);
            g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", 0), fds);
            g_object_unref(fds);
        } else if (g_strcmp0(name, "CreateSession") == 0) {
            GVariant* options = nullptr;
            g_variant_get(parameters, "(@a{sv})", &options);
            std::string session = requestPath(sender, "session", token(options, "session_handle_token"));
            g_variant_unref(options);
            static const GDBusInterfaceVTable sessionTable{&FakePortal::method, nullptr, nullptr, {}};
            // Each session becomes an object of its own at the path just built, served by the same
            // method handler. interfaces[2] is the Session interface, the third in the XML below;
            // the table has no property getter because that interface declares no properties.
            g_dbus_connection_register_object(self->bus_.connection(), session.c_str(), self->info_->interfaces[2], &sessionTable,
                                              self, nullptr, nullptr);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", session.c_str()));
        } else if (g_strcmp0(name, "Start") == 0) {
            ++self->locationStarted_;
            const gchar* session = nullptr;
            const gchar* parent = nullptr;
            GVariant* options = nullptr;
            // session and parent are borrowed from parameters and hold only while this call runs;
            // options is a reference of its own and is released below.
            g_variant_get(parameters, "(&o&s@a{sv})", &session, &parent, &options);
            std::string request = requestPath(sender, "request", token(options, "handle_token"));
            g_variant_unref(options);
            self->answer(request, self->script_.locationAnswer);
            if (self->script_.locationAnswer == 0) {
                GVariantBuilder fix;
                g_variant_builder_init(&fix, G_VARIANT_TYPE_VARDICT);
                g_variant_builder_add(&fix, "{sv}", "Latitude", g_variant_new_double(self->script_.latitude));
                g_variant_builder_add(&fix, "{sv}", "Longitude", g_variant_new_double(self->script_.longitude));
                g_variant_builder_add(&fix, "{sv}", "Accuracy", g_variant_new_double(self->script_.accuracy));
                // The one fix follows the Response and precedes the reply to Start. It comes from
                // the portal's main object and names its session in the first argument, which is
                // how a client tells its own updates apart.
                g_dbus_connection_emit_signal(self->bus_.connection(), nullptr, "/org/freedesktop/portal/desktop",
                                              "org.freedesktop.portal.Location", "LocationUpdated",
                                              g_variant_new("(oa{sv})", session, &fix), nullptr);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        } else if (g_strcmp0(name, "Close") == 0 && g_strcmp0(interface, "org.freedesktop.portal.Session") == 0) {
            // Only counts: the session object stays registered, so a second Close on the same path
            // counts again.
            ++self->sessionsClosed_;
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            (void)path;
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", name);
        }
    }

    // Serves the Camera interface's two properties: IsCameraPresent from the script, and 1 for
    // version, the only other one declared.
    static GVariant* get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**, gpointer user) {
        auto* self = static_cast<FakePortal*>(user);
        if (g_strcmp0(name, "IsCameraPresent") == 0) return g_variant_new_boolean(self->script_.cameraPresent);
        return g_variant_new_uint32(1);
    }

    Script script_;
    std::string address_;
    // Atomic, so that a test can read the counts whichever thread the bus runs method on.
    std::atomic<int> accessAsked_{0}, locationStarted_{0}, sessionsClosed_{0};
    // The order of the interfaces matters: Camera and Location, at 0 and 1, are registered on the
    // portal's main object when the bus starts, and CreateSession takes Session from index 2. It
    // is also declared before bus_, whose callback reads it.
    GDBusNodeInfo* info_ = g_dbus_node_info_new_for_xml(
        "<node>"
        "<interface name='org.freedesktop.portal.Camera'>"
        "<method name='AccessCamera'><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='OpenPipeWireRemote'><arg type='a{sv}' direction='in'/><arg type='h' direction='out'/></method>"
        "<property name='IsCameraPresent' type='b' access='read'/><property name='version' type='u' access='read'/></interface>"
        "<interface name='org.freedesktop.portal.Location'>"
        "<method name='CreateSession'><arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='Start'><arg type='o' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
        "<arg type='o' direction='out'/></method>"
        "<signal name='LocationUpdated'><arg type='o'/><arg type='a{sv}'/></signal></interface>"
        "<interface name='org.freedesktop.portal.Session'><method name='Close'/></interface>"
        "</node>",
        nullptr);
    // Last: it stops serving before the rest goes.
    FakeBusService bus_{"org.freedesktop.portal.Desktop", [this](GDBusConnection* connection) {
                            static const GDBusInterfaceVTable table{&FakePortal::method, &FakePortal::get, nullptr, {}};
                            // Covers Camera and Location only; Session objects appear later, one
                            // for each CreateSession.
                            for (int i = 0; i < 2; ++i)
                                g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop", info_->interfaces[i],
                                                                  &table, this, nullptr, nullptr);
                        },
                        address_};
};

} // namespace tundo::testing
