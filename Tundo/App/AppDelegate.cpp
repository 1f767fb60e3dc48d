/*
 * Handles push notifications: device tokens, the app badge and the links that notifications carry.
 * A token or route that arrives before the services container exists is held in a pending field,
 * and flushPendingPushRegistration hands it on later. A tapped link is first resolved to a route
 * inside the app, and only if that fails is it checked against the external hosts. The container
 * and the notifications model are held weakly, so each use locks them and copes with their
 * absence.
 */
#include "Tundo/App/AppDelegate.h"

#include "Platform/Device/Device.h"
#include "Platform/Http/Url.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "Tundo/App/AppInfo.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/App/PushRegistration.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/DeepLink.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"
#include "TundoCoreNetwork/TundoPushApi.h"

#include <algorithm>
#include <cstdio>

namespace tundo {

using platform::Task;

namespace {

// The scheme of a URL ("tundo", "HTTPS"), when the text starts with one.
std::optional<std::string> schemeOf(std::string_view text) {
    // Follows the URL rule for schemes: a letter first, then letters, digits, plus, minus or dot.
    // "tundo:x" gives "tundo"; "jobs/1:2" gives none because of the slash before the colon, and so
    // is later taken as a path.
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    auto scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    return std::string(scheme);
}

// What a URL cannot hold as it stands.
bool holdsOnlyURLCharacters(std::string_view text) {
    // Refuses spaces, control characters and every byte outside ASCII, so an accented letter must
    // arrive percent-encoded. The percent sign itself passes.
    return std::none_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || u >= 0x80 || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
               c == '`' || c == '{' || c == '|' || c == '}';
    });
}

// Lower case because the host sets are searched by exact match; entries added to them must be
// lower case too, and a subdomain needs an entry of its own.
std::optional<std::string> lowercaseHostOf(std::string_view url) {
    auto parts = platform::parseAbsoluteUrl(url);
    if (!parts || parts->host.empty()) return std::nullopt;
    return lowercased(parts->host);
}

} // namespace

const platform::SystemLog& AppDelegate::pushLogger() {
    static const platform::SystemLog logger("ca.tundo", "push");
    return logger;
}

const std::set<std::string>& AppDelegate::allowedActionHosts() {
    static const std::set<std::string> hosts{std::string(DeepLink::webHost), std::string(DeepLink::wwwWebHost)};
    return hosts;
}

const std::set<std::string>& AppDelegate::allowedExternalActionHosts() {
    // The payment service's hosted invoice page, checkout, billing portal and payment links.
    static const std::set<std::string> hosts{"invoice.stripe.com", "checkout.stripe.com", "billing.stripe.com",
                                             "buy.stripe.com"};
    return hosts;
}

bool AppDelegate::didFinishLaunching() {
    // weak_from_this needs the delegate to be owned by a shared_ptr; without an owner the centre
    // would receive an empty reference.
    platform::PushNotificationCenter::current().setDelegate(weak_from_this());
    return true;
}

std::string AppDelegate::tokenText(const std::vector<std::uint8_t>& token) {
    std::string text;
    char pair[3];
    for (auto byte : token) {
        // Two digits for each byte, with a leading zero: the bytes 10 and 255 become "0aff". The
        // buffer holds the pair and its terminator.
        std::snprintf(pair, sizeof pair, "%02x", unsigned(byte));
        text += pair;
    }
    return text;
}

void AppDelegate::didRegisterForRemoteNotifications(std::vector<std::uint8_t> deviceToken) {
    std::string token = tokenText(deviceToken);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The task captures the delegate weakly and drops the token if the delegate is gone. Without a
    // container the token waits in pendingDeviceToken, where a newer one replaces it.
    platform::spawn([weak, token]() -> Task<void> {
        auto self = weak.lock();
        if (!self) co_return;
        if (auto container = self->services.lock()) co_await registerToken(token, container);
        else self->pendingDeviceToken = token;
    });
}

void AppDelegate::didFailToRegisterForRemoteNotifications(std::string errorDescription) {
    pushLogger().error("APNs registration failed: " + errorDescription);
    // Kept in the defaults, so the retry in applicationDidBecomeActive also happens after a
    // restart.
    platform::UserDefaults::standard().setBool(PushDefaultsKeys::needsApnsRetry, true);
}

Task<void> AppDelegate::registerToken(std::string token, std::shared_ptr<AppServices> services) {
    RegisterPushTokenRequest request;
    request.token = token;
    request.deviceType = "ios";
    request.deviceId = platform::Device::identifierForVendor();
    request.deviceName = platform::Device::name();
    request.appVersion = AppInfo::version();
    // Stored before the call, so lastToken is the last token sent for registration, not the last
    // one the server accepted.
    platform::UserDefaults::standard().setString(PushDefaultsKeys::lastToken, token);
    // A failed registration stays quiet: a background call has no line to tell.
    co_await screenCall(services->pushApi->registerToken(std::move(request)));
}

// Each pending value is cleared before it is handed on, so a second flush during the wait does not
// deliver it twice. The route is posted with or without a container, while the token stays pending
// until there is one. A token whose registration fails is not put back.
Task<void> AppDelegate::flushPendingPushRegistration() {
    if (pendingDeepLinkRoute) {
        Route route = *pendingDeepLinkRoute;
        pendingDeepLinkRoute.reset();
        platform::NotificationCenter::defaultCenter().post(platform::Notification{pushDeepLink, {}, {{"route", route}}});
    }
    auto container = services.lock();
    if (pendingDeviceToken && container) {
        std::string token = *pendingDeviceToken;
        pendingDeviceToken.reset();
        co_await registerToken(token, container);
    }
}

void AppDelegate::applicationDidBecomeActive() {
    auto container = services.lock();
    if (container && *container->sessionManager->isLoggedIn) platform::spawn(updateBadge(container, notifications.lock()));

    // A missing flag counts as no retry needed.
    if (platform::UserDefaults::standard().boolean(PushDefaultsKeys::needsApnsRetry) != true) return;
    if (!container || !*container->sessionManager->isLoggedIn) return;
    platform::spawn([]() -> Task<void> {
        auto& center = platform::PushNotificationCenter::current();
        auto status = co_await center.authorizationStatus();
        if (status != platform::NotificationAuthorizationStatus::authorized) co_return;
        // The flag is cleared before registering, because a new failure sets it again and the
        // opposite order could wipe that out. Without permission the task has already ended, so
        // the flag survives until the app next becomes active.
        platform::UserDefaults::standard().setBool(PushDefaultsKeys::needsApnsRetry, false);
        center.registerForRemoteNotifications();
    });
}

Task<void> AppDelegate::updateBadge(std::shared_ptr<AppServices> services,
                                     std::shared_ptr<NotificationCenterViewModel> notifications) {
    auto& center = platform::PushNotificationCenter::current();
    // Goes through the notifications model when it is alive, otherwise straight to the server.
    auto read = notifications ? notifications->unreadCountLook(services, NotificationCenterViewModel::badge)
                              : services->notificationsApi->unreadCount();
    // Without an answer the badge keeps what it showed.
    if (auto answer = co_await screenCall(std::move(read))) {
        try {
            // A negative count is shown as 0. A refused badge is ignored, so the permission check
            // below still runs.
            co_await center.setBadgeCount(std::max<std::int64_t>(answer->unreadCount, 0));
        } catch (const platform::PushError&) {
        }
    }
    auto status = co_await center.authorizationStatus();
    // Written on each run, whatever the count call gave, so the flag also goes back to false once
    // the user allows notifications. A permission not yet decided is not a denial.
    platform::UserDefaults::standard().setBool(PushDefaultsKeys::osDenied,
                                               status == platform::NotificationAuthorizationStatus::denied);
}

void AppDelegate::willPresent(const platform::PushNotification&,
                              std::function<void(platform::PresentationOptions)> completion) {
    using Options = platform::PresentationOptions;
    // Calling an empty std::function throws, hence the test.
    if (completion) completion(Options::banner | Options::list | Options::sound | Options::badge);
}

void AppDelegate::didReceive(const platform::PushNotification& notification, std::function<void()> completion) {
    const std::string* actionUrl = nullptr;
    if (auto it = notification.userInfo.find("action_url"); it != notification.userInfo.end())
        actionUrl = std::any_cast<std::string>(&it->second);
    if (actionUrl && !actionUrl->empty()) {
        std::optional<Route> route;
        if (auto url = resolveActionUrl(*actionUrl)) route = DeepLink::route(*url);
        // A route goes out at once when the container is alive and otherwise waits for the flush.
        // An https link to an external payment host resolves to nothing inside the app, so it
        // reaches the second branch; a website path without a route matches neither and opens
        // nothing.
        if (route) {
            if (!services.expired())
                platform::NotificationCenter::defaultCenter().post(
                    platform::Notification{pushDeepLink, {}, {{"route", *route}}});
            else
                pendingDeepLinkRoute = *route;
        } else if (auto external = resolveExternalActionUrl(*actionUrl)) {
            platform::Device::openURL(*external);
        }
    }
    // Reached on every path above, whether or not the link led anywhere.
    if (completion) completion();
}

// Gives an absolute URL for the app to route, or none. A tundo link and an https link to an
// allowed host are returned trimmed but otherwise unchanged. Text with another scheme is not
// returned as it stands: "mailto:x" becomes the path "/mailto:x" on the website.
std::optional<std::string> AppDelegate::resolveActionUrl(const std::string& actionUrl) {
    std::string text(trimmingWhitespaceAndNewlines(actionUrl));
    if (text.empty()) return std::nullopt;
    if (holdsOnlyURLCharacters(text)) {
        if (auto scheme = schemeOf(text)) {
            std::string lower = lowercased(*scheme);
            if (lower == "tundo") return text;
            if (lower == "https") {
                auto host = lowercaseHostOf(text);
                if (host && allowedActionHosts().contains(*host)) return text;
                // Stops here so that a foreign https address is not mistaken for a path; the
                // caller can then try it as an external link.
                return std::nullopt;
            }
        }
    }
    // A path on the configured website.
    std::string path = text.front() == '/' ? text : "/" + text;
    std::string base = ApiConfig::webBaseURL();
    // Drops the base's closing slash, since path begins with one: "jobs/5" is joined as "/jobs/5"
    // with a single slash.
    if (!base.empty() && base.back() == '/') base.pop_back();
    std::string url = base + path;
    // Text that failed the character test above arrives here as a path and is refused now.
    if (!holdsOnlyURLCharacters(url) || !platform::parseAbsoluteUrl(url)) return std::nullopt;
    return url;
}

// Stricter than resolveActionUrl: it builds nothing from a path, and only https with a listed host
// passes. Case is ignored in the comparisons, but the link is returned as written, trimmed.
std::optional<std::string> AppDelegate::resolveExternalActionUrl(const std::string& actionUrl) {
    std::string text(trimmingWhitespaceAndNewlines(actionUrl));
    if (text.empty() || !holdsOnlyURLCharacters(text)) return std::nullopt;
    auto scheme = schemeOf(text);
    if (!scheme || lowercased(*scheme) != "https") return std::nullopt;
    auto host = lowercaseHostOf(text);
    if (!host || !allowedExternalActionHosts().contains(*host)) return std::nullopt;
    return text;
}

} // namespace tundo
