#pragma once

// Named in-process notifications between screens and services (main thread).

#include "Platform/Runtime/Published.h"

#include <any>
#include <map>
#include <string>

namespace tundo::platform {

struct Notification {
    std::string name;
    // Whatever the poster attaches; observers any_cast what they expect.
    std::any object;
    std::map<std::string, std::any> userInfo;
};

class NotificationCenter {
public:
    // The process-wide centre.
    static NotificationCenter& defaultCenter();

    void post(const Notification& notification);
    void post(const std::string& name) { post(Notification{name, {}, {}}); }
    Subscription observe(const std::string& name, std::function<void(const Notification&)> observer);
    std::size_t observerCount(const std::string& name) const;

private:
    std::map<std::string, Signal<Notification>> signals_;
};

} // namespace tundo::platform
