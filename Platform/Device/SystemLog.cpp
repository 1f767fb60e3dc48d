/*
 * Sends each error to the installed sink or, without one, to syslog, never to both. The sink is
 * process-wide; it is copied under the mutex and called outside it, so a sink may log or be
 * replaced meanwhile.
 */
#include "Platform/Device/SystemLog.h"

#include <syslog.h>

#include <mutex>

namespace tundo::platform {

namespace {
std::mutex gSinkMutex;
std::function<void(const SystemLog::Entry&)> gSink;
} // namespace

SystemLog::SystemLog(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

void SystemLog::error(const std::string& message) const {
    std::function<void(const Entry&)> sink;
    {
        std::lock_guard lock(gSinkMutex);
        sink = gSink;
    }
    if (sink) {
        sink(Entry{subsystem_, category_, message});
        return;
    }
    // The message is an argument, not the format, so a "%" in it is printed as it stands.
    syslog(LOG_USER | LOG_ERR, "%s [%s] %s", subsystem_.c_str(), category_.c_str(), message.c_str());
}

void SystemLog::setSink(std::function<void(const Entry&)> sink) {
    std::lock_guard lock(gSinkMutex);
    gSink = std::move(sink);
}

} // namespace tundo::platform
