/*
 * Two independent steps that meet only in the standard user defaults: the permission request
 * records whether notifications are denied, and the logout step reads and removes the last token.
 * Neither keeps state of its own between calls.
 */
#include "Tundo/App/PushRegistration.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/PushNotificationCenter.h"
#include "Tundo/App/AppDelegate.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoPushApi.h"

namespace tundo {

using platform::Task;

Task<void> PushPermission::requestAndRegister() {
    auto& center = platform::PushNotificationCenter::current();
    auto& defaults = platform::UserDefaults::standard();
    bool granted = false;
    try {
        using Options = platform::AuthorizationOptions;
        granted = co_await center.requestAuthorization(Options::alert | Options::badge | Options::sound);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        AppDelegate::pushLogger().error(std::string("requestAuthorization failed: ") + error.what());
        // A request that fails is recorded as a denial, and no platform registration is started.
        defaults.setBool(PushDefaultsKeys::osDenied, true);
        co_return;
    }
    // Written on either answer, so a later grant clears an earlier denial.
    defaults.setBool(PushDefaultsKeys::osDenied, !granted);
    if (granted) center.registerForRemoteNotifications();
}

Task<void> PushLogout::unregisterCurrentDevice(std::shared_ptr<AppServices> services) {
    auto& defaults = platform::UserDefaults::standard();
    auto token = defaults.string(PushDefaultsKeys::lastToken);
    // With no stored token there is nothing to withdraw, so the server is not called.
    if (!token || token->empty()) co_return;
    // The token is forgotten here whatever the server answered.
    co_await screenCall(services->pushApi->unregisterToken(*token));
    defaults.remove(PushDefaultsKeys::lastToken);
}

} // namespace tundo
