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

class SecretServiceStore final : public SecureStore {
public:
    void save(std::string_view service, std::string_view account, std::string_view value) override {
        // The Secret Service keeps text; anything else stays out of it.
        if (!isValidUtf8(value) || value.find('\0') != std::string_view::npos) return;
        const std::string s(service), a(account), v(value), label = "Tundo " + s;
        GError* error = nullptr;
        // Stores over an item with the same attributes in one step.
        secret_password_store_sync(itemSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v.c_str(), nullptr, &error,
                                   "service", s.c_str(), "account", a.c_str(), nullptr);
        if (error) g_error_free(error);
    }

    std::optional<std::string> read(std::string_view service, std::string_view account) override {
        const std::string s(service), a(account);
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(itemSchema(), nullptr, &error, "service", s.c_str(), "account",
                                                    a.c_str(), nullptr);
        if (error) g_error_free(error);
        if (!secret) return std::nullopt;
        std::string value(secret);
        secret_password_free(secret);
        if (!isValidUtf8(value)) return std::nullopt;
        return value;
    }

    void remove(std::string_view service, std::string_view account) override {
        const std::string s(service), a(account);
        GError* error = nullptr;
        secret_password_clear_sync(itemSchema(), nullptr, &error, "service", s.c_str(), "account", a.c_str(), nullptr);
        if (error) g_error_free(error);
    }
};

} // namespace

std::shared_ptr<SecureStore> makeSecretServiceStore() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    if (!service) return nullptr;
    // Storing into a locked or missing default collection makes the service
    // ask for a password; with no prompt to answer it, the call never returns
    // and the window freezes. Memory then keeps the session instead.
    error = nullptr;
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    g_object_unref(service);
    if (error) g_error_free(error);
    if (!collection) return nullptr;
    const bool locked = secret_collection_get_locked(collection);
    g_object_unref(collection);
    if (locked) return nullptr;
    // A lookup proves the service answers (not only that the bus is there).
    error = nullptr;
    gchar* probe = secret_password_lookup_sync(itemSchema(), nullptr, &error, "service", "ca.tundo.probe", "account",
                                               "probe", nullptr);
    if (probe) secret_password_free(probe);
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    return std::make_shared<SecretServiceStore>();
}

std::shared_ptr<SecureStore> systemSecureStore() {
    static const std::shared_ptr<SecureStore> store = [] {
        auto secretService = makeSecretServiceStore();
        return secretService ? secretService : std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>());
    }();
    return store;
}

} // namespace tundo::platform
