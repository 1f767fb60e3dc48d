#include "Platform/Http/detail/CurlLibrary.h"

#include "Platform/Config/AppResources.h"

#include <cstdio>

#include <dlfcn.h>

namespace tundo::platform::detail {

const CurlLibrary* curlLibrary() {
    static const CurlLibrary* const library = []() -> const CurlLibrary* {
        const auto path = AppResources::modulesDirectory() / curlLibraryModule;
        // Its symbols stay its own: the program's names are not curl's.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "tundo: nothing can reach the network: %s\n", ::dlerror());
            return nullptr;
        }
        using Entry = const CurlLibrary* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, curlLibraryEntry));
        const CurlLibrary* table = entry ? entry() : nullptr;
        if (!table || table->layout != CurlLibrary::currentLayout) {
            std::fprintf(stderr, "tundo: nothing can reach the network: %s is not this program's\n", path.c_str());
            return nullptr;
        }
        table->global_init(CURL_GLOBAL_DEFAULT);
        return table;
    }();
    return library;
}

} // namespace tundo::platform::detail
