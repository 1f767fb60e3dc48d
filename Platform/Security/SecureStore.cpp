#include "Platform/Security/SecureStore.h"

#include "Platform/Text/Utf8.h"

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

// One connection to the service, through which every call goes: its session
// (the key exchange) is opened by the first call that moves a secret.
class SecretServiceStore final : public SecureStore {
public:
    explicit SecretServiceStore(SecretService* service) : service_(service) {}
    ~SecretServiceStore() override { g_object_unref(service_); }
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    void save(std::string_view service, std::string_view account, std::string_view value) override {
        // The Secret Service keeps text; anything else stays out of it.
        if (!isValidUtf8(value) || value.find('\0') != std::string_view::npos) return;
        const std::string label = "Tundo " + std::string(service);
        SecretValue* secret = secret_value_new(std::string(value).c_str(), -1, "text/plain");
        GHashTable* attributes = itemAttributes(service, account);
        GError* error = nullptr;
        // Stores over an item with the same attributes in one step.
        secret_service_store_sync(service_, itemSchema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), secret, nullptr,
                                  &error);
        g_hash_table_unref(attributes);
        secret_value_unref(secret);
        if (error) g_error_free(error);
    }

    std::optional<std::string> read(std::string_view service, std::string_view account) override {
        GHashTable* attributes = itemAttributes(service, account);
        GError* error = nullptr;
        SecretValue* secret = secret_service_lookup_sync(service_, itemSchema(), attributes, nullptr, &error);
        g_hash_table_unref(attributes);
        if (error) g_error_free(error);
        if (!secret) return std::nullopt;
        const gchar* text = secret_value_get_text(secret);
        std::optional<std::string> value;
        if (text && isValidUtf8(text)) value = std::string(text);
        secret_value_unref(secret);
        return value;
    }

    void remove(std::string_view service, std::string_view account) override {
        GHashTable* attributes = itemAttributes(service, account);
        GError* error = nullptr;
        secret_service_clear_sync(service_, itemSchema(), attributes, nullptr, &error);
        g_hash_table_unref(attributes);
        if (error) g_error_free(error);
    }

    bool contains(std::string_view service, std::string_view account) override {
        return itemKept(service, account).value_or(false);
    }

    // Whether the keyring holds the item, asked without its secret (no
    // session, no key exchange); none when the keyring did not answer.
    std::optional<bool> itemKept(std::string_view service, std::string_view account) const {
        GHashTable* attributes = itemAttributes(service, account);
        GError* error = nullptr;
        GList* found = secret_service_search_sync(service_, itemSchema(), attributes, SECRET_SEARCH_NONE, nullptr, &error);
        g_hash_table_unref(attributes);
        const bool kept = found != nullptr;
        g_list_free_full(found, g_object_unref);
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

    SecretService* service_;
};

} // namespace

std::shared_ptr<SecureStore> makeSecretServiceStore() {
    GError* error = nullptr;
    // No session yet: a start that reads no secret (signed out) makes no key exchange.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error) g_error_free(error);
    if (!service) return nullptr;
    auto store = std::make_shared<SecretServiceStore>(service);
    // Storing into a locked or missing default collection makes the service
    // ask for a password; with no prompt to answer it, the call never returns
    // and the window freezes. Memory then keeps the session instead.
    error = nullptr;
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    if (error) g_error_free(error);
    if (!collection) return nullptr;
    const bool locked = secret_collection_get_locked(collection);
    g_object_unref(collection);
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
