// The neighbourhood selector over the scripted server and a scripted
// location device: the list and the debounced search, "Use my location",
// choosing a neighbourhood, the notice it posts and skipping.

#include "Tundo/People/NeighborhoodSelectorView.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Tundo/People/NeighborhoodChanged.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ScriptedLocationDevice.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const char* listPath = "/api/neighborhoods";
const char* searchPath = "/api/neighborhoods/search";
const char* nearbyPath = "/api/neighborhoods/nearby";
const char* activePath = "/api/users/me/active-neighborhood";

// Takes the JSON objects already joined by commas; with no text the reply is still well formed and
// holds an empty array.
std::string neighborhoods(const std::string& docs) { return R"({"neighborhoods": [)" + docs + "]}"; }

// ui is declared after app and device, so the screen is destroyed before the server and location
// device it runs on.
class NeighborhoodSelectorViewTest : public ::testing::Test {
protected:
    AppHarness app;
    ScriptedLocationDevice device;
    std::unique_ptr<ScreenDriver> ui;
    int posted = 0;
    // The callback writes to posted through this, so the counter is declared first and outlives
    // the subscription.
    platform::Subscription observer =
        platform::NotificationCenter::defaultCenter().observe(tundoNeighborhoodChanged, [this](const platform::Notification&) { ++posted; });
    const platform::ui::testing::Query field = withKey("neighborhood.search_placeholder");

    // These are defaults. A test that needs another list answer scripts it before show(), because
    // opening the screen already sends the list request.
    void SetUp() override {
        app.signIn();
        app.server->onData("GET", listPath, neighborhoods(R"({"id": "n1", "name": "Riverside", "city": "Leeds", "region": "Yorkshire"})"));
        app.server->onData("GET", searchPath, neighborhoods(""));
        app.server->onData("POST", activePath, R"({"success": true})");
    }
    // The selector pushed over a root screen, as the app shows it.
    void show(bool showSkip = false) {
        // The selector's route is the single entry on the path, so when the screen closes itself
        // the path becomes empty. closed() relies on that.
        app.navigationPath->push(Route::neighborhoodSelector(showSkip));
        ui = app.showInStack(View(Text("Home")).navigationDestination<Route>([](const Route& route) -> View {
            return NeighborhoodSelectorView(route.showSkip());
        }));
        // Lets the opening list request finish, so that a test starts from the loaded rows unless
        // it holds or fails the answer.
        ui->settle();
    }
    bool closed() { return app.navigationPath->path->empty(); }
    // Returns whole query maps in the order sent. Comparing them whole makes a missing or
    // additional parameter fail the test, as well as a wrong number of requests.
    std::vector<std::map<std::string, std::string>> queries(const char* path) const {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : app.server->requestsTo("GET", path)) out.push_back(r.query);
        return out;
    }
};

} // namespace

TEST_F(NeighborhoodSelectorViewTest, OpeningListsOneHundredAndShowsTheRows) {
    show();
    EXPECT_EQ(ui->navigation().titleKey, "neighborhood.choose_title");
    EXPECT_EQ(queries(listPath), (std::vector<std::map<std::string, std::string>>{{{"limit", "100"}}}));
    EXPECT_TRUE(queries(searchPath).empty());
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    EXPECT_TRUE(ui->exists(withText("Leeds, Yorkshire")));
    EXPECT_FALSE(ui->exists(withKey("neighborhood.skip_for_now")));
}

TEST_F(NeighborhoodSelectorViewTest, ShortQueriesListAndLongerOnesSearchTrimmed) {
    show();
    app.server->clearRequests();
    ui->typeText(field, "a");
    // The debounce is 300 ms: nothing is sent at 299 ms and the next millisecond sends the
    // request. A single letter is too short to search, so it goes to the list endpoint with the
    // same limit of 100.
    ui->advance(299ms);
    EXPECT_TRUE(app.server->requests().empty());
    ui->advance(1ms);
    EXPECT_EQ(queries(listPath), (std::vector<std::map<std::string, std::string>>{{{"limit", "100"}}}));

    // Trimming leaves "ab", two characters, which is enough to search. The city is sent although
    // it is empty, and the limit is 50 here, not 100.
    ui->replaceText(field, " ab ");
    ui->advance(300ms);
    EXPECT_EQ(queries(searchPath), (std::vector<std::map<std::string, std::string>>{{{"q", "ab"}, {"city", ""}, {"limit", "50"}}}));

    // The clearing and the new text fall in the same 300 ms window, so they lead to one more
    // search and the total is two.
    ui->clearText(field);
    ui->typeText(field, "abc");
    ui->advance(300ms);
    EXPECT_EQ(queries(searchPath).size(), 2u);
    EXPECT_EQ(queries(searchPath).back().at("q"), "abc");
    // No match.
    EXPECT_TRUE(ui->exists(withKey("neighborhood.selector.no_matches")));
}

TEST_F(NeighborhoodSelectorViewTest, SpacesListEverythingAndAnEmptyListSaysSo) {
    app.server->onData("GET", listPath, neighborhoods(""));
    show();
    // An empty query over an empty list reads as loading, though nothing runs.
    EXPECT_TRUE(ui->exists(withKey("neighborhood.selector.loading")));
    // Three spaces trim to nothing, so the list endpoint is asked a second time. The message still
    // goes by the text as typed: the field is not empty, so it changes from loading to no matches.
    ui->typeText(field, "   ");
    ui->advance(300ms);
    EXPECT_EQ(queries(listPath).size(), 2u);
    EXPECT_TRUE(ui->exists(withKey("neighborhood.selector.no_matches")));
}

TEST_F(NeighborhoodSelectorViewTest, RowsStayWhileANewRequestRuns) {
    show();
    // The search stays unanswered to the end of the test, so both checks see the screen with the
    // request in flight: the old row is kept and no spinner replaces it.
    app.server->hold("GET", searchPath);
    ui->typeText(field, "ab");
    ui->advance(300ms);
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(NeighborhoodSelectorViewTest, AFailedLoadShowsItsErrorLine) {
    // The server's own message is what the screen shows. With no rows and an empty field the
    // loading line is there too, next to the error.
    app.server->onError("GET", listPath, 500, "server_error", "Neighbourhoods unavailable");
    show();
    EXPECT_TRUE(ui->exists(withText("Neighbourhoods unavailable")));
    EXPECT_TRUE(ui->exists(withKey("neighborhood.selector.loading")));
}

TEST_F(NeighborhoodSelectorViewTest, ChoosingARowMakesItActivePostsOnceAndCloses) {
    // The rows have gaps on purpose: the second has no id, the third has no name and an empty
    // city. Its place line is "Kent", with no comma left over from the city.
    app.server->onData("GET", listPath, neighborhoods(R"({"id": "n1", "name": "Riverside"}, {"name": "No id"}, {"id": "n3", "city": "", "region": "Kent"})"));
    show();
    EXPECT_TRUE(ui->exists(withText("\u2014")));
    EXPECT_TRUE(ui->exists(withText("Kent")));
    // Without an id there is nothing to send, so this tap makes no request.
    ui->tap(withText("No id"));
    EXPECT_EQ(app.server->count("POST", activePath), 0);

    // Holding the answer keeps the first choice in flight. Meanwhile the other rows are disabled,
    // and the tap on Kent leaves the count at one, with n1 in the body.
    app.server->hold("POST", activePath);
    ui->tap(withText("Riverside"));
    EXPECT_FALSE(ui->find(withText("\u2014")).isEnabled());
    ui->tap(withText("Kent"));
    EXPECT_EQ(app.server->count("POST", activePath), 1);
    EXPECT_EQ(app.server->last("POST", activePath).body, std::optional<std::string>(R"({"neighborhood_id":"n1"})"));
    // The notice waits for the server's confirmation: none while the answer is held, one after the
    // release.
    EXPECT_EQ(posted, 0);
    app.server->release("POST", activePath);
    ui->settle();
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(closed());
}

TEST_F(NeighborhoodSelectorViewTest, ARefusedChoiceKeepsTheScreenOpen) {
    // A refusal must leave the route on the path and post no notice, since the active
    // neighbourhood has not changed.
    app.server->onError("POST", activePath, 403, "forbidden", "That neighbourhood is closed");
    show();
    ui->tap(withText("Riverside"));
    EXPECT_TRUE(ui->exists(withText("That neighbourhood is closed")));
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(closed());
}

TEST_F(NeighborhoodSelectorViewTest, UseMyLocationChoosesTheNearestNeighbourhood) {
    // Of two positions in one update the last is used: the nearby query carries 48.4284 and
    // -123.3656, not 10 and 20.
    device.fix = {{10, 20}, {48.4284, -123.3656}};
    // Two come back although the query asks for one; the first, n7, is the one made active.
    app.server->onData("GET", nearbyPath, neighborhoods(R"({"id": "n7", "name": "Fernwood"}, {"id": "n8"})"));
    show();
    // Holding the position makes the locating state visible: the button changes its label and is
    // disabled until the outcome is known.
    device.hold = true;
    ui->tap(withKey("neighborhood.locate_button"));
    EXPECT_TRUE(ui->exists(withKey("neighborhood.locating")));
    EXPECT_FALSE(ui->find(withKey("neighborhood.locating")).isEnabled());
    // Held before the position is delivered, so that the check below falls between the nearby
    // answer and the confirmed choice.
    app.server->hold("POST", activePath);
    for (auto& deliver : device.held) deliver();
    ui->settle();
    EXPECT_EQ(app.server->last("GET", nearbyPath).query,
              (std::map<std::string, std::string>{{"lat", "48.4284"}, {"lng", "-123.3656"}, {"limit", "1"}}));
    // Still finding until the choice is confirmed.
    EXPECT_TRUE(ui->exists(withKey("neighborhood.locating")));
    app.server->release("POST", activePath);
    ui->settle();
    EXPECT_EQ(app.server->last("POST", activePath).body, std::optional<std::string>(R"({"neighborhood_id":"n7"})"));
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(closed());
}

TEST_F(NeighborhoodSelectorViewTest, UseMyLocationFailuresShowOnTheErrorLine) {
    // The screen is opened anew for each failure, so an error line left by one case cannot satisfy
    // the next. No nearby request goes out without a position, and the button must be enabled
    // again for another try.
    for (const auto& failure : ScriptedLocationDevice::failures()) {
        SCOPED_TRACE(failure.name);
        device.script(failure);
        show();
        ui->tap(withKey("neighborhood.locate_button"));
        EXPECT_TRUE(ui->exists(withText(failure.message)));
        EXPECT_EQ(app.server->count("GET", nearbyPath), 0);
        EXPECT_TRUE(ui->find(withKey("neighborhood.locate_button")).isEnabled());
        // Takes the selector off the path, so that the next show() again starts with a single
        // entry.
        app.navigationPath->popToRoot();
        ui->settle();
    }
    // The loop leaves the device as the last failure scripted it, so permission and position are
    // both set again here.
    device.status = platform::LocationAuthorizationStatus::authorizedWhenInUse;
    device.fix = {{1, 2}};
    // A reply without the neighborhoods field counts as none found, not as a decoding error, and
    // nothing is chosen.
    app.server->onData("GET", nearbyPath, "{}");
    show();
    ui->tap(withKey("neighborhood.locate_button"));
    EXPECT_TRUE(ui->exists(withText("No neighborhood found near you.")));
    EXPECT_EQ(app.server->count("POST", activePath), 0);
    EXPECT_FALSE(closed());
}

TEST_F(NeighborhoodSelectorViewTest, SkipClosesWithoutAChoice) {
    // The skip button depends on the flag carried by the route; the opening test checks that it is
    // absent by default.
    show(true);
    ui->tap(withKey("neighborhood.skip_for_now"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(app.server->count("POST", activePath), 0);
    EXPECT_EQ(posted, 0);
}
