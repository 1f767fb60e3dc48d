#pragma once

// Turns an address that should open a screen into a route, or into nothing:
// links on the app's own scheme, web links on the service's site, and the
// action URLs of push and in-app notifications. Every part of such a link
// comes from outside: anything that does not parse gives no route.
// Stateless; callable from any thread.

#include "Tundo/Shell/Route.h"

#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct DeepLink {
    DeepLink() = delete;

    static constexpr std::string_view appScheme = "tundo";
    // The bare domain of the service's public website; links name it in any
    // letter case, with or without the www label.
    static constexpr std::string_view webHost = "tundo.ca";
    static constexpr std::string_view wwwWebHost = "www.tundo.ca";
    static constexpr std::string_view webOrigin = "https://tundo.ca";
    static constexpr std::string_view agreementIdQueryKey = "agreementId";

    // A whole URL: "https" on the web host, or the app scheme. Schemes and
    // segments match exactly (case-sensitive), the host in any case.
    static std::optional<Route> route(std::string_view url);
    // A notification's action URL: trimmed, and a bare path ("/tasks/9") is
    // taken as a path on the website.
    static std::optional<Route> routeFromActionURL(const std::optional<std::string>& actionURL);
};

} // namespace tundo
