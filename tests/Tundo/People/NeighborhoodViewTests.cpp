// The pick-neighbourhood screen over the scripted server and a scripted
// location device: its list of 50, the untrimmed search of 20 that drops
// stale answers, "Use my location" and unserialised choices.

#include "Tundo/People/NeighborhoodView.h"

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

std::string neighborhoods(const std::string& docs) { return R"({"neighborhoods": [)" + docs + "]}"; }

// As ui comes after app and device, the screen goes first when the fixture is destroyed, while the
// server and location device still exist.
class NeighborhoodViewTest : public ::testing::Test {
protected:
    AppHarness app;
    ScriptedLocationDevice device;
    std::unique_ptr<ScreenDriver> ui;
    int posted = 0;
    // Uses posted through this, which is why the counter is declared above it and destroyed after
    // it.
    platform::Subscription observer =
        platform::NotificationCenter::defaultCenter().observe(tundoNeighborhoodChanged, [this](const platform::Notification&) { ++posted; });
    const platform::ui::testing::Query field = withKey("neighborhood.search_placeholder");

    void SetUp() override {
        app.signIn();
        // Two rows, so that a second one can be tapped while the first choice is in flight.
        // Hilltop has no region.
        app.server->onData("GET", listPath, neighborhoods(R"({"id": "n1", "name": "Riverside", "region": "Yorkshire"}, {"id": "n2", "name": "Hilltop"})"));
        app.server->onData("GET", searchPath, neighborhoods(""));
        app.server->onData("POST", activePath, R"({"success": true})");
    }
    void show() {
        // Pushed before the stack is shown, as the path's single entry; closed() then means that
        // the screen took itself off.
        app.navigationPath->push(Route::neighborhood());
        ui = app.showInStack(View(Text("Home")).navigationDestination<Route>([](const Route&) -> View { return NeighborhoodView{}; }));
        ui->settle();
    }
    bool closed() { return app.navigationPath->path->empty(); }
    std::vector<std::map<std::string, std::string>> queries(const char* path) const {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : app.server->requestsTo("GET", path)) out.push_back(r.query);
        return out;
    }
};

} // namespace

TEST_F(NeighborhoodViewTest, OpeningListsFiftyAsPlainRows) {
    show();
    EXPECT_EQ(ui->navigation().titleKey, "neighborhood.pick_title");
    EXPECT_EQ(queries(listPath), (std::vector<std::map<std::string, std::string>>{{{"limit", "50"}}}));
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    EXPECT_TRUE(ui->exists(withText("Yorkshire")));
}

TEST_F(NeighborhoodViewTest, TheSearchKeepsTheTextAsTyped) {
    show();
    app.server->clearRequests();
    // One character does not search: after the debounce the list endpoint is asked again, with its
    // limit of 50.
    ui->typeText(field, "a");
    ui->advance(300ms);
    EXPECT_EQ(queries(listPath), (std::vector<std::map<std::string, std::string>>{{{"limit", "50"}}}));

    // The field now holds "a ", two characters with the space counted, so it searches and the
    // space is sent. Trimmed, it would be one character and would go to the list.
    ui->typeText(field, " ");
    ui->advance(299ms);
    EXPECT_TRUE(queries(searchPath).empty());
    ui->advance(1ms);
    EXPECT_EQ(queries(searchPath), (std::vector<std::map<std::string, std::string>>{{{"q", "a "}, {"city", ""}, {"limit", "20"}}}));
    // No match: an empty list and no text.
    EXPECT_FALSE(ui->exists(withText("Riverside")));
    // The rows go away and no message takes their place, unlike in the selector, which shows a
    // no-matches line.
    EXPECT_FALSE(ui->exists(withKey("neighborhood.selector.no_matches")));
}

TEST_F(NeighborhoodViewTest, ALateSearchAnswerIsDroppedWithItsFailure) {
    show();
    // Keeps the search for "ri" in flight, so that the text can change before its answer arrives.
    app.server->hold("GET", searchPath);
    ui->typeText(field, "ri");
    ui->advance(300ms);
    EXPECT_EQ(app.server->heldCount(), 1);
    // The rows shown before stay while the search runs.
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    // This letter makes the held search stale at once, before the 300 ms for "riv" have passed.
    // The failure that is then released must change nothing: no error line, and the old rows stay.
    ui->typeText(field, "v");
    app.server->onError("GET", searchPath, 500, "server_error", "Search broke");
    app.server->release("GET", searchPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Search broke")));
    EXPECT_TRUE(ui->exists(withText("Riverside")));
    // Scripted before the debounce runs out, so the search for "riv" gets this answer and its row
    // appears.
    app.server->onData("GET", searchPath, neighborhoods(R"({"id": "n9", "name": "Riverview"})"));
    ui->advance(300ms);
    EXPECT_EQ(queries(searchPath).back().at("q"), "riv");
    EXPECT_TRUE(ui->exists(withText("Riverview")));
}

TEST_F(NeighborhoodViewTest, ChoicesAreNotSerialised) {
    show();
    // With both answers held, the first choice shows the spinner but does not disable the other
    // row, so a second request goes out.
    app.server->hold("POST", activePath);
    ui->tap(withText("Riverside"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->tap(withText("Hilltop")));
    EXPECT_EQ(app.server->count("POST", activePath), 2);
    app.server->release("POST", activePath);
    ui->settle();
    // Two confirmed choices post two notices. The path holds one entry, and it must end empty
    // however many choices finish.
    EXPECT_EQ(posted, 2);
    EXPECT_TRUE(closed());
}

TEST_F(NeighborhoodViewTest, TheWholeRowTakesTheTap) {
    show();
    // Right of the name, where the row is empty: the row is chosen all the same.
    auto name = ui->find(withText("Riverside")).frame();
    // Aims 150 points beyond the right edge of the name at its middle height. A row that reacted
    // on its text alone would miss this tap.
    EXPECT_TRUE(ui->tapAt({name.maxX() + 150, name.midY()}));
    // An assertion that ends the test, because the next line reads the first request with at(0).
    ASSERT_EQ(app.server->count("POST", activePath), 1);
    EXPECT_EQ(app.server->requestsTo("POST", activePath).at(0).body, std::optional<std::string>(R"({"neighborhood_id":"n1"})"));
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(closed());
}

TEST_F(NeighborhoodViewTest, ARefusedChoiceKeepsTheScreenOpen) {
    app.server->onError("POST", activePath, 403, "forbidden", "That neighbourhood is closed");
    show();
    ui->tap(withText("Riverside"));
    EXPECT_TRUE(ui->exists(withText("That neighbourhood is closed")));
    // The spinner must stop after a refusal too, or the screen would look busy with nothing
    // running.
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(closed());
}

TEST_F(NeighborhoodViewTest, UseMyLocation) {
    app.server->onData("GET", nearbyPath, neighborhoods(R"({"id": "n7", "name": "Fernwood"})"));
    // Both numbers are exact in binary, so their query texts are plainly "48.5" and "-123.25".
    device.fix = {{48.5, -123.25}};
    show();
    ui->tap(withKey("neighborhood.locate_button"));
    EXPECT_EQ(app.server->last("GET", nearbyPath).query, (std::map<std::string, std::string>{{"lat", "48.5"}, {"lng", "-123.25"}, {"limit", "1"}}));
    EXPECT_EQ(app.server->last("POST", activePath).body, std::optional<std::string>(R"({"neighborhood_id":"n7"})"));
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(closed());

    // Depends on the first entry of failures() being the refused permission, whose message is
    // expected below.
    device.script(ScriptedLocationDevice::failures().front());
    // The first choice closed its screen and emptied the path, so this push gives a fresh selector
    // as the single entry.
    show();
    ui->tap(withKey("neighborhood.locate_button"));
    EXPECT_TRUE(ui->exists(withText("Location permission denied.")));
    // Still the one request from the successful round: a refused permission ends before the server
    // is asked.
    EXPECT_EQ(app.server->count("GET", nearbyPath), 1);

    // The retry happens on the same open screen, which shows that a failure does not block the
    // button. This time a position is read, but the server finds nothing near it, so the screen
    // stays.
    device.status = platform::LocationAuthorizationStatus::authorizedWhenInUse;
    app.server->onData("GET", nearbyPath, neighborhoods(""));
    ui->tap(withKey("neighborhood.locate_button"));
    EXPECT_TRUE(ui->exists(withText("No neighborhood found near you.")));
    EXPECT_FALSE(closed());
}
