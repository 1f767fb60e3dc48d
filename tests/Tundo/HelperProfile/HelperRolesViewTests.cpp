// Helper roles: the active flag, the status capsule and the action row of
// each role for the answers the server may give, and the three actions.

#include "Tundo/HelperProfile/HelperRolesView.h"

#include "Platform/UI/Localization.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Reading the roles uses this path. The actions post to paths below it, and each successful one
// reads the roles again.
constexpr const char* kRoles = "/api/helpers/roles";

// Returns an optional because the view's helpers also accept the state in which no answer has
// arrived.
std::optional<HelperRolesResponse> roles(const std::string& json) { return TundoCoders::decode<HelperRolesResponse>(json); }

// Each test starts signed in with an answer that has no role fields, so all three roles are
// inactive unless a test stubs the path again.
class HelperRolesViewTest : public ::testing::Test {
protected:
    HelperRolesViewTest() {
        app.signIn();
        app.server->onData("GET", kRoles, "{}");
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(HelperRolesView{}));
        ui->settle();
        return ui;
    }

    AppHarness app;
};

} // namespace

// Calls the view's static functions directly, so no screen is needed to go through the answers.
TEST_F(HelperRolesViewTest, ActiveFlagStatusTextAndCapsuleColour) {
    struct Case {
        const char* answer;
        const char* key;
        bool active;
        const char* status;
        Color colour;
    };
    // Either source makes a role active: a status of exactly "active" does so even beside a false
    // flag, and a true flag without a status yields the text "active". A key outside the three
    // roles ignores the flags of the others and stays inactive.
    const Case cases[] = {
        {"{}", "emergency-helper", false, "inactive", tundoInkMuted()},
        {R"({"emergency_helper": false, "emergency_helper_status": "active"})", "emergency-helper", true, "active", tundoSuccess()},
        {R"({"captain": true})", "captain", true, "active", tundoSuccess()},
        {R"({"captain_status": "pending"})", "captain", false, "pending", tundoWarning()},
        // The colour ignores case, the active flag does not.
        {R"({"captain_status": "Active"})", "captain", false, "Active", tundoSuccess()},
        {R"({"mentor": true})", "mentor", true, "active", tundoSuccess()},
        {R"({"mentor_status": "suspended"})", "mentor", false, "suspended", tundoInkMuted()},
        {R"({"mentor": true})", "other", false, "inactive", tundoInkMuted()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.key);
        auto answer = roles(c.answer);
        EXPECT_EQ(HelperRolesView::isActive(c.key, answer), c.active);
        EXPECT_EQ(HelperRolesView::statusText(c.key, answer), c.status);
        // The colour follows from the status text alone. A text it has no colour for, such as
        // "suspended", gets the same muted one as "inactive".
        EXPECT_EQ(HelperRolesView::statusColor(c.status), c.colour);
    }
    EXPECT_EQ(HelperRolesView::statusText("captain", std::nullopt), "inactive");
    EXPECT_EQ(HelperRolesView::shortKey("emergency-helper"), "emergency");
}

TEST_F(HelperRolesViewTest, AnEmptyAnswerShowsThreeInactiveRolesAndTheirOffers) {
    // Held before show() so that the spinner can be seen before the first answer arrives.
    app.server->hold("GET", kRoles);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", kRoles);
    ui->settle();

    // Found by key, only the three lines match. The text search that follows also finds the
    // capsules, which makes six.
    EXPECT_EQ(ui->count(withKey("helper_roles.inactive")), 3u);
    EXPECT_EQ(ui->count(withText("Inactive")), 6u);  // three lines and three capsules
    EXPECT_TRUE(ui->exists(withKey("helper_roles.opt_in")));
    EXPECT_TRUE(ui->exists(withKey("helper_roles.captain_apply")));
    EXPECT_TRUE(ui->exists(withKey("helper_roles.mentor_invite_only")));
    EXPECT_TRUE(ui->exists(withKey("helper_roles.emergency_perk_3")));
    EXPECT_TRUE(ui->exists(withText("Invite-only. Vouches are independently moderated. No additional insurance required.")));
}

TEST_F(HelperRolesViewTest, ActionRowsFollowTheStatusTexts) {
    // The three roles become active in different ways: emergency helper and mentor by status text,
    // captain by its flag alone.
    app.server->onData("GET", kRoles, R"({"emergency_helper_status": "active", "captain": true, "mentor_status": "active"})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("helper_roles.opt_out")));
    // The captain flag makes the card active but the row still offers the application.
    EXPECT_TRUE(ui->exists(withKey("helper_roles.captain_apply")));
    EXPECT_TRUE(ui->exists(withKey("helper_roles.mentor_active")));
    EXPECT_EQ(ui->count(withKey("helper_roles.active")), 3u);

    app.server->onData("GET", kRoles, R"({"captain_status": "pending", "mentor_status": "on hold"})");
    // The new stub has no effect until the refresh asks for the roles again.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withKey("helper_roles.captain_review")));
    EXPECT_FALSE(ui->exists(withKey("helper_roles.captain_apply")));
    EXPECT_TRUE(ui->exists(withText("Pending")));
    // Each word of the status is capitalised for display, so "on hold" becomes "On Hold".
    EXPECT_TRUE(ui->exists(withText("On Hold")));
    EXPECT_TRUE(ui->exists(withKey("helper_roles.mentor_invite_only")));

    app.server->onData("GET", kRoles, R"({"captain_status": "active"})");
    ui->pullToRefresh();
    // It takes the status text to turn the captain row to active; the flag in the first answer
    // left the application on offer.
    EXPECT_TRUE(ui->exists(withKey("helper_roles.captain_active")));
}

TEST_F(HelperRolesViewTest, ActionsPostShowTheirNoticeAndReload) {
    struct Case {
        const char* answer;
        const char* button;
        const char* path;
        const char* notice;
    };
    const Case cases[] = {
        {"{}", "helper_roles.opt_in", "/api/helpers/roles/emergency-helper", "Opted in as Emergency Helper"},
        {R"({"emergency_helper": true})", "helper_roles.opt_out", "/api/helpers/roles/emergency-helper/opt-out",
         "Opted out of Emergency Helper"},
        {"{}", "helper_roles.captain_apply", "/api/helpers/roles/captain/apply", "Captain application submitted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // An app for each case keeps the request counts and notices of one action out of the next.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", kRoles, c.answer);
        fresh.server->onData("POST", c.path, R"({"success": true})");
        auto ui = fresh.show(inRouteStack(HelperRolesView{}));
        ui->settle();
        // Counted after the first load, so the check below asks for exactly one more.
        const int loads = fresh.server->count("GET", kRoles);
        ui->scrollTo(withKey(c.button));
        ui->tap(withKey(c.button));
        EXPECT_EQ(fresh.server->count("POST", c.path), 1);
        // The role and the action are in the path, and the request has no body at all, not even an
        // empty object.
        EXPECT_FALSE(fresh.server->last("POST", c.path).body.has_value());
        EXPECT_EQ(fresh.server->count("GET", kRoles), loads + 1);
        EXPECT_TRUE(ui->exists(withText(c.notice)));
    }
}

TEST_F(HelperRolesViewTest, ButtonsAreDisabledWhileAnActionAndItsReloadRun) {
    app.server->onData("POST", "/api/helpers/roles/emergency-helper", R"({"success": true})");
    auto ui = show();
    // The hold comes after the first load and before the tap, which leaves the action unfinished
    // while the buttons are checked.
    app.server->hold("POST", "/api/helpers/roles/emergency-helper");
    ui->tap(withKey("helper_roles.opt_in"));
    // The button belongs to another role: a running action locks the other cards too.
    EXPECT_FALSE(ui->find(withKey("helper_roles.captain_apply")).isEnabled());
    app.server->release("POST", "/api/helpers/roles/emergency-helper");
    // Settling covers both the released action and the reload it starts, and only then are the
    // buttons enabled again.
    ui->settle();
    EXPECT_TRUE(ui->find(withKey("helper_roles.captain_apply")).isEnabled());
}

TEST_F(HelperRolesViewTest, FailuresKeepTheCardsAndEarlierNotices) {
    app.server->onData("POST", "/api/helpers/roles/emergency-helper", R"({"success": true})");
    app.server->onError("POST", "/api/helpers/roles/captain/apply", 403, "forbidden", "Not eligible yet");
    auto ui = show();
    // A successful opt-in whose reload fails: the notice and the load error together.
    app.server->onError("GET", kRoles, 500, "server_error", "Roles are resting", 1);
    ui->tap(withKey("helper_roles.opt_in"));
    EXPECT_TRUE(ui->exists(withText("Opted in as Emergency Helper")));
    EXPECT_TRUE(ui->exists(withText("Roles are resting")));
    // The failed reload leaves the old answer in place, so the card still offers the opt-in
    // although the action went through.
    EXPECT_TRUE(ui->exists(withKey("helper_roles.opt_in")));

    // Taken after the failed reload. An unchanged count below shows that a refused action does not
    // load the roles again.
    const int loads = app.server->count("GET", kRoles);
    ui->scrollTo(withKey("helper_roles.captain_apply"));
    ui->tap(withKey("helper_roles.captain_apply"));
    EXPECT_TRUE(ui->exists(withText("Not eligible yet")));
    // The refusal does not clear the notice of the earlier opt-in.
    EXPECT_TRUE(ui->exists(withText("Opted in as Emergency Helper")));
    EXPECT_EQ(app.server->count("GET", kRoles), loads);
    EXPECT_TRUE(ui->find(withKey("helper_roles.captain_apply")).isEnabled());
}

TEST_F(HelperRolesViewTest, AFailedFirstLoadShowsTheErrorStateWithRetry) {
    // Only the first answer fails, so the retry gets the fixture's empty answer.
    app.server->onError("GET", kRoles, 503, "unavailable", "Roles are resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Roles are resting")));
    // With no earlier answer to keep, the error takes the place of the cards, unlike a failed
    // reload.
    EXPECT_FALSE(ui->exists(withKey("helper_roles.your_roles")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withKey("helper_roles.your_roles")));
    EXPECT_FALSE(ui->exists(withText("Roles are resting")));
}

TEST_F(HelperRolesViewTest, RoleTextsTakeTheirTranslations) {
    // The localizer is shared by the whole process, so the table is emptied again at the end;
    // otherwise later tests in the same run would find "Team lead" for captain.
    auto& localizer = Localizer::shared();
    localizer.setTable("en", {{"helper_roles.captain", "Team lead"}, {"helper_roles.mentor_perk_2", "Answer questions"}});
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Team lead")));
    EXPECT_TRUE(ui->exists(withText("Answer questions")));
    // A key missing from the table falls back to the built-in English text.
    EXPECT_TRUE(ui->exists(withText("Emergency Helper")));
    localizer.setTable("en", {});
}
