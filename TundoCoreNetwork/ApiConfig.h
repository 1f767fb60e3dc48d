#pragma once

#include <string>

namespace tundo {

// The service's two base addresses: the API (HTTP and realtime) and the website.
struct ApiConfig {
    static const std::string& baseURL();
    static const std::string& webBaseURL();
};

} // namespace tundo
