#pragma once

// Our stand-in for the platform's notification centre and push service:
// permission, the device's registration for remote notifications (its
// token), the app badge, and the delivery of notifications to the app's
// delegate (shown in the foreground, or tapped). Main loop only.
//
// Unless a `System` is put in place (the desktop's push layer, DesktopPush,
// or a test's), permission is declined, a registration fails with a message
// saying so, and no notification ever arrives. Tests script the system side.

#include "Platform/Runtime/Task.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tundo::platform {

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

enum class AuthorizationOptions : unsigned { none = 0, badge = 1, sound = 2, alert = 4 };
constexpr AuthorizationOptions operator|(AuthorizationOptions a, AuthorizationOptions b) {
    return AuthorizationOptions(unsigned(a) | unsigned(b));
}

// How a notification arriving in the foreground is shown.
enum class PresentationOptions : unsigned { none = 0, badge = 1, sound = 2, list = 4, banner = 8, alert = 16 };
constexpr PresentationOptions operator|(PresentationOptions a, PresentationOptions b) {
    return PresentationOptions(unsigned(a) | unsigned(b));
}

struct PushNotification {
    std::string title;
    std::string body;
    // The payload's top-level entries, of whatever type they were sent as.
    std::map<std::string, std::any> userInfo;
};

// A request the notification centre could not carry out.
class PushError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The app's side: the application delegate.
class PushNotificationDelegate {
public:
    virtual ~PushNotificationDelegate() = default;
    virtual void didRegisterForRemoteNotifications(std::vector<std::uint8_t> deviceToken) = 0;
    virtual void didFailToRegisterForRemoteNotifications(std::string errorDescription) = 0;
    // Call `completion` once with how to show it.
    virtual void willPresent(const PushNotification& notification, std::function<void(PresentationOptions)> completion) = 0;
    // The user tapped it; call `completion` once when done.
    virtual void didReceive(const PushNotification& notification, std::function<void()> completion) = 0;
};

class PushNotificationCenter {
public:
    // The system's answers.
    struct System {
        // The user's answer to the permission prompt; throws PushError when
        // the prompt cannot be shown.
        std::function<bool(AuthorizationOptions)> requestAuthorization;
        // When set, asks in place of requestAuthorization (a prompt of the
        // app's own that is answered later).
        std::function<Task<bool>(AuthorizationOptions)> askUser;
        std::function<NotificationAuthorizationStatus()> authorizationStatus;
        // A device token, or why the registration failed.
        std::function<std::variant<std::vector<std::uint8_t>, std::string>()> registerDevice;
        // Throws PushError when the badge cannot be set.
        std::function<void(std::int64_t)> setBadgeCount;
    };
    // None: no push service.
    static System desktop();

    static PushNotificationCenter& current();

    // Kept weakly.
    void setDelegate(std::weak_ptr<PushNotificationDelegate> delegate);
    std::shared_ptr<PushNotificationDelegate> delegate() const { return delegate_.lock(); }

    Task<bool> requestAuthorization(AuthorizationOptions options);
    Task<NotificationAuthorizationStatus> authorizationStatus();
    // The outcome reaches the delegate on a later turn of the main loop.
    void registerForRemoteNotifications();
    Task<void> setBadgeCount(std::int64_t count);
    std::int64_t badgeCount() const { return badgeCount_; }

    // ---- the system delivering notifications (and tests) ----
    void deliverInForeground(const PushNotification& notification, std::function<void(PresentationOptions)> completion);
    void deliverTap(const PushNotification& notification, std::function<void()> completion);

    void setSystem(System system);
    // Back to the desktop's system, no delegate, badge 0 (tests).
    void reset();

private:
    PushNotificationCenter();

    System system_;
    std::weak_ptr<PushNotificationDelegate> delegate_;
    std::int64_t badgeCount_ = 0;
};

} // namespace tundo::platform
