#pragma once

// One call of a desktop portal that answers through a Request object (the
// camera's access, the location's start, the file dialog): the call, then
// the wait for the request's Response. Blocking; run on a thread of its own,
// which gets a GLib context of its own for the wait. GIO stays in the .cpp
// files that include this.

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tundo::platform::portal {

inline constexpr const char* service = "org.freedesktop.portal.Desktop";
inline constexpr const char* objectPath = "/org/freedesktop/portal/desktop";

// The bus at `address`, or the session bus when it is empty; null, with the
// reason in `why`, when it cannot be reached. The caller unrefs it.
GDBusConnection* connectBus(const std::string& address, std::string& why);

struct Response {
    // Why the portal could not be asked (no portal, no such interface, no
    // answer to the call); empty when it was.
    std::string failure;
    // The Response's code (0 granted, 1 cancelled, 2 ended otherwise); none
    // when the wait was given up (cancelled or out of time).
    std::optional<guint32> code;
    GVariant* results = nullptr;

    Response() = default;
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;
    Response(Response&& other) noexcept;
    ~Response();
};

struct Call {
    const char* interface;
    const char* method;
    // The call's parameters, given the token its options must carry as
    // "handle_token" (floating references are taken).
    std::function<GVariant*(const std::string& token)> parameters;
    // Asked every 100 ms while waiting: true gives up and closes the request.
    std::function<bool()> cancelled;
    std::chrono::milliseconds timeout{std::chrono::minutes(5)};
};

Response ask(GDBusConnection* bus, const Call& call);

// A vardict with "handle_token" and the entries `add` puts in.
GVariant* optionsWithToken(const std::string& token, const std::function<void(GVariantBuilder&)>& add = {});

} // namespace tundo::platform::portal
