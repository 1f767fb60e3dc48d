#pragma once

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/LoginSessionMarking.h"
#include "TundoCoreNetwork/SessionCookieStore.h"

#include <optional>
#include <string>

namespace tundo {

// The app's login state, published for the screens. A snapshot of the
// session cookie store, taken at construction, by markLoggedIn() and
// refreshLoginState(), and set to false by clearSession(). Main loop only.
class SessionManager final : public platform::ObservableObject, public LoginSessionMarking {
public:
    explicit SessionManager(const SessionCookieStore& store);

    platform::Published<bool> isLoggedIn{this, false};
    // Why this device's session was ended on purpose, for the signed-out
    // screens to tell (a new password asks for a new sign-in); cleared once read.
    platform::Published<std::optional<std::string>> signedOutNotice{this, std::nullopt};

    // Reads the store again: true only when a non-empty value is stored.
    void markLoggedIn() override;
    void refreshLoginState();
    // Deletes the stored session, then publishes false. No server call.
    void clearSession();
    // For the HTTP client's unauthorised callback, awaited from any thread:
    // hops to the main loop, clears the session there and returns.
    platform::Task<void> clearSessionOnMainLoop();

private:
    const SessionCookieStore& store_;
};

} // namespace tundo
