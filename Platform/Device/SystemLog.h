#pragma once

// Messages for the system log (syslog), by subsystem and category.

#include <functional>
#include <string>

namespace tundo::platform {

class SystemLog {
public:
    struct Entry {
        std::string subsystem;
        std::string category;
        std::string message;
    };

    SystemLog(std::string subsystem, std::string category);

    void error(const std::string& message) const;

    // Entries go to `sink` instead of the system log (tests); empty restores it.
    static void setSink(std::function<void(const Entry&)> sink);

private:
    std::string subsystem_;
    std::string category_;
};

} // namespace tundo::platform
