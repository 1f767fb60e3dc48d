#include "TundoCoreNetwork/SessionCookieStore.h"

#include "Platform/Http/HttpCookie.h"
#include "Platform/Runtime/MainLoop.h"

namespace tundo {

namespace {
std::chrono::system_clock::time_point currentTime() {
    // The installed loop's wall clock, so tests on virtual time see theirs.
    return platform::hasMainLoop() ? platform::mainLoop().wallNow() : std::chrono::system_clock::now();
}
} // namespace

SessionCookieStore& SessionCookieStore::shared() {
    static SessionCookieStore store;
    return store;
}

// There is no older shared cookie storage on this platform to migrate from or
// purge, so construction and clearing touch the secure store only.
SessionCookieStore::SessionCookieStore() : SessionCookieStore(KeychainTokenStore("ca.tundo.session", cookieName)) {}

SessionCookieStore::SessionCookieStore(KeychainTokenStore tokenStore) : tokenStore_(std::move(tokenStore)) {}

const std::optional<std::string>& SessionCookieStore::currentLocked() const {
    if (!read_) {
        // Asked first without the value: signed out, the keyring reads no
        // secret (and makes no key exchange) for the answer.
        auto value = tokenStore_.contains() ? tokenStore_.read() : std::nullopt;
        value_ = value && !value->empty() ? std::move(value) : std::nullopt;
        read_ = true;
    }
    return value_;
}

void SessionCookieStore::removeLocked() const {
    tokenStore_.remove();
    value_ = std::nullopt;
    read_ = true;
}

std::optional<std::string> SessionCookieStore::applyCookieHeader(platform::HttpRequest& request) const {
    std::optional<std::string> value;
    {
        std::lock_guard lock(mutex_);
        value = currentLocked();
        if (!value) return std::nullopt;
        // A value no answer could have set (kept by an older build, or written
        // by hand) is no session: dropped, so that every request does not fail
        // on it; the server then answers as to someone signed out.
        const bool breaksHeader = value->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
        if (breaksHeader || std::string_view(cookieName).size() + value->size() > platform::HttpCookie::maxNameAndValueBytes) {
            removeLocked();
            return std::nullopt;
        }
    }
    std::string pair = std::string(cookieName) + "=" + *value;
    auto existing = request.headers.value("Cookie");
    request.headers.set("Cookie", existing && !existing->empty() ? *existing + "; " + pair : pair);
    return value;
}

void SessionCookieStore::capture(const platform::HttpResponse& response, std::string_view requestURL) const {
    capture(response, requestURL, currentTime());
}

void SessionCookieStore::capture(const platform::HttpResponse& response, std::string_view,
                                 std::chrono::system_clock::time_point now) const {
    // Domain and path are not looked at: the cookie belongs to the API host.
    for (const auto& cookie : platform::HttpCookie::cookies(response.headers, now)) {
        if (cookie.name != cookieName) continue;
        std::lock_guard lock(mutex_);
        if (cookie.value.empty() || (cookie.expiresDate && *cookie.expiresDate <= now)) {
            removeLocked();
            continue;
        }
        // A value the keyring does not take leaves the session as it was.
        if (tokenStore_.save(cookie.value)) {
            value_ = cookie.value;
            read_ = true;
        }
    }
}

std::optional<std::string> SessionCookieStore::sessionCookieValue() const {
    std::lock_guard lock(mutex_);
    return currentLocked();
}

bool SessionCookieStore::hasSession() const { return sessionCookieValue().has_value(); }

void SessionCookieStore::clearSession() const {
    std::lock_guard lock(mutex_);
    removeLocked();
}

} // namespace tundo
