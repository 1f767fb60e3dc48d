#pragma once

#include "Platform/Http/HttpTransport.h"
#include "TundoCoreNetwork/KeychainTokenStore.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace tundo {

// The one owner of the session cookie "nh_session": kept in the secure store,
// written into every request's Cookie header, taken from every answer's
// Set-Cookie. The keyring is read once, at the first use; from then on the
// value is held in memory too, changed with every save and removal (as a
// browser keeps its cookies), so a request costs no keyring call. An item
// that another program changes or deletes in the keyring is not seen until
// the next start. Safe to use from any thread.
class SessionCookieStore {
public:
    static constexpr const char* cookieName = "nh_session";

    // The instance the whole app uses (service "ca.tundo.session", account
    // "nh_session" in the system's secure store).
    static SessionCookieStore& shared();

    SessionCookieStore();
    explicit SessionCookieStore(KeychainTokenStore tokenStore);

    // Appends "nh_session=<value>" to the request's Cookie header (after "; "
    // when it already holds cookies); nothing when no session is stored.
    // Returns the value it added. A stored value that would break the header
    // or is longer than a cookie may be is removed instead of sent.
    std::optional<std::string> applyCookieHeader(platform::HttpRequest& request) const;

    // Applies the answer's Set-Cookie fields: an "nh_session" cookie that is
    // empty or expired (at or before now) deletes the value, any other saves
    // it; with several, the last one decides.
    void capture(const platform::HttpResponse& response, std::string_view requestURL) const;
    void capture(const platform::HttpResponse& response, std::string_view requestURL,
                 std::chrono::system_clock::time_point now) const;

    // The stored value; none when absent or empty.
    std::optional<std::string> sessionCookieValue() const;
    bool hasSession() const;
    void clearSession() const;

private:
    // The value, read from the keyring at the first call; under mutex_.
    const std::optional<std::string>& currentLocked() const;
    void removeLocked() const;

    KeychainTokenStore tokenStore_;
    // Held across the keyring calls, so that a read cannot land over a
    // newer save or removal.
    mutable std::mutex mutex_;
    mutable bool read_ = false;
    mutable std::optional<std::string> value_;  // none: no session
};

} // namespace tundo
