// The payments bootstrap: one configuration request at a time, readiness
// only with an enabled server and a key, and no request once ready.

#include "Tundo/Payments/StripeBootstrap.h"

#include "Platform/Payments/PaymentSDK.h"
#include "Platform/Runtime/Spawn.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using tundo::platform::runBlocking;
using tundo::platform::spawn;
using tundo::platform::Task;

namespace {

class StripeBootstrapTest : public ::testing::Test {
protected:
    // The SDK object is shared by the whole process, so a key set by one test would still be there
    // in the next. Resetting it here keeps the tests independent of their order.
    void SetUp() override { platform::PaymentSDK::shared().setDefaultPublishableKey(""); }

    AppHarness app{"session"};
    StripeBootstrap& bootstrap() { return *app.services->stripeBootstrap; }
    // Blocks until the answer is there, so it cannot be used while the configuration request is
    // held; the test with two callers spawns tasks instead.
    bool ensure() { return runBlocking(bootstrap().ensureInitialized()); }
    int fetches() const { return app.server->count("GET", "/api/payments/config"); }
};

} // namespace

TEST_F(StripeBootstrapTest, TwoCallersAtOnceShareOneRequestAndItsAnswer) {
    app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test_1"})");
    // The hold keeps the first request open until both callers are waiting, which is the only
    // moment when a second request could slip out.
    app.server->hold("GET", "/api/payments/config");
    std::vector<bool> results;
    // The tasks write to a local vector by reference, so both have to finish before the test
    // returns; the second runUntilIdle sees to that.
    for (int i = 0; i < 2; ++i)
        spawn([this, &results]() -> Task<void> { results.push_back(co_await bootstrap().ensureInitialized()); });
    app.runtime.runUntilIdle();
    EXPECT_EQ(fetches(), 1);
    app.server->release("GET", "/api/payments/config");
    app.runtime.runUntilIdle();
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(fetches(), 1);
    // The key goes to two places, the SDK's shared default and the bootstrap's own field, and both
    // must hold the same one.
    EXPECT_EQ(platform::PaymentSDK::shared().defaultPublishableKey(), "pk_test_1");
    EXPECT_EQ(*bootstrap().publishableKey, "pk_test_1");
}

TEST_F(StripeBootstrapTest, OnceReadyItNeverAsksAgainAcrossSessions) {
    app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_live"})");
    EXPECT_TRUE(ensure());
    // Readiness belongs to the app and not to the session: signing out and in again keeps it, and
    // three calls cost one request.
    app.signOut();
    app.signIn();
    EXPECT_TRUE(ensure());
    EXPECT_TRUE(ensure());
    EXPECT_EQ(fetches(), 1);
}

TEST_F(StripeBootstrapTest, AnswersThatDoNotMakeItReady) {
    struct Case {
        const char* name;
        const char* data;
        bool enabled;
    };
    // isEnabled repeats the server's flag, with an absent flag meaning false, whereas isReady also
    // needs a key. So a server can be enabled and still not ready.
    const Case cases[] = {
        {"enabled without a key", R"({"enabled": true, "publishable_key": ""})", true},
        {"enabled with an absent key", R"({"enabled": true})", true},
        {"disabled with a key", R"({"enabled": false, "publishable_key": "pk_x"})", false},
        {"no flag at all", R"({"publishable_key": "pk_x"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, because a bootstrap keeps what it learned and the
        // request count has to start from zero.
        AppHarness fresh{"session"};
        fresh.server->onData("GET", "/api/payments/config", c.data);
        auto& b = *fresh.services->stripeBootstrap;
        EXPECT_FALSE(runBlocking(b.ensureInitialized()));
        EXPECT_EQ(*b.isEnabled, c.enabled);
        EXPECT_FALSE(*b.isReady);
        EXPECT_EQ(platform::PaymentSDK::shared().defaultPublishableKey(), "");
        // Not ready: the next call asks again.
        runBlocking(b.ensureInitialized());
        EXPECT_EQ(fresh.server->count("GET", "/api/payments/config"), 2);
    }
}

TEST_F(StripeBootstrapTest, AFailedRequestChangesNothingAndTheNextCallCanSucceed) {
    // Enabled but without a key: this sets isEnabled while leaving the bootstrap not ready, so the
    // failing call that follows has a value it could wrongly overwrite.
    app.server->onData("GET", "/api/payments/config", R"({"enabled": true})");
    EXPECT_FALSE(ensure());
    ASSERT_TRUE(*bootstrap().isEnabled);
    app.server->onError("GET", "/api/payments/config", 500, "server_error", "Down", 1);
    EXPECT_FALSE(ensure());
    EXPECT_TRUE(*bootstrap().isEnabled);  // a failure is not "disabled"
    app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_2"})");
    EXPECT_TRUE(ensure());
    // Each of the three calls sent its own request, since none before the last had made it ready.
    EXPECT_EQ(fetches(), 3);
}
