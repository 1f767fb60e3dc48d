// The forgotten-password form: the user name check, the request, the
// confirmation with its resend and the way back to the form.

#include "Tundo/Auth/ForgotPasswordView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* kPath = "/api/auth/reset-password";

// Each test starts on the form inside a navigation stack, with nobody signed in.
class ForgotPasswordViewTest : public ::testing::Test {
protected:
    AppHarness app;
    // Built from app, so it must stay declared after it: members are initialised in the order of
    // their declaration and destroyed in reverse, which takes the screen down before its app.
    std::unique_ptr<ScreenDriver> ui = app.show(NavigationStack(ForgotPasswordView()));

    void send() { ui->tap(withText("Send reset link")); }
};

} // namespace

TEST_F(ForgotPasswordViewTest, ANameOfOnlySpacesIsRequiredAndNothingIsSent) {
    EXPECT_EQ(ui->navigation().titleKey, "forgot_password.nav_title");
    ui->typeText(withKey("forgot_password.username_placeholder"), "   ");
    send();
    EXPECT_TRUE(ui->exists(withText("Username is required")));
    // The name is trimmed before the check, so three spaces count as empty and the form stops
    // before any request.
    EXPECT_EQ(app.server->count("POST", kPath), 0);
}

TEST_F(ForgotPasswordViewTest, SendsTheTrimmedNameAndShowsTheConfirmationWhateverTheFlags) {
    // Both flags are false, yet the confirmation must appear: a successful answer is enough,
    // whatever it says.
    app.server->onData("POST", kPath, R"({"queued": false, "reset": false})");
    ui->typeText(withKey("forgot_password.username_placeholder"), " mia ");
    send();
    EXPECT_EQ(app.server->last("POST", kPath).body, R"({"username":"mia"})");
    EXPECT_TRUE(ui->exists(withKey("forgot_password.sent_hint")));
    EXPECT_FALSE(ui->exists(withKey("forgot_password.username_placeholder")));

    ui->tap(withText("Resend email"));
    EXPECT_EQ(app.server->count("POST", kPath), 2);
    // The resend uses the trimmed name again, although the field it was typed into is no longer on
    // the screen.
    EXPECT_EQ(app.server->last("POST", kPath).body, R"({"username":"mia"})");
    EXPECT_TRUE(ui->exists(withKey("forgot_password.sent_hint")));
}

TEST_F(ForgotPasswordViewTest, AFailedResendKeepsTheConfirmationWithTheMessageUnderIt) {
    app.server->onData("POST", kPath, R"({})", 1);
    ui->typeText(withKey("forgot_password.username_placeholder"), "mia");
    send();
    // Set only after the first request has succeeded, so that the resend alone fails.
    app.server->onError("POST", kPath, 429, "rate_limited", "Too many requests");
    ui->tap(withText("Resend email"));
    EXPECT_TRUE(ui->exists(withKey("forgot_password.sent_hint")));
    auto message = ui->find(withText("Too many requests"));
    // A larger y lies further down the screen, so this places the message below the hint.
    EXPECT_GT(message.frame().y, ui->find(withKey("forgot_password.sent_hint")).frame().y);
}

TEST_F(ForgotPasswordViewTest, ADifferentNameReturnsToTheFormWithTheNameAndNoMessage) {
    app.server->onData("POST", kPath, R"({})", 1);
    ui->typeText(withKey("forgot_password.username_placeholder"), "mia");
    send();
    app.server->onError("POST", kPath, 500, "server_error", "Try later");
    // Fails on purpose, to leave a message that the way back to the form has to clear while it
    // keeps the typed name.
    ui->tap(withText("Resend email"));
    ui->tap(withKey("forgot_password.use_different_username"));
    EXPECT_EQ(ui->find(withKey("forgot_password.username_placeholder")).value(), "mia");
    EXPECT_FALSE(ui->exists(withText("Try later")));
    EXPECT_TRUE(ui->exists(withText("Send reset link")));
}

TEST_F(ForgotPasswordViewTest, TheButtonTakesNoTapsWhileTheRequestRuns) {
    app.server->onData("POST", kPath, R"({})");
    app.server->hold("POST", kPath);
    ui->typeText(withKey("forgot_password.username_placeholder"), "mia");
    send();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // During the request the spinner stands where the button's text was, so the tap has to aim at
    // it. The count must stay at 1.
    ui->tap(ofKind(ViewKind::progress));
    EXPECT_EQ(app.server->count("POST", kPath), 1);
    app.server->release("POST", kPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("forgot_password.sent_hint")));
}
