// The process allocator's settings (mimalloc, which tundo_program links into
// each of our programs): set while the program's statics are made, before
// main starts a thread. A setting of mimalloc's own environment variable
// (MIMALLOC_<NAME>) still holds over the one here.

#include <mimalloc.h>

#include <cstdlib>

namespace {

void setUnlessGiven(mi_option_t option, const char* variable, long value) {
    if (!std::getenv(variable)) mi_option_set(option, value);
}

struct ProcessAllocatorSettings {
    ProcessAllocatorSettings() {
        // Pango matches each fontset on a thread of its own that ends at
        // once (two a fontset), and the thread's memory stays behind in
        // segments nobody allocates from until another thread takes them
        // over: their empty pages go back to the system when the thread ends.
        // (Freed pages given back at once everywhere, MIMALLOC_DECOMMIT_DELAY=0,
        // saves as much again at Welcome but makes a screen's first render
        // 1.3 to 1.9 times slower: each new canvas and large buffer faults its
        // pages in anew.)
        setUnlessGiven(mi_option_abandoned_page_decommit, "MIMALLOC_ABANDONED_PAGE_DECOMMIT", 1);
    }
};

const ProcessAllocatorSettings settings;

} // namespace
