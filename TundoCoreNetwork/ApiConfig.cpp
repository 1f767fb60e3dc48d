#include "TundoCoreNetwork/ApiConfig.h"

#include <cstdlib>

namespace tundo {

namespace {
std::string resolved(const char* infoKey, const char* fallbackRelease) {
    if (const char* value = std::getenv(infoKey); value && *value) return value;
    return fallbackRelease;
}
} // namespace

const std::string& ApiConfig::baseURL() {
    static const std::string url = resolved("TundoApiBaseURL", "https://api.tundo.ca/");
    return url;
}

const std::string& ApiConfig::webBaseURL() {
    static const std::string url = resolved("TundoWebBaseURL", "https://tundo.ca/");
    return url;
}

} // namespace tundo
