// Journeys through the whole app as a user goes through them: the app's root
// and real services against the stand-in server on real time. Each asserts
// what the user sees and what the server then holds.

#include "tests/EndToEnd/Journey.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "TundoCoreNetwork/SessionManager.h"

#include <chrono>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

TEST_F(Journey, RegisterLandOnHomeLogOutAndLogInAgain) {
    waitFor(routeShown("welcome"));
    ui.tap(onTop(button("Create account")));
    waitFor(withKey("profile.edit.first_name"));
    ui.typeText(withKey("profile.edit.first_name"), "Rena");
    ui.typeText(withKey("profile.edit.last_name"), "Moss");
    ui.typeText(withKey("auth.email"), "rena@tundo.test");
    ui.typeText(withKey("auth.password"), "rena-pass-1");
    ui.typeText(withKey("auth.username"), "rena_moss");
    ui.typeText(withKey("profile.edit.city"), "Halifax");
    ui.typeText(withKey("profile.edit.region"), "NS");
    ui.tap(onTop(button("Create account")));
    waitFor(routeShown("home"));
    EXPECT_TRUE(*app.objects.services->sessionManager->isLoggedIn);

    // The server holds the account, signed in by the cookie the app keeps.
    const auto cookie = storedCookie();
    ASSERT_TRUE(cookie.has_value());
    const auto me = app.call("GET", "/api/users/me", "", cookie);
    EXPECT_EQ(me.status, 200) << me.body;
    EXPECT_NE(me.body.find("rena@tundo.test"), std::string::npos) << me.body;

    logOut();
    EXPECT_FALSE(storedCookie().has_value());
    EXPECT_EQ(app.call("GET", "/api/users/me", "", cookie).status, 401);

    // Signed out, the app starts at Welcome, and the next person to open the
    // form finds none of Rena's details in it.
    EXPECT_TRUE(visible(routeShown("welcome")));
    ui.tap(onTop(button("Create account")));
    waitFor(withKey("profile.edit.first_name"));
    for (const char* key : {"profile.edit.first_name", "profile.edit.last_name", "auth.email", "auth.username", "profile.edit.city",
                            "profile.edit.region", "register.postal_code"})
        EXPECT_EQ(ui.find(withKey(key)).value(), "") << key;
    EXPECT_FALSE(ui.exists(containingText("rena"))) << ui.dump();
    EXPECT_FALSE(ui.exists(containingText("Rena"))) << ui.dump();
    ui.back();

    // A wrong password shows the server's message and keeps the user out.
    logIn("rena@tundo.test", "not-the-password");
    waitFor(withLabel("The e-mail or password is not correct") || withText("The e-mail or password is not correct"));
    EXPECT_FALSE(*app.objects.services->sessionManager->isLoggedIn);
    EXPECT_FALSE(storedCookie().has_value());

    ui.replaceText(withKey("auth.password"), "rena-pass-1");
    ui.tap(onTop(button("Log in")));
    waitFor(routeShown("home"));
    EXPECT_TRUE(storedCookie().has_value());
    EXPECT_EQ(app.call("GET", "/api/users/me", "", storedCookie()).status, 200);
    ui.waitUntilIdle();
}

TEST_F(Journey, ASessionTheServerEndsReturnsTheAppToTheSignedOutStack) {
    logIn("hector@tundo.test", "helper-pass-1");
    waitFor(routeShown("home"));
    ui.waitUntilIdle();
    const auto cookie = storedCookie();
    ASSERT_TRUE(cookie.has_value());

    // Another device of Hector's ends every other session.
    const auto other = app.signInAt("hector@tundo.test", "helper-pass-1");
    const auto ended = app.call("DELETE", "/api/users/me/sessions", "", other);
    ASSERT_EQ(ended.status, 200) << ended.body;
    EXPECT_EQ(app.call("GET", "/api/users/me", "", cookie).status, 401);

    // The next call the app makes is refused and ends the session: opening the
    // notifications, unless a call of its own (the socket's, a poll) came first.
    if (*app.objects.services->sessionManager->isLoggedIn) ui.tap(onTop(bell()));
    ui.waitUntil([&] { return !*app.objects.services->sessionManager->isLoggedIn; }, 5s, "the session to end");
    // Signed out, the app starts again at Welcome, not on the sign-in form
    // the last person filled in.
    waitFor(routeShown("welcome"));
    EXPECT_FALSE(visible(routeShown("login")));
    EXPECT_FALSE(visible(withLabel("Menu")));
    EXPECT_FALSE(storedCookie().has_value());
    EXPECT_FALSE(app.cookieStore->hasSession());
    EXPECT_EQ(app.call("GET", "/api/users/me", "", other).status, 200);
    ui.waitUntilIdle();
}

TEST_F(Journey, TwoFactorSignInTakesACurrentCodeAndARecoveryCodeOnce) {
    const std::string secret = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
    const Query codeField = withIdentifier("two_factor_code_field");
    auto enterCode = [&](const std::string& code) {
        waitFor(codeField);
        ui.replaceText(codeField, code);
        ui.tap(onTop(button("Verify")));
    };

    logIn("bea@tundo.test", "both-pass-1");
    // A code that is not the current one (nor the one beside it) is refused.
    std::string wrong = "000000";
    while (wrong == totpCode(secret) || wrong == totpCode(secret, std::chrono::system_clock::now() - 30s) ||
           wrong == totpCode(secret, std::chrono::system_clock::now() + 30s))
        wrong[0]++;
    enterCode(wrong);
    waitFor(withLabel("The code is not correct") || withText("The code is not correct"));
    EXPECT_FALSE(*app.objects.services->sessionManager->isLoggedIn);
    EXPECT_FALSE(storedCookie().has_value());

    enterCode(totpCode(secret));
    waitFor(routeShown("home"));
    ASSERT_TRUE(storedCookie().has_value());
    const auto me = app.call("GET", "/api/users/me", "", storedCookie());
    EXPECT_NE(me.body.find("bea@tundo.test"), std::string::npos) << me.body;

    // A recovery code signs in once, typed as it was handed out.
    logOut();
    logIn("bea@tundo.test", "both-pass-1");
    enterCode("k9m2-n3p4");
    waitFor(routeShown("home"));
    logOut();
    logIn("bea@tundo.test", "both-pass-1");
    enterCode("k9m2-n3p4");
    waitFor(withLabel("The code is not correct") || withText("The code is not correct"));
    EXPECT_FALSE(*app.objects.services->sessionManager->isLoggedIn);
    ui.waitUntilIdle();
}

TEST_F(Journey, TheNotificationCentreListsReceivesLiveAndMarksAllRead) {
    logIn("paula@tundo.test", "poster-pass-1");
    waitFor(routeShown("home"));
    const auto paula = *storedCookie();
    const auto unreadAtServer = [&] {
        const auto answer = app.call("GET", "/api/notifications/unread-count", "", paula);
        const auto at = answer.body.find("\"unread_count\":");
        return at == std::string::npos ? -1 : std::stoi(answer.body.substr(at + 15));
    };
    const int unread = unreadAtServer();
    ASSERT_GE(unread, 1);
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount == unread; }, 5s, "the bell to count the unread");
    EXPECT_TRUE(visible(bell()));
    EXPECT_TRUE(visible(withText(std::to_string(unread))));

    ui.tap(onTop(bell()));
    waitFor(withText("Job done").inTopLayer());
    EXPECT_TRUE(visible(withText("New offer").inTopLayer()));
    EXPECT_TRUE(visible(withText("Someone can help").inTopLayer()));

    // Morgan offers Paula a job: the notification arrives over the socket.
    const auto morgan = app.signInAt("morgan@tundo.test", "moderator-pass-1");
    const auto offered = app.call("POST", "/api/quick-offers", R"({"to_user_id":"u_poster","message":"Fence painting"})", morgan);
    ASSERT_EQ(offered.status, 200) << offered.body;
    waitFor(withText("Quick offer").inTopLayer(), 3s);
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount == unread + 1; }, 3s, "the bell to count the new one");

    ui.tap(onTop(button("Mark all read")));
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount == 0; }, 5s, "the bell to be zero");
    ui.waitUntilIdle();
    EXPECT_EQ(unreadAtServer(), 0);
    EXPECT_TRUE(ui.exists(withLabel("Notifications").inside(ofKind(ViewKind::button))) ||
                ui.exists(withLabel("Notifications") && ofKind(ViewKind::button)))
        << ui.dump();
}

} // namespace
