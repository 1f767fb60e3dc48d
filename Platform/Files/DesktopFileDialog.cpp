/*
 * Builds file dialog requests and puts them to the FileChooser portal over D-Bus. dialogRequest
 * turns a chooser's request into the dialog's form. askPortalFileDialog copies the parent window
 * and bus address under the mutex, then starts a detached thread, where a PortalRequest connects,
 * asks, waits and resolves the completer the awaiting task is suspended on. The rest is
 * process-wide state: the installed dialog, and the note that no desktop dialog answered, which
 * installing a dialog clears.
 */
#include "Platform/Files/DesktopFileDialog.h"

#include "Platform/Portal/detail/PortalRequest.h"
#include "Platform/Runtime/Completion.h"

#include <gio/gio.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace tundo::platform::files {

namespace {

constexpr const char* chooserInterface = "org.freedesktop.portal.FileChooser";

std::mutex gDialogMutex;
std::string gParent;
std::string gAddress;
DesktopFileDialog gDialog;
// Atomic because it is read and set without gDialogMutex.
std::atomic<bool> gMissing{false};

DialogAnswer unavailable(std::string reason) {
    DialogAnswer a;
    a.outcome = DialogAnswer::Outcome::unavailable;
    a.reason = std::move(reason);
    return a;
}

// In each rule 1 marks a MIME type and 0 a glob pattern. g_variant_new ends the rules builder, and
// the result is a floating reference that the container it is added to takes over.
GVariant* filterVariant(const DialogFilter& f) {
    GVariantBuilder rules;
    g_variant_builder_init(&rules, G_VARIANT_TYPE("a(us)"));
    for (const auto& m : f.mimeTypes) g_variant_builder_add(&rules, "(us)", guint32(1), m.c_str());
    for (const auto& p : f.patterns) g_variant_builder_add(&rules, "(us)", guint32(0), p.c_str());
    return g_variant_new("(sa(us))", f.name.c_str(), &rules);
}

// The portal's options, each added only where it applies: "multiple" belongs to opening,
// "current_name" to saving. handle_token carries the token by which the request is known.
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
        // Built a second time because the list has consumed the first variant. It must equal an
        // entry of "filters", so both come from the same DialogFilter.
        g_variant_builder_add(&b, "{sv}", "current_filter", filterVariant(r.filters.front()));
    }
    // A byte string, not a string: a path need not be valid UTF-8, which a D-Bus string must be.
    if (!r.folder.empty()) g_variant_builder_add(&b, "{sv}", "current_folder", g_variant_new_bytestring(r.folder.c_str()));
    if (r.mode == ChooserMode::save && !r.suggestedName.empty())
        g_variant_builder_add(&b, "{sv}", "current_name", g_variant_new_string(r.suggestedName.c_str()));
    return g_variant_builder_end(&b);
}

// One request, on its own thread: the call, then the wait for the dialog's
// Response (Platform/Portal), given up when the awaiting task is gone.
struct PortalRequest {
    DialogRequest request;
    std::string parent;
    std::string address;
    Completer<DialogAnswer> done;

    // Runs on the request's own thread and blocks it until there is an outcome. A failure to
    // connect or ask resolves as unavailable, code 0 as chosen, any other code as cancelled. With
    // neither failure nor code nothing is resolved.
    void run() {
        std::string why;
        GDBusConnection* bus = portal::connectBus(address, why);
        if (!bus) {
            done.resolve(unavailable(why));
            return;
        }
        portal::Response response = portal::ask(
            bus, {.interface = chooserInterface,
                  .method = request.mode == ChooserMode::save ? "SaveFile" : "OpenFile",
                  .parameters =
                      [this](const std::string& token) {
                          // Built in a callback because the options need the token, which is
                          // handed in here.
                          return g_variant_new("(ss@a{sv})", parent.c_str(), request.title.c_str(), requestOptions(request, token));
                      },
                  .cancelled = [this] { return done.isCompleted(); },
                  // The person takes their time in a file dialog.
                  .timeout = std::chrono::hours(24)});
        std::optional<DialogAnswer> answer;
        if (!response.failure.empty()) {
            answer = unavailable("no file dialog: " + response.failure);
        } else if (response.code == 0u) {
            DialogAnswer chosen;
            chosen.outcome = DialogAnswer::Outcome::chosen;
            const gchar** uris = nullptr;
            // "^a&s" allocates the array but borrows its strings from response.results, so only
            // the array is freed, and the results must outlive the loop.
            if (response.results && g_variant_lookup(response.results, "uris", "^a&s", &uris)) {
                for (const gchar** u = uris; *u; ++u) {
                    gchar* file = g_str_has_prefix(*u, "file://") ? g_filename_from_uri(*u, nullptr, nullptr) : nullptr;
                    if (file) chosen.paths.emplace_back(file);
                    else ++chosen.notLocal;
                    g_free(file);
                }
                g_free(uris);
            }
            answer = std::move(chosen);
        } else if (response.code) {
            // 1: cancelled; 2: ended otherwise, which is how the dialog
            // tells Escape or its window being closed.
            DialogAnswer cancelled;
            cancelled.outcome = DialogAnswer::Outcome::cancelled;
            answer = std::move(cancelled);
        }
        // The connection is closed before the answer is handed on, so nothing of this request is
        // left on the bus when the task resumes.
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        // Given up (the awaiting task went): the dialog was closed with it.
        if (answer) done.resolve(std::move(*answer));
    }
};

} // namespace

DialogFilter picturesFilter() {
    DialogFilter f;
    // The portal refuses a filter without a name; the caller's own language's is put in its place.
    f.name = "Pictures";
    f.mimeTypes = {"image/jpeg", "image/png", "image/gif", "image/webp", "image/heic", "image/heif", "image/tiff", "image/bmp"};
    // Both cases are listed, "*.jpg" and "*.JPG". The shift to upper case below works for the
    // letters a to z alone, so an extension with a digit would need other handling.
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
    // A limit of exactly 1 gives a single choice; any other value lets several be chosen, and the
    // number itself is not passed to the dialog.
    r.multiple = request.mode == ChooserMode::open && request.maxSelectionCount != 1;
    if (request.imagesOnly && request.mode == ChooserMode::open) r.filters.push_back(picturesFilter());
    r.folder = request.startFolder;
    r.suggestedName = request.suggestedName;
    return r;
}

Task<DialogAnswer> askPortalFileDialog(DialogRequest request) {
    std::string parent, address;
    {
        // Copied here so the thread never touches the globals: a later change of parent or address
        // affects the next request, not this one.
        std::lock_guard lock(gDialogMutex);
        parent = gParent;
        address = gAddress;
    }
    co_return co_await awaitCompletion<DialogAnswer>(
        [request = std::move(request), parent, address](Completer<DialogAnswer> done) mutable {
            // Detached, so everything the thread uses is moved or copied into it; nothing may
            // refer to the coroutine's frame, which can go first.
            std::thread([request = std::move(request), parent = std::move(parent), address = std::move(address), done]() mutable {
                PortalRequest r{std::move(request), std::move(parent), std::move(address), std::move(done)};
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
    // A new dialog gets its chance even if an earlier one was noted as missing.
    gMissing = false;
}

DesktopFileDialog desktopFileDialog() {
    std::lock_guard lock(gDialogMutex);
    return gDialog;
}

bool desktopFileDialogMissing() { return gMissing; }
void noteDesktopFileDialogMissing() { gMissing = true; }

} // namespace tundo::platform::files
