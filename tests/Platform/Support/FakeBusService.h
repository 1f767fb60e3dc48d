#pragma once

// A service of the tests' own on their session bus (scripts/ctest-session
// supplies one): its own connection and GLib context, served by a thread of
// its own, under a well-known name. Header-only; GIO stays in the tests that
// include it.

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace tundo::testing {

class FakeBusService {
public:
    // Connects, lets `registerObjects` register what it serves (on the
    // service's context, so its calls are served by its thread), takes
    // `name` and starts serving. failure() says why when it could not.
    // `busAddress`: a bus of the test's own; empty, the session bus.
    FakeBusService(const char* name, const std::function<void(GDBusConnection*)>& registerObjects, const std::string& busAddress = {}) {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        gchar* address = busAddress.empty() ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)
                                            : g_strdup(busAddress.c_str());
        if (address)
            connection_ = g_dbus_connection_new_for_address_sync(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
        g_free(address);
        if (!connection_) {
            failure_ = error ? error->message : "no session bus";
            g_clear_error(&error);
            g_main_context_pop_thread_default(context_);
            return;
        }
        registerObjects(connection_);
        // Tests run side by side on one bus: a service whose name another
        // test process holds waits in the bus's queue for its turn.
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 0u),
                                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        guint32 result = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        g_clear_error(&error);
        const std::string self = g_dbus_connection_get_unique_name(connection_);
        for (int i = 0; result == 2 && i < 1200 && owner(name) != self; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (owner(name) != self) failure_ = std::string(name) + " stayed taken";
        g_main_context_pop_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }

    ~FakeBusService() {
        if (loop_) {
            // Through the context: a quit before the thread's loop has started would be lost.
            GSource* quit = g_idle_source_new();
            g_source_set_callback(
                quit, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; }, loop_, nullptr);
            g_source_attach(quit, context_);
            g_source_unref(quit);
            thread_.join();
            g_main_loop_unref(loop_);
        }
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        g_main_context_unref(context_);
    }
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    const std::string& failure() const { return failure_; }

    // Who holds `name` on the bus now; empty when nobody does.
    std::string owner(const char* name) const {
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetNameOwner", g_variant_new("(s)", name),
                                                      G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!reply) return {};
        const gchar* unique = nullptr;
        g_variant_get(reply, "(&s)", &unique);
        std::string text = unique;
        g_variant_unref(reply);
        return text;
    }
    GDBusConnection* connection() const { return connection_; }

    // Runs `work` on the service's thread and waits for it (objects
    // registered later are served there too).
    void onServiceThread(const std::function<void()>& work) {
        struct Job {
            const std::function<void()>* work;
            std::promise<void> done;
        } job{&work, {}};
        g_main_context_invoke(
            context_,
            [](gpointer data) -> gboolean {
                auto* j = static_cast<Job*>(data);
                (*j->work)();
                j->done.set_value();
                return G_SOURCE_REMOVE;
            },
            &job);
        job.done.get_future().wait();
    }

    void emit(const char* path, const char* interface, const char* signal, GVariant* parameters) {
        g_dbus_connection_emit_signal(connection_, nullptr, path, interface, signal, parameters, nullptr);
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    }

private:
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;
    std::string failure_;
};

} // namespace tundo::testing
