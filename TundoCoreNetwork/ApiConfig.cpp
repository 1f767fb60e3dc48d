/*
 * Settles each base address on its first request and returns the same string from then on. Both
 * accessors look up their setting and leave the choice to resolved, which keeps the configured
 * text or falls back to the release constant. A setting changed after that first call has no
 * effect until the next start.
 */
#include "TundoCoreNetwork/ApiConfig.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Http/Url.h"

namespace tundo {

namespace {
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto start = s.find_first_not_of(space);
    // Blank input has to leave here: substr with npos as its start would throw.
    if (start == std::string_view::npos) return {};
    return s.substr(start, s.find_last_not_of(space) - start + 1);
}
} // namespace

std::string ApiConfig::resolved(const std::optional<std::string>& configured, std::string_view,
                                std::string_view fallbackRelease) {
    const std::string_view text = configured ? trimmed(*configured) : std::string_view();
    if (!text.empty()) {
        // Only an address requests can go to: http(s) with a host.
        auto url = platform::parseAbsoluteUrl(text);
        // The trimmed text itself is returned, not a rebuilt form of the parsed URL.
        if (url && (url->scheme == "https" || url->scheme == "http")) return std::string(text);
    }
    return std::string(fallbackRelease);
}

const std::string& ApiConfig::baseURL() {
    static const std::string url =
        resolved(platform::InfoDictionary::main().text("TundoApiBaseURL"), debugBaseURL, releaseBaseURL);
    return url;
}

const std::string& ApiConfig::webBaseURL() {
    static const std::string url =
        resolved(platform::InfoDictionary::main().text("TundoWebBaseURL"), debugWebBaseURL, releaseWebBaseURL);
    return url;
}

} // namespace tundo
