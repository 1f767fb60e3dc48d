/*
 * Routes each notification to the signal stored under its name; observing creates that signal on
 * first use, and it stays in the map after its observers leave.
 */
#include "Platform/Runtime/NotificationCenter.h"

namespace tundo::platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const Notification& notification) {
    // find, unlike observe's operator[], adds no entry for a name nobody has observed.
    auto it = signals_.find(notification.name);
    if (it != signals_.end()) it->second.emit(notification);
}

Subscription NotificationCenter::observe(const std::string& name, std::function<void(const Notification&)> observer) {
    return signals_[name].connect(std::move(observer));
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    auto it = signals_.find(name);
    return it == signals_.end() ? 0 : it->second.observerCount();
}

} // namespace tundo::platform
