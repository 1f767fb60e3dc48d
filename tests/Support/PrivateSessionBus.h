#pragma once

// A D-Bus session bus of the test's own (dbus-daemon), on which only the
// named services of the session's installed ones can be started; they start
// with the test's environment at that moment (its display) and end with the
// bus.

#include <string>
#include <vector>

namespace tundo::testing {

class PrivateSessionBus {
public:
    // `services`: the names whose /usr/share/dbus-1/services files the bus
    // may start; none, a bare bus on which nothing runs but its clients.
    explicit PrivateSessionBus(const std::vector<std::string>& services = {});
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon could not start.
    const std::string& address() const { return address_; }

private:
    int pid_ = -1;
    std::string address_;
    std::string folder_;
};

} // namespace tundo::testing
