// The sign-in model's first step and the two-factor model, over the real
// auth client and a scripted server.

#include "Tundo/Auth/LoginModel.h"
#include "Tundo/Auth/LoginTwoFactorModel.h"

#include "Platform/Runtime/Spawn.h"
#include "TundoCoreNetwork/LoginSessionMarking.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using platform::runBlocking;
using FormState = SignInFormState;

namespace {

// Counts how often a model marks the session as logged in, so a test can tell a completed sign-in
// (one mark) from a challenge or a refusal (no mark). It changes no login flag; that effect is
// checked in the view tests, which go through the app's own session manager.
struct CountingSession final : LoginSessionMarking {
    int marks = 0;
    void markLoggedIn() override { ++marks; }
};

// Members are initialised in declaration order, so the harness and the counting session have to
// stand above the model, which is built from both.
class LoginModelTest : public ::testing::Test {
protected:
    AppHarness app;
    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    LoginModel model{app.services->authApi, session};

    int logins() const { return app.server->count("POST", "/api/auth/login"); }
};

class LoginTwoFactorModelTest : public ::testing::Test {
protected:
    AppHarness app;
    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    int dismissals = 0;

    // The default challenge is non-empty so that submit() gets past the challenge check; pass an
    // empty one to reach the "expired" message. The callback captures the fixture, so the model
    // must not outlive the test.
    std::unique_ptr<LoginTwoFactorModel> make(std::string challenge = "ch-1") {
        return std::make_unique<LoginTwoFactorModel>(std::move(challenge), app.services->authApi, session,
                                                      [this] { ++dismissals; });
    }
};

} // namespace

TEST_F(LoginModelTest, MissingCredentialsAreRefusedBeforeAnythingIsSent) {
    // The second row shows that a name made only of white space counts as missing. The one model
    // serves all rows, so each submit after the first starts from the error the row before it
    // left.
    const std::pair<const char*, const char*> cases[] = {{"", "secret"}, {" \n\t ", "secret"}, {"mia", ""}};
    for (const auto& [name, password] : cases) {
        SCOPED_TRACE(name);
        model.username = name;
        model.password = password;
        runBlocking(model.submit());
        EXPECT_EQ(*model.state, FormState::error("Username and password required"));
    }
    EXPECT_EQ(logins(), 0);
}

TEST_F(LoginModelTest, SendsTheTrimmedNameAndThePasswordAsTyped) {
    app.server->onData("POST", "/api/auth/login", R"({"user_id": "u1"})");
    model.username = "  mia\n";
    // Three spaces are a valid password: only the empty string counts as missing, and nothing is
    // trimmed from it on the way out.
    model.password = "   ";
    runBlocking(model.submit());
    EXPECT_EQ(app.server->last("POST", "/api/auth/login").body, R"({"username":"mia","password":"   "})");
    // Trimming applies to the request alone. The field keeps what was typed, so the text does not
    // change under the user.
    EXPECT_EQ(*model.username, "  mia\n");
    EXPECT_EQ(*model.state, FormState::idle());
}

TEST_F(LoginModelTest, AnswerEitherHoldsAChallengeOrMarksTheSession) {
    struct Case {
        const char* name;
        const char* answer;
        // Holds the challenge the model should keep. nullopt means none, and it also decides the
        // expected marks below.
        std::optional<std::string> challenge;
    };
    // A challenge is held only when the flag is true and the text is non-empty. In the other three
    // rows the answer counts as a finished sign-in, so "ch-9" with the flag off is ignored and the
    // session is marked.
    const Case cases[] = {
        {"challenged", R"({"two_factor_required": true, "two_factor_challenge": "ch-9"})", "ch-9"},
        {"flag without a challenge", R"({"two_factor_required": true, "two_factor_challenge": ""})", std::nullopt},
        {"challenge without the flag", R"({"two_factor_required": false, "two_factor_challenge": "ch-9"})", std::nullopt},
        {"plain sign-in", R"({"user_id": "u1"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own server, counter and model, so neither a scripted answer nor a held
        // challenge carries over into the next row.
        AppHarness fresh;
        auto counting = std::make_shared<CountingSession>();
        LoginModel m(fresh.services->authApi, counting);
        fresh.server->onData("POST", "/api/auth/login", c.answer);
        m.username = "mia";
        m.password = "pw";
        runBlocking(m.submit());
        EXPECT_EQ(*m.state, FormState::idle());
        EXPECT_EQ(*m.pendingTwoFactorChallenge, c.challenge);
        // Tests whether the optional has a value, not what it contains: 0 marks for "ch-9", 1 for
        // each nullopt row.
        EXPECT_EQ(counting->marks, c.challenge ? 0 : 1);
    }
}

TEST_F(LoginModelTest, FailuresShowTheServersOrTheClientsMessage) {
    model.username = "mia";
    model.password = "pw";
    // The server's message reaches the form word for word; the error code beside it is not shown.
    app.server->onError("POST", "/api/auth/login", 400, "invalid_credentials", "Wrong user name or password");
    runBlocking(model.submit());
    EXPECT_EQ(*model.state, FormState::error("Wrong user name or password"));

    // Offline there is no server message to pass on, so the test asks only for some text and
    // leaves the client's wording open.
    app.server->onFailure("POST", "/api/auth/login", platform::TransportError::Kind::offline);
    runBlocking(model.submit());
    ASSERT_TRUE(model.state->isError());
    EXPECT_FALSE(model.state->message.empty());
    EXPECT_EQ(session->marks, 0);
    EXPECT_EQ(*model.password, "pw");  // nothing typed is cleared
}

TEST_F(LoginModelTest, ClearErrorOnlyLeavesTheErrorState) {
    // Name and password are still empty here, so the error comes from the model's own check and
    // needs no scripted answer.
    runBlocking(model.submit());
    ASSERT_TRUE(model.state->isError());
    model.clearError();
    EXPECT_EQ(*model.state, FormState::idle());

    app.server->onData("POST", "/api/auth/login", R"({})");
    // The held answer keeps submit() suspended in the loading state. It therefore runs as a
    // spawned task: runBlocking would wait for an answer that is released only further down.
    app.server->hold("POST", "/api/auth/login");
    model.username = "mia";
    model.password = "pw";
    auto task = platform::spawn([this]() -> platform::Task<void> { co_await model.submit(); });
    app.runtime.runUntilIdle();
    ASSERT_EQ(*model.state, FormState::loading());
    // Must do nothing while loading, or the form would look idle with a request still running.
    model.clearError();
    EXPECT_EQ(*model.state, FormState::loading());
    // Lets the task finish while the model it uses still exists.
    app.server->release("POST", "/api/auth/login");
    app.runtime.runUntilIdle();
    EXPECT_EQ(*model.state, FormState::idle());
}

TEST_F(LoginTwoFactorModelTest, CodeKeepsLettersAndNumbersOfAnyScriptUpperCased) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc-123 def", "ABC123DEF"},
        {"123 456", "123456"},
        {"straße", "STRASSE"},
        {"абв-1", "АБВ1"},
        {"١٢٣ x", "١٢٣X"},
        {"12\u00A034 \U0001F600!", "1234"},
        {"", ""},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(LoginTwoFactorModel::normalizedCode(typed), stored);
    }
}

TEST_F(LoginTwoFactorModelTest, EditingTheCodeClearsAnErrorButNotLoading) {
    auto model = make();
    // The challenge is "ch-1" and the code is empty, so this stops at the missing-code error
    // without a request.
    runBlocking(model->submit());
    ASSERT_TRUE(model->state->isError());
    model->updateCode("12");
    EXPECT_EQ(*model->state, FormState::idle());
    EXPECT_EQ(*model->code, "12");

    app.server->onData("POST", "/api/auth/login/2fa", R"({"user_id": "u1"})");
    app.server->hold("POST", "/api/auth/login/2fa");
    // The lambda holds the model by reference, so the answer is released and the loop run before
    // the test returns.
    auto task = platform::spawn([&model]() -> platform::Task<void> { co_await model->submit(); });
    app.runtime.runUntilIdle();
    model->updateCode("123");
    EXPECT_EQ(*model->state, FormState::loading());
    app.server->release("POST", "/api/auth/login/2fa");
    app.runtime.runUntilIdle();
}

TEST_F(LoginTwoFactorModelTest, AnEmptyChallengeIsReportedBeforeAnEmptyCode) {
    // Both the challenge and the code are empty here, so the message shows which check comes
    // first.
    auto expired = make("");
    runBlocking(expired->submit());
    EXPECT_EQ(*expired->state, FormState::error("Challenge expired. Sign in again."));
    auto noCode = make();
    runBlocking(noCode->submit());
    EXPECT_EQ(*noCode->state, FormState::error("Enter a 6-digit code or a recovery code."));
    // Covers both models, since they share the fixture's server.
    EXPECT_EQ(app.server->count("POST", "/api/auth/login/2fa"), 0);
}

TEST_F(LoginTwoFactorModelTest, AnswersAndRefusals) {
    struct Case {
        const char* name;
        // A function rather than an answer text, because some rows script data and others an
        // error. It runs against the row's own server.
        std::function<void(FakeServer&)> script;
        FormState state;
        int marks, dismissals;
    };
    const auto path = "/api/auth/login/2fa";
    // The error code invalid_challenge, in either case, calls the dismissal callback and leaves no
    // error; another code keeps the step open with the server's message. An answer without a
    // user_id is a failure even though the server reported none.
    const Case cases[] = {
        {"signed in", [&](FakeServer& s) { s.onData("POST", path, R"({"user_id": "u1"})"); }, FormState::idle(), 1, 0},
        {"no user id", [&](FakeServer& s) { s.onData("POST", path, R"({"display_name": "Mia"})"); },
         FormState::error("Sign-in failed. Try again."), 0, 0},
        {"expired challenge", [&](FakeServer& s) { s.onError("POST", path, 400, "invalid_challenge", "Expired"); },
         FormState::idle(), 0, 1},
        {"expired challenge in capitals", [&](FakeServer& s) { s.onError("POST", path, 400, "INVALID_CHALLENGE", "Expired"); },
         FormState::idle(), 0, 1},
        {"wrong code", [&](FakeServer& s) { s.onError("POST", path, 400, "invalid_code", "That code is not valid"); },
         FormState::error("That code is not valid"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness fresh;
        auto counting = std::make_shared<CountingSession>();
        int dismissed = 0;
        LoginTwoFactorModel model("ch-1", fresh.services->authApi, counting, [&dismissed] { ++dismissed; });
        c.script(*fresh.server);
        // The code is normalised as it is stored, so "123 456" is already "123456" in both the
        // request and the field.
        model.updateCode("123 456");
        runBlocking(model.submit());
        EXPECT_EQ(*model.state, c.state);
        EXPECT_EQ(counting->marks, c.marks);
        EXPECT_EQ(dismissed, c.dismissals);
        EXPECT_EQ(fresh.server->last("POST", path).body, R"({"challenge":"ch-1","code":"123456"})");
        // The code stays in place after every outcome, so a refused one can be corrected instead
        // of retyped.
        EXPECT_EQ(*model.code, "123456");
    }
}
