// The root view: which stack the login state shows, when a pending route
// opens, the notification centre's sheet and the readable width.

#include "Tundo/App/RootView.h"

#include "Tundo/Shell/DeepLinkRouter.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Chat/ChatTestSupport.h"
#include "tests/Tundo/Community/CommunityTestPosts.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

class RootViewTest : public ::testing::Test {
public:
    RootViewTest() {
        app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 2})");
        app.server->onData("GET", "/api/users/me", R"({"user": {"city": "Halifax"}})");
    }
    // The route of the top screen on show.
    std::string shownRoute(ScreenDriver& ui) {
        std::string last;
        for (std::size_t i = 0; i < Route::caseCount; ++i) {
            std::string name(caseName(Route::Case(i)));
            for (auto& e : ui.findAll(withIdentifier("route." + name)))
                if (e.isVisible()) last = name;
        }
        return last;
    }
    AppHarness app;
};

} // namespace

TEST_F(RootViewTest, SignedOutShowsTheWelcomeStackWithoutTheShell) {
    auto ui = app.show(RootView());
    EXPECT_EQ(shownRoute(*ui), "welcome");
    EXPECT_FALSE(ui->exists(withLabel("Menu")));
    EXPECT_FALSE(ui->exists(withKey("nav.log_out")));
    EXPECT_EQ(app.server->count("GET", "/api/notifications/unread-count"), 0);
}

TEST_F(RootViewTest, SignedInShowsHomeInTheShellAndStartsTheNotificationCentre) {
    app.signIn();
    auto ui = app.show(RootView());
    EXPECT_EQ(shownRoute(*ui), "home");
    EXPECT_TRUE(ui->exists(withLabel("Notifications, 2 unread")));
    EXPECT_TRUE(app.notifications->didStartRealtime());
    // Signing out swaps to the signed-out stack; signing in again starts the centre again.
    app.signOut();
    ui->settle();
    EXPECT_EQ(shownRoute(*ui), "welcome");
    app.signIn();
    ui->settle();
    EXPECT_EQ(shownRoute(*ui), "home");
    EXPECT_EQ(app.server->count("GET", "/api/notifications/unread-count"), 2);
}

// Whoever comes next starts at Welcome, and a session this device ended on
// purpose is told there.
TEST_F(RootViewTest, SigningOutStartsAtWelcomeAndSaysWhyWhenThereIsAReason) {
    auto ui = app.show(RootView());
    ui->tap(withText("Log in").first());
    ui->settle();
    ASSERT_EQ(shownRoute(*ui), "login");
    app.signIn();
    ui->settle();
    app.services->sessionManager->signedOutNotice = std::string("Password updated. Sign in again with your new password.");
    app.signOut();
    ui->settle();
    EXPECT_EQ(shownRoute(*ui), "welcome");
    ASSERT_TRUE(ui->alert().has_value());
    EXPECT_EQ(ui->alert()->message, "Password updated. Sign in again with your new password.");
    EXPECT_TRUE(ui->chooseAlertAction("OK"));
    EXPECT_FALSE(app.services->sessionManager->signedOutNotice->has_value());
    EXPECT_FALSE(ui->alert().has_value());
    // An ordinary sign-out says nothing.
    app.signIn();
    ui->settle();
    app.signOut();
    ui->settle();
    EXPECT_FALSE(ui->alert().has_value());
}

TEST_F(RootViewTest, ARouteLinkedWhileSignedOutOpensAtSignInAboveHome) {
    auto ui = app.show(RootView());
    app.deepLinkRouter->pending = Route::wallet();
    ui->settle();
    EXPECT_EQ(shownRoute(*ui), "welcome");
    EXPECT_EQ(*app.deepLinkRouter->pending, Route::wallet());
    // A session the server ended left screens behind: the pending route replaces them.
    app.navigationPath->path = std::vector<Route>{Route::agreements(), Route::offers()};
    app.signIn();
    ui->settle();
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::wallet()}));
    EXPECT_EQ(shownRoute(*ui), "wallet");
    EXPECT_FALSE(app.deepLinkRouter->pending->has_value());
    EXPECT_EQ(ui->navigation().depth, 1u);
}

TEST_F(RootViewTest, ARouteLinkedWhileSignedInOpensOnTopOfTheStack) {
    app.signIn();
    auto ui = app.show(RootView());
    app.navigationPath->path = std::vector<Route>{Route::agreements(), Route::offers(), Route::earnings()};
    ui->settle();
    app.deepLinkRouter->pending = Route::chat("c7");
    ui->settle();
    EXPECT_EQ(app.navigationPath->path->size(), 4u);
    EXPECT_EQ(app.navigationPath->path->back(), Route::chat("c7"));
    EXPECT_FALSE(app.deepLinkRouter->pending->has_value());
    EXPECT_EQ(shownRoute(*ui), "chat");
}

// A linked screen whose answers change nothing it shows (the theme it
// shows is the profile's) opens in one render: taking the route off the
// router and setting the choice it has are no changes to show.
TEST_F(RootViewTest, ALinkedScreenWhoseAnswersChangeNothingOpensInOneRender) {
    app.signIn();
    auto ui = app.show(RootView());
    ui->settle();
    const auto before = ui->host().renderCount();
    app.deepLinkRouter->pending = Route::theme();
    ui->settle();
    EXPECT_EQ(ui->host().renderCount() - before, 1u);
    EXPECT_EQ(shownRoute(*ui), "theme");
}

TEST_F(RootViewTest, APendingRouteAtLaunchWithASessionOpensAboveHome) {
    app.signIn();
    app.deepLinkRouter->pending = Route::taskDetail("9");
    auto ui = app.show(RootView());
    ui->settle();
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::taskDetail("9")}));
    EXPECT_FALSE(app.deepLinkRouter->pending->has_value());
}

TEST_F(RootViewTest, TheNotificationCentreIsASheetWhilePresented) {
    app.signIn();
    auto ui = app.show(RootView());
    EXPECT_TRUE(ui->presentations().size() <= 1);
    auto before = ui->presentations().size();
    app.notifications->isPresented = true;
    ui->settle();
    EXPECT_EQ(ui->presentations().size(), before + 1);
    EXPECT_TRUE(ui->exists(withKey("notifications.empty_title").inTopLayer()));
    ui->dismissSheet();
    EXPECT_FALSE(*app.notifications->isPresented);
}

// The centre's sheet hands a tapped notification's route to the signed-in
// stack, over the screens already open.
TEST_F(RootViewTest, ATappedNotificationOpensItsRouteOnTopOfTheStack) {
    app.signIn();
    app.server->onData("GET", "/api/notifications",
                       R"({"notifications": [{"id": "a", "type": "offer_new", "action_url": "/tasks/9"}]})");
    app.server->onData("POST", "/api/notifications/*/read", "{}");
    auto ui = app.show(RootView());
    app.navigationPath->path = std::vector<Route>{Route::wallet()};
    ui->settle();
    app.notifications->open(app.services);
    ui->settle();
    ui->tap(withLabel("Notification, unread"));
    ui->settle();
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::wallet(), Route::taskDetail("9")}));
    EXPECT_FALSE(*app.notifications->isPresented);
    EXPECT_EQ(shownRoute(*ui), "taskDetail");
}

TEST_F(RootViewTest, ScreensKeepAReadableWidthOnWideDisplays) {
    struct Case {
        std::optional<UserInterfaceSizeClass> sizeClass;
        double width;
        double x;
    };
    const Case cases[] = {
        {UserInterfaceSizeClass::regular, 820, 190},
        {UserInterfaceSizeClass::compact, 1200, 0},
        {std::nullopt, 1200, 0},
    };
    for (bool signedIn : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(signedIn ? "signed in" : "signed out");
            AppHarness fresh;
            fresh.server->onData("GET", "/api/users/me", R"({"user": {}})");
            if (signedIn) fresh.signIn();
            auto ui = fresh.show(RootView(), {1200, 900});
            ui->setHorizontalSizeClass(c.sizeClass);
            ui->settle();
            auto frame = ui->find(withIdentifier(signedIn ? "route.home" : "route.welcome")).contentFrame();
            EXPECT_DOUBLE_EQ(frame.width, c.width);
            EXPECT_DOUBLE_EQ(frame.x, c.x);
        }
    }
}

// Resizing the window changes the column at once: wide, Home keeps the
// readable width in the middle, and a margin clear of the assistant's
// button on either side where the window leaves less; narrow again, it
// takes the whole width.
TEST_F(RootViewTest, TheReadableColumnFollowsTheWindowWhileItIsResized) {
    app.server->onData("GET", "/api/users/me", R"({"user": {}})");
    app.signIn();
    auto ui = app.show(RootView(), {390, 844});
    struct Case {
        double window, width, x;
    };
    for (const Case& c : {Case{1280, 820, 230}, Case{600, 600, 0}, Case{900, 756, 72}, Case{390, 390, 0}}) {
        SCOPED_TRACE(c.window);
        ui->resizeWindow({c.window, 844});
        auto frame = ui->find(withIdentifier("route.home")).contentFrame();
        EXPECT_DOUBLE_EQ(frame.width, c.width);
        EXPECT_DOUBLE_EQ(frame.x, c.x);
    }
}

TEST_F(RootViewTest, TheAssistantButtonLeavesTheSendButtonsOfBottomComposersFree) {
    // The button floats over the bottom trailing corner, where the comment,
    // chat and support reply composers keep their send buttons.
    app.server->onData("GET", "/api/community/posts/p1", R"({"post": )" + communityPostJson("p1") + R"(, "comments": {"comments": []}})");
    app.server->onData("POST", "/api/community/posts/p1/comments", R"({"comment": )" + communityCommentJson("c9") + "}");
    app.server->onData("GET", chat::messagesPath, chat::thread({chat::message("m1", "u2", "Hello")}));
    app.server->onData("POST", chat::messagesPath, R"({"message": )" + chat::message("m2", "u1", "Thanks") + "}");
    app.server->onData("POST", chat::markReadPath, "{}");
    app.server->onData("GET", "/api/support/tickets/t1",
                       R"({"ticket": {"id": "t1", "subject": "Payout missing", "status": "open", "message": "Where is it?"}, "replies": []})");
    app.server->onData("POST", "/api/support/tickets/t1/reply", R"({"ok": true})");
    struct Case {
        Route route;
        platform::ui::testing::Query field, send;
        std::string path;
    };
    const Case cases[] = {
        {Route::communityPostDetail("p1"), withKey("community.write_comment"), withText("Post").inside(ofKind(ViewKind::button)),
         "/api/community/posts/p1/comments"},
        {Route::chat("c1"), withKey("chat.message_placeholder"), withLabel("chat.send_message"), chat::messagesPath},
        {Route::supportTicketDetail("t1"), withKey("support_ticket.reply_placeholder"), withLabel("Send"),
         "/api/support/tickets/t1/reply"},
    };
    app.signIn();
    auto ui = app.show(RootView());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        app.navigationPath->path = std::vector<Route>{c.route};
        ui->settle();
        ui->typeText(c.field, "Thanks");
        EXPECT_FALSE(ui->find(c.send).frame().intersects(ui->find(withLabel("Open assistant")).frame()));
        EXPECT_TRUE(ui->tap(c.send));
        ui->settle();
        EXPECT_EQ(app.server->count("POST", c.path), 1);
    }
}

TEST_F(RootViewTest, TheAssistantButtonLeavesTheSaveButtonOfTheSkillsScreenFree) {
    // The skills screen keeps its Cancel and Save bar at the bottom, under the button.
    app.server->onData("POST", "/api/users/me/skills", R"({"success": true})");
    app.signIn();
    auto ui = app.show(RootView());
    app.navigationPath->path = std::vector<Route>{Route::mySkills()};
    ui->settle();
    const auto save = withText("Save").inside(ofKind(ViewKind::button));
    EXPECT_FALSE(ui->find(save).frame().intersects(ui->find(withLabel("Open assistant")).frame()));
    EXPECT_TRUE(ui->tap(save));
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/users/me/skills"), 1);
}

TEST_F(RootViewTest, TheEndOfScrollingContentScrollsClearOfTheAssistantButton) {
    // The last row of a form or scroll view can be scrolled up out from under the button.
    struct Case {
        Route route;
        platform::ui::testing::Query last;
    };
    const Case cases[] = {
        {Route::createTask(""), ofKind(ViewKind::toggle) && withLabel("Auto-accept first match")},
        {Route::referrals(), withText("Earn rewards when friends join Tundo with your code and complete their first task.")},
    };
    app.server->onData("GET", "/api/referrals/code", R"({"referral_code": "MIA-42"})");
    app.signIn();
    // Short, so both screens scroll.
    auto ui = app.show(RootView(), {390, 500});
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.route.kind()));
        app.navigationPath->path = std::vector<Route>{c.route};
        ui->settle();
        ui->scrollToEnd(c.last);
        const auto row = ui->find(c.last);
        EXPECT_TRUE(row.isVisible());
        EXPECT_FALSE(row.frame().intersects(ui->find(withLabel("Open assistant")).frame()));
    }
}
