// The teams screen with its editor and invite sheets: the load, the leader
// rule, the invitation answers and every team action with its body.

#include "Tundo/Circles/TeamsView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Drives the teams screen against scripted replies and checks what it shows and which requests it
// sends. The fixture signs in and sets default replies; a test replaces or holds one before the
// step that requests it. The user is u1, so Movers is led by the user, Painters by someone else,
// and Leaderless has neither leader nor description. Tests often tap the first button with a key,
// so the order of these records decides which team or invitation an action reaches.
constexpr const char* kTeams = R"({"teams": [
    {"id": "t1", "name": "Movers", "description": "Heavy lifting", "leader_id": "u1", "member_count": 1},
    {"id": "t2", "name": "Painters", "description": "", "leader_id": "u9", "member_count": 4},
    {"id": "t3", "name": "Leaderless", "member_count": 2}]})";
// The second invitation carries just its id, which exercises the fallback team name and the
// missing inviter.
constexpr const char* kInvitations = R"({"invitations": [
    {"invitation_id": "i1", "team_name": "Gardeners", "inviter_name": "Mia"},
    {"invitation_id": "i2"}]})";

class TeamsViewTest : public ::testing::Test {
protected:
    TeamsViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/teams", kTeams);
        app.server->onData("GET", "/api/teams/my-invitations", kInvitations);
        app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    }

    // Settling lets the scripted loads finish, so callers start from the loaded list unless they
    // held or failed a reply beforehand.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.showInStack(TeamsView{});
        ui->settle();
        return ui;
    }

    // The count runs on across every screen shown with this harness, so tests compare it with a
    // value taken just before an action.
    int teamLoads() const { return app.server->count("GET", "/api/teams"); }

    AppHarness app;
};

} // namespace

TEST_F(TeamsViewTest, ListsInvitationsAndTeamsWithTheLeadersActions) {
    // The hold must come before show(). It keeps the request pending through the settle there, so
    // the progress view can still be seen.
    app.server->hold("GET", "/api/teams");
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/teams");
    ui->settle();

    EXPECT_TRUE(ui->exists(withKey("teams.pending_invites")));
    EXPECT_TRUE(ui->exists(withText("Gardeners")));
    EXPECT_TRUE(ui->exists(withText("Invited by Mia")));
    EXPECT_TRUE(ui->exists(withKey("teams.fallback_name")));
    // There are two invitations but one such line, because i2 names no inviter.
    EXPECT_EQ(ui->count(withKey("teams.invited_by")), 1u);

    EXPECT_TRUE(ui->exists(withText("Heavy lifting")));
    EXPECT_TRUE(ui->exists(withText("1 members")));
    // Led by the user: edit, invite, delete; led by someone else or by nobody: leave.
    EXPECT_EQ(ui->count(withKey("common.edit")), 1u);
    EXPECT_EQ(ui->count(withKey("teams.invite_button")), 1u);
    EXPECT_EQ(ui->count(withKey("teams.delete_button")), 1u);
    EXPECT_EQ(ui->count(withKey("teams.leave_button")), 2u);
}

TEST_F(TeamsViewTest, AnEmptyDescriptionStillHasItsLine) {
    auto ui = show();
    // Movers' description and Painters' empty one; Leaderless has none.
    int descriptionLines = 0;
    // An empty text cannot be found by its words, so description lines are recognized by their
    // font instead.
    for (auto& text : ui->findAll(ofKind(ViewKind::text)))
        if (text.font() == Font::callout) ++descriptionLines;
    EXPECT_EQ(descriptionLines, 2);
}

TEST_F(TeamsViewTest, WithoutInvitationsOrTeamsOnlyTheTeamsSectionShows) {
    // These replies take the place of the constructor's, and must do so before show() triggers the
    // load.
    app.server->onData("GET", "/api/teams", R"({"teams": []})");
    app.server->onData("GET", "/api/teams/my-invitations", R"({"invitations": []})");
    auto ui = show();
    EXPECT_FALSE(ui->exists(withKey("teams.pending_invites")));
    EXPECT_TRUE(ui->exists(withKey("teams.your_teams")));
    EXPECT_TRUE(ui->exists(withKey("teams.empty")));
}

TEST_F(TeamsViewTest, WithoutTheUserTeamsWithoutALeaderLookLed) {
    app.server->onError("GET", "/api/users/me", 500, "server_error", "down");
    auto ui = show();
    // A failed user request is tolerated: the teams still appear, without the error view.
    EXPECT_FALSE(ui->exists(withKey("teams.load_failed")));
    // With no user id, neither u1 nor u9 matches, so Movers and Painters both offer leaving.
    EXPECT_EQ(ui->count(withKey("teams.leave_button")), 2u);
    EXPECT_EQ(ui->count(withKey("common.edit")), 1u);
    // The one leader-less team is "led": Movers (u1) is not, without the user.
    ui->tap(withKey("common.edit"));
    EXPECT_EQ(ui->find(withKey("teams.name_label")).value(), "Leaderless");
}

TEST_F(TeamsViewTest, AFailedListShowsTheErrorViewAndRetryReloads) {
    // Each request fails in its own pass, showing that either failure alone replaces the whole
    // list with the error view.
    for (const char* failing : {"/api/teams", "/api/teams/my-invitations"}) {
        SCOPED_TRACE(failing);
        // A new harness per pass keeps one pass's scripted failure and request counts out of the
        // next.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/teams", kTeams);
        fresh.server->onData("GET", "/api/teams/my-invitations", kInvitations);
        fresh.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
        // The final 1 limits the failure to one request, so the retry below gets the normal reply
        // set earlier.
        fresh.server->onError("GET", failing, 503, "unavailable", "Teams are resting", 1);
        auto ui = fresh.showInStack(TeamsView{});
        ui->settle();
        EXPECT_TRUE(ui->exists(withKey("teams.load_failed")));
        EXPECT_TRUE(ui->exists(withText("Teams are resting")));
        EXPECT_FALSE(ui->exists(withText("Movers")));
        ui->tap(withKey("common.retry"));
        EXPECT_TRUE(ui->exists(withText("Movers")));
    }
}

TEST_F(TeamsViewTest, InvitationAnswersPostAndReload) {
    struct Case {
        const char* button;
        const char* path;
    };
    const Case cases[] = {{"friends.accept", "/api/teams/invitations/i1/accept"},
                          {"friends.decline", "/api/teams/invitations/i1/decline"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        app.server->onData("POST", c.path, R"({"success": true})");
        auto ui = show();
        // Taken after show(), because showing the screen loads the teams too. The reload caused by
        // the answer is then exactly one more.
        const int before = teamLoads();
        // Both invitations have this button. The first belongs to i1, which is the id in the
        // expected path.
        ui->tap(withKey(c.button).first());
        EXPECT_EQ(app.server->count("POST", c.path), 1);
        EXPECT_FALSE(app.server->last("POST", c.path).body.has_value());
        EXPECT_EQ(teamLoads(), before + 1);
    }
}

TEST_F(TeamsViewTest, AFailedActionShowsItsMessageAndDoesNotReload) {
    app.server->onError("POST", "/api/teams/invitations/i1/accept", 410, "gone", "Invitation withdrawn");
    auto ui = show();
    const int before = teamLoads();
    ui->tap(withKey("friends.accept").first());
    // A failed action uses the same error view as a failed load, so the list is gone until the
    // retry.
    EXPECT_TRUE(ui->exists(withKey("teams.load_failed")));
    EXPECT_TRUE(ui->exists(withText("Invitation withdrawn")));
    EXPECT_EQ(teamLoads(), before);
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Movers")));
}

TEST_F(TeamsViewTest, CreatingSendsANullDescriptionAndClosesBeforeTheReload) {
    app.server->onData("POST", "/api/teams", R"({"team": {"id": "t9", "name": "Crew", "member_count": 1}})");
    auto ui = show();
    ui->tap(withKey("teams.create_team"));
    // A blank name does nothing.
    ui->typeText(withKey("teams.name_label"), "   ");
    // Three spaces count as blank: nothing is posted and the sheet stays open.
    ui->tap(withKey("common.save"));
    EXPECT_EQ(app.server->count("POST", "/api/teams"), 0);
    EXPECT_EQ(ui->presentations().size(), 1u);

    // Spaces matter to the blank check alone. A name with other characters is sent with its outer
    // spaces, and the untouched description goes out as null.
    ui->replaceText(withKey("teams.name_label"), " Crew ");
    // Held only now, after the first load is done, so the request it catches is the reload that
    // follows saving.
    app.server->hold("GET", "/api/teams");
    ui->tap(withKey("common.save"));
    EXPECT_EQ(app.server->last("POST", "/api/teams").body, R"({"description":null,"name":" Crew "})");
    EXPECT_TRUE(ui->presentations().empty());
    // The reload is still waiting while no sheet is presented, which proves the sheet does not
    // wait for the new list.
    EXPECT_EQ(app.server->heldCount(), 1);
    app.server->release("GET", "/api/teams");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Movers")));
}

TEST_F(TeamsViewTest, AFailedCreateKeepsTheSheetOpenWithTheTyping) {
    app.server->onError("POST", "/api/teams", 400, "invalid", "Name too long");
    auto ui = show();
    ui->tap(withKey("teams.create_team"));
    ui->typeText(withKey("teams.name_label"), "Crew");
    // Two spaces are sent as typed. Null is for a description that is empty, not for one that is
    // merely blank.
    ui->typeText(withKey("teams.description_label"), "  ");
    ui->tap(withKey("common.save"));
    EXPECT_EQ(app.server->last("POST", "/api/teams").body, R"({"description":"  ","name":"Crew"})");
    EXPECT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(ui->find(withKey("teams.name_label")).value(), "Crew");
    ui->tap(withKey("common.cancel"));
    // The message is looked for after the sheet is cancelled, so it has to outlive the sheet.
    EXPECT_TRUE(ui->exists(withText("Name too long")));
}

TEST_F(TeamsViewTest, EditingStartsFromTheRecordAndPatchesTheTeam) {
    app.server->onData("PATCH", "/api/teams/t1", R"({"team": {"id": "t1", "name": "Movers+", "member_count": 1}})");
    auto ui = show();
    // Movers is the one team led by u1, so this is the sole edit button and needs no first().
    ui->tap(withKey("common.edit"));
    EXPECT_EQ(ui->find(withKey("teams.name_label")).value(), "Movers");
    EXPECT_EQ(ui->find(withKey("teams.description_label")).value(), "Heavy lifting");
    // Clearing the field sends null rather than an empty string, and the unchanged name is sent
    // along with it.
    ui->replaceText(withKey("teams.description_label"), "");
    ui->tap(withKey("common.save"));
    EXPECT_EQ(app.server->last("PATCH", "/api/teams/t1").body, R"({"description":null,"name":"Movers"})");
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(TeamsViewTest, InvitingSearchesAfterAPauseAndSendsTheTrimmedId) {
    // The three records cover an id with whitespace around it, an id under "user_id" with no
    // display name, and a record with no fields at all.
    app.server->onData("GET", "/api/users/search", R"({"users": [
        {"id": " u7\n", "display_name": "mia van chen", "username": "mia"},
        {"user_id": "u8", "username": "miro"},
        {}]})");
    app.server->onData("POST", "/api/teams/t1/invite", R"({"success": true})");
    auto ui = show();
    ui->tap(withKey("teams.invite_button"));
    EXPECT_TRUE(ui->exists(withKey("teams.invite_search_hint")));

    // One character is below the minimum of two, so even a wait longer than the pause sends
    // nothing.
    ui->typeText(withKey("teams.invite_search_placeholder"), "m");
    ui->advance(400ms);
    EXPECT_EQ(app.server->count("GET", "/api/users/search"), 0);
    ui->typeText(withKey("teams.invite_search_placeholder"), "i");
    // The text is now "mi", and the pause of 300 ms runs from this last keystroke. At 299 ms
    // nothing may be sent.
    ui->advance(299ms);
    EXPECT_EQ(app.server->count("GET", "/api/users/search"), 0);
    // Waiting for the pause: the text is long enough, nothing has come back.
    EXPECT_TRUE(ui->exists(withKey("teams.invite_no_matches")));
    ui->advance(1ms);
    auto search = app.server->last("GET", "/api/users/search");
    EXPECT_EQ(search.query, (std::map<std::string, std::string>{{"q", "mi"}, {"limit", "20"}}));

    EXPECT_TRUE(ui->exists(withText("mv")));        // first two words' initials, case kept
    EXPECT_EQ(ui->count(withText("miro")), 1u);     // the user name as the name...
    EXPECT_TRUE(ui->exists(withText("@miro")));     // ...and after an at sign
    EXPECT_TRUE(ui->exists(withKey("teams.fallback_helper")));
    // The empty record has no name to take initials from, so a question mark is shown.
    EXPECT_TRUE(ui->exists(withText("?")));

    ui->tap(withText("mia van chen"));
    // The id arrived as " u7\n" and leaves as "u7". Unlike the typed team name, it is trimmed.
    EXPECT_EQ(app.server->last("POST", "/api/teams/t1/invite").body, R"({"role":"member","user_id":"u7"})");
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(TeamsViewTest, ThePickerSearchKeepsResultsOnFailureAndClearsUnderTwoCharacters) {
    // The final 1 makes this reply good for one search. The error set later answers the second.
    app.server->onData("GET", "/api/users/search", R"({"users": [{"id": "u7", "display_name": "Mia"}]})", 1);
    auto ui = show();
    ui->tap(withKey("teams.invite_button"));
    ui->typeText(withKey("teams.invite_search_placeholder"), "mi");
    ui->advance(300ms);
    EXPECT_TRUE(ui->exists(withText("Mia")));

    app.server->onError("GET", "/api/users/search", 500, "server_error", "Search is down");
    // Typing appends, so this searches for "mia". Its failure adds a message but leaves the
    // earlier match in place.
    ui->typeText(withKey("teams.invite_search_placeholder"), "a");
    ui->advance(300ms);
    EXPECT_TRUE(ui->exists(withText("Search is down")));
    EXPECT_TRUE(ui->exists(withText("Mia")));

    // "m " is two characters long but counts as one after trimming, so matches and error are
    // cleared and no third search goes out.
    ui->replaceText(withKey("teams.invite_search_placeholder"), "m ");
    ui->advance(300ms);
    EXPECT_FALSE(ui->exists(withText("Mia")));
    EXPECT_FALSE(ui->exists(withText("Search is down")));
    EXPECT_TRUE(ui->exists(withKey("teams.invite_search_hint")));
    EXPECT_EQ(app.server->count("GET", "/api/users/search"), 2);
}

TEST_F(TeamsViewTest, AFailedInvitationKeepsThePickerOpenAndEnabled) {
    app.server->onData("GET", "/api/users/search", R"({"users": [{"id": "u7", "display_name": "Mia"}, {"display_name": "No id"}]})");
    app.server->onError("POST", "/api/teams/t1/invite", 409, "conflict", "Already invited");
    auto ui = show();
    ui->tap(withKey("teams.invite_button"));
    ui->typeText(withKey("teams.invite_search_placeholder"), "mi");
    ui->advance(300ms);

    // Holding the reply keeps the invitation in flight long enough to see the progress view and
    // the disabled rows.
    app.server->hold("POST", "/api/teams/t1/invite");
    ui->tap(withText("Mia"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress).inTopLayer()));
    EXPECT_FALSE(ui->find(withText("No id")).isEnabled());
    app.server->release("POST", "/api/teams/t1/invite");
    ui->settle();
    EXPECT_EQ(ui->presentations().size(), 1u);
    EXPECT_TRUE(ui->find(withText("Mia")).isEnabled());

    // This row is enabled again but has no id to send, so tapping it leaves the request count at
    // 1.
    ui->tap(withText("No id"));
    EXPECT_EQ(app.server->count("POST", "/api/teams/t1/invite"), 1);
    ui->tap(withKey("common.cancel"));
    EXPECT_TRUE(ui->exists(withText("Already invited")));
}

TEST_F(TeamsViewTest, LeavingAndDeletingAskFirst) {
    struct Case {
        const char* button;
        const char* confirm;
        const char* message;
        const char* method;
        const char* path;
    };
    // The paths follow the record order: Movers offers deleting instead of leaving, so the first
    // leave button belongs to t2 and the delete button to t1.
    const Case cases[] = {
        {"teams.leave_button", "Leave", "Leave this team?", "POST", "/api/teams/t2/leave"},
        {"teams.delete_button", "Delete team", "Delete this team? This cannot be undone.", "DELETE", "/api/teams/t1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        app.server->onData(c.method, c.path, R"({"success": true})");
        auto ui = show();
        ui->tap(withKey(c.button).first());
        // ASSERT stops the test here, because the next line dereferences the alert.
        ASSERT_TRUE(ui->alert());
        EXPECT_EQ(ui->alert()->message, c.message);
        // Declining comes first, while the request count is still 0, so a request sent before
        // confirmation would show up.
        ui->chooseAlertAction("Cancel");
        EXPECT_FALSE(ui->alert());
        EXPECT_EQ(app.server->count(c.method, c.path), 0);

        const int before = teamLoads();
        // The alert is opened a second time, because cancelling dismissed it. Confirming then
        // sends one request and reloads the teams once.
        ui->tap(withKey(c.button).first());
        ui->chooseAlertAction(c.confirm);
        EXPECT_EQ(app.server->count(c.method, c.path), 1);
        EXPECT_EQ(teamLoads(), before + 1);
    }
}
