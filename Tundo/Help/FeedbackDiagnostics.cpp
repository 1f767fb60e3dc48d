/*
 * Gathers version and system details into a struct, turns that into the map sent with feedback,
 * and flattens the map into one line for display.
 */
#include "Tundo/Help/FeedbackDiagnostics.h"

#include "Platform/Config/InfoDictionary.h"
#include "Tundo/App/AppInfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <vector>

namespace tundo {

DeviceDiagnosticsSource DeviceDiagnosticsSource::current() {
    DeviceDiagnosticsSource source;
    source.appVersion = AppInfo::version();
    source.buildVersion = platform::InfoDictionary::main().text("CFBundleVersion");
    utsname names{};
    // When uname fails, the three system strings stay empty.
    if (uname(&names) == 0) {
        source.systemName = names.sysname;
        source.systemVersion = names.release;
        source.model = names.machine;
    }
    return source;
}

std::map<std::string, std::string> deviceDiagnostics(const DeviceDiagnosticsSource& source) {
    return {
        {"app_version", source.appVersion.value_or("?")},
        {"build", source.buildVersion.value_or("?")},
        {"os", source.systemName + " " + source.systemVersion},
        {"device", source.model},
    };
}

std::string diagnosticsLine(const std::map<std::string, std::string>& diagnostics) {
    std::vector<std::string> values;
    for (const auto& [key, value] : diagnostics) values.push_back(value);
    // The map iterates by key, so this reorders by value: "2.0", "15" and "Linux 6.1" give "15 ·
    // 2.0 · Linux 6.1".
    std::sort(values.begin(), values.end());
    std::string line;
    // An empty value sorts first and leaves the line empty, so no separator leads.
    for (const auto& value : values) line += (line.empty() ? "" : " · ") + value;
    return line;
}

} // namespace tundo
