#pragma once

// One of the program's modules (AppResources::modulesDirectory), loaded with
// its symbols its own (the program's names are not its libraries'): the
// table its entry point gives, when that table has the layout this program
// was built with.

namespace tundo::platform {

namespace detail {
// The entry's table, or null with why said on standard error after `failure`.
const void* openModule(const char* module, const char* entry, const char* failure);
void refuseModule(const char* module, const char* failure);
} // namespace detail

// Null when the module cannot be loaded or is not this program's, which is
// said on standard error ("tundo: <failure>: …"). Call it once.
template <class Table>
const Table* loadModuleTable(const char* module, const char* entry, const char* failure) {
    const auto* table = static_cast<const Table*>(::tundo::platform::detail::openModule(module, entry, failure));
    if (table && table->layout != Table::currentLayout) {
        ::tundo::platform::detail::refuseModule(module, failure);
        return nullptr;
    }
    return table;
}

} // namespace tundo::platform
