#pragma once

// libsecret is a module of its own, tundo-keyring.so among the program's modules
// (AppResources::modulesDirectory), loaded with the first secret read, saved
// or removed: whether an item is kept, which is all a signed-out start asks,
// is one D-Bus search the program makes itself.

#include <optional>
#include <string>

namespace tundo::platform::detail {

// Every call runs its D-Bus calls on the calling thread's default main
// context (the store's, pushed for the call) and returns when they are done.
struct KeyringLibrary {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    // The service's connection, made without a session (the first read or
    // save opens one); null when the service cannot be reached.
    void* (*connect)() = nullptr;
    void (*disconnect)(void* keyring) = nullptr;
    // Stores over the item with the same attributes in one step, into the
    // default collection.
    void (*save)(void* keyring, const char* service, const char* account, const char* label, const char* value) = nullptr;
    // None when there is no unlocked item or its secret is not text.
    std::optional<std::string> (*read)(void* keyring, const char* service, const char* account) = nullptr;
    void (*remove)(void* keyring, const char* service, const char* account) = nullptr;
};

// The attributes every item is kept under, and the schema name the service
// stores beside them (matched by every search).
inline constexpr const char* keyringSchemaName = "ca.tundo.SecureItem";

// The module's entry point, by this name.
inline constexpr const char* keyringLibraryEntry = "tundo_keyring_library";
inline constexpr const char* keyringLibraryModule = "tundo-keyring.so";

// The module's table, loaded once (from any thread); null when it cannot be
// loaded (said on standard error): secrets are then neither read nor kept.
const KeyringLibrary* keyringLibrary();

} // namespace tundo::platform::detail
