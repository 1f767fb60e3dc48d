/*
 * Loads the module's table on the first call and returns the same pointer from then on. Threads
 * that call meanwhile wait for that load, and a failed one is not tried again.
 */
#include "Platform/Http/detail/CurlLibrary.h"

#include "Platform/Config/ModuleTable.h"

#include <atomic>

namespace tundo::platform::detail {

namespace {
std::atomic<std::thread::id> curlLoader;
} // namespace

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* const library = [] {
        // Stored before loading starts, so it can be read while the load is still running.
        curlLoader = std::this_thread::get_id();
        const auto* table = loadModuleTable<CurlLibrary>(curlLibraryModule, curlLibraryEntry, "nothing can reach the network");
        if (table) table->global_init(CURL_GLOBAL_DEFAULT);
        return table;
    }();
    return library;
}

std::thread::id curlLibraryLoader() { return curlLoader.load(); }

} // namespace tundo::platform::detail
