// The circles screen: which circles it asks for, the invite links, search,
// joining by code or pasted link, the cards and the create sheet.

#include "Tundo/Circles/CirclesView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The active id n1 decides which circles are requested, and the neighbourhood name fills the line
// that says where they are from.
constexpr const char* kMe = R"({"user": {"id": "u1", "active_neighborhood_id": "n1", "neighborhood_name": "Maple Hill"}})";
// The first circle has every field the card shows, with spaces around its icon. The second leaves
// out the description, count and icon to bring out the defaults.
constexpr const char* kCircles = R"({"circles": [
    {"id": "c1", "name": "Book Club", "description": "Monthly reads", "privacy": "public", "member_count": 12,
     "role": "admin", "icon": " 📚 "},
    {"id": "c2", "name": "Dog walkers", "privacy": "private", "role": "member"}]})";

class CirclesViewTest : public ::testing::Test {
protected:
    // Answers the three requests of a normal load. The user record matters most, since its
    // neighbourhood id becomes part of the path of the circles request. The invites are empty, so
    // their section stays hidden unless a test replaces them.
    CirclesViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/users/me", kMe);
        app.server->onData("GET", "/api/circles/neighborhood/n1", kCircles);
        app.server->onData("GET", "/api/circles/invites", R"({"invites": []})");
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.showInStack(CirclesView{});
        ui->settle();
        return ui;
    }

    AppHarness app;
};

} // namespace

TEST_F(CirclesViewTest, ShowsTheCirclesOfTheActiveNeighbourhoodWithTheirCards) {
    app.server->hold("GET", "/api/circles/neighborhood/n1");
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // An empty list that is still loading must not be taken for a user without circles.
    EXPECT_FALSE(ui->exists(withKey("circles.empty")));
    app.server->release("GET", "/api/circles/neighborhood/n1");
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("Showing circles in Maple Hill")));
    EXPECT_TRUE(ui->exists(withText("Book Club")));
    EXPECT_TRUE(ui->exists(withText("Public · 12 members")));
    EXPECT_TRUE(ui->exists(withText("Monthly reads")));
    // The icon was sent with a space on each side, and the card shows it trimmed.
    EXPECT_TRUE(ui->exists(withText("📚")));
    // Without a count the card says 0; without an icon it shows the group symbol.
    EXPECT_TRUE(ui->exists(withText("Private · 0 members")));
    EXPECT_TRUE(ui->exists(withText("👥")));
    EXPECT_EQ(ui->count(withKey("circles.role_admin")), 1u);
    // The second circle's plain member role gets no badge on a card, whereas the circle's own
    // screen does label ordinary members.
    EXPECT_FALSE(ui->exists(withKey("circles.role_member")));
    // With a neighbourhood known, the general list must not be requested as well.
    EXPECT_EQ(app.server->count("GET", "/api/circles"), 0);
}

TEST_F(CirclesViewTest, TheNeighbourhoodComesFromTheActiveIdElseTheHomeId) {
    struct Case {
        const char* name;
        const char* user;
        const char* expectedPath;
        bool scopeLine;
    };
    // The home id is used just when the active id is absent; an empty active id leads to the
    // general list instead. The scope line follows the name, not the ids: an id without a name
    // hides it, and a name without any id still shows it.
    const Case cases[] = {
        {"active id", R"({"user": {"active_neighborhood_id": "n1", "home_neighborhood_id": "h1"}})",
         "/api/circles/neighborhood/n1", false},
        {"no active id", R"({"user": {"home_neighborhood_id": "h1", "neighborhood_name": "Elm"}})",
         "/api/circles/neighborhood/h1", true},
        {"an empty active id does not fall back", R"({"user": {"active_neighborhood_id": "", "home_neighborhood_id": "h1"}})",
         "/api/circles", false},
        {"no ids, a name from elsewhere", R"({"user": {"neighborhood_name": "Elm"}})", "/api/circles", true},
        {"an empty name", R"({"user": {"neighborhood_name": ""}})", "/api/circles", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/users/me", c.user);
        // The circles answer exists at the expected path alone. A request to any other path would
        // miss the "Found" card and be listed in unmatched().
        fresh.server->onData("GET", c.expectedPath, R"({"circles": [{"id": "c9", "name": "Found"}]})");
        fresh.server->onData("GET", "/api/circles/invites", R"({})");
        auto ui = fresh.showInStack(CirclesView{});
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Found")));
        EXPECT_EQ(ui->exists(withKey("circles.neighborhood_scope")), c.scopeLine);
        EXPECT_TRUE(fresh.server->unmatched().empty());
    }
}

TEST_F(CirclesViewTest, AFailedUserRecordListsTheUsersCircles) {
    app.server->onError("GET", "/api/users/me", 500, "server_error", "down");
    // Without a user record there is no neighbourhood to ask for, so the general list is loaded.
    // The failed request must leave no message behind, since the screen can still do its work.
    app.server->onData("GET", "/api/circles", R"({"circles": [{"id": "c3", "name": "Mine"}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Mine")));
    EXPECT_FALSE(ui->exists(withKey("circles.neighborhood_scope")));
    EXPECT_FALSE(ui->exists(withText("down")));
}

TEST_F(CirclesViewTest, InviteLinksKeepOnlyEntriesWithATokenAndShareTheWebLink) {
    app.server->onData("GET", "/api/circles/invites", R"({"invites": [
        {"token": "tok/1", "circle": {"name": "Book Club", "description": "Monthly reads"}},
        {"circle": {"name": "Tokenless"}},
        {"token": "tok2"}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("circles.invite_links")));
    // Three invites arrive, but one has no token to build a link from, so two share buttons
    // remain. A missing circle is no reason to drop an invite.
    EXPECT_EQ(ui->count(withKey("circles.share_invite_link")), 2u);
    EXPECT_FALSE(ui->exists(withText("Tokenless")));
    // An invite without its circle is named "Circle".
    EXPECT_TRUE(ui->exists(withKey("circle.fallback_name")));

    ui->tap(withKey("circles.share_invite_link").first());
    ASSERT_EQ(ui->sharedItems().size(), 1u);
    std::string base = ApiConfig::webBaseURL();
    if (base.back() != '/') base += '/';
    // The slash inside the token stays a slash, so "tok/1" ends up as two path segments in the
    // shared link.
    EXPECT_EQ(ui->sharedItems()[0], base + "circles/join/tok/1");
}

TEST_F(CirclesViewTest, AFailingOrEmptyInviteAnswerHidesTheSectionButNotTheCircles) {
    // An error and an answer without the invites key must look the same on screen: no section and
    // no message, with the circles unaffected.
    for (bool failing : {true, false}) {
        SCOPED_TRACE(failing ? "failing" : "no invites key");
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/users/me", kMe);
        fresh.server->onData("GET", "/api/circles/neighborhood/n1", kCircles);
        if (failing) fresh.server->onError("GET", "/api/circles/invites", 500, "server_error", "boom");
        else fresh.server->onData("GET", "/api/circles/invites", R"({"count": 0})");
        auto ui = fresh.showInStack(CirclesView{});
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Book Club")));
        EXPECT_FALSE(ui->exists(withKey("circles.invite_links")));
        EXPECT_FALSE(ui->exists(withText("boom")));
    }
}

TEST_F(CirclesViewTest, AFailedLoadOnAnEmptyListOffersRetry) {
    // The limit of one use lets the first load fail and then brings back the fixture's circles for
    // the retry.
    app.server->onError("GET", "/api/circles/neighborhood/n1", 500, "server_error", "Circles are down", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Circles are down")));
    EXPECT_EQ(ui->find(withText("Circles are down")).foregroundStyle(), ShapeStyle(tundoError()));

    // Held before the tap so that the state in between can be seen: the old error has to go as
    // soon as the retry starts, with progress in its place.
    app.server->hold("GET", "/api/circles/neighborhood/n1");
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Circles are down")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/circles/neighborhood/n1");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Book Club")));
}

TEST_F(CirclesViewTest, AFailedRefreshKeepsTheCirclesOnScreen) {
    auto ui = show();
    // This error comes after a successful load. With circles on screen, the failed refresh leaves
    // them there and its message is not shown, unlike a failure on an empty list.
    app.server->onError("GET", "/api/circles/neighborhood/n1", 500, "server_error", "Circles are down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Book Club")));
    EXPECT_FALSE(ui->exists(withText("Circles are down")));
}

TEST_F(CirclesViewTest, SearchMatchesNameOrDescriptionInAnyCase) {
    // The second circle has "BOOK" in its description but not in its name, which separates the two
    // fields being searched. The third has neither field.
    app.server->onData("GET", "/api/circles/neighborhood/n1", R"({"circles": [
        {"id": "a", "name": "Book Club", "description": "Monthly reads"},
        {"id": "b", "name": "Gardeners", "description": "Seed swap and BOOK exchange"},
        {"id": "c"}]})");
    struct Case {
        const char* query;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // The query is trimmed and case is ignored, so "  BOOK " finds one circle by name and the
    // other by description. Blanks alone count as no search and show everything.
    const Case cases[] = {
        {"  BOOK ", {"Book Club", "Gardeners"}, {}},
        {"seed", {"Gardeners"}, {"Book Club"}},
        {"monthly", {"Book Club"}, {"Gardeners"}},
        {"   ", {"Book Club", "Gardeners"}, {}},
    };
    auto ui = show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ui->replaceText(withKey("circles.search_placeholder"), c.query);
        for (auto name : c.shown) EXPECT_TRUE(ui->exists(withText(name))) << name;
        for (auto name : c.hidden) EXPECT_FALSE(ui->exists(withText(name))) << name;
    }
    // The circle without name or description shows only while nothing is searched.
    ui->replaceText(withKey("circles.search_placeholder"), "");
    EXPECT_EQ(ui->count(withKey("circle.fallback_name")), 1u);
    // The nameless circle is displayed as "Circle", which contains a c, yet this query must not
    // find it: the search looks at the circle's own fields and not at the fallback name.
    ui->replaceText(withKey("circles.search_placeholder"), "c");
    EXPECT_EQ(ui->count(withKey("circle.fallback_name")), 0u);
}

TEST_F(CirclesViewTest, TheEmptyStateDependsOnWhetherThereAreCircles) {
    auto ui = show();
    // The search hides circles that do exist, so the screen says there are no matches and doesn't
    // suggest creating one. The second half loads an account without circles, where the create
    // button does appear.
    ui->replaceText(withKey("circles.search_placeholder"), "zzz");
    EXPECT_TRUE(ui->exists(withKey("circles.no_matches")));
    EXPECT_FALSE(ui->exists(withKey("circles.empty_body")));
    EXPECT_FALSE(ui->exists(withKey("circles.create_button")));

    AppHarness fresh;
    fresh.signIn();
    fresh.server->onData("GET", "/api/users/me", kMe);
    fresh.server->onData("GET", "/api/circles/neighborhood/n1", R"({})");
    fresh.server->onData("GET", "/api/circles/invites", R"({})");
    auto empty = fresh.showInStack(CirclesView{});
    empty->settle();
    EXPECT_TRUE(empty->exists(withKey("circles.empty")));
    EXPECT_TRUE(empty->exists(withKey("circles.empty_body")));
    empty->tap(withKey("circles.create_button"));
    // Looking in the top layer makes sure that the name field belongs to the opened sheet and not
    // to the screen beneath it.
    EXPECT_TRUE(empty->exists(withKey("circle.name").inTopLayer()));
}

TEST_F(CirclesViewTest, ACardPushesItsCirclesDetailRoute) {
    app.server->onData("GET", "/api/circles/neighborhood/n1", R"({"circles": [{"id": "c1", "name": "Book Club"}, {"name": "No id"}]})");
    auto ui = show();
    ui->tap(withText("Book Club"));
    // The pushed screen shows the description of its route as text, so the test can check the
    // route without loading a circle.
    EXPECT_TRUE(ui->exists(withText(describe(Route::circleDetail("c1")))));
    ui->back();
    ui->tap(withText("No id"));
    // A circle without an id still opens, with an empty id in its route.
    EXPECT_TRUE(ui->exists(withText(describe(Route::circleDetail("")))));
}

TEST(CirclesViewLabels, RoleBadgesPrivacyAndDescriptions) {
    EXPECT_EQ(CirclesView::roleName(std::string("admin")).key, "circles.role_admin");
    // The label lookup ignores case, while the cards decide by exact spelling whether to show a
    // badge at all; a test below covers that side.
    EXPECT_EQ(CirclesView::roleName(std::string("MODERATOR")).key, "circles.role_moderator");
    EXPECT_EQ(CirclesView::privacyLabel(std::string("PUBLIC")).key, "circles.privacy_public");
    // Anything other than public, in whatever case, counts as private, and so does a missing
    // value. An unknown setting is therefore not presented as public.
    EXPECT_EQ(CirclesView::privacyLabel(std::string("friends")).key, "circles.privacy_private");
    EXPECT_EQ(CirclesView::privacyLabel(std::nullopt).key, "circles.privacy_private");

    const std::string eighty(80, 'x');
    // Exactly 80 characters pass unchanged; the 81st causes the cut and adds the ellipsis.
    EXPECT_EQ(CirclesView::shortDescription(eighty), eighty);
    EXPECT_EQ(CirclesView::shortDescription(eighty + "y"), eighty + "…");
    // Characters, not bytes: 81 accented letters are cut after 80.
    std::string accented;
    for (int i = 0; i < 81; ++i) accented += "é";
    // Each "é" takes two bytes in UTF-8, so 80 of them are 160 bytes. A cut by bytes would keep
    // just 40.
    EXPECT_EQ(CirclesView::shortDescription(accented), accented.substr(0, 160) + "…");
}

TEST_F(CirclesViewTest, OnlyExactAdminAndModeratorRolesShowABadge) {
    app.server->onData("GET", "/api/circles/neighborhood/n1", R"({"circles": [
        {"id": "1", "name": "A", "role": "Admin"}, {"id": "2", "name": "B", "role": "moderator"},
        {"id": "3", "name": "C", "role": "member"}, {"id": "4", "name": "D"}]})");
    auto ui = show();
    // "Admin" with a capital gets no badge, although roleName() would find a label for it;
    // "moderator" in lower case gets one.
    EXPECT_FALSE(ui->exists(withKey("circles.role_admin")));
    EXPECT_EQ(ui->count(withKey("circles.role_moderator")), 1u);
    EXPECT_FALSE(ui->exists(withKey("circles.role_member")));
}

TEST(CirclesViewJoin, TheTokenOfACodeOrAPastedLink) {
    struct Case {
        const char* typed;
        const char* token;
    };
    // The part before the question mark is used, then its last non-empty piece between slashes, so
    // trailing slashes do no harm: the full link gives "tok9". If nothing stands before the
    // question mark, as in "?tok", the part after it is taken.
    const Case cases[] = {
        {"abc123", "abc123"},
        {"abc123/", "abc123"},
        {"https://tundo.ca/circles/join/tok9?ref=share", "tok9"},
        {"/circles/join/tok9/", "tok9"},
        {"?tok", "tok"},
        {"tok?a=1?b=2", "tok"},
    };
    for (const auto& c : cases) EXPECT_EQ(CirclesView::inviteToken(c.typed), c.token) << c.typed;
}

TEST_F(CirclesViewTest, JoiningSendsTheTokenThenReloadsAndClearsTheField) {
    app.server->onData("POST", "/api/circles/join", R"({"circle_id": "c7"})");
    auto ui = show();
    // The button is looked up anew on each call, because its state changes between the checks.
    auto join = [&] { return ui->find(withKey("circle.join")); };
    EXPECT_FALSE(join().isEnabled());
    ui->typeText(withKey("circles.invite_placeholder"), "   ");
    EXPECT_FALSE(join().isEnabled());

    ui->replaceText(withKey("circles.invite_placeholder"), "  https://tundo.ca/circles/join/tok9?ref=x ");
    EXPECT_TRUE(join().isEnabled());
    // The reload is held, not the join itself. The join can finish while the screen is still busy,
    // which makes the state between the two visible.
    app.server->hold("GET", "/api/circles/neighborhood/n1");
    const int loadsBefore = app.server->count("GET", "/api/circles/neighborhood/n1");
    ui->tap(withKey("circle.join"));
    EXPECT_EQ(app.server->last("POST", "/api/circles/join").body, R"({"token":"tok9"})");
    // Still joining while the reload runs.
    EXPECT_TRUE(ui->exists(withKey("circles.joining")));
    // The button stays disabled under its changed label until the list is back, so a second tap
    // can't send the token again.
    EXPECT_FALSE(ui->find(withKey("circles.joining")).isEnabled());
    app.server->release("GET", "/api/circles/neighborhood/n1");
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/circles/neighborhood/n1"), loadsBefore + 1);
    EXPECT_TRUE(ui->exists(withKey("circle.join")));
    // The field is empty once the join has succeeded; a failed join keeps what was typed, as the
    // next test shows.
    EXPECT_EQ(ui->find(withKey("circles.invite_placeholder")).value(), "");
    EXPECT_EQ(ui->find(withText("Joined circle!")).foregroundStyle(), ShapeStyle(tundoPrimary()));
}

TEST_F(CirclesViewTest, AFailedJoinKeepsTheTextAndShowsTheServersMessage) {
    app.server->onError("POST", "/api/circles/join", 404, "not_found", "That invite has expired");
    auto ui = show();
    ui->typeText(withKey("circles.invite_placeholder"), "old-code");
    ui->tap(withKey("circle.join"));
    // The join message uses the primary colour for failures as well as successes, so the text
    // alone tells them apart. The button is enabled again for another try.
    EXPECT_EQ(ui->find(withText("That invite has expired")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_EQ(ui->find(withKey("circles.invite_placeholder")).value(), "old-code");
    EXPECT_TRUE(ui->find(withKey("circle.join")).isEnabled());
}

TEST_F(CirclesViewTest, TheCreateSheetSendsTheFormAndReloadsAfterASuccess) {
    app.server->onData("POST", "/api/circles", R"({"circle_id": "new"})");
    auto ui = show();
    ui->tap(withLabel("Create circle"));
    // The lookup is limited to the top layer so that it finds the sheet's own button, and it is
    // repeated on each call to read the current state.
    auto create = [&] { return ui->find(withKey("common.create").inTopLayer()); };
    ui->typeText(withKey("circle.name"), "B");
    // One character is too short for a name, but two are enough, and blanks count: two spaces
    // enable the button.
    EXPECT_FALSE(create().isEnabled());
    ui->replaceText(withKey("circle.name"), "  ");
    EXPECT_TRUE(create().isEnabled());
    ui->replaceText(withKey("circle.name"), "Bakers");

    const int loadsBefore = app.server->count("GET", "/api/circles/neighborhood/n1");
    ui->tap(withKey("common.create").inTopLayer());
    // No description: the key is left out; the privacy is the default.
    EXPECT_EQ(app.server->last("POST", "/api/circles").body, R"({"name":"Bakers","privacy":"private"})");
    EXPECT_TRUE(ui->presentations().empty());
    // The sheet closes by itself and the list is loaded exactly once more. The count was taken
    // before the tap, so the first load isn't included.
    EXPECT_EQ(app.server->count("GET", "/api/circles/neighborhood/n1"), loadsBefore + 1);
}

TEST_F(CirclesViewTest, TheCreateSheetShowsEachFailureAndKeepsTheForm) {
    app.server->onError("POST", "/api/circles", 409, "conflict", "Name taken", 1);
    auto ui = show();
    ui->tap(withLabel("Create circle"));
    ui->typeText(withKey("circle.name"), "Bakers");
    // A description of blanks is sent just as it was typed. An untouched one is left out of the
    // body, as the test above shows.
    ui->typeText(withKey("circle.description"), "  ");
    ui->pick(withKey("circle.privacy"), "Public");
    ui->tap(withKey("common.create").inTopLayer());
    EXPECT_EQ(app.server->last("POST", "/api/circles").body, R"({"name":"Bakers","description":"  ","privacy":"public"})");
    EXPECT_EQ(ui->find(withText("Name taken")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_EQ(ui->find(withKey("circle.name")).value(), "Bakers");

    // The first error was good for one request, so this one answers the second attempt. Its
    // message must replace "Name taken", and the sheet has to stay open.
    app.server->onError("POST", "/api/circles", 400, "bad_request", "Too many circles");
    ui->tap(withKey("common.create").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Too many circles")));
    EXPECT_FALSE(ui->exists(withText("Name taken")));
    EXPECT_EQ(ui->presentations().size(), 1u);
}

TEST_F(CirclesViewTest, TheCreateSheetCutsTheDescriptionAt160Characters) {
    auto ui = show();
    ui->tap(withLabel("Create circle"));
    // Of the 170 characters entered, the field itself keeps 160, so the limit already applies
    // while editing and not just when the form is sent. Cancelling then closes the sheet without a
    // request.
    ui->replaceText(withKey("circle.description"), std::string(170, 'd'));
    EXPECT_EQ(ui->find(withKey("circle.description")).value(), std::string(160, 'd'));
    ui->tap(withKey("common.cancel"));
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(app.server->count("POST", "/api/circles"), 0);
}
