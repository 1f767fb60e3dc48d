// The login screen and the two-factor step on the signed-out stack: fields,
// keyboard, error line, links, the pushed two-factor screen and sign-in.

#include "Tundo/Auth/LoginTwoFactorView.h"
#include "Tundo/Auth/LoginView.h"

#include "Tundo/Shell/Route.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The signed-out stack, with a stand-in for the screens its routes open:
// the route's description.
View signedOutStack(View root) {
    // The destination is attached to the root inside the stack, so a pushed Route shows as plain
    // text that the link test can look for. The two-factor step does not come through here: the
    // tests below find its real title and code field.
    return NavigationStack(root.navigationDestination<Route>([](const Route& r) { return Text(describe(r)); }));
}

// The harness stands above the driver because show() needs it. Every test starts with a new app
// and an empty form.
class LoginViewTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui = app.show(signedOutStack(LoginView()));

    // Only fills the two fields; each test chooses how to submit. The username goes first, so
    // focus ends in the password field.
    void typeCredentials(const std::string& name, const std::string& password) {
        ui->typeText(withKey("auth.username"), name);
        ui->typeText(withKey("auth.password"), password);
    }
};

} // namespace

TEST_F(LoginViewTest, ReturnInTheNameFieldMovesOnAndSendsNothing) {
    ui->typeText(withKey("auth.username"), "mia");
    EXPECT_EQ(ui->find(withKey("auth.username")).submitLabel(), SubmitLabel::next);
    // submit() names no field: it presses Return in the focused one, which typeText left on the
    // username.
    ui->submit();
    EXPECT_TRUE(ui->find(withKey("auth.password")).isFocused());
    EXPECT_EQ(app.server->count("POST", "/api/auth/login"), 0);
}

TEST_F(LoginViewTest, ReturnInThePasswordFieldClosesTheKeyboardAndSubmits) {
    // The name stays empty, so Return reaches the model's check. The error text then proves that
    // submit ran, with no scripted answer needed.
    ui->typeText(withKey("auth.password"), "secret");
    EXPECT_EQ(ui->find(withKey("auth.password")).submitLabel(), SubmitLabel::go);
    ui->submit();
    EXPECT_FALSE(ui->find(withKey("auth.password")).isFocused());
    EXPECT_TRUE(ui->exists(withText("Username and password required")));
    EXPECT_EQ(app.server->count("POST", "/api/auth/login"), 0);
}

TEST_F(LoginViewTest, TheErrorLineGoesWithTheFirstChangeOfEitherField) {
    // The second pass begins with "x" still in the username. The password is still empty, so the
    // tap gives the same message without sending a request.
    for (const char* field : {"auth.username", "auth.password"}) {
        SCOPED_TRACE(field);
        ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
        ASSERT_TRUE(ui->exists(withText("Username and password required")));
        ui->typeText(withKey(field), "x");
        EXPECT_FALSE(ui->exists(withText("Username and password required")));
    }
}

TEST_F(LoginViewTest, ShowingThePasswordKeepsWhatWasTyped) {
    ui->typeText(withKey("auth.password"), "s3cret");
    EXPECT_TRUE(ui->find(withKey("auth.password")).isSecure());
    // The label names what a tap will do, not the current state: it reads "Hide password", with
    // the eye.slash image, while the text is visible.
    ui->tap(withLabel("Show password"));
    auto field = ui->find(withKey("auth.password"));
    EXPECT_FALSE(field.isSecure());
    // The field changes from secure to plain in place, and the typed text has to survive the
    // switch.
    EXPECT_EQ(field.value(), "s3cret");
    EXPECT_TRUE(ui->exists(withSystemImage("eye.slash")));
    ui->tap(withLabel("Hide password"));
    EXPECT_TRUE(ui->find(withKey("auth.password")).isSecure());
}

TEST_F(LoginViewTest, TheButtonShowsProgressWhileTheRequestRuns) {
    app.server->onData("POST", "/api/auth/login", R"({"user_id": "u1"})");
    // Without the hold the answer would be handled by the time tap() returns, as the tests below
    // rely on, and the progress view could not be observed.
    app.server->hold("POST", "/api/auth/login");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // The progress view takes the place of the button's text, so there is no "Log in" to tap a
    // second time.
    EXPECT_FALSE(ui->exists(withText("Log in").inside(ofKind(ViewKind::button))));
    app.server->release("POST", "/api/auth/login");
    // Releasing the answer is not a driver action, so the screen needs settle() to process it
    // before the next check.
    ui->settle();
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(LoginViewTest, ASignInThatLeavesASessionTurnsTheLoginFlagOn) {
    // The login flag follows the session that comes with the answer, not the body: the next test
    // sends the same body without a session and the flag stays off.
    app.server->onDataSettingSession("POST", "/api/auth/login", R"({"user_id": "u1"})", "abc");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);
    EXPECT_EQ(ui->navigation().depth, 0u);  // the shell, not the screen, moves on
}

TEST_F(LoginViewTest, AnAnswerWithoutASessionLeavesTheFormAsItWas) {
    app.server->onData("POST", "/api/auth/login", R"({"user_id": "u1"})");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    // The model marks the session for this body too, but with no session behind the mark the flag
    // stays false, and the user remains on a filled form.
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    EXPECT_EQ(ui->find(withKey("auth.username")).value(), "mia");
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(LoginViewTest, LinksOpenTheForgottenPasswordAndRegistrationRoutes) {
    ui->typeText(withKey("auth.username"), "mia");
    ui->tap(withKey("auth.forgot_password"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::forgotPassword()))));
    ui->back();
    ui->tap(withKey("auth.create_account"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::register_()))));
    ui->back();
    // What was typed survives the visits.
    EXPECT_EQ(ui->find(withKey("auth.username")).value(), "mia");
}

TEST_F(LoginViewTest, AChallengePushesTheTwoFactorStepAndLeavingItClearsTheChallenge) {
    app.server->onData("POST", "/api/auth/login", R"({"two_factor_required": true, "two_factor_challenge": "ch-1"})");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    // Asserted, because the following checks read the pushed screen.
    ASSERT_EQ(ui->navigation().depth, 1u);
    EXPECT_EQ(ui->navigation().titleKey, "login.two_factor.title");
    // The code field takes focus on arrival, so the code can be typed without a tap.
    EXPECT_TRUE(ui->find(withIdentifier("two_factor_code_field")).isFocused());

    // Going back must clear the model's pending challenge as well as pop the screen; the second
    // sign-in below depends on it to push again.
    ui->back();
    EXPECT_EQ(ui->navigation().depth, 0u);
    EXPECT_EQ(ui->find(withKey("auth.username")).value(), "mia");
    EXPECT_FALSE(ui->exists(withText("Username and password required")));

    // The next challenged sign-in pushes the step again.
    app.server->onData("POST", "/api/auth/login", R"({"two_factor_required": true, "two_factor_challenge": "ch-2"})");
    // The credentials are still in the form, so the button alone starts the next sign-in, this
    // time with "ch-2".
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    EXPECT_EQ(ui->navigation().depth, 1u);
}

TEST_F(LoginViewTest, TheTwoFactorStepNormalisesTheCodeAndSignsIn) {
    app.server->onData("POST", "/api/auth/login", R"({"two_factor_required": true, "two_factor_challenge": "ch-1"})");
    app.server->onDataSettingSession("POST", "/api/auth/login/2fa", R"({"user_id": "u1"})", "abc");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    ui->typeText(withIdentifier("two_factor_code_field"), "abc-123 def");
    // The field shows the normalised code, the same text that goes into the request below.
    EXPECT_EQ(ui->find(withIdentifier("two_factor_code_field")).value(), "ABC123DEF");
    // Return in the code field submits, just as the "Verify" button does in the next test.
    ui->submit();
    EXPECT_EQ(app.server->last("POST", "/api/auth/login/2fa").body, R"({"challenge":"ch-1","code":"ABC123DEF"})");
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);
}

TEST_F(LoginViewTest, TwoFactorErrorsAreShownAndAnnouncedUntilTheCodeChanges) {
    app.server->onData("POST", "/api/auth/login", R"({"two_factor_required": true, "two_factor_challenge": "ch-1"})");
    app.server->onError("POST", "/api/auth/login/2fa", 400, "invalid_code", "That code is not valid");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    // The code is still empty, so this tap stops at the model's check. The scripted 400 is first
    // used by the second tap.
    ui->tap(withText("Verify"));
    EXPECT_TRUE(ui->exists(withLabel("Enter a 6-digit code or a recovery code.")));
    ui->typeText(withIdentifier("two_factor_code_field"), "123456");
    // The icon belongs to the error line, so its absence shows that the whole line has gone after
    // the edit.
    EXPECT_FALSE(ui->exists(withSystemImage("exclamationmark.triangle.fill")));
    ui->tap(withText("Verify"));
    EXPECT_TRUE(ui->exists(withText("That code is not valid")));
    // One announcement for each error, in order. Clearing the error in between announces nothing.
    EXPECT_EQ(ui->announcements(),
              (std::vector<std::string>{"Enter a 6-digit code or a recovery code.", "That code is not valid"}));
    EXPECT_EQ(ui->find(withIdentifier("two_factor_code_field")).value(), "123456");
}

TEST_F(LoginViewTest, AnExpiredChallengeOrTheBackButtonReturnsToTheForm) {
    app.server->onData("POST", "/api/auth/login", R"({"two_factor_required": true, "two_factor_challenge": "ch-1"})");
    app.server->onError("POST", "/api/auth/login/2fa", 400, "invalid_challenge", "Challenge expired");
    typeCredentials("mia", "pw");
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    ui->typeText(withIdentifier("two_factor_code_field"), "123456");
    ui->tap(withText("Verify"));
    // An expired challenge cannot be retried with another code, so the step closes itself and its
    // message is not carried over to the form.
    EXPECT_EQ(ui->navigation().depth, 0u);
    EXPECT_FALSE(ui->exists(withText("Challenge expired")));

    // The login answer scripted at the top serves this second sign-in too, and the credentials are
    // still in place.
    ui->tap(withText("Log in").inside(ofKind(ViewKind::button)));
    ASSERT_EQ(ui->navigation().depth, 1u);
    ui->tap(withKey("login.two_factor.cancel_and_signin"));
    EXPECT_EQ(ui->navigation().depth, 0u);
}

// Uses no fixture, because the two-factor view is itself the root here. If the empty challenge
// were not caught first, the scripted server would answer with "Bad code" instead of the expected
// text.
TEST(LoginTwoFactorRoute, TheRoutesScreenStartsFromItsChallenge) {
    AppHarness app;
    app.server->onError("POST", "/api/auth/login/2fa", 400, "invalid_code", "Bad code");
    auto ui = app.show(NavigationStack(LoginTwoFactorView("")));
    ui->typeText(withIdentifier("two_factor_code_field"), "1");
    ui->tap(withText("Verify"));
    EXPECT_TRUE(ui->exists(withText("Challenge expired. Sign in again.")));
    EXPECT_EQ(app.server->count("POST", "/api/auth/login/2fa"), 0);
}
