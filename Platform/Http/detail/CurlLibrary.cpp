#include "Platform/Http/detail/CurlLibrary.h"

#include "Platform/Config/ModuleTable.h"

namespace tundo::platform::detail {

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* const library = [] {
        const auto* table = loadModuleTable<CurlLibrary>(curlLibraryModule, curlLibraryEntry, "nothing can reach the network");
        if (table) table->global_init(CURL_GLOBAL_DEFAULT);
        return table;
    }();
    return library;
}

} // namespace tundo::platform::detail
