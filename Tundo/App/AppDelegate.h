#pragma once

// The application delegate, also the delegate of the notification centre:
// it registers the device's push token with the server, parks a token or a
// tapped notification's route that arrives before the window is shown, shows
// notifications in the foreground, turns a tap into a screen (or the payment
// service's hosted page, opened outside the app), and on each activation
// while signed in sets the badge to the unread count and retries a failed
// platform registration. Main loop only.

#include "Platform/Device/SystemLog.h"
#include "Platform/Push/PushNotificationCenter.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Shell/Route.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class NotificationCenterViewModel;

class AppDelegate final : public platform::PushNotificationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // The notification carrying a tapped notification's route under "route".
    static constexpr const char* pushDeepLink = "tundo.push.deepLink";

    // Set by the app entry when the window's content first appears; held
    // weakly, the scene owns the container.
    std::weak_ptr<AppServices> services;
    // Set with `services`: the badge's count is one read with the centre's
    // first as the app starts.
    std::weak_ptr<NotificationCenterViewModel> notifications;
    std::optional<std::string> pendingDeviceToken;
    std::optional<Route> pendingDeepLinkRoute;

    static const platform::SystemLog& pushLogger();

    // Makes this the notification centre's delegate; asks for nothing.
    bool didFinishLaunching();
    void applicationDidBecomeActive();
    // Posts a parked route, then registers a parked token.
    platform::Task<void> flushPendingPushRegistration();

    void didRegisterForRemoteNotifications(std::vector<std::uint8_t> deviceToken) override;
    void didFailToRegisterForRemoteNotifications(std::string errorDescription) override;
    void willPresent(const platform::PushNotification& notification,
                     std::function<void(platform::PresentationOptions)> completion) override;
    void didReceive(const platform::PushNotification& notification, std::function<void()> completion) override;

    // An action URL as an address to route in the app: the app's scheme, an
    // https link on the service's site, else a path on the web base URL.
    static std::optional<std::string> resolveActionUrl(const std::string& actionUrl);
    // An https link on one of the payment service's hosted-page hosts.
    static std::optional<std::string> resolveExternalActionUrl(const std::string& actionUrl);
    // Two lower-case hex digits per byte.
    static std::string tokenText(const std::vector<std::uint8_t>& token);

    static const std::set<std::string>& allowedActionHosts();
    static const std::set<std::string>& allowedExternalActionHosts();

private:
    static platform::Task<void> registerToken(std::string token, std::shared_ptr<AppServices> services);
    static platform::Task<void> updateBadge(std::shared_ptr<AppServices> services,
                                            std::shared_ptr<NotificationCenterViewModel> notifications);
};

} // namespace tundo
