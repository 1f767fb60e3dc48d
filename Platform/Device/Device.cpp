/*
 * Reads the host name and the machine id, turns the id into a UUID of the app's own, and routes
 * links out of the app. openURL picks the route: an app-settings link goes to the installed
 * settings page, other links to the installed opener, and with neither in place to a spawned
 * xdg-open. Both callbacks are shared under one mutex and copied out before they are called.
 */
#include "Platform/Device/Device.h"

#include "Platform/Security/Digests.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

extern char** environ;

namespace tundo::platform {

namespace {

std::mutex gOpenerMutex;
std::function<void(const std::string&)> gOpener;
std::function<void()> gAppSettingsOpener;

// Only an absolute URL (a scheme, then ":") without spaces or control
// characters is handed over, so no text can pass for one of xdg-open's options.
bool isOpenableURL(const std::string& url) {
    auto colon = url.find(':');
    // A scheme starts with a letter, so "-x:y" stops here, and ":x" has no scheme at all.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    // Seen as unsigned, the bytes of UTF-8 text are 0x80 and up, so they pass.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

void openWithXdgOpen(const std::string& url) {
    if (!isOpenableURL(url)) return;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself; on failure there is no child to wait for.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    // Reaped in the background so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

std::optional<std::string> machineId() {
    // The second path is tried when the first cannot be read or its first line is blank.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id)) {
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
            if (!id.empty()) return id;
        }
    }
    return std::nullopt;
}

} // namespace

std::string Device::name() {
    // One byte is kept back from gethostname, so a cut-off name still ends in a zero.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "Linux";
    return host;
}

std::optional<std::string> Device::identifierForVendor() {
    auto id = machineId();
    if (!id) return std::nullopt;
    static const char key[] = "ca.tundo.identifierForVendor";
    // The key goes in without its terminating zero. Changing the key changes every machine's
    // identifier.
    auto digest = hmacSha256(std::string_view(key, sizeof key - 1), *id);
    // These set the version and variant bits and keep the rest: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    digest[6] = (digest[6] & 0x0f) | 0x40;  // version 4 layout
    digest[8] = (digest[8] & 0x3f) | 0x80;
    // 32 hex digits, 4 hyphens and the final zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", digest[0],
                  digest[1], digest[2], digest[3], digest[4], digest[5], digest[6], digest[7], digest[8], digest[9],
                  digest[10], digest[11], digest[12], digest[13], digest[14], digest[15]);
    return std::string(text);
}

bool Device::isAppSettingsURL(std::string_view url) {
    if (url.size() < appSettingsURL.size()) return false;
    // Only the link's side is lowercased, so appSettingsURL must stay in lower case.
    // "App-Settings:x" matches.
    for (std::size_t i = 0; i < appSettingsURL.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != appSettingsURL[i]) return false;
    return true;
}

void Device::openURL(const std::string& url) {
    std::function<void(const std::string&)> opener;
    std::function<void()> settingsPage;
    {
        // The lock ends before the callback runs, so a callback may set an opener without
        // deadlock.
        std::lock_guard lock(gOpenerMutex);
        opener = gOpener;
        if (isAppSettingsURL(url)) settingsPage = gAppSettingsOpener;
    }
    if (settingsPage) settingsPage();
    else if (opener) opener(url);
    else openWithXdgOpen(url);
}

void Device::setURLOpener(std::function<void(const std::string&)> opener) {
    std::lock_guard lock(gOpenerMutex);
    gOpener = std::move(opener);
}

void Device::setAppSettingsOpener(std::function<void()> opener) {
    std::lock_guard lock(gOpenerMutex);
    gAppSettingsOpener = std::move(opener);
}

} // namespace tundo::platform
