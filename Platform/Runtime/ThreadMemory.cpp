#include "Platform/Runtime/ThreadMemory.h"

#include <mimalloc.h>

// The process allocator's, when the program is linked with it (the programs
// are, but for the sanitizer tree): weak references, so the platform layer
// needs no flag of its own for it.
#pragma weak mi_collect
#pragma weak mi_option_get
#pragma weak mi_option_set

namespace tundo::platform {

namespace {

// The allocator's own delay, read as the program loads, before a collect
// below sets none for a while.
const long gUsualDelay = mi_option_get ? mi_option_get(mi_option_decommit_delay) : 0;

} // namespace

void giveBackFreedMemory() {
    if (!mi_collect || !mi_option_get || !mi_option_set) return;
    // The allocator hands a freed span back only after a delay, and only
    // when its thread next frees or allocates: an idle thread never does.
    // Without the delay for this one collect, what it frees goes back now
    // (another thread freeing meanwhile gives its pages back at once too,
    // which costs it nothing but the system calls). Forced: the pages of
    // ended threads' segments are taken in and freed too. The usual delay
    // comes back after, not the one read before: the paint helpers go idle
    // together and collect at once, and one that read another's none would
    // put none back for good, every later free then a system call.
    mi_option_set(mi_option_decommit_delay, 0);
    mi_collect(true);
    mi_option_set(mi_option_decommit_delay, gUsualDelay);
}

} // namespace tundo::platform
