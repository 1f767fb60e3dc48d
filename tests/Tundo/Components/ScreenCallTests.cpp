// A screen's call through screenCall: the busy flag while it runs, the
// failure's text, and each cancellation rule, over the app's real client and
// a scripted server.

#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/Localization.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using platform::Task;

namespace {

// Has to be the path that listConnectedApps requests, since the scripted answers are matched by
// method and path.
constexpr const char* kPath = "/api/users/me/connected-apps";

struct ScreenCallTest : ::testing::Test {
    AppHarness app;
    bool busy = false;
    // Starts with a text, so that a test can tell a line left alone from one that was cleared or
    // rewritten.
    std::optional<std::string> message = std::string("earlier");

    // Runs before each test body, so the calls go out from a signed-in app.
    void SetUp() override { app.signIn(); }

    // Starts the call with the fixture's own busy and message as the screen's state. screenCall
    // writes through to them, which is why the tests read these fields afterwards instead of a
    // result.
    Task<std::optional<ConnectedAppsEnvelope>> list(WhenCancelled rule = WhenCancelled::endTheTask,
                                                    std::optional<platform::ui::LocalizedString> otherwise = {}) {
        return screenCall(app.services->usersApi->listConnectedApps(),
                          {.busy = busy, .failure = message, .whenCancelled = rule, .otherwise = otherwise});
    }
};

} // namespace

TEST_F(ScreenCallTest, TheAnswerComesBackWithTheFlagSetOnlyWhileItRuns) {
    app.server->onData("GET", kPath, R"({"connected_apps": [{"id": "c1"}]})");
    // The answer is scripted but held back, so runUntilIdle returns with the call still in flight
    // and the busy flag can be seen set.
    app.server->hold("GET", kPath);
    std::optional<ConnectedAppsEnvelope> answer;
    auto task = platform::spawn([&]() -> Task<void> { answer = co_await list(); });
    app.runtime.runUntilIdle();
    EXPECT_TRUE(busy);
    app.server->releaseAll();
    app.runtime.runUntilIdle();
    EXPECT_FALSE(busy);
    // Stops the test here if there is no answer, because the next line dereferences it.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->connectedApps->size(), 1u);
    // A success leaves the line for the screen to clear.
    EXPECT_EQ(message, "earlier");
}

TEST_F(ScreenCallTest, AFailureGivesNothingAndItsTextInTheLine) {
    struct Case {
        const char* name;
        std::function<void(FakeServer&)> script;
        std::optional<platform::ui::LocalizedString> otherwise;
        std::string shown;
    };
    // The first two rows differ only in the fallback and expect the same text: the server's own
    // message wins over the screen's.
    const Case cases[] = {
        {"the server's refusal", [](FakeServer& s) { s.onError("GET", kPath, 409, "conflict", "Already revoked"); }, {},
         "Already revoked"},
        {"the server's refusal, with the screen's own text for others",
         [](FakeServer& s) { s.onError("GET", kPath, 409, "conflict", "Already revoked"); },
         platform::ui::L("x.failed", "Could not load."), "Already revoked"},
        {"offline", [](FakeServer& s) { s.onFailure("GET", kPath, platform::TransportError::Kind::offline); },
         {}, "You appear to be offline. Check your connection and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*app.server);
        // Cleared in each round, otherwise the "Already revoked" of one row could satisfy the next
        // without a write.
        message = std::nullopt;
        const auto answer = platform::runBlocking(list(WhenCancelled::endTheTask, c.otherwise));
        EXPECT_FALSE(answer);
        // The flag has to come down after a failure too, or the screen would stay busy.
        EXPECT_FALSE(busy);
        EXPECT_EQ(message, c.shown);
    }
}

TEST_F(ScreenCallTest, ACancelledLoadEndsItsTaskAndACancelledActionCarriesOn) {
    // The same cancelled call runs under both rules. With endTheTask the co_await throws
    // CancellationError; with carryOn it gives an empty answer and the code after it runs.
    for (const WhenCancelled rule : {WhenCancelled::endTheTask, WhenCancelled::carryOn}) {
        SCOPED_TRACE(rule == WhenCancelled::endTheTask ? "a load" : "an action");
        app.server->onData("GET", kPath, R"({"connected_apps": []})");
        app.server->hold("GET", kPath);
        message = std::string("earlier");
        bool ranOn = false, threw = false;
        auto task = platform::spawn([&]() -> Task<void> {
            try {
                const auto answer = co_await list(rule);
                EXPECT_FALSE(answer);
                ranOn = true;
            } catch (const platform::CancellationError&) {
                threw = true;
            }
        });
        app.runtime.runUntilIdle();
        // Makes sure that the cancellation below meets a call in flight and not one that has
        // already finished.
        ASSERT_TRUE(busy);
        task.cancel();
        app.runtime.runUntilIdle();
        EXPECT_FALSE(busy);
        // Together with the next check this proves that exactly one of the two ways out was taken
        // in each round.
        EXPECT_EQ(threw, rule == WhenCancelled::endTheTask);
        EXPECT_EQ(ranOn, rule == WhenCancelled::carryOn);
        // Either way the line stays as it was.
        EXPECT_EQ(message, "earlier");
        // Lets the held answer go before the next round scripts and holds the same path again. It
        // also shows that a late answer does no harm to the finished task.
        app.server->releaseAll();
        app.runtime.runUntilIdle();
    }
}

TEST_F(ScreenCallTest, TheScreensOwnStepsSeeTheFailure) {
    app.server->onError("GET", kPath, 403, "email_not_verified", "Verify your e-mail first");
    std::string code;
    // Leaves out the busy flag, which is optional. The wording replaces even the server's own
    // message, which the fallback text could not do, and onFailure still receives the original
    // error.
    const auto answer = platform::runBlocking(screenCall(
        app.services->usersApi->listConnectedApps(),
        {.failure = message,
         .wording = [](std::exception_ptr) { return std::optional<std::string>("In the screen's words"); },
         .onFailure = [&](std::exception_ptr error) {
             try {
                 // Rethrowing is the way to reach the typed error inside an exception_ptr; here it
                 // gives access to the server's code, which the text in the line does not show.
                 std::rethrow_exception(error);
             } catch (const ApiException& e) {
                 code = e.code;
             }
         }}));
    EXPECT_FALSE(answer);
    EXPECT_EQ(message, "In the screen's words");
    EXPECT_EQ(code, "email_not_verified");
}

TEST_F(ScreenCallTest, ACallWithoutAnAnswerTellsWhetherItSucceeded) {
    app.server->onData("DELETE", "/api/users/me/connected-apps/c1", "{}");
    // For a call with nothing to return the result is a bool, and the failure line may be omitted.
    EXPECT_TRUE(platform::runBlocking(screenCall(app.services->usersApi->revokeConnectedApp("c1"), {.busy = busy})));
    // Scripts the same path again, so the second revocation is refused where the first succeeded.
    app.server->onError("DELETE", "/api/users/me/connected-apps/c1", 404, "not_found", "No such app");
    EXPECT_FALSE(platform::runBlocking(
        screenCall(app.services->usersApi->revokeConnectedApp("c1"), {.busy = busy, .failure = message})));
    EXPECT_EQ(message, "No such app");
}
