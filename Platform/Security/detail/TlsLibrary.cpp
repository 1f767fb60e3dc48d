/*
 * Loads the TLS module's table on first use and keeps the result: after a load that gave null,
 * later calls throw without trying again.
 */
#include "Platform/Security/detail/TlsLibrary.h"

#include "Platform/Config/ModuleTable.h"

#include <stdexcept>

namespace tundo::platform::detail {

const TlsLibrary& tlsLibrary() {
    static const TlsLibrary* const library =
        loadModuleTable<TlsLibrary>(tlsLibraryModule, tlsLibraryEntry, "no secure connection can be made");
    if (!library) throw std::runtime_error("the TLS module (" + std::string(tlsLibraryModule) + ") is not there");
    return *library;
}

} // namespace tundo::platform::detail
