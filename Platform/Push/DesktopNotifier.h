#pragma once

// Desktop notifications through the session bus's notification server
// (org.freedesktop.Notifications). Clicking a notification ("default"
// action) reaches `onActivated` with its id, on the notifier's own thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tundo::platform {

class DesktopNotifier {
public:
    // Throws PushError when there is no session bus.
    explicit DesktopNotifier(std::function<void(std::uint32_t id)> onActivated);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // The server's id of the shown notification; throws PushError when no
    // server answers. `body` is shown as plain text.
    std::uint32_t show(const std::string& title, const std::string& body, bool sound);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform
