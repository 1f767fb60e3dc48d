#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// The service's two base addresses: the API (HTTP and realtime) and the
// website. Each comes from the deployment setting of its key
// ("TundoApiBaseURL", "TundoWebBaseURL"; see InfoDictionary) when that holds
// an absolute http(s) URL with a host, else from the production address.
// Resolved once, on first use.
struct ApiConfig {
    static const std::string& baseURL();
    static const std::string& webBaseURL();

    static constexpr std::string_view releaseBaseURL = "https://api.tundo.ca/";
    static constexpr std::string_view releaseWebBaseURL = "https://tundo.ca/";
    static constexpr std::string_view debugBaseURL = "http://localhost:15079/";
    static constexpr std::string_view debugWebBaseURL = "http://localhost:5000/";

    // The configured text, trimmed, when it is a usable URL; else the release
    // fallback. The debug fallback is not used by the app.
    static std::string resolved(const std::optional<std::string>& configured, std::string_view fallbackDebug,
                                std::string_view fallbackRelease);
};

} // namespace tundo
