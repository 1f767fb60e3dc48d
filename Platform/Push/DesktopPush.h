#pragma once

// The desktop's push service, in place of the platform's: notification
// permission asked in the app and kept in the user defaults; a device token
// of our own (random, kept in the user defaults); while the app runs, the
// service's device channel (`<API base>/device/push?token=…`, server-sent
// events) is read on a thread of its own and each push reaches the
// notification centre as a notification arriving in the foreground: shown as
// a desktop notification when the app's delegate asks for a banner, with the
// badge it carries; clicking the notification is the tap.

#include "Platform/Push/PushNotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

class DesktopPush {
public:
    static DesktopPush& shared();

    // The user defaults' keys.
    static constexpr std::string_view permissionKey = "TundoNotificationPermission";
    static constexpr std::string_view deviceTokenKey = "TundoPushDeviceToken";

    // The notification centre's system: permission from the user defaults
    // (asked through the prompt when not yet answered), this device's token.
    PushNotificationCenter::System system();

    // Puts system() in the notification centre and listens at `apiBaseURL`
    // once the device has a token. Main loop.
    void start(std::string apiBaseURL);
    // Stops listening (before the main loop goes).
    void stop();
    bool isListening() const;

    // Asks the user whether the app may notify; the answer is kept. Without
    // one nothing is asked and permission stays undetermined.
    void setPermissionPrompt(std::function<Task<bool>()> prompt);
    // The user's answer changed afterwards (the app's settings page): kept in
    // place of the earlier one; the device channel is left when notifications
    // are turned off and heard again when they are back on (once the device
    // has a token).
    void setPermission(bool granted);
    // Where the badge count shows (the window's title).
    void setBadgeHandler(std::function<void(std::int64_t)> handler);

    // A push as the device channel sends it (JSON); nullopt when malformed.
    static std::optional<PushNotification> parsePush(std::string_view json);
    static std::string channelURL(std::string_view apiBaseURL, std::string_view token);

    // ---- the channel's side (and tests); main loop ----
    void receive(std::string_view json);
    void activated(std::uint32_t notificationId);

    // Stops, forgets prompt, handlers and the notifier (tests).
    void reset();

    struct State;

private:
    DesktopPush();
    void listenIfPossible();

    std::shared_ptr<State> state_;
};

} // namespace tundo::platform
