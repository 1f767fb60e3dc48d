// My neighbourhood over the scripted server: which neighbourhood is shown,
// the early paint, the figures and leaders, leaving it and the reload on
// tundoNeighborhoodChanged.

#include "Tundo/People/MyNeighborhoodView.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Tundo/People/NeighborhoodChanged.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const char* mePath = "/api/users/me";

// Counts the change notices on the default notification center for the life of the fixture. The
// counter is declared above the subscription, so it is initialised before the callback can touch
// it.
class MyNeighborhoodViewTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    int posted = 0;
    platform::Subscription observer =
        platform::NotificationCenter::defaultCenter().observe(tundoNeighborhoodChanged, [this](const platform::Notification&) { ++posted; });

    // The user has both an active and a home neighbourhood, but only the active one, n1, is
    // served. Its three leaders cover a full display name, a username alone and an empty record.
    void SetUp() override {
        app.signIn();
        me(R"({"id": "me", "active_neighborhood_id": "n1", "home_neighborhood_id": "n2"})");
        serveNeighborhood("n1", R"({"id": "n1", "name": "Riverside", "city": "Leeds", "country": "UK"})",
                          R"({"members": 120, "open_tasks": 7, "completed_tasks": 1500})",
                          R"({"leaders": [{"display_name": "Mary Ann Smith", "jobs_completed": 3}, {"username": "bo smith"}, {}]})");
        app.server->onData("DELETE", "/api/users/me/neighborhoods/*", R"({"success": true})");
    }
    // Calling this again replaces the user for the next load, which is how a test moves or empties
    // the neighbourhood while the screen is open.
    void me(const std::string& user) { app.server->onData("GET", mePath, R"({"user": )" + user + "}"); }
    // Only the document is wrapped in a key; stats and leaders are whole answers, so "{}" stands
    // for one with every field absent.
    void serveNeighborhood(const std::string& id, const std::string& doc, const std::string& stats, const std::string& leaders) {
        const std::string base = "/api/neighborhoods/" + id;
        app.server->onData("GET", base, R"({"neighborhood": )" + doc + "}");
        app.server->onData("GET", base + "/stats", stats);
        app.server->onData("GET", base + "/leaders", leaders);
    }
    void show() {
        ui = app.showInStack(View(MyNeighborhoodView{}), {390, 1400});
        ui->settle();
    }
};

} // namespace

TEST_F(MyNeighborhoodViewTest, ShowsTheActiveNeighbourhoodWithFiguresAndLeaders) {
    // With the user held, the screen doesn't yet know which neighbourhood to load and has nothing
    // to paint but the progress view.
    app.server->hold("GET", mePath);
    show();
    EXPECT_EQ(ui->navigation().titleKey, "my_neighborhood.title");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", mePath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    EXPECT_TRUE(ui->exists(withText("Leeds, UK")));
    EXPECT_TRUE(ui->exists(withText("120")));
    EXPECT_TRUE(ui->exists(withText("7")));
    EXPECT_TRUE(ui->exists(withText("1500")));
    EXPECT_TRUE(ui->exists(withKey("my_neighborhood.top_helpers")));
    // A leader's name is cut to the first word and the initial of the last: "Mary Ann Smith"
    // becomes "Mary S.". A username is treated alike and keeps its case, so "bo smith" becomes "bo
    // s.".
    EXPECT_TRUE(ui->exists(withText("Mary S.")));
    EXPECT_TRUE(ui->exists(withText("M")));
    EXPECT_TRUE(ui->exists(withText("3 jobs completed")));
    EXPECT_TRUE(ui->exists(withText("bo s.")));
    EXPECT_TRUE(ui->exists(withText("Helper")));
    // Two leaders lack a display name, and two initials read H, after the fallback name "Helper".
    EXPECT_EQ(ui->count(withText("H")), 2u);
    for (const char* rank : {"1", "2", "3"}) EXPECT_TRUE(ui->exists(withText(rank))) << rank;
    // The home neighbourhood is only a fallback and isn't even requested while there is an active
    // one.
    EXPECT_EQ(app.server->count("GET", "/api/neighborhoods/n2"), 0);

    ui->tap(withKey("my_neighborhood.change"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::neighborhood());
}

TEST_F(MyNeighborhoodViewTest, TheHomeNeighbourhoodStandsInForTheActiveOne) {
    me(R"({"id": "me", "home_neighborhood_id": "n2"})");
    serveNeighborhood("n2", R"({"id": "n2", "name": "Hilltop"})", "{}", "{}");
    show();
    EXPECT_TRUE(ui->exists(withText("Hilltop")));
    // Absent figures read 0; no leaders, no section.
    EXPECT_EQ(ui->count(withText("0")), 3u);
    EXPECT_FALSE(ui->exists(withKey("my_neighborhood.top_helpers")));
}

TEST_F(MyNeighborhoodViewTest, TheLocalContextPaintsFirstAndStaysWhenTheRestFails) {
    // The user record itself carries a name and place, enough to paint before the neighbourhood
    // has been fetched. The place line here comes from city and region, as there is no country.
    me(R"({"id": "me", "active_neighborhood_id": "n1", "local_context": {"neighborhood_name": "Old Town", "city": "York", "region": "North"}})");
    for (const char* path : {"/api/neighborhoods/n1", "/api/neighborhoods/n1/stats", "/api/neighborhoods/n1/leaders"})
        app.server->onError("GET", path, 500, "server_error", "down");
    // Holds the failures back, so the first checks see the early paint alone and the later ones
    // what is left of it after the errors.
    app.server->hold("GET", "/api/neighborhoods/*");
    show();
    EXPECT_TRUE(ui->exists(withText("Old Town")));
    EXPECT_TRUE(ui->exists(withText("York, North")));
    app.server->release("GET", "/api/neighborhoods/*");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Old Town")));
    // Figures that failed to load read 0 like absent ones, and the server's message stays hidden
    // because there is something to show.
    EXPECT_EQ(ui->count(withText("0")), 3u);
    EXPECT_FALSE(ui->exists(withText("down")));
}

TEST_F(MyNeighborhoodViewTest, NoNeighbourhoodShowsTheEmptyView) {
    // A user without any neighbourhood is a valid answer and not a failure, hence the empty view
    // with a way to choose one and no Retry.
    me(R"({"id": "me"})");
    show();
    EXPECT_TRUE(ui->exists(withKey("my_neighborhood.empty_title")));
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
    ui->tap(withKey("my_neighborhood.choose"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::neighborhood());
}

TEST_F(MyNeighborhoodViewTest, AFailedUserLoadOffersRetry) {
    // The error applies to one request only, so Retry reaches the user from SetUp.
    app.server->onError("GET", mePath, 500, "server_error", "Profile unavailable", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Riverside")));

    // With a neighbourhood shown, a failed reload keeps it and shows no message.
    app.server->onError("GET", mePath, 500, "server_error", "Profile unavailable", 1);
    // The same error, but now Riverside is on screen.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    EXPECT_FALSE(ui->exists(withText("Profile unavailable")));
}

TEST_F(MyNeighborhoodViewTest, LeavingAsksFirstThenEmptiesAndReloads) {
    show();
    ui->tap(withKey("my_neighborhood.clear_button"));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Clear local context?");
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/neighborhoods/n1"), 0);

    ui->tap(withKey("my_neighborhood.clear_button"));
    // Set before confirming, so the button can be caught in its clearing state, where it is
    // disabled and a second DELETE can't be started.
    app.server->hold("DELETE", "/api/users/me/neighborhoods/*");
    ui->chooseAlertAction("Clear");
    EXPECT_TRUE(ui->exists(withKey("my_neighborhood.clearing")));
    EXPECT_FALSE(ui->find(withKey("my_neighborhood.clearing")).isEnabled());
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/neighborhoods/n1"), 1);

    // Must come before the release: the reload follows the DELETE's answer and would otherwise
    // find the old neighbourhood again.
    me(R"({"id": "me"})");
    const int loads = app.server->count("GET", mePath);
    app.server->release("DELETE", "/api/users/me/neighborhoods/*");
    ui->settle();
    EXPECT_EQ(posted, 1);
    // One notice and exactly one reload: the view reloads through the notice it posts and doesn't
    // load a second time by itself.
    EXPECT_EQ(app.server->count("GET", mePath), loads + 1);
    EXPECT_TRUE(ui->exists(withKey("my_neighborhood.empty_title")));
    // The confirmation survives the reload its own notice started.
    EXPECT_TRUE(ui->exists(withText("Local context cleared")));
}

TEST_F(MyNeighborhoodViewTest, AFailedLeaveKeepsTheNeighbourhood) {
    // The server's own message is shown here. As nothing changed, no notice is posted and other
    // listeners aren't made to reload.
    app.server->onError("DELETE", "/api/users/me/neighborhoods/*", 403, "forbidden", "You cannot leave your home");
    show();
    ui->tap(withKey("my_neighborhood.clear_button"));
    ui->chooseAlertAction("Clear");
    EXPECT_TRUE(ui->exists(withText("You cannot leave your home")));
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    EXPECT_EQ(posted, 0);
}

TEST_F(MyNeighborhoodViewTest, TheNotificationReloads) {
    show();
    // Both answers are in place before the notice goes out, since the reload it starts asks for
    // the user first and then for n3.
    serveNeighborhood("n3", R"({"id": "n3", "name": "Seaside"})", "{}", "{}");
    me(R"({"id": "me", "active_neighborhood_id": "n3"})");
    postNeighborhoodChanged();
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Seaside")));
}

TEST_F(MyNeighborhoodViewTest, PlaceLineDropsOnlyAbsentValues) {
    struct Case {
        NeighborhoodDocument doc;
        std::string line;
    };
    // The line is built from the last three fields; the first two are left empty throughout. An
    // absent field takes its separator with it, so no region gives "Leeds, UK". An empty string
    // counts as present, which is why an empty city before "North" gives ", North".
    const std::vector<Case> cases = {
        {{{}, {}, "Leeds", {}, "UK"}, "Leeds, UK"},
        {{{}, {}, {}, {}, {}}, ""},
        {{{}, {}, "", "North", {}}, ", North"},
        {{{}, {}, "York", "North", "UK"}, "York, North, UK"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyNeighborhoodView::placeLine(c.doc), c.line);
}
