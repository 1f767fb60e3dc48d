/*
 * Passes the app's permission, registration and badge requests to a replaceable set of system
 * functions, and passes incoming notifications to a weakly held delegate. It starts with functions
 * that refuse everything, until setSystem() puts others in place. Registration answers through a
 * main-loop job, while deliveries call the delegate directly.
 */
#include "Platform/Push/PushNotificationCenter.h"

#include "Platform/Runtime/MainLoop.h"

namespace tundo::platform {

PushNotificationCenter::System PushNotificationCenter::desktop() {
    System system;
    system.requestAuthorization = [](AuthorizationOptions) { return false; };
    system.authorizationStatus = [] { return NotificationAuthorizationStatus::denied; };
    system.registerDevice = []() -> std::variant<std::vector<std::uint8_t>, std::string> {
        return std::string("no push notification service is available on this system");
    };
    system.setBadgeCount = [](std::int64_t) {};
    return system;
}

PushNotificationCenter::PushNotificationCenter() : system_(desktop()) {}

PushNotificationCenter& PushNotificationCenter::current() {
    static PushNotificationCenter center;
    return center;
}

void PushNotificationCenter::setDelegate(std::weak_ptr<PushNotificationDelegate> delegate) {
    delegate_ = std::move(delegate);
}

Task<bool> PushNotificationCenter::requestAuthorization(AuthorizationOptions options) {
    // The copy in `ask` lives in this coroutine's frame, so the closure stays alive during the
    // wait even if setSystem() replaces it.
    if (auto ask = system_.askUser) co_return co_await ask(options);
    co_return system_.requestAuthorization(options);
}

Task<NotificationAuthorizationStatus> PushNotificationCenter::authorizationStatus() {
    co_return system_.authorizationStatus();
}

void PushNotificationCenter::registerForRemoteNotifications() {
    auto outcome = system_.registerDevice();
    // The delegate set at the time of the call gets the outcome; if it is gone when the job runs,
    // the outcome is dropped.
    std::weak_ptr<PushNotificationDelegate> weak = delegate_;
    mainLoop().post([weak, outcome = std::move(outcome)]() mutable {
        auto delegate = weak.lock();
        if (!delegate) return;
        if (auto* token = std::get_if<std::vector<std::uint8_t>>(&outcome))
            delegate->didRegisterForRemoteNotifications(std::move(*token));
        else
            delegate->didFailToRegisterForRemoteNotifications(std::get<std::string>(outcome));
    });
}

Task<void> PushNotificationCenter::setBadgeCount(std::int64_t count) {
    // Called before the count is kept, so a throw leaves badgeCount() at its old value.
    system_.setBadgeCount(count);
    badgeCount_ = count;
    co_return;
}

void PushNotificationCenter::deliverInForeground(const PushNotification& notification,
                                                 std::function<void(PresentationOptions)> completion) {
    // `d` keeps the delegate alive during the call. Without a delegate the completion still runs,
    // with `none`, so the caller is not left waiting.
    if (auto d = delegate()) d->willPresent(notification, std::move(completion));
    else if (completion) completion(PresentationOptions::none);
}

void PushNotificationCenter::deliverTap(const PushNotification& notification, std::function<void()> completion) {
    if (auto d = delegate()) d->didReceive(notification, std::move(completion));
    else if (completion) completion();
}

// askUser may be empty, as it is tested before use; an empty authorizationStatus, registerDevice
// or setBadgeCount would throw std::bad_function_call when called.
void PushNotificationCenter::setSystem(System system) { system_ = std::move(system); }

void PushNotificationCenter::reset() {
    system_ = desktop();
    delegate_.reset();
    badgeCount_ = 0;
}

} // namespace tundo::platform
