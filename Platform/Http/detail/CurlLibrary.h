#pragma once

// libcurl (and the twenty-odd libraries it brings: GnuTLS, Kerberos, LDAP,
// SSH…) is a module of its own, tundo-http.so among the program's modules
// (AppResources::modulesDirectory), loaded with the first request or push
// channel: the program starts, and shows its first frame, without them.
// Only the transports' sources include this (it brings curl's header).

#include <curl/curl.h>

#include <thread>

namespace tundo::platform::detail {

// curl's functions the transports call, from the module.
struct CurlLibrary {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The module's entry point, by this name.
inline constexpr const char* curlLibraryEntry = "tundo_curl_library";
inline constexpr const char* curlLibraryModule = "tundo-http.so";

// The module's table, loaded once (from any thread) with curl set up
// (curl_global_init); null when it cannot be loaded, which is said once on
// standard error: nothing then reaches the network.
const CurlLibrary* curlLibrary();

// The thread that loaded it (no thread's id before then): never the
// window's, whose frames would wait for the module's libraries.
std::thread::id curlLibraryLoader();

} // namespace tundo::platform::detail
