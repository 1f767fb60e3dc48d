#pragma once

// The device diagnostics that go with every feedback submission, and where
// the feedback form reads them from (tests put fixed values in place).

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tundo {

struct DeviceDiagnosticsSource {
    std::optional<std::string> appVersion;    // absent: "?"
    std::optional<std::string> buildVersion;  // absent: "?"
    std::string systemName;                   // "Linux"
    std::string systemVersion;                // the kernel release
    std::string model;                        // the machine's hardware name

    // This app on this machine: its built-in version, the deployment's
    // "CFBundleVersion" setting, and the running system.
    static DeviceDiagnosticsSource current();
};

// "app_version", "build", "os" and "device".
std::map<std::string, std::string> deviceDiagnostics(const DeviceDiagnosticsSource& source);
// The values alone, sorted in plain string order, joined by " · ".
std::string diagnosticsLine(const std::map<std::string, std::string>& diagnostics);

// The environment entry the feedback form reads its diagnostics from.
struct FeedbackDiagnosticsKey {
    using Value = std::function<DeviceDiagnosticsSource()>;
    static Value defaultValue() { return &DeviceDiagnosticsSource::current; }
};

} // namespace tundo
