/*
 * Mirrors the cookie store's session state into a published flag that changes only when a method
 * here runs.
 */
#include "TundoCoreNetwork/SessionManager.h"

namespace tundo {

SessionManager::SessionManager(const SessionCookieStore& store) : isLoggedIn(this, store.hasSession()), store_(store) {}

void SessionManager::markLoggedIn() { isLoggedIn = store_.hasSession(); }

void SessionManager::refreshLoginState() { markLoggedIn(); }

void SessionManager::clearSession() {
    // The store goes first, so observers of the flag find no session left.
    store_.clearSession();
    isLoggedIn = false;
}

platform::Task<void> SessionManager::clearSessionOnMainLoop() {
    co_await platform::onMain();
    clearSession();
}

} // namespace tundo
