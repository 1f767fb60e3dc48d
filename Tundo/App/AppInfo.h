#pragma once

#include <string>

namespace tundo {

// What the app says of itself (the bundle's version, the push registration's app version).
struct AppInfo {
    static std::string version();
};

} // namespace tundo
