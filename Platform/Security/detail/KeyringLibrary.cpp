/*
 * Loads the keyring module's table on the first call and keeps the outcome, null included, for
 * later calls.
 */
#include "Platform/Security/detail/KeyringLibrary.h"

#include "Platform/Config/ModuleTable.h"

namespace tundo::platform::detail {

const KeyringLibrary* keyringLibrary() {
    static const KeyringLibrary* const library =
        loadModuleTable<KeyringLibrary>(keyringLibraryModule, keyringLibraryEntry, "no secret can be read or kept");
    return library;
}

} // namespace tundo::platform::detail
