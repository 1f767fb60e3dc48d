#include "Platform/Runtime/ThreadMemory.h"

// The process allocator's, when the program is linked with it (the programs
// are, but for the sanitizer tree): a weak reference, so the platform layer
// needs neither its header nor a flag of its own for it.
extern "C" void mi_collect(bool force) __attribute__((weak));

namespace tundo::platform {

void giveBackFreedMemory() {
    // Forced: the pages of ended threads' abandoned segments are taken in and
    // freed too, and the thread's segment cache is emptied.
    if (mi_collect) mi_collect(true);
}

} // namespace tundo::platform
