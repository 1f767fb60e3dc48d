// The services container: what it builds at launch and how a session-ending
// answer reaches the login state.

#include "Tundo/App/AppServices.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Payments/StripeBootstrap.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using tundo::platform::runBlocking;

// The text given to the harness is the session found at launch. Nothing is run or awaited here, so
// both the login state and the one connect call come from building the container.
TEST(AppServices, ALaunchWithAStoredSessionIsLoggedInAndConnectsTheSocketAtOnce) {
    AppHarness app("stored-session");
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);
    ASSERT_EQ(app.socketIO.sockets.size(), 1u);
    EXPECT_EQ(app.socketIO.current().connectCalls, 1);
}

TEST(AppServices, ALaunchWithoutASessionIsLoggedOutAndLeavesTheSocketClosed) {
    AppHarness app;
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    EXPECT_TRUE(app.socketIO.sockets.empty());
}

// The second 401 arrives when the state is already false and is still announced, so subscribers
// must cope with a repeated false. The subscription itself announces nothing, or the count would
// be 3.
TEST(AppServices, SessionEndingAnswersClearTheSessionEachTime) {
    AppHarness app("stored-session");
    app.server->onError("GET", "/api/chat/unread-count", 401, "session_expired", "Signed out");
    int announcements = 0;
    auto watch = app.services->sessionManager->isLoggedIn.subscribe([&](bool) { ++announcements; });
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(runBlocking(app.services->chatApi->getUnreadCount()), ApiException);
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    EXPECT_FALSE(app.cookieStore.hasSession());
    EXPECT_EQ(announcements, 2);
}

// The two clients are separate objects, as the last check shows. What they share shows in the
// requests: both carry the session's cookie. Asking for the configuration once through each gives
// the 2 requests.
TEST(AppServices, ThePaymentsBootstrapAndThePaymentsClientShareOneHttpClient) {
    AppHarness app("shared-cookie");
    app.server->onData("GET", "/api/payments/config", R"({"enabled": false})");
    runBlocking(app.services->paymentsApi->getConfig());
    runBlocking(app.services->stripeBootstrap->ensureInitialized());
    auto requests = app.server->requestsTo("GET", "/api/payments/config");
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) EXPECT_EQ(request.headers.value("Cookie"), "nh_session=shared-cookie");
    EXPECT_NE(app.services->stripeBootstrap->paymentsApi, app.services->paymentsApi);
}
