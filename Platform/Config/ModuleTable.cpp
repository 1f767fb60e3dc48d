/*
 * Opens a module from the modules folder and calls its entry point for the table. The library is
 * left open, since the table and its functions live inside it.
 */
#include "Platform/Config/ModuleTable.h"

#include "Platform/Config/AppResources.h"

#include <cstdio>

#include <dlfcn.h>

namespace tundo::platform::detail {

const void* openModule(const char* module, const char* entry, const char* failure) {
    const auto path = AppResources::modulesDirectory() / module;
    // RTLD_NOW makes a missing symbol fail here, with a message, instead of at a later call.
    void* opened = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        std::fprintf(stderr, "tundo: %s: %s\n", failure, ::dlerror());
        return nullptr;
    }
    using Entry = const void* (*)();
    auto call = reinterpret_cast<Entry>(::dlsym(opened, entry));
    const void* table = call ? call() : nullptr;
    // A missing entry point and one that returns null are refused alike.
    if (!table) refuseModule(module, failure);
    return table;
}

void refuseModule(const char* module, const char* failure) {
    std::fprintf(stderr, "tundo: %s: %s is not this program's\n", failure, (AppResources::modulesDirectory() / module).c_str());
}

} // namespace tundo::platform::detail
