// The neighbours directory over the scripted server: the search and its
// debounce, the filters and sorts on the device, the states and the cards.

#include "Tundo/People/NeighborsView.h"

#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const char* searchPath = "/api/users/search";

// Goes through the app's own decoder, so a field left out of the JSON is missing in the record
// just as it would be in a server reply.
UserDocument user(const std::string& json) { return TundoCoders::decode<UserDocument>(json); }

// A record without a display name appears as "-", which keeps the positions in a compared order
// intact.
std::vector<std::string> names(const std::vector<UserDocument>& list) {
    std::vector<std::string> out;
    for (const auto& u : list) out.push_back(u.displayName.value_or("-"));
    return out;
}

class NeighborsViewTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override { app.signIn(); }
    // Calling it again replaces the earlier answer, including a scripted error; the retry test
    // relies on this.
    void serve(const std::string& users) { app.server->onData("GET", searchPath, R"({"users": [)" + users + "]}"); }
    void show() {
        // The frame is 1400 high, so the tests can look up and tap the cards without scrolling to
        // them.
        ui = app.showInStack(View(NeighborsView{}), {390, 1400});
        ui->settle();
    }
    // at() throws when a parameter is absent, so a request without q or limit fails the test. An
    // empty search must therefore still send its q.
    std::vector<std::pair<std::string, std::string>> searches() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : app.server->requestsTo("GET", searchPath)) out.emplace_back(r.query.at("q"), r.query.at("limit"));
        return out;
    }
};

} // namespace

TEST_F(NeighborsViewTest, HelperAndAvailableRules) {
    struct Case {
        const char* json;
        bool helper;
        bool available;
    };
    // Either the flag or at least one skill makes a helper, so a false flag with "Gardening" still
    // counts, while a false flag with an empty list does not. Availability needs the exact
    // lower-case "available".
    const std::vector<Case> cases = {
        {R"({})", false, false},
        {R"({"is_helper": true})", true, false},
        {R"({"is_helper": false, "skills": ["Gardening"]})", true, false},
        {R"({"is_helper": false, "skills": []})", false, false},
        {R"({"availability": {"status": "available"}})", false, true},
        {R"({"availability": {"status": "Available"}})", false, false},
        {R"({"availability": {}})", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NeighborsViewModel::isHelper(user(c.json)), c.helper) << c.json;
        EXPECT_EQ(NeighborsViewModel::isAvailable(user(c.json)), c.available) << c.json;
    }
}

TEST_F(NeighborsViewTest, SortsAreStableOverTheServersOrder) {
    // Built without services, which is enough because sorting works on the list it is given and
    // sends nothing.
    NeighborsViewModel model;
    const std::vector<UserDocument> list = {
        user(R"({"display_name": "A", "skills": ["x"], "trust": {"avg_rating": 4.0}, "availability": {"max_distance": 10}})"),
        user(R"({"display_name": "B"})"),
        user(R"({"display_name": "C", "skills": ["x", "y", "z"], "trust": {"avg_rating": 4.5}, "availability": {"max_distance": 3}})"),
        user(R"({"display_name": "D", "trust": {"avg_rating": 0}, "availability": {"status": "available"}})"),
        user(R"({"display_name": "E", "skills": ["x"], "availability": {"max_distance": 10}})"),
    };
    struct Case {
        NeighborsViewModel::Sort sort;
        std::vector<std::string> order;
    };
    // Distance puts C (3) first, then A and E, tied at 10, then B and D without one. Skills count
    // 3 for C, 1 for A and E, 0 for B and D. Rating puts C (4.5) before A (4.0); D's 0 ranks the
    // same as no rating, so B, D and E keep the server's order.
    const std::vector<Case> cases = {
        {NeighborsViewModel::Sort::defaultOrder, {"A", "B", "C", "D", "E"}},
        {NeighborsViewModel::Sort::distance, {"C", "A", "E", "B", "D"}},
        {NeighborsViewModel::Sort::skills, {"C", "A", "E", "B", "D"}},
        {NeighborsViewModel::Sort::rating, {"C", "A", "B", "D", "E"}},
    };
    for (const auto& c : cases) {
        model.sort = c.sort;
        EXPECT_EQ(names(model.applySort(list)), c.order) << NeighborsViewModel::rawValue(c.sort);
    }
}

TEST_F(NeighborsViewTest, QueriesAreTrimmedAndSizeTheLimit) {
    serve("");
    auto model = std::make_shared<NeighborsViewModel>(app.services);
    // The length after trimming sets the limit: up to one character gives 50, two or more give 25.
    // So " a " asks for 50 and "ab" for 25, and newlines and tabs are trimmed like spaces.
    // Blocking on each load keeps the requests in this order.
    for (const char* q : {"   ", " a ", "ab", "\n abc \t"}) platform::runBlocking(model->load(q));
    EXPECT_EQ(searches(), (std::vector<std::pair<std::string, std::string>>{{"", "50"}, {"a", "50"}, {"ab", "25"}, {"abc", "25"}}));
}

TEST_F(NeighborsViewTest, FirstFrameSpinsThenShowsTheEmptyDirectory) {
    serve("");
    // Held before the screen opens, so the spinner can be seen before an answer arrives.
    app.server->hold("GET", searchPath);
    show();
    EXPECT_EQ(ui->navigation().titleKey, "neighbors.title");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", searchPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("neighbors.empty")));
    EXPECT_TRUE(ui->exists(withKey("neighbors.empty_body")));
    // One request in total: opening the screen must not search twice, for example once for
    // appearing and once for the empty field.
    EXPECT_EQ(searches(), (std::vector<std::pair<std::string, std::string>>{{"", "50"}}));
}

TEST_F(NeighborsViewTest, TypingIsDebouncedIntoOneSearch) {
    serve(R"({"id": "u1", "display_name": "Ada"})");
    show();
    // Drops the opening load from the record, so the lists below hold just what the typing caused.
    app.server->clearRequests();
    ui->typeText(withKey("neighbors.search_placeholder"), "mar");
    // The debounce here is 250 ms. Three letters typed within it end in one search for "mar", sent
    // at the last millisecond.
    ui->advance(249ms);
    EXPECT_TRUE(searches().empty());
    ui->advance(1ms);
    EXPECT_EQ(searches(), (std::vector<std::pair<std::string, std::string>>{{"mar", "25"}}));

    // Clearing waits for the debounce as well, then asks for the whole directory with the larger
    // limit of 50.
    ui->clearText(withKey("neighbors.search_placeholder"));
    ui->advance(250ms);
    EXPECT_EQ(searches().back(), (std::pair<std::string, std::string>{"", "50"}));
    EXPECT_EQ(searches().size(), 2u);
}

TEST_F(NeighborsViewTest, FiltersHideWithoutAskingTheServer) {
    serve(R"({"id": "u1", "display_name": "Ada", "is_helper": true}, {"id": "u2", "display_name": "Bo"})");
    show();
    // Taken after the opening load and compared at the end: three filters and a sort must leave it
    // unchanged.
    const int loads = app.server->count("GET", searchPath);
    // Neither record has an availability, so the filter hides both. The message is no matches, not
    // the empty directory, because the server did return people.
    ui->tap(withKey("neighbors.filter_active"));
    EXPECT_TRUE(ui->exists(withKey("neighbors.no_matches")));
    EXPECT_FALSE(ui->exists(withKey("neighbors.empty_body")));
    ui->tap(withKey("neighbors.filter_helpers"));
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_FALSE(ui->exists(withText("Bo")));
    ui->tap(withKey("neighbors.filter_all"));
    EXPECT_TRUE(ui->exists(withText("Bo")));
    // The tap needs the sort button in view, so it is scrolled to first.
    ui->scrollTo(withKey("neighbors.sort_top_rated"));
    ui->tap(withKey("neighbors.sort_top_rated"));
    EXPECT_EQ(app.server->count("GET", searchPath), loads);
}

TEST_F(NeighborsViewTest, FailedLoadEmptiesTheListAndOffersRetry) {
    serve(R"({"id": "u1", "display_name": "Ada"})");
    show();
    EXPECT_TRUE(ui->exists(withText("Ada")));
    // The refresh fails after a good load. The old card must go, so that the error and its retry
    // button do not stand beside outdated people.
    app.server->onError("GET", searchPath, 500, "server_error", "Directory unavailable");
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Directory unavailable")));
    serve(R"({"id": "u1", "display_name": "Ada"})");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Ada")));
}

TEST_F(NeighborsViewTest, CardsShowWhatTheRecordHolds) {
    // Four records with different gaps: Ada is complete; the second has user_id and username in
    // place of id and display_name; the third has neither a name nor an id; the fourth has an
    // empty display name and one skill.
    serve(R"({"id": "u1", "display_name": "Ada", "city": "Leeds", "region": "Yorkshire", "skills": ["a", "b", "c", "d", "e"],)"
          R"( "trust": {"avg_rating": 4, "vouch_count": 2}, "jobs_completed": 7, "availability": {"status": "available"}},)"
          R"({"user_id": "u2", "username": "bo", "tasks_posted": 1, "city": ""},)"
          R"({"city": "", "region": "Kent", "tasks_posted": 0, "trust": {"vouch_count": 0}},)"
          R"({"id": "u4", "display_name": "", "is_helper": false, "skills": ["x"], "tasks_posted": 3})");
    show();
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Leeds, Yorkshire")));
    // Five skills are held and the first three shown.
    EXPECT_TRUE(ui->exists(withText("a, b, c")));
    // The whole number 4 in the record is still printed with one decimal.
    EXPECT_TRUE(ui->exists(withText("4.0")));
    EXPECT_TRUE(ui->exists(withText("2 vouches")));
    EXPECT_TRUE(ui->exists(withText("7 jobs")));
    EXPECT_TRUE(ui->exists(withText("bo")));
    EXPECT_TRUE(ui->exists(withText("b")));  // the user name's initial
    // A present but empty city still takes its place in the line.
    EXPECT_TRUE(ui->exists(withText(", Kent")));
    EXPECT_TRUE(ui->exists(withKey("neighbors.fallback_name")));
    EXPECT_TRUE(ui->exists(withText("U")));
    // The helper with one skill shows Helper and never Poster; one poster; one available.
    EXPECT_EQ(ui->count(withKey("neighbors.role_helper")), 2u);
    // The poster is bo, with one task. The third record's 0 tasks do not count, and the fourth's 3
    // give way to its Helper label.
    EXPECT_EQ(ui->count(withKey("neighbors.role_poster")), 1u);
    EXPECT_EQ(ui->count(withKey("neighbors.role_active")), 1u);

    ui->tap(withText("Ada"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::helperProfile("u1"));
    ui->back();
    // This record has no id, so the route is built from its user_id.
    ui->tap(withText("bo"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::helperProfile("u2"));
    ui->back();
    // With neither id nor user_id the card can still be tapped, and the route carries an empty id.
    ui->tap(withKey("neighbors.fallback_name"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::helperProfile(""));
}

TEST_F(NeighborsViewTest, RatingsKeepAFullStop) {
    EXPECT_EQ(NeighborRow::ratingText(4), "4.0");
    // 4.25 is exact in binary and lies halfway between 4.2 and 4.3; rounding to the even digit
    // gives 4.2. 4.96 carries over to 5.0, keeping the decimal.
    EXPECT_EQ(NeighborRow::ratingText(4.25), "4.2");
    EXPECT_EQ(NeighborRow::ratingText(4.96), "5.0");
}
