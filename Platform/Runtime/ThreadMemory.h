#pragma once

namespace tundo::platform {

// Gives the pages the calling thread's allocator heap holds free back to the
// system, and takes over what threads that ended left behind. The process
// allocator keeps a thread's freed pages for its next allocations and gives
// them back only as that thread allocates or frees again: a thread that has
// gone idle (a picture decoder after the pictures it had, a paint helper
// after the last frame) would keep them for as long as it waits. Nothing
// when the program runs on another allocator (the sanitizers').
void giveBackFreedMemory();

} // namespace tundo::platform
