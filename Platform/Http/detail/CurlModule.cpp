// tundo-http.so: libcurl's functions as the transports call them
// (CurlLibrary.h), for the program to load with its first request.

#include "Platform/Http/detail/CurlLibrary.h"

namespace {

// Designated initialisers must follow the order of the struct's fields. A function added to
// CurlLibrary needs its line here too, or its pointer stays null.
const tundo::platform::detail::CurlLibrary table{
    .layout = tundo::platform::detail::CurlLibrary::currentLayout,
    .global_init = &curl_global_init,
    .easy_init = &curl_easy_init,
    .easy_cleanup = &curl_easy_cleanup,
    .easy_setopt = &curl_easy_setopt,
    .easy_getinfo = &curl_easy_getinfo,
    .easy_perform = &curl_easy_perform,
    .easy_strerror = &curl_easy_strerror,
    .multi_init = &curl_multi_init,
    .multi_cleanup = &curl_multi_cleanup,
    .multi_add_handle = &curl_multi_add_handle,
    .multi_remove_handle = &curl_multi_remove_handle,
    .multi_perform = &curl_multi_perform,
    .multi_info_read = &curl_multi_info_read,
    .multi_poll = &curl_multi_poll,
    .multi_wakeup = &curl_multi_wakeup,
    .slist_append = &curl_slist_append,
    .slist_free_all = &curl_slist_free_all,
};

} // namespace

// C linkage keeps the symbol unmangled, so it matches the string in curlLibraryEntry, and the
// attribute exports it even when a build hides symbols by default.
extern "C" __attribute__((visibility("default"))) const tundo::platform::detail::CurlLibrary* tundo_curl_library() { return &table; }
