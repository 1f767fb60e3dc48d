// tundo-keyring.so: reading, saving and removing secrets through libsecret
// (KeyringLibrary.h), for the program to load with the first secret it moves.

#include "Platform/Security/detail/KeyringLibrary.h"

#include "Platform/Text/Utf8.h"

// For the item paths and the session's secrets (`secret-paths.h`).
#define SECRET_API_SUBJECT_TO_CHANGE 1
#include <libsecret/secret.h>

namespace tundo::platform {

namespace {

const SecretSchema* itemSchema() {
    static const SecretSchema schema = {
        detail::keyringSchemaName,
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Starts an asynchronous call (`start(callback, data)`) on the thread's
// default context and runs that context until the call has finished; the
// result is the caller's to unref.
template <typename Start> GAsyncResult* awaitCall(Start start) {
    GAsyncResult* result = nullptr;
    start(
        +[](GObject*, GAsyncResult* r, gpointer slot) { *static_cast<GAsyncResult**>(slot) = G_ASYNC_RESULT(g_object_ref(r)); },
        &result);
    GMainContext* context = g_main_context_get_thread_default();
    while (!result) g_main_context_iteration(context, TRUE);
    return result;
}

GHashTable* itemAttributes(const char* service, const char* account) {
    return secret_attributes_build(itemSchema(), "service", service, "account", account, nullptr);
}

bool ensureSession(SecretService* keyring) {
    if (secret_service_get_session_dbus_path(keyring)) return true;
    GAsyncResult* result =
        awaitCall([&](GAsyncReadyCallback done, gpointer slot) { secret_service_ensure_session(keyring, nullptr, done, slot); });
    const bool opened = secret_service_ensure_session_finish(keyring, result, nullptr);
    g_object_unref(result);
    return opened;
}

void* connect() {
    GError* error = nullptr;
    // No session yet: one is opened by the first secret moved.
    GAsyncResult* result =
        awaitCall([](GAsyncReadyCallback done, gpointer slot) { secret_service_get(SECRET_SERVICE_NONE, nullptr, done, slot); });
    SecretService* keyring = secret_service_get_finish(result, &error);
    g_object_unref(result);
    if (error) g_error_free(error);
    return keyring;
}

void disconnect(void* keyring) { g_object_unref(static_cast<SecretService*>(keyring)); }

void save(void* opened, const char* service, const char* account, const char* label, const char* value) {
    auto* keyring = static_cast<SecretService*>(opened);
    SecretValue* secret = secret_value_new(value, -1, "text/plain");
    GHashTable* attributes = itemAttributes(service, account);
    GAsyncResult* result = awaitCall([&](GAsyncReadyCallback done, gpointer slot) {
        secret_service_store(keyring, itemSchema(), attributes, SECRET_COLLECTION_DEFAULT, label, secret, nullptr, done, slot);
    });
    GError* error = nullptr;
    secret_service_store_finish(keyring, result, &error);
    g_object_unref(result);
    g_hash_table_unref(attributes);
    secret_value_unref(secret);
    if (error) g_error_free(error);
}

// The item's path from a search, then its secret from the service through
// the session, decoded here: the service's own lookup keeps part of every
// answer it decodes (a search that loads the secrets keeps nothing, but makes
// each item a proxy first, twice the time).
std::optional<std::string> read(void* opened, const char* service, const char* account) {
    auto* keyring = static_cast<SecretService*>(opened);
    gchar** unlocked = nullptr;
    gchar** locked = nullptr;
    GHashTable* attributes = itemAttributes(service, account);
    GAsyncResult* found = awaitCall([&](GAsyncReadyCallback done, gpointer slot) {
        secret_service_search_for_dbus_paths(keyring, itemSchema(), attributes, nullptr, done, slot);
    });
    secret_service_search_for_dbus_paths_finish(keyring, found, &unlocked, &locked, nullptr);
    g_object_unref(found);
    g_hash_table_unref(attributes);
    g_strfreev(locked);  // a locked item's secret is not given out
    std::optional<std::string> value;
    // The session is opened by the first read that finds a secret.
    if (unlocked && unlocked[0] && ensureSession(keyring)) {
        GAsyncResult* result = awaitCall([&](GAsyncReadyCallback done, gpointer slot) {
            g_dbus_proxy_call(G_DBUS_PROXY(keyring), "GetSecrets",
                              g_variant_new("(^aoo)", unlocked, secret_service_get_session_dbus_path(keyring)), G_DBUS_CALL_FLAGS_NONE, -1,
                              nullptr, done, slot);
        });
        if (GVariant* answer = g_dbus_proxy_call_finish(G_DBUS_PROXY(keyring), result, nullptr)) {
            GVariantIter* secrets = nullptr;
            const gchar* path = nullptr;
            GVariant* encoded = nullptr;
            g_variant_get(answer, "(a{o(oayays)})", &secrets);
            while (!value && g_variant_iter_next(secrets, "{&o@(oayays)}", &path, &encoded)) {
                if (SecretValue* secret = secret_service_decode_dbus_secret(keyring, encoded)) {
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

void remove(void* opened, const char* service, const char* account) {
    auto* keyring = static_cast<SecretService*>(opened);
    GHashTable* attributes = itemAttributes(service, account);
    GAsyncResult* result = awaitCall(
        [&](GAsyncReadyCallback done, gpointer slot) { secret_service_clear(keyring, itemSchema(), attributes, nullptr, done, slot); });
    GError* error = nullptr;
    secret_service_clear_finish(keyring, result, &error);
    g_object_unref(result);
    g_hash_table_unref(attributes);
    if (error) g_error_free(error);
}

const detail::KeyringLibrary table{
    .connect = connect,
    .disconnect = disconnect,
    .save = save,
    .read = read,
    .remove = remove,
};

} // namespace

} // namespace tundo::platform

extern "C" __attribute__((visibility("default"))) const tundo::platform::detail::KeyringLibrary* tundo_keyring_library() {
    return &tundo::platform::table;
}
