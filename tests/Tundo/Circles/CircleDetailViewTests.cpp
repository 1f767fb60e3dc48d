// The circle detail screen: its load of the circle and its members, who may
// manage and invite, leaving, removing a member and the invite link.

#include "Tundo/Circles/CircleDetailView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/TestImages.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Three members that differ on purpose: a plain admin, a name with extra spaces and a capitalised
// role, and one with just a user name and no role. Tests pick option buttons by position, so the
// order matters: index 1 is u2 and index 2 is u3.
constexpr const char* kMembers = R"({"members": [
    {"id": "u1", "display_name": "Mia Chen", "role": "admin"},
    {"id": "u2", "display_name": "  Ana Maria  Lopez ", "username": "ana", "role": "Moderator"},
    {"id": "u3", "username": "sam"}]})";

// The fields are raw JSON members placed after the name. At least one is needed, because the comma
// before them is already written: "role": "admin" gives {"circle": {"name": "Book Club", "role":
// "admin"}}.
std::string circleJson(const std::string& fields) { return R"({"circle": {"name": "Book Club", )" + fields + "}}"; }

// Starts each test signed in, with a circle the user administers and three members. A test that
// needs another answer registers it over these before the request goes out.
class CircleDetailViewTest : public ::testing::Test {
protected:
    CircleDetailViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/circles/c1", circleJson(R"("privacy": "public", "role": "admin")"));
        app.server->onData("GET", "/api/circles/c1/members", kMembers);
    }

    // Loads the screen to the end, so answers or holds for the first load have to be in place
    // before this call. Failures meant for a later reload are registered after it.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.showInStack(CircleDetailView("c1"));
        ui->settle();
        return ui;
    }

    AppHarness app;
};

} // namespace

TEST_F(CircleDetailViewTest, ShowsTheCircleItsCountsAndItsMembers) {
    // Just the members are held. The circle itself can answer, yet progress must still show, so
    // the screen waits for both requests.
    app.server->hold("GET", "/api/circles/c1/members");
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/circles/c1/members");
    ui->settle();

    EXPECT_EQ(ui->navigation().title, "Book Club");
    // Without its own count the circle counts the listed members.
    EXPECT_TRUE(ui->exists(withText("Public · 3 members")));
    EXPECT_TRUE(ui->exists(withText("3 members")));
    EXPECT_TRUE(ui->exists(withText("Mia C.")));
    // The outer and double spaces of u2's name disappear: the first word stays and the last gives
    // its initial, so the middle name Maria is dropped.
    EXPECT_TRUE(ui->exists(withText("Ana L.")));
    EXPECT_TRUE(ui->exists(withText("sam")));
    EXPECT_EQ(ui->count(withKey("circles.role_admin")), 1u);
    // The role arrives as "Moderator" and still gets the moderator label, so labels ignore case.
    // The right to manage does not, as the role table further down shows. The member label belongs
    // to u3, who has no role.
    EXPECT_EQ(ui->count(withKey("circles.role_moderator")), 1u);
    EXPECT_EQ(ui->count(withKey("circles.role_member")), 1u);
    EXPECT_TRUE(ui->exists(withText("M")));  // initials of the placeholders
    EXPECT_TRUE(ui->exists(withText("s")));
}

TEST_F(CircleDetailViewTest, TheCirclesOwnCountWinsOverTheListedMembers) {
    app.server->onData("GET", "/api/circles/c1", circleJson(R"("member_count": 40, "description": "")"));
    auto ui = show();
    // The server's count of 40 must appear in both places although three members are listed. With
    // no privacy field, the circle is shown as private.
    EXPECT_TRUE(ui->exists(withText("Private · 40 members")));
    EXPECT_TRUE(ui->exists(withText("40 members")));
}

TEST_F(CircleDetailViewTest, ManagingAndInvitingFollowTheRoleAndTheInviteFlag) {
    struct Case {
        const char* fields;
        bool options;
        bool invite;
    };
    // Managing needs exactly "admin" or "moderator": a capital letter or a leading space is enough
    // to lose it. Inviting is open to those two roles and also to anyone with can_invite set to
    // true, so "Admin" with the flag can invite but not manage.
    const Case cases[] = {
        {R"("role": "admin")", true, true},
        {R"("role": "moderator")", true, true},
        {R"("role": "Admin")", false, false},
        {R"("role": " admin")", false, false},
        {R"("role": "Admin", "can_invite": true)", false, true},
        {R"("role": "member", "can_invite": true)", false, true},
        {R"("role": "member", "can_invite": false)", false, false},
        {R"("privacy": "public")", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/circles/c1", circleJson(c.fields));
        fresh.server->onData("GET", "/api/circles/c1/members", kMembers);
        auto ui = fresh.showInStack(CircleDetailView("c1"));
        ui->settle();
        // Every listed member has an options button when managing is allowed, hence three for
        // kMembers, and none has one otherwise.
        EXPECT_EQ(ui->count(withLabel("Member options")), c.options ? 3u : 0u);
        EXPECT_EQ(ui->exists(withKey("circles.invite_link_title")), c.invite);
    }
}

TEST_F(CircleDetailViewTest, TheLeaveButtonHidesOnlyForNonMembers) {
    // The flag is tried as false, true and absent. An absent flag counts as being a member, so
    // just the first round expects the button to be hidden.
    for (const char* fields : {R"("is_member": false)", R"("is_member": true)", R"("privacy": "x")"}) {
        SCOPED_TRACE(fields);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/circles/c1", circleJson(fields));
        fresh.server->onData("GET", "/api/circles/c1/members", R"({})");
        auto ui = fresh.showInStack(CircleDetailView("c1"));
        ui->settle();
        EXPECT_EQ(ui->exists(withKey("circles.leave")), std::string(fields) != R"("is_member": false)");
        EXPECT_TRUE(ui->exists(withKey("circles.no_members")));
    }
}

TEST(CircleDetailNames, PrivacyNamesShortenSeveralWords) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // Only spaces separate words, and empty pieces between them are ignored. With two or more
    // words, the first is kept and the last becomes an initial, in its own case: "ana lópez" gives
    // "ana l.". A single word comes back untouched, outer spaces included, and a tab does not
    // split a name.
    const Case cases[] = {
        {"Mia", "Mia"},
        {"  Mia  ", "  Mia  "},
        {" Mia Chen ", "Mia C."},
        {"Ana  Maria Lopez", "Ana L."},
        {"ana lópez", "ana l."},
        {"", ""},
        {"Mia\tChen", "Mia\tChen"},
    };
    for (const auto& c : cases) EXPECT_EQ(CircleDetailView::privacyName(c.name), c.shown) << c.name;
}

TEST_F(CircleDetailViewTest, AMemberWithoutNamesAndPhotosShowThePlaceholders) {
    app.server->onData("GET", "/api/circles/c1/members", R"({"members": [
        {"id": "u7"}, {"id": "u8", "display_name": "", "username": "x"},
        {"id": "u9", "display_name": "Zed", "photo_url": "not a url"},
        {"id": "u10", "display_name": "Yan", "photo_url": "https://img.tundo.test/yan.png"}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Member")));
    EXPECT_TRUE(ui->exists(withText("U")));
    EXPECT_TRUE(ui->exists(withText("Z")));
    // The list holds one request, for Yan's picture. Zed's address does not parse, so no download
    // may be tried and the initial Z is shown instead.
    EXPECT_EQ(pictureRequests(*app.server), (std::vector<std::string>{"https://img.tundo.test/yan.png"}));

    // The first button belongs to u7, who has no names at all, so the dialog title has to use the
    // same "Member" fallback as the row. ASSERT is needed because the next lines read through the
    // alert.
    ui->tap(withLabel("Member options").first());
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Member");
    EXPECT_TRUE(ui->alert()->isDialog);
}

TEST_F(CircleDetailViewTest, RemovingAMemberSendsTheirIdAndKeepsTheNoticeThroughTheReload) {
    app.server->onData("DELETE", "/api/circles/c1/members/u2", R"({"success": true})");
    auto ui = show();
    const int loadsBefore = app.server->count("GET", "/api/circles/c1");
    // Index 1 is the second entry of kMembers, u2; the title checked next confirms that the dialog
    // is about that person.
    ui->tap(withLabel("Member options").nth(1));
    EXPECT_EQ(ui->alert()->title, "Ana L.");
    ui->chooseAlertAction("Remove from circle");
    EXPECT_FALSE(ui->alert());
    EXPECT_EQ(app.server->count("DELETE", "/api/circles/c1/members/u2"), 1);
    // A successful removal reloads the circle exactly once, and the notice must still be there
    // when that load has finished.
    EXPECT_EQ(app.server->count("GET", "/api/circles/c1"), loadsBefore + 1);
    EXPECT_TRUE(ui->exists(withText("Removed from circle")));

    // The second removal fails. The server's message is shown, and the load count stays where the
    // first removal left it, so a failure does not trigger a reload.
    app.server->onError("DELETE", "/api/circles/c1/members/u3", 403, "forbidden", "Only admins can remove");
    ui->tap(withLabel("Member options").nth(2));
    ui->chooseAlertAction("Remove from circle");
    EXPECT_TRUE(ui->exists(withText("Only admins can remove")));
    EXPECT_EQ(app.server->count("GET", "/api/circles/c1"), loadsBefore + 1);
}

TEST_F(CircleDetailViewTest, AMemberWithoutAnIdCannotBeRemoved) {
    app.server->onData("GET", "/api/circles/c1/members", R"({"members": [{"display_name": "Ghost"}]})");
    auto ui = show();
    ui->tap(withLabel("Member options"));
    ui->chooseAlertAction("Remove from circle");
    // The star covers any member id, so this shows that no removal was sent, whoever it might have
    // been for. The success notice must be missing too.
    EXPECT_TRUE(app.server->requestsTo("DELETE", "/api/circles/c1/members/*").empty());
    EXPECT_FALSE(ui->exists(withText("Removed from circle")));
}

TEST_F(CircleDetailViewTest, LeavingRemovesTheOwnUserAndEmptiesTheScreen) {
    // The screen looks up the user's own id when leaving. The count of 0 after Cancel shows that
    // this request waits for the confirmation.
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    app.server->onData("DELETE", "/api/circles/c1/members/u1", R"({})");
    auto ui = show();
    ui->tap(withKey("circles.leave"));
    auto alert = ui->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Leave circle?");
    EXPECT_EQ(alert->message, "You'll stop seeing posts from Book Club.");
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 0);

    ui->tap(withKey("circles.leave"));
    ui->chooseAlertAction("Leave");
    EXPECT_EQ(app.server->count("DELETE", "/api/circles/c1/members/u1"), 1);
    // After leaving, the loaded circle and its members are gone, so the title falls back to the
    // general circle name while the notice remains.
    EXPECT_FALSE(ui->exists(withText("Mia C.")));
    EXPECT_EQ(ui->navigation().titleKey, "circle.fallback_name");
    EXPECT_TRUE(ui->exists(withText("You left the circle")));
}

TEST_F(CircleDetailViewTest, LeavingNeedsTheUsersOwnId) {
    struct Case {
        const char* user;
        const char* removed;
    };
    // The id field comes first, and user_id is used just when id is absent. An empty id does not
    // fall back to u5; like a record with no ids, it must end without a removal.
    const Case cases[] = {
        {R"({"user": {"user_id": "u5"}})", "/api/circles/c1/members/u5"},
        {R"({"user": {"id": "", "user_id": "u5"}})", nullptr},
        {R"({"user": {}})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/circles/c1", circleJson(R"("role": "member")"));
        fresh.server->onData("GET", "/api/circles/c1/members", kMembers);
        fresh.server->onData("GET", "/api/users/me", c.user);
        // Any member path gets an answer, so a removal with the wrong id would go through and then
        // show up in the path comparison below.
        fresh.server->onData("DELETE", "/api/circles/c1/members/*", R"({})");
        auto ui = fresh.showInStack(CircleDetailView("c1"));
        ui->settle();
        ui->tap(withKey("circles.leave"));
        ui->chooseAlertAction("Leave");
        auto removals = fresh.server->requestsTo("DELETE", "/api/circles/c1/members/*");
        if (c.removed) {
            ASSERT_EQ(removals.size(), 1u);
            EXPECT_EQ(removals[0].path, c.removed);
        } else {
            EXPECT_TRUE(removals.empty());
            EXPECT_TRUE(ui->exists(withText("Could not determine current user")));
            EXPECT_TRUE(ui->exists(withText("Book Club")));
        }
    }
}

TEST_F(CircleDetailViewTest, AFailedLeaveShowsTheErrorAndKeepsTheCircle) {
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    app.server->onError("DELETE", "/api/circles/c1/members/u1", 400, "last_admin", "Hand over the circle first");
    auto ui = show();
    ui->tap(withKey("circles.leave"));
    ui->chooseAlertAction("Leave");
    // The failure appears in the primary colour, not the error colour. The circle stays, and the
    // button must be enabled again so that leaving can be retried.
    EXPECT_EQ(ui->find(withText("Hand over the circle first")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_TRUE(ui->exists(withText("Mia C.")));
    EXPECT_TRUE(ui->find(withKey("circles.leave")).isEnabled());
}

TEST_F(CircleDetailViewTest, AnInviteLinkIsMadeOnceAndThenShared) {
    app.server->onData("POST", "/api/circles/c1/invite-link", R"({"token": "tk?1", "max_uses": 5})");
    auto ui = show();
    ui->tap(withKey("circles.share_invite_link"));
    // The request takes no options but still sends an empty JSON object as its body.
    EXPECT_EQ(app.server->last("POST", "/api/circles/c1/invite-link").body, "{}");
    EXPECT_TRUE(ui->exists(withText("Invite link ready to share.")));
    EXPECT_TRUE(ui->exists(withSystemImage("square.and.arrow.up")));
    EXPECT_FALSE(ui->exists(withSystemImage("link")));

    // The button keeps its key but changes its work: the first tap made the link and this one
    // shares it. The symbol has changed from the link to the share arrow, and the POST count must
    // stay at 1.
    ui->tap(withKey("circles.share_invite_link"));
    ASSERT_EQ(ui->sharedItems().size(), 1u);
    std::string base = ApiConfig::webBaseURL();
    // The configured address may or may not end in a slash. Adding one when it is missing gives
    // the expected link a single slash before "circles".
    if (base.back() != '/') base += '/';
    // A token cannot turn into the link's query.
    EXPECT_EQ(ui->sharedItems()[0], base + "circles/join/tk%3F1");
    EXPECT_EQ(app.server->count("POST", "/api/circles/c1/invite-link"), 1);
}

TEST_F(CircleDetailViewTest, AFailedInviteLinkKeepsTheButton) {
    app.server->onError("POST", "/api/circles/c1/invite-link", 429, "rate_limited", "Too many links");
    auto ui = show();
    ui->tap(withKey("circles.share_invite_link"));
    EXPECT_TRUE(ui->exists(withText("Too many links")));
    // The link symbol shows that the button is still in its first state, so another tap can ask
    // for a link again.
    EXPECT_TRUE(ui->exists(withSystemImage("link")));
}

TEST_F(CircleDetailViewTest, AFailedLoadWithoutACircleOffersRetry) {
    for (const char* failing : {"/api/circles/c1", "/api/circles/c1/members"}) {
        SCOPED_TRACE(failing);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/circles/c1", circleJson(R"("role": "member")"));
        fresh.server->onData("GET", "/api/circles/c1/members", kMembers);
        // The final 1 limits the error to one request, after which the answer registered before it
        // applies again. That lets the retry succeed. Each of the two requests fails in its own
        // round, because either one alone must stop the screen from showing.
        fresh.server->onError("GET", failing, 404, "not_found", "Circle not found", 1);
        auto ui = fresh.showInStack(CircleDetailView("c1"));
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Circle not found")));
        EXPECT_FALSE(ui->exists(withText("Mia C.")));
        ui->tap(withKey("common.retry"));
        EXPECT_TRUE(ui->exists(withText("Mia C.")));
    }
}

TEST_F(CircleDetailViewTest, AFailedReloadKeepsWhatIsShown) {
    auto ui = show();
    // Registered after show(), so the first load has succeeded and just the refresh fails. The old
    // content stays and the error is kept quiet, unlike a failed first load.
    app.server->onError("GET", "/api/circles/c1/members", 500, "server_error", "Members are down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Mia C.")));
    EXPECT_FALSE(ui->exists(withText("Members are down")));
}
