// The program's relative relocations are packed (DT_RELR, lld's
// --pack-dyn-relocs=relr): a few kilobytes for the loader to read instead of
// half a megabyte of entries. The C library runs such a program only when it
// asks for that ability by name, which the linker notes from this reference.
extern "C" char GLIBC_ABI_DT_RELR;

namespace {
[[gnu::used]] const void* const tundoNeedsPackedRelocations = &GLIBC_ABI_DT_RELR;
}
