#include "Tundo/Settings/AccountSignOut.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Tundo/App/AppServices.h"
#include "TundoCoreNetwork/TundoPushApi.h"


namespace tundo {

namespace {
constexpr const char* lastTokenKey = "tundo.push.lastToken";
} // namespace

platform::Task<void> unregisterPushDeviceForSignOut(std::shared_ptr<AppServices> services) {
    auto& defaults = platform::UserDefaults::standard();
    auto token = defaults.string(lastTokenKey);
    if (!token || token->empty()) co_return;
    try {
        co_await services->pushApi->unregisterToken(*token);
    } catch (const std::exception&) {
        // The token is forgotten all the same: the device is leaving the account.
    }
    defaults.remove(lastTokenKey);
}

} // namespace tundo
