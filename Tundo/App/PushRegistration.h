#pragma once

// Asking for notification permission, and taking this device's push token
// back from the server at logout. The token itself arrives at the
// application delegate (AppDelegate.h), which registers it.

#include "Platform/Runtime/Task.h"

#include <memory>

namespace tundo {

class AppServices;

struct PushDefaultsKeys {
    static constexpr const char* lastToken = "tundo.push.lastToken";
    static constexpr const char* osDenied = "tundo.push.osDenied";
    static constexpr const char* needsApnsRetry = "tundo.push.needsApnsRetry";
};

struct PushPermission {
    PushPermission() = delete;

    // Asks again on every call; when granted, starts a platform registration
    // whose token reaches the delegate. Never throws.
    static platform::Task<void> requestAndRegister();
};

struct PushLogout {
    PushLogout() = delete;

    // Withdraws the last registered token; the stored token is forgotten
    // whatever the server answers. Never throws.
    static platform::Task<void> unregisterCurrentDevice(std::shared_ptr<AppServices> services);
};

} // namespace tundo
