#pragma once
// For tests only: the decoder's shortcuts (remembered key order, only the
// members present visited, nested records entered directly) switched off on
// the calling thread, so that a test can compare their outcome with the
// plain walk over every field.

namespace tundo::coding {

void decodeWithoutShortcuts(bool on) noexcept;

}  // namespace tundo::coding
