#include "Platform/Files/DesktopFileDialog.h"

#include "Platform/Runtime/Completion.h"

#include <gio/gio.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace tundo::platform::files {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* chooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* requestInterface = "org.freedesktop.portal.Request";

std::mutex gDialogMutex;
std::string gParent;
std::string gAddress;
DesktopFileDialog gDialog;
std::atomic<bool> gMissing{false};
std::atomic<unsigned> gTokens{0};

DialogAnswer unavailable(std::string reason) {
    DialogAnswer a;
    a.outcome = DialogAnswer::Outcome::unavailable;
    a.reason = std::move(reason);
    return a;
}

std::string takeMessage(GError*& error, const char* otherwise) {
    std::string message = error ? error->message : otherwise;
    g_clear_error(&error);
    return message;
}

GVariant* filterVariant(const DialogFilter& f) {
    GVariantBuilder rules;
    g_variant_builder_init(&rules, G_VARIANT_TYPE("a(us)"));
    for (const auto& m : f.mimeTypes) g_variant_builder_add(&rules, "(us)", guint32(1), m.c_str());
    for (const auto& p : f.patterns) g_variant_builder_add(&rules, "(us)", guint32(0), p.c_str());
    return g_variant_new("(sa(us))", f.name.c_str(), &rules);
}

GVariant* requestOptions(const DialogRequest& r, const std::string& token) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&b, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&b, "{sv}", "modal", g_variant_new_boolean(TRUE));
    if (r.mode == ChooserMode::open) g_variant_builder_add(&b, "{sv}", "multiple", g_variant_new_boolean(r.multiple));
    if (!r.filters.empty()) {
        GVariantBuilder filters;
        g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
        for (const auto& f : r.filters) g_variant_builder_add_value(&filters, filterVariant(f));
        g_variant_builder_add(&b, "{sv}", "filters", g_variant_builder_end(&filters));
        g_variant_builder_add(&b, "{sv}", "current_filter", filterVariant(r.filters.front()));
    }
    if (!r.folder.empty()) g_variant_builder_add(&b, "{sv}", "current_folder", g_variant_new_bytestring(r.folder.c_str()));
    if (r.mode == ChooserMode::save && !r.suggestedName.empty())
        g_variant_builder_add(&b, "{sv}", "current_name", g_variant_new_string(r.suggestedName.c_str()));
    return g_variant_builder_end(&b);
}

// One request, on its own thread: the call, then the wait for the dialog's
// Response signal on a main context of the thread's own.
struct PortalRequest {
    DialogRequest request;
    std::string parent;
    std::string address;
    Completer<DialogAnswer> done;

    GMainLoop* loop = nullptr;
    std::optional<guint32> response;
    GVariant* results = nullptr;

    static void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                           gpointer self) {
        auto* r = static_cast<PortalRequest*>(self);
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
        guint32 code = 2;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &results);
        r->response = code;
        if (r->results) g_variant_unref(r->results);
        r->results = results;
        g_main_loop_quit(r->loop);
    }

    static gboolean checkCancelled(gpointer self) {
        auto* r = static_cast<PortalRequest*>(self);
        if (r->done.isCompleted()) g_main_loop_quit(r->loop);
        return G_SOURCE_CONTINUE;
    }

    void run() {
        GError* error = nullptr;
        GDBusConnection* bus = nullptr;
        if (address.empty()) {
            bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        } else {
            bus = g_dbus_connection_new_for_address_sync(
                address.c_str(),
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
        }
        if (!bus) {
            done.resolve(unavailable("no session bus: " + takeMessage(error, "none")));
            return;
        }
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        loop = g_main_loop_new(context, FALSE);

        // Subscribed before the call, at the path the portal will use, so a
        // quick answer is not missed.
        std::string sender = g_dbus_connection_get_unique_name(bus) ? g_dbus_connection_get_unique_name(bus) + 1 : "";
        for (char& c : sender)
            if (c == '.') c = '_';
        const std::string token = "tundo" + std::to_string(++gTokens);
        std::string handle = std::string(portalPath) + "/request/" + sender + "/" + token;
        auto subscribe = [&](const std::string& path) {
            return g_dbus_connection_signal_subscribe(bus, nullptr, requestInterface, "Response", path.c_str(), nullptr,
                                                      G_DBUS_SIGNAL_FLAGS_NONE, &PortalRequest::onResponse, this, nullptr);
        };
        guint subscription = subscribe(handle);

        GVariant* reply = g_dbus_connection_call_sync(
            bus, portalName, portalPath, chooserInterface, request.mode == ChooserMode::save ? "SaveFile" : "OpenFile",
            g_variant_new("(ss@a{sv})", parent.c_str(), request.title.c_str(), requestOptions(request, token)), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
        std::optional<DialogAnswer> answer;
        if (!reply) {
            answer = unavailable("no file dialog: " + takeMessage(error, "no answer"));
        } else {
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
            g_source_set_callback(poll, &PortalRequest::checkCancelled, this, nullptr);
            g_source_attach(poll, context);
            if (!response) g_main_loop_run(loop);
            g_source_destroy(poll);
            g_source_unref(poll);
            if (!response) {
                // The awaiting task is gone: the dialog goes with it.
                g_dbus_connection_call_sync(bus, portalName, handle.c_str(), requestInterface, "Close", nullptr, nullptr,
                                            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
            } else if (*response == 0) {
                DialogAnswer chosen;
                chosen.outcome = DialogAnswer::Outcome::chosen;
                const gchar** uris = nullptr;
                if (results && g_variant_lookup(results, "uris", "^a&s", &uris)) {
                    for (const gchar** u = uris; *u; ++u) {
                        gchar* file = g_str_has_prefix(*u, "file://") ? g_filename_from_uri(*u, nullptr, nullptr) : nullptr;
                        if (file) chosen.paths.emplace_back(file);
                        else ++chosen.notLocal;
                        g_free(file);
                    }
                    g_free(uris);
                }
                answer = std::move(chosen);
            } else {
                // 1: cancelled; 2: ended otherwise, which is how the dialog
                // tells Escape or its window being closed.
                DialogAnswer cancelled;
                cancelled.outcome = DialogAnswer::Outcome::cancelled;
                answer = std::move(cancelled);
            }
        }
        g_dbus_connection_signal_unsubscribe(bus, subscription);
        if (results) g_variant_unref(results);
        // Callbacks still queued on the context hold no reference past here.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
        if (!address.empty()) g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        if (answer) done.resolve(std::move(*answer));
    }
};

} // namespace

DialogFilter picturesFilter() {
    DialogFilter f;
    // The portal refuses a filter without a name; the caller's own language's is put in its place.
    f.name = "Pictures";
    f.mimeTypes = {"image/jpeg", "image/png", "image/gif", "image/webp", "image/heic", "image/heif", "image/tiff", "image/bmp"};
    for (const char* e : {"jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "tif", "tiff", "bmp"}) {
        f.patterns.push_back(std::string("*.") + e);
        std::string upper = e;
        for (char& c : upper) c = char(c - 'a' + 'A');
        f.patterns.push_back("*." + upper);
    }
    return f;
}

DialogRequest dialogRequest(const ChooserRequest& request, std::string title) {
    DialogRequest r;
    r.mode = request.mode;
    r.title = std::move(title);
    r.multiple = request.mode == ChooserMode::open && request.maxSelectionCount != 1;
    if (request.imagesOnly && request.mode == ChooserMode::open) r.filters.push_back(picturesFilter());
    r.folder = request.startFolder;
    r.suggestedName = request.suggestedName;
    return r;
}

Task<DialogAnswer> askPortalFileDialog(DialogRequest request) {
    std::string parent, address;
    {
        std::lock_guard lock(gDialogMutex);
        parent = gParent;
        address = gAddress;
    }
    co_return co_await awaitCompletion<DialogAnswer>(
        [request = std::move(request), parent, address](Completer<DialogAnswer> done) mutable {
            std::thread([request = std::move(request), parent = std::move(parent), address = std::move(address), done]() mutable {
                PortalRequest r{std::move(request), std::move(parent), std::move(address), std::move(done), nullptr, std::nullopt, nullptr};
                r.run();
            }).detach();
        });
}

void setDialogParentWindow(std::string identifier) {
    std::lock_guard lock(gDialogMutex);
    gParent = std::move(identifier);
}

void setPortalBusAddress(std::string address) {
    std::lock_guard lock(gDialogMutex);
    gAddress = std::move(address);
}

void setDesktopFileDialog(DesktopFileDialog dialog) {
    std::lock_guard lock(gDialogMutex);
    gDialog = std::move(dialog);
    gMissing = false;
}

DesktopFileDialog desktopFileDialog() {
    std::lock_guard lock(gDialogMutex);
    return gDialog;
}

bool desktopFileDialogMissing() { return gMissing; }
void noteDesktopFileDialogMissing() { gMissing = true; }

} // namespace tundo::platform::files
