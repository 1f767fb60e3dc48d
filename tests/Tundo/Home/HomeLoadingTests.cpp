// The home screen's load and its frame: what is asked, how the answers fill
// the page, the local context, stale loads, failures and the reload triggers.

#include "tests/Tundo/Home/HomeFixture.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "tests/Tundo/Support/TestImages.h"

#include <algorithm>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;
using Pairs = std::map<std::string, std::string>;

namespace {

// GoogleTest builds a new instance for each test, so each one starts from the fixture's signed-in
// user and empty answers, and a script set in one test does not carry into the next. Cases looped
// inside one test do share the server, which is why those loops set their answers again and, where
// they read requests, clear the log first.
class HomeLoadingTest : public HomeFixture {};

// The addresses of the fetched pictures the screen draws, each once, in order.
std::vector<std::string> picturesDrawn(ScreenDriver& ui) {
    // The result is sorted because drawing order is not what the tests compare, so an expected
    // list has to be sorted as well before it is checked against this one.
    std::vector<std::string> urls;
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == DrawCommand::Kind::image && d.imageKind == DrawCommand::ImageKind::bitmap && d.bitmap)
            urls.push_back(d.bitmap->description);
    std::sort(urls.begin(), urls.end());
    // std::unique drops only adjacent repeats, so this depends on the sort above. A picture drawn
    // twice then counts once.
    urls.erase(std::unique(urls.begin(), urls.end()), urls.end());
    return urls;
}

} // namespace

// Splits the screen into what needs no answer (hero, mail card, spinner) and what waits for the
// load (categories, the greeting by name). While the profile is out, the missing-context hint must
// stay hidden too, since nothing is known yet about the user's place.
TEST_F(HomeLoadingTest, FirstDisplayShowsTheHeroTheMailCardAndTheSpinner) {
    // The hold has to come before show(), which settles the screen. Without it the load would be
    // over before the first checks ran.
    app.server->hold("GET", "/api/users/me");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("home.hero_subtitle")));
    EXPECT_TRUE(ui->exists(withKey("home.email_title")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("home.local_context_missing")));
    EXPECT_FALSE(ui->exists(withKey("home.section_categories")));
    app.server->release("GET", "/api/users/me");
    ui->settle();
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->exists(withKey("home.section_categories")));
    EXPECT_TRUE(ui->exists(withText("Hey, Mia")));
}

TEST_F(HomeLoadingTest, AUserWithACityIsLocatedByTheCityAlone) {
    // The profile offers every kind of location at once. The padded city must arrive trimmed, and
    // the coordinates must be ignored because a city is known.
    answerProfile(R"({"display_name": "Mia", "city": " Toronto ", "home_neighborhood_id": "n1",
                      "current_location": {"type": "Point", "coordinates": [-79.38, 43.65]}, "local_context": {"label": "Leslieville"}})");
    auto ui = show();
    // The recent tasks, then beside them the nearby list (then, with nothing
    // near, the open tasks anywhere).
    auto recent = app.server->requestsTo("GET", "/api/tasks").at(0).query;
    // Queries are compared as whole maps, so an extra parameter fails the test just as a missing
    // one does. Here that proves no lat or lng went out beside the city.
    EXPECT_EQ(recent, (Pairs{{"status", "open"}, {"city", "Toronto"}, {"limit", "10"}}));
    // The nearby list is told apart from the recent tasks by its limit of 20, and it carries no
    // city even though one is known.
    EXPECT_EQ(app.server->requestsTo("GET", "/api/tasks").at(1).query, (Pairs{{"status", "open"}, {"limit", "20"}}));
    EXPECT_EQ(last("/api/helpers/available").query,
              (Pairs{{"city", "Toronto"}, {"neighborhood_id", "n1"}, {"limit", "4"}}));
    EXPECT_EQ(last("/api/tasks/mine").query, (Pairs{{"status", "open,scheduled,in_progress"}}));
    EXPECT_EQ(last("/api/email/inbox").query, (Pairs{{"page", "1"}, {"per_page", "3"}, {"folder", "inbox"}}));
    auto feeds = app.server->requestsTo("GET", "/api/community/posts");
    ASSERT_EQ(feeds.size(), 2u);
    EXPECT_EQ(feeds[0].query, (Pairs{{"limit", "3"}}));
    EXPECT_EQ(feeds[1].query, (Pairs{{"limit", "3"}, {"upcoming_events", "true"}}));
    EXPECT_EQ(count("/api/users/me"), 1);
    // The profile has a neighbourhood id but also a ready label, and the fixture scripts no
    // neighbourhood answer. A lookup for the label would therefore be left without a scripted
    // match.
    EXPECT_EQ(app.server->unmatched().size(), 0u);
}

// The order pinned here is the local context's city, the active neighbourhood's, the home
// neighbourhood's, then the user's own. A source of spaces counts as absent, so "  " in the local
// context gives way to "Hull". A region alone never becomes a city.
TEST_F(HomeLoadingTest, TheCityComesFromTheFirstNonBlankSource) {
    struct Case {
        const char* name;
        const char* user;
        std::optional<std::string> city;
    };
    const Case cases[] = {
        {"local context first", R"({"local_context": {"city": "Ottawa"}, "active_neighborhood_city": "Hull", "city": "Toronto"})", "Ottawa"},
        {"blank local context", R"({"local_context": {"city": "  "}, "active_neighborhood_city": "Hull", "city": "Toronto"})", "Hull"},
        {"home neighbourhood", R"({"home_neighborhood_city": "Guelph", "city": "Toronto"})", "Guelph"},
        {"own city", R"({"city": "Toronto"})", "Toronto"},
        {"none", R"({"region": "ON"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // at(0) below must be this round's first task request, not one left from an earlier case.
        app.server->clearRequests();
        answerProfile(c.user);
        auto ui = show();
        auto query = app.server->requestsTo("GET", "/api/tasks").at(0).query;
        // With no city the parameter must be missing altogether; an empty "city" would give an
        // empty string here, which does not equal nullopt.
        EXPECT_EQ(query.count("city") ? std::optional<std::string>(query["city"]) : std::nullopt, c.city);
    }
}

// The profile lists longitude first, so [-79.38, 43.65] must go out as lat 43.65 and lng -79.38.
// Any length other than two leaves the user without a location, including three values whose first
// two would be usable.
TEST_F(HomeLoadingTest, CoordinatesStandInOnlyWithoutACityAndOnlyAsAPair) {
    struct Case {
        const char* coordinates;
        bool located;
    };
    const Case cases[] = {{"[-79.38, 43.65]", true}, {"[-79.38]", false}, {"[-79.38, 43.65, 10]", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinates);
        app.server->clearRequests();
        answerProfile(std::string(R"({"display_name": "Mia", "current_location": {"coordinates": )") + c.coordinates + "}}");
        auto ui = show();
        auto first = app.server->requestsTo("GET", "/api/tasks").at(0).query;
        if (c.located) {
            EXPECT_EQ(first, (Pairs{{"status", "open"}, {"lat", "43.65"}, {"lng", "-79.38"}, {"limit", "10"}}));
            EXPECT_EQ(last("/api/helpers/available").query, (Pairs{{"lat", "43.65"}, {"lng", "-79.38"}, {"limit", "4"}}));
        } else {
            // No place known: no retry without filters and no nearby list.
            EXPECT_EQ(first, (Pairs{{"status", "open"}, {"limit", "10"}}));
            // The recent request already went out without a place, so its empty answer leads to no
            // second attempt, and the nearby list is not asked for. One request is the whole
            // traffic to this path.
            EXPECT_EQ(count("/api/tasks"), 1);
        }
    }
}

TEST_F(HomeLoadingTest, ALocatedUserWithNothingNearbyGetsTheOpenTasksAnywhere) {
    // This script matches the request near Toronto as well, since that one also has limit 10. The
    // city script registered after it must win there with an empty list, or the retry under test
    // would not happen. The nearby request has limit 20 and no city, so it falls to the fixture's
    // empty answer.
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("far", R"("title": "Far away")")}));
    app.server->onDataForQuery("GET", "/api/tasks", {{"city", "Toronto"}}, R"({"tasks": []})");
    auto ui = show();
    auto asked = app.server->requestsTo("GET", "/api/tasks");
    ASSERT_EQ(asked.size(), 3u);  // near Toronto, the nearby list, then anywhere
    EXPECT_EQ(asked[0].query, (Pairs{{"status", "open"}, {"city", "Toronto"}, {"limit", "10"}}));
    // The retry keeps the status and the limit of the first request and drops just the place.
    EXPECT_EQ(asked[2].query, (Pairs{{"status", "open"}, {"limit", "10"}}));
    EXPECT_TRUE(ui->exists(withText("Far away")));
}

TEST_F(HomeLoadingTest, NearbyTasksLeaveOutTheCarouselsAndStopAtTen) {
    std::vector<std::string> recent{taskJson("a", R"("title": "Carousel A")"), taskJson("b")};
    std::vector<std::string> regional{taskJson("a", R"("title": "Carousel A")"), R"({"title": "No id"})"};
    // The regional answer holds 27 tasks, more than the 20 asked for, so the cut to ten must come
    // from the screen. Task "a" goes because the carousel has it, "No id" takes the first place,
    // and n0 to n8 fill the other nine. That makes "Nearby 8" the last one shown.
    for (int i = 0; i < 25; ++i) regional.push_back(taskJson("n" + std::to_string(i), R"("title": "Nearby )" + std::to_string(i) + "\""));
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson(recent));
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "20"}}, tasksJson(regional));
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("home.section_nearby")));
    // Both answers contain this task, so a count of one shows that it was removed from the nearby
    // list and kept in the carousel.
    EXPECT_EQ(ui->count(withText("Carousel A")), 1u);
    EXPECT_TRUE(ui->exists(withText("No id")));  // a task without an id stays
    EXPECT_TRUE(ui->exists(withText("Nearby 8")));
    EXPECT_FALSE(ui->exists(withText("Nearby 9")));
}

TEST_F(HomeLoadingTest, ActiveItemsAreTheFirstTwoOwnTasks) {
    // Four tasks are sent because the request has no limit: the cap of two is applied by the
    // screen. "Own 2" present and "Own 3" absent fix the boundary from both sides.
    app.server->onData("GET", "/api/tasks/mine",
                       tasksJson({taskJson("m1", R"("title": "Own 1")"), taskJson("m2", R"("title": "Own 2")"),
                                  taskJson("m3", R"("title": "Own 3")"), taskJson("m4", R"("title": "Own 4")")}));
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("home.section_active")));
    EXPECT_TRUE(ui->exists(withText("Own 2")));
    EXPECT_FALSE(ui->exists(withText("Own 3")));
}

// The label is looked for in steps: the server's own label, then the fetched neighbourhood's name
// and city, then the neighbourhood name on the profile with the city, and last city and region.
// Parts are trimmed and blank ones left out with their comma, so a region alone reads "ON" and not
// ", ON".
TEST_F(HomeLoadingTest, TheLocalContextLabelRule) {
    struct Case {
        const char* name;
        const char* user;
        // Sets this case's answer to the neighbourhood lookup. The server outlives the round, so
        // every case supplies one, even where the profile gives no id to look up.
        std::function<void(FakeServer&)> neighbourhood;
        std::optional<std::string> label;
    };
    // The returned lambda keeps the bare pointer, which is sound because the callers pass string
    // literals, and these live as long as the program.
    auto named = [](const char* json) {
        return [json](FakeServer& s) { s.onData("GET", "/api/neighborhoods/*", json); };
    };
    auto failing = [](FakeServer& s) { s.onError("GET", "/api/neighborhoods/*", 500, "server_error", "Down"); };
    const Case cases[] = {
        {"the server's label", R"({"local_context": {"label": " Leslieville, Toronto "}, "active_neighborhood_id": "n1"})",
         named(R"({"neighborhood": {"name": "X"}})"), "Leslieville, Toronto"},
        {"blank label falls through to the neighbourhood", R"({"local_context": {"label": "  "}, "home_neighborhood_id": "n1"})",
         named(R"({"neighborhood": {"name": "Annex", "city": " Toronto"}})"), "Annex, Toronto"},
        {"failed lookup uses the user's names", R"({"active_neighborhood_id": "n1", "neighborhood_name": "Annex", "city": "Toronto"})",
         failing, "Annex, Toronto"},
        {"empty neighbourhood record, no own name", R"({"active_neighborhood_id": "n1", "city": "Toronto", "region": "ON"})",
         named(R"({"neighborhood": {"name": " "}})"), "Toronto, ON"},
        {"city and region", R"({"region": "ON"})", named("{}"), "ON"},
        {"nothing", R"({"display_name": "Mia"})", named("{}"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerProfile(c.user);
        c.neighbourhood(*app.server);
        // One task is needed for the available-tasks section, whose subtitle is where the label is
        // read from below.
        app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t1")}));
        auto ui = show();
        if (c.label) {
            EXPECT_TRUE(ui->exists(withText("Showing work near " + *c.label + ".")));
            EXPECT_FALSE(ui->exists(withKey("home.local_context_missing")));
        } else {
            EXPECT_TRUE(ui->exists(withKey("home.local_context_missing")));
            EXPECT_FALSE(ui->exists(withKey("home.section_available_tasks_local_subtitle")));
        }
    }
}

TEST_F(HomeLoadingTest, TheListsGoOutWithTheNeighbourhoodAndShowOnlyAfterItsLabel) {
    // The profile has a neighbourhood id and no ready label, which is what makes the load depend
    // on the held lookup.
    answerProfile(R"({"display_name": "Mia", "city": "Toronto", "home_neighborhood_id": "n1"})");
    app.server->onData("GET", "/api/neighborhoods/*", R"({"neighborhood": {"name": "Annex", "city": "Toronto"}})");
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t1", R"("title": "Near")")}));
    app.server->hold("GET", "/api/neighborhoods/*");
    auto ui = show();
    // All the profile's place decides is asked while the label is on its way.
    EXPECT_EQ(count("/api/neighborhoods/n1"), 1);
    EXPECT_EQ(count("/api/tasks"), 2);  // the recent tasks and the nearby list
    for (const char* path : {"/api/tasks/mine", "/api/helpers/available", "/api/email/unread-count", "/api/email/inbox"})
        EXPECT_EQ(count(path), 1) << path;
    EXPECT_EQ(count("/api/community/posts"), 2);
    // The task's answer is not held, so its absence here comes from the screen waiting for the
    // label and not from a slow list.
    EXPECT_FALSE(ui->exists(withText("Near")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/neighborhoods/*");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Showing work near Annex, Toronto.")));
    EXPECT_TRUE(ui->exists(withText("Near")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

// The pictures the answers name are asked for with those answers, while
// another list is still on its way and nothing of them is built; each shows
// once the lists do. The post authors' only where the community block shows.
TEST_F(HomeLoadingTest, ThePicturesAnAnswerNamesAreAskedForBeforeTheirRowsAreBuilt) {
    struct Case {
        const char* name;
        std::string profile;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {"without a neighbourhood", R"({"display_name": "Mia", "city": "Toronto"})", {"/media/helper-0.png"}},
        {"with one", R"({"display_name": "Mia", "city": "Toronto", "home_neighborhood_id": "n1"})",
         {"/media/helper-1.png", "/media/author-1.png"}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same app, so the picture names carry the round number. A picture
        // fetched in round 0 then cannot spare round 1 a request.
        const std::string n = std::to_string(round++);
        const std::string base = FakeServer::baseURL;
        answerProfile(c.profile);
        app.server->onData("GET", "/api/helpers/available",
                           R"({"helpers": [{"id": "h1", "display_name": "Ada", "photo_url": ")" + base + "media/helper-" + n + R"(.png"}]})");
        app.server->onData("GET", "/api/community/posts",
                           R"({"posts": [)" + postJson("p1", R"("body_text": "Hello", "author": {"id": "u9", "display_name": "Bo", "photo_url": ")" +
                                                                base + "media/author-" + n + R"(.png"})") + "]}");
        app.server->on("GET", "/media/*", 200, pngImage(120, 120));
        app.server->clearRequests();
        // The inbox is the list that keeps the load open. Helpers and posts have answered by then,
        // so their pictures can be requested while no row exists to ask for them.
        app.server->hold("GET", "/api/email/inbox");
        auto ui = show();
        auto pictures = pictureRequests(*app.server);
        std::sort(pictures.begin(), pictures.end());
        auto expected = c.pictures;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pictures, expected);
        // Requests are logged by path, while drawn pictures are known by full address. The base
        // ends in a slash, so the path's leading one is cut: "/media/helper-0.png" becomes the
        // base followed by "media/helper-0.png". Adding the same prefix to every entry leaves the
        // list sorted.
        for (auto& path : expected) path = base + path.substr(1);
        EXPECT_FALSE(ui->exists(withText("Ada")));
        EXPECT_TRUE(picturesDrawn(*ui).empty());
        app.server->release("GET", "/api/email/inbox");
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Ada")));
        EXPECT_EQ(picturesDrawn(*ui), expected);
        // The log still holds the early requests, so an unchanged total shows that building the
        // rows did not fetch any picture again.
        EXPECT_EQ(pictureRequests(*app.server).size(), c.pictures.size());
    }
}

// The full-screen error needs both a failed profile and an otherwise empty page. Its message is
// the profile's, although the tasks failed too.
TEST_F(HomeLoadingTest, AFailedProfileWithNothingToShowIsTheFullScreenError) {
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable");
    app.server->onError("GET", "/api/tasks", 500, "server_error", "Tasks unavailable");
    // Events do not count as something to show.
    app.server->onDataForQuery("GET", "/api/community/posts", {{"upcoming_events", "true"}}, R"({"posts": [)" + postJson("e1") + "]}");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("home.error_title")));
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    EXPECT_TRUE(ui->exists(withLabel("Error")));
    // The profile failed, so there is no location: no nearby request either.
    EXPECT_EQ(count("/api/tasks"), 1);

    // Neither the notification nor the timer reloads the error; Retry does.
    app.server->clearRequests();
    platform::NotificationCenter::defaultCenter().post("tundoNeighborhoodChanged");
    ui->advance(46s);
    EXPECT_EQ(count("/api/users/me"), 0);
    answerProfile(R"({"display_name": "Mia"})");
    app.server->onData("GET", "/api/tasks", tasksJson({taskJson("t1", R"("title": "Back")")}));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Back")));
    EXPECT_FALSE(ui->exists(withKey("home.error_title")));
    // The page's own appearance loads once more.
    EXPECT_EQ(count("/api/users/me"), 2);
}

TEST_F(HomeLoadingTest, AFailureOverOldTasksKeepsThePageWithTheErrorCard) {
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t1", R"("title": "Kept")")}));
    auto ui = show();
    ASSERT_TRUE(ui->exists(withText("Kept")));
    // This covers every task query, including the limit 10 script above, so both the recent and
    // the nearby request of the refresh fail.
    app.server->onError("GET", "/api/tasks", 503, "server_error", "Tasks are resting");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Kept")));
    EXPECT_TRUE(ui->exists(withText("Tasks are resting")));
    // The card over a page that still has content is labelled "Warning", while the full-screen
    // failure is labelled "Error".
    EXPECT_TRUE(ui->exists(withLabel("Warning")));
    // The nearby list fails silently: the section just goes.
    EXPECT_FALSE(ui->exists(withKey("home.section_nearby")));
}

// Every failing source has its own message, so the texts show which one the screen picked. The
// profile's wins, and the mail failure does not surface even though it uses a different error
// body.
TEST_F(HomeLoadingTest, TheProfilesFailureComesFirstAndTheOthersDoNotShow) {
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable");
    app.server->onError("GET", "/api/tasks", 500, "server_error", "Tasks unavailable");
    app.server->onError("GET", "/api/community/posts", 500, "server_error", "Feed unavailable");
    app.server->on("GET", "/api/email/unread-count", 500, R"({"detail": "Mail down"})");
    // One helper is enough to count as content, so the page is kept and the failure does not take
    // over the screen.
    app.server->onData("GET", "/api/helpers/available", R"({"helpers": [{"id": "h1", "display_name": "Ada"}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    EXPECT_FALSE(ui->exists(withText("Tasks unavailable")));
    EXPECT_FALSE(ui->exists(withText("Feed unavailable")));
    EXPECT_FALSE(ui->exists(withText("Mail down")));
    EXPECT_TRUE(ui->exists(withText("Ada")));
}

TEST_F(HomeLoadingTest, AStaleLoadChangesNothingAndTheNewestOneSupplies) {
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t1", R"("title": "First")")}));
    auto ui = show();
    ASSERT_TRUE(ui->exists(withText("First")));

    // A load waiting for its tasks is overtaken by the next tick's load; the
    // first answer released goes to the older load.
    app.server->hold("GET", "/api/tasks");
    // Each 45 second step starts a load. The profile is not held, so both loads get as far as
    // their task requests and stop there, two requests each.
    ui->advance(45s);
    ui->advance(45s);
    ASSERT_EQ(app.server->heldCount(), 4);  // each load's recent tasks and nearby list
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t3", R"("title": "Newest")")}));
    // Answers are picked on release, and the latest script is tried first. This one serves a
    // single request, so the older load's recent tasks get "Stale" and the newer load's fall back
    // to "Newest". The two nearby requests have limit 20 and match neither.
    app.server->onDataForQuery("GET", "/api/tasks", {{"limit", "10"}}, tasksJson({taskJson("t2", R"("title": "Stale")")}), 1);
    app.server->release("GET", "/api/tasks");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Newest")));
    EXPECT_FALSE(ui->exists(withText("Stale")));
    EXPECT_FALSE(ui->exists(withText("First")));
    // The overtaken load must not leave the loading flag on when it ends without supplying
    // anything.
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(HomeLoadingTest, TheTimerAndANeighbourhoodChangeReload) {
    auto ui = show();
    EXPECT_EQ(count("/api/users/me"), 1);
    // Stopping at 44 seconds and then adding one pins the interval at exactly 45, where a single
    // longer step would also accept a shorter one.
    ui->advance(44s);
    EXPECT_EQ(count("/api/users/me"), 1);
    ui->advance(1s);
    EXPECT_EQ(count("/api/users/me"), 2);
    // The new profile is set before the post, so the label on screen can only come from the reload
    // that the notification starts.
    answerProfile(R"({"display_name": "Mia", "local_context": {"label": "Annex, Toronto"}})");
    platform::NotificationCenter::defaultCenter().post("tundoNeighborhoodChanged");
    ui->settle();
    EXPECT_EQ(count("/api/users/me"), 3);
    EXPECT_TRUE(ui->exists(withText("Annex")));
}

// A display name is used as it stands, without the trimming that cities and labels get. A single
// space therefore still beats the username and the welcome text, giving "Hey," followed by two
// spaces.
TEST_F(HomeLoadingTest, TheGreetingUsesTheDisplayNameElseTheUsername) {
    const std::pair<const char*, std::string> cases[] = {
        {R"({"display_name": "Mia", "username": "mia"})", "Hey, Mia"},
        {R"({"username": "mia"})", "Hey, mia"},
        {R"({"display_name": " "})", "Hey,  "},
        {R"({})", "Welcome to Tundo"},
    };
    for (const auto& [user, greeting] : cases) {
        SCOPED_TRACE(user);
        answerProfile(user);
        auto ui = show();
        EXPECT_TRUE(ui->exists(withText(greeting)));
    }
}

// Answers equal to what the screen holds render nothing: a timed refresh
// that changes nothing renders only as its loading flag turns on and off,
// however its answers come.
TEST_F(HomeLoadingTest, ARefreshThatChangesNothingRendersOnlyForItsLoadingFlag) {
    app.server->onData("GET", "/api/tasks", tasksJson({taskJson("t1", R"("title": "Fix a shelf")")}));
    auto ui = show();
    ASSERT_TRUE(ui->exists(withText("Fix a shelf")));
    // Holding two answers cuts the refresh into stages whose renders can be counted apart. With
    // the profile alone held, its release would run straight on to the end of the load, and a
    // needless render for the profile could not be told from the one that turns the flag off.
    app.server->hold("GET", "/api/users/me");
    app.server->hold("GET", "/api/helpers/available");
    // Counted after the first load has settled, so the differences below belong to the refresh.
    // They are running totals: 1, still 1, then 2.
    const auto before = ui->host().renderCount();
    ui->advance(45s);
    EXPECT_EQ(ui->host().renderCount() - before, 1u);  // the flag on (the nudge goes)
    EXPECT_EQ(app.server->release("GET", "/api/users/me"), 1);
    ui->settle();
    EXPECT_EQ(ui->host().renderCount() - before, 1u);  // the same profile
    // The helpers are the last answer outstanding, so this release ends the load. The unchanged
    // lists and the flag must together cost one render.
    EXPECT_EQ(app.server->release("GET", "/api/helpers/available"), 1);
    ui->settle();
    EXPECT_EQ(ui->host().renderCount() - before, 2u);  // the same lists, the flag off
    EXPECT_TRUE(ui->exists(withText("Fix a shelf")));
    EXPECT_TRUE(ui->exists(withText("Hey, Mia")));
}
