#pragma once
// For tests only: the decoder's shortcuts (remembered key order, only the
// members present visited, nested records entered directly) switched off on
// the calling thread, so that a test can compare their outcome with the
// plain walk over every field. The plain walk also leaves out the typed walk
// (FastDecoding.h).

namespace tundo::coding {

void decodeWithoutShortcuts(bool on) noexcept;
// The typed walk alone switched off: the general walk with its shortcuts.
void decodeWithoutTypedWalk(bool on) noexcept;

}  // namespace tundo::coding
