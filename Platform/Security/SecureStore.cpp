#include "Platform/Security/SecureStore.h"

#include "Platform/Security/detail/KeyringLibrary.h"
#include "Platform/Text/Utf8.h"

#include <gio/gio.h>

#include <cstdlib>

namespace tundo::platform {

void InMemorySecureStore::save(std::string_view service, std::string_view account, std::string_view value) {
    std::lock_guard lock(mutex_);
    items_[{std::string(service), std::string(account)}] = std::string(value);
}

std::optional<std::string> InMemorySecureStore::read(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    auto it = items_.find({std::string(service), std::string(account)});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

void InMemorySecureStore::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    items_.erase({std::string(service), std::string(account)});
}

namespace {

// Every keyring call runs on this one context, one call at a time, and the
// context is drained before the call returns. libsecret's blocking calls each
// run on a context of their own that nobody runs again afterwards: whatever
// the call left queued there (a proxy's signal subscription being undone,
// a signal for the service's proxy) stays in memory for good, about a
// kilobyte a call, and the app reads the session cookie for every request.
class KeyringTurn {
public:
    KeyringTurn() : lock_(mutex()) { g_main_context_push_thread_default(context()); }
    ~KeyringTurn() {
        while (g_main_context_iteration(context(), FALSE)) {
        }
        g_main_context_pop_thread_default(context());
    }
    KeyringTurn(const KeyringTurn&) = delete;
    KeyringTurn& operator=(const KeyringTurn&) = delete;

    // Starts an asynchronous call (`start(callback, data)`) and runs the
    // context until it has finished; the result is the caller's to unref.
    template <typename Start> GAsyncResult* await(Start start) {
        GAsyncResult* result = nullptr;
        start(
            +[](GObject*, GAsyncResult* r, gpointer slot) { *static_cast<GAsyncResult**>(slot) = G_ASYNC_RESULT(g_object_ref(r)); },
            &result);
        while (!result) g_main_context_iteration(context(), TRUE);
        return result;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static GMainContext* context() {
        static GMainContext* const c = g_main_context_new();
        return c;
    }
    std::unique_lock<std::mutex> lock_;
};

// The Secret Service's name on the bus, as libsecret finds it.
const char* secretServiceName() {
    const char* name = std::getenv("SECRET_SERVICE_BUS_NAME");
    return name && *name ? name : "org.freedesktop.secrets";
}

constexpr const char* secretServicePath = "/org/freedesktop/secrets";

// A method of the service's (or of an object of its) over `bus`; null with
// the error when the service did not answer.
GVariant* callService(KeyringTurn& turn, GDBusConnection* bus, const char* path, const char* interface, const char* method,
                      GVariant* arguments, const char* answer, GError** error) {
    GAsyncResult* result = turn.await([&](GAsyncReadyCallback done, gpointer slot) {
        g_dbus_connection_call(bus, secretServiceName(), path, interface, method, arguments, G_VARIANT_TYPE(answer),
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, done, slot);
    });
    GVariant* value = g_dbus_connection_call_finish(bus, result, error);
    g_object_unref(result);
    return value;
}

// Whether the service holds an item is asked here, over the session bus (no
// session, no key exchange, no libsecret); its secrets are read and saved
// through the keyring module, loaded with the first of them, over the same
// connection to the service.
class SecretServiceStore final : public SecureStore {
public:
    explicit SecretServiceStore(GDBusConnection* bus) : bus_(bus) {}
    ~SecretServiceStore() override {
        KeyringTurn turn;
        if (keyring_) keyringLibrary_->disconnect(keyring_);
        g_object_unref(bus_);
    }
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    void save(std::string_view service, std::string_view account, std::string_view value) override {
        // The Secret Service keeps text; anything else stays out of it.
        if (!isValidUtf8(value) || value.find('\0') != std::string_view::npos) return;
        const std::string label = "Tundo " + std::string(service);
        KeyringTurn turn;
        if (void* keyring = opened(turn))
            keyringLibrary_->save(keyring, std::string(service).c_str(), std::string(account).c_str(), label.c_str(),
                                  std::string(value).c_str());
    }

    std::optional<std::string> read(std::string_view service, std::string_view account) override {
        KeyringTurn turn;
        void* keyring = opened(turn);
        if (!keyring) return std::nullopt;
        return keyringLibrary_->read(keyring, std::string(service).c_str(), std::string(account).c_str());
    }

    void remove(std::string_view service, std::string_view account) override {
        KeyringTurn turn;
        if (void* keyring = opened(turn)) keyringLibrary_->remove(keyring, std::string(service).c_str(), std::string(account).c_str());
    }

    bool contains(std::string_view service, std::string_view account) override {
        return itemKept(service, account).value_or(false);
    }

    // Whether the keyring holds the item, unlocked or locked, asked without
    // its secret: one search under the attributes libsecret keeps it by
    // (its schema's name among them); none when the keyring did not answer.
    std::optional<bool> itemKept(std::string_view service, std::string_view account) const {
        KeyringTurn turn;
        GVariantBuilder attributes;
        g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
        g_variant_builder_add(&attributes, "{ss}", "service", std::string(service).c_str());
        g_variant_builder_add(&attributes, "{ss}", "account", std::string(account).c_str());
        g_variant_builder_add(&attributes, "{ss}", "xdg:schema", detail::keyringSchemaName);
        GError* error = nullptr;
        GVariant* found = callService(turn, bus_, secretServicePath, "org.freedesktop.Secret.Service", "SearchItems",
                                      g_variant_new("(a{ss})", &attributes), "(aoao)", &error);
        if (!found) {
            g_error_free(error);
            return std::nullopt;
        }
        GVariantIter* unlocked = nullptr;
        GVariantIter* locked = nullptr;
        g_variant_get(found, "(aoao)", &unlocked, &locked);
        const bool kept = g_variant_iter_n_children(unlocked) > 0 || g_variant_iter_n_children(locked) > 0;
        g_variant_iter_free(unlocked);
        g_variant_iter_free(locked);
        g_variant_unref(found);
        return kept;
    }

private:
    // The module's connection to the service, made by the first secret read,
    // saved or removed; null when the module or the service is not there.
    void* opened(KeyringTurn&) {
        if (!keyringLibrary_) keyringLibrary_ = detail::keyringLibrary();
        if (keyringLibrary_ && !keyring_) keyring_ = keyringLibrary_->connect();
        return keyring_;
    }

    GDBusConnection* bus_;
    const detail::KeyringLibrary* keyringLibrary_ = nullptr;
    void* keyring_ = nullptr;
};

// The default collection's object path; none when there is none ("/") or the
// service did not answer.
std::optional<std::string> defaultCollection(KeyringTurn& turn, GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* alias = callService(turn, bus, secretServicePath, "org.freedesktop.Secret.Service", "ReadAlias",
                                  g_variant_new("(s)", "default"), "(o)", &error);
    if (!alias) {
        g_error_free(error);
        return std::nullopt;
    }
    const gchar* path = nullptr;
    g_variant_get(alias, "(&o)", &path);
    std::optional<std::string> collection;
    if (std::string_view(path) != "/") collection = path;
    g_variant_unref(alias);
    return collection;
}

// Whether the collection at `path` is there and unlocked. One that answers
// with no properties is not there, and one that does not say is unlocked,
// as libsecret reads them.
bool collectionUnlocked(KeyringTurn& turn, GDBusConnection* bus, const std::string& path) {
    GError* error = nullptr;
    GVariant* properties = callService(turn, bus, path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
                                       g_variant_new("(s)", "org.freedesktop.Secret.Collection"), "(a{sv})", &error);
    if (!properties) {
        g_error_free(error);
        return false;
    }
    GVariant* all = g_variant_get_child_value(properties, 0);
    const bool there = g_variant_n_children(all) > 0;
    GVariant* lockedValue = g_variant_lookup_value(all, "Locked", G_VARIANT_TYPE_BOOLEAN);
    const bool locked = lockedValue && g_variant_get_boolean(lockedValue);
    if (lockedValue) g_variant_unref(lockedValue);
    g_variant_unref(all);
    g_variant_unref(properties);
    return there && !locked;
}

} // namespace

std::shared_ptr<SecureStore> makeSecretServiceStore() {
    GDBusConnection* bus = nullptr;
    {
        KeyringTurn turn;
        GAsyncResult* result =
            turn.await([](GAsyncReadyCallback done, gpointer slot) { g_bus_get(G_BUS_TYPE_SESSION, nullptr, done, slot); });
        GError* error = nullptr;
        bus = g_bus_get_finish(result, &error);
        g_object_unref(result);
        if (error) g_error_free(error);
        if (!bus) return nullptr;
        // Storing into a locked or missing default collection makes the service
        // ask for a password; with no prompt to answer it, the call never returns
        // and the window freezes. Memory then keeps the session instead.
        const auto collection = defaultCollection(turn, bus);
        if (!collection || !collectionUnlocked(turn, bus, *collection)) {
            g_object_unref(bus);
            return nullptr;
        }
    }
    auto store = std::make_shared<SecretServiceStore>(bus);
    // A search proves the service answers (not only that the bus is there).
    if (!store->itemKept("ca.tundo.probe", "probe")) return nullptr;
    return store;
}

std::shared_ptr<SecureStore> systemSecureStore() {
    static const std::shared_ptr<SecureStore> store = [] {
        auto secretService = makeSecretServiceStore();
        return secretService ? secretService : std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>());
    }();
    return store;
}

} // namespace tundo::platform
