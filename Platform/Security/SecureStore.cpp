#include "Platform/Security/SecureStore.h"

#include "Platform/Text/Utf8.h"

// For the item paths and the session's secrets (`secret-paths.h`).
#define SECRET_API_SUBJECT_TO_CHANGE 1
#include <libsecret/secret.h>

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

const SecretSchema* itemSchema() {
    static const SecretSchema schema = {
        "ca.tundo.SecureItem",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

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

// One connection to the service, through which every call goes: its session
// (the key exchange) is opened by the first call that moves a secret.
class SecretServiceStore final : public SecureStore {
public:
    explicit SecretServiceStore(SecretService* service) : service_(service) {}
    ~SecretServiceStore() override {
        KeyringTurn turn;
        g_object_unref(service_);
    }
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    void save(std::string_view service, std::string_view account, std::string_view value) override {
        // The Secret Service keeps text; anything else stays out of it.
        if (!isValidUtf8(value) || value.find('\0') != std::string_view::npos) return;
        const std::string label = "Tundo " + std::string(service);
        KeyringTurn turn;
        SecretValue* secret = secret_value_new(std::string(value).c_str(), -1, "text/plain");
        GHashTable* attributes = itemAttributes(service, account);
        // Stores over an item with the same attributes in one step.
        GAsyncResult* result = turn.await([&](GAsyncReadyCallback done, gpointer slot) {
            secret_service_store(service_, itemSchema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), secret, nullptr, done,
                                 slot);
        });
        GError* error = nullptr;
        secret_service_store_finish(service_, result, &error);
        g_object_unref(result);
        g_hash_table_unref(attributes);
        secret_value_unref(secret);
        if (error) g_error_free(error);
    }

    // The item's path from a search, then its secret from the service
    // through the session, decoded here: the service's own lookup keeps part
    // of every answer it decodes (a search that loads the secrets keeps
    // nothing, but makes each item a proxy first, twice the time).
    std::optional<std::string> read(std::string_view service, std::string_view account) override {
        KeyringTurn turn;
        gchar** unlocked = nullptr;
        gchar** locked = nullptr;
        itemPaths(turn, service, account, &unlocked, &locked, nullptr);
        g_strfreev(locked);  // a locked item's secret is not given out
        std::optional<std::string> value;
        // The session is opened by the first read that finds a secret.
        if (unlocked && unlocked[0] && ensureSession(turn)) {
            GAsyncResult* result = turn.await([&](GAsyncReadyCallback done, gpointer slot) {
                g_dbus_proxy_call(G_DBUS_PROXY(service_), "GetSecrets",
                                  g_variant_new("(^aoo)", unlocked, secret_service_get_session_dbus_path(service_)), G_DBUS_CALL_FLAGS_NONE,
                                  -1, nullptr, done, slot);
            });
            if (GVariant* answer = g_dbus_proxy_call_finish(G_DBUS_PROXY(service_), result, nullptr)) {
                GVariantIter* secrets = nullptr;
                const gchar* path = nullptr;
                GVariant* encoded = nullptr;
                g_variant_get(answer, "(a{o(oayays)})", &secrets);
                while (!value && g_variant_iter_next(secrets, "{&o@(oayays)}", &path, &encoded)) {
                    if (SecretValue* secret = secret_service_decode_dbus_secret(service_, encoded)) {
                        const gchar* text = secret_value_get_text(secret);
                        if (text && isValidUtf8(text)) value = std::string(text);
                        secret_value_unref(secret);
                    }
                    g_variant_unref(encoded);
                }
                g_variant_iter_free(secrets);
                g_variant_unref(answer);
            }
            g_object_unref(result);
        }
        g_strfreev(unlocked);
        return value;
    }

    void remove(std::string_view service, std::string_view account) override {
        KeyringTurn turn;
        GHashTable* attributes = itemAttributes(service, account);
        GAsyncResult* result = turn.await([&](GAsyncReadyCallback done, gpointer slot) {
            secret_service_clear(service_, itemSchema(), attributes, nullptr, done, slot);
        });
        GError* error = nullptr;
        secret_service_clear_finish(service_, result, &error);
        g_object_unref(result);
        g_hash_table_unref(attributes);
        if (error) g_error_free(error);
    }

    bool contains(std::string_view service, std::string_view account) override {
        return itemKept(service, account).value_or(false);
    }

    // Whether the keyring holds the item, asked without its secret (no
    // session, no key exchange); none when the keyring did not answer.
    std::optional<bool> itemKept(std::string_view service, std::string_view account) const {
        KeyringTurn turn;
        gchar** unlocked = nullptr;
        gchar** locked = nullptr;
        GError* error = nullptr;
        itemPaths(turn, service, account, &unlocked, &locked, &error);
        const bool kept = (unlocked && unlocked[0]) || (locked && locked[0]);
        g_strfreev(unlocked);
        g_strfreev(locked);
        if (error) {
            g_error_free(error);
            return std::nullopt;
        }
        return kept;
    }

private:
    static GHashTable* itemAttributes(std::string_view service, std::string_view account) {
        const std::string s(service), a(account);
        return secret_attributes_build(itemSchema(), "service", s.c_str(), "account", a.c_str(), nullptr);
    }

    // The D-Bus paths of the items with these attributes, unlocked and
    // locked: one search, no item made a proxy.
    void itemPaths(KeyringTurn& turn, std::string_view service, std::string_view account, gchar*** unlocked, gchar*** locked,
                   GError** error) const {
        GHashTable* attributes = itemAttributes(service, account);
        GAsyncResult* result = turn.await([&](GAsyncReadyCallback done, gpointer slot) {
            secret_service_search_for_dbus_paths(service_, itemSchema(), attributes, nullptr, done, slot);
        });
        secret_service_search_for_dbus_paths_finish(service_, result, unlocked, locked, error);
        g_object_unref(result);
        g_hash_table_unref(attributes);
    }

    bool ensureSession(KeyringTurn& turn) const {
        if (secret_service_get_session_dbus_path(service_)) return true;
        GAsyncResult* result =
            turn.await([&](GAsyncReadyCallback done, gpointer slot) { secret_service_ensure_session(service_, nullptr, done, slot); });
        const bool opened = secret_service_ensure_session_finish(service_, result, nullptr);
        g_object_unref(result);
        return opened;
    }

    SecretService* service_;
};

} // namespace

std::shared_ptr<SecureStore> makeSecretServiceStore() {
    SecretService* service = nullptr;
    SecretCollection* collection = nullptr;
    {
        KeyringTurn turn;
        GError* error = nullptr;
        // No session yet: a start that reads no secret (signed out) makes no key exchange.
        GAsyncResult* result = turn.await(
            [](GAsyncReadyCallback done, gpointer slot) { secret_service_get(SECRET_SERVICE_NONE, nullptr, done, slot); });
        service = secret_service_get_finish(result, &error);
        g_object_unref(result);
        if (error) g_error_free(error);
        if (!service) return nullptr;
        // Storing into a locked or missing default collection makes the service
        // ask for a password; with no prompt to answer it, the call never returns
        // and the window freezes. Memory then keeps the session instead.
        error = nullptr;
        result = turn.await([&](GAsyncReadyCallback done, gpointer slot) {
            secret_collection_for_alias(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, done, slot);
        });
        collection = secret_collection_for_alias_finish(result, &error);
        g_object_unref(result);
        if (error) g_error_free(error);
        if (!collection) g_object_unref(service);
    }
    if (!collection) return nullptr;
    const bool locked = secret_collection_get_locked(collection);
    auto store = std::make_shared<SecretServiceStore>(service);
    {
        KeyringTurn turn;
        g_object_unref(collection);
    }
    if (locked) return nullptr;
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
