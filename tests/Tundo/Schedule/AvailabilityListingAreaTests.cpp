// The listing area of the availability editor: the debounced neighbourhood
// search, choosing a suggestion, the location lookup and the listing save.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ScriptedLocationDevice.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The scripted server matches a reply or a count by method and path together, so these strings
// have to equal what the screen requests, character for character.
const char* searchPath = "/api/neighborhoods/search";
const char* nearbyPath = "/api/neighborhoods/nearby";
const char* listingPath = "/api/helpers/listing-location";
// The text key finds the listing field whatever it currently holds, so the same lookup works
// before and after typing.
const char* field = "availability.listing_city_placeholder";

// Each test scripts its replies, opens the editor with show() and then moves virtual time by hand,
// so the search delay is measured exactly. Members are destroyed in reverse order: the screen
// driver goes first, then the app it runs in, then the location device.
class AvailabilityListingAreaTest : public ::testing::Test {
protected:
    ScriptedLocationDevice device;
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    // Both save paths answer with an empty object, so a test that is about something else gets a
    // successful save without scripting one.
    void SetUp() override {
        app.signIn();
        app.server->onData("POST", listingPath, "{}");
        app.server->onData("POST", "/api/users/me/availability", "{}");
    }
    // The user reply has to be in place before the screen is built, because opening the editor
    // requests it. settle() then lets the load finish, so a test starts with "Victoria" already in
    // the field unless it passes another user.
    void show(const std::string& user = R"({"user": {"helper_city": "Victoria", "helper_region": "BC", "helper_neighborhood_id": "n0"}})") {
        app.server->onData("GET", "/api/users/me", user);
        ui = app.show(NavigationStack(View(AvailabilityView{})), {390, 4000});
        ui->settle();
    }
    // This counts the requests of the whole test and is not reset by show() or by a new scripted
    // reply.
    int searches() const { return app.server->count("GET", searchPath); }
};

// Numbering starts at 1, so a count of 2 gives n1 "Area 1" and n2 "Area 2", and 0 gives an empty
// list. The names differ while city and region are the same, so a test can look for one row by
// name and count the rows by "Victoria, BC".
std::string neighborhoods(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + std::string(R"({"_id": "n)") + std::to_string(i) + R"(", "name": "Area )" + std::to_string(i) +
                R"(", "city": "Victoria", "region": "BC"})";
    return R"({"neighborhoods": [)" + list + "]}";
}

} // namespace

TEST_F(AvailabilityListingAreaTest, TheLoadShowsTheListingAndTypingSearchesOnceAfterAPause) {
    show();
    EXPECT_EQ(ui->find(withKey(field)).value(), "Victoria");
    EXPECT_EQ(searches(), 0);  // the loaded text is not a search

    app.server->onData("GET", searchPath, neighborhoods(7));
    // Without this the letters would be appended to the loaded "Victoria" and the query would not
    // be "Fair".
    ui->clearText(withKey(field));
    // Each letter restarts the 250 ms wait. The loop ends 200 ms after the "r", 800 ms after the
    // "F", and still nothing has been sent; the next 50 ms complete the pause.
    for (const char* letter : {"F", "a", "i", "r"}) {
        ui->typeText(withKey(field), letter);
        ui->advance(200ms);
    }
    EXPECT_EQ(searches(), 0);
    ui->advance(50ms);
    ASSERT_EQ(searches(), 1);
    EXPECT_EQ(app.server->last("GET", searchPath).query,
              (std::map<std::string, std::string>{{"q", "Fair"}, {"city", ""}, {"limit", "8"}}));
    // Seven neighbourhoods arrive and only five are listed. The matching second lines confirm the
    // number, and the field itself is empty of that text.
    EXPECT_TRUE(ui->exists(withText("Area 5")));
    EXPECT_FALSE(ui->exists(withText("Area 6")));
    EXPECT_EQ(ui->count(withText("Victoria, BC")), 5u);
}

TEST_F(AvailabilityListingAreaTest, TooShortATextClearsTheSuggestionsWithoutARequest) {
    show();
    app.server->onData("GET", searchPath, neighborhoods(2));
    ui->replaceText(withKey(field), "Oak");
    ui->advance(250ms);
    ASSERT_TRUE(ui->exists(withText("Area 1")));
    // The text is three characters long but only one remains once the spaces are trimmed. The old
    // rows have to go at once, before any time passes, and the following second is well beyond the
    // 250 ms in which a search would have started.
    ui->replaceText(withKey(field), " k ");
    EXPECT_FALSE(ui->exists(withText("Area 1")));
    ui->advance(1s);
    EXPECT_EQ(searches(), 1);
}

TEST_F(AvailabilityListingAreaTest, ChoosingASuggestionSavesItsIdAndRegionAtOnce) {
    show();
    // This neighbourhood has no name, so both the row and the field fall back to its city.
    app.server->onData("GET", searchPath, R"({"neighborhoods": [{"_id": "n9", "city": "Saanich", "region": "BC"}]})");
    ui->replaceText(withKey(field), "Saan");
    ui->advance(250ms);
    // The tap alone sends the listing: no time is advanced before the request body is checked.
    ui->tap(withText("Saanich, BC"));
    EXPECT_EQ(ui->find(withKey(field)).value(), "Saanich");
    EXPECT_FALSE(ui->exists(withText("Saanich, BC")));
    EXPECT_EQ(app.server->last("POST", listingPath).body, R"({"helper_city":"Saanich","helper_region":"BC","helper_neighborhood_id":"n9"})");
    EXPECT_TRUE(ui->exists(withKey("common.saved")));
    ui->advance(1s);
    EXPECT_EQ(searches(), 1);  // the chosen name is not searched again

    // Typing after a choice forgets its region and id.
    ui->typeText(withKey(field), "x");
    // The button sends the field as it stands, now "Saanichx". Region and id are left out of the
    // body rather than sent as null, so n9 is not stored beside a text it does not belong to.
    ui->tap(withKey("availability.save_listing"));
    EXPECT_EQ(app.server->last("POST", listingPath).body, R"({"helper_city":"Saanichx"})");
    ui->clearText(withKey(field));
    ui->tap(withKey("availability.save_listing"));
    EXPECT_EQ(app.server->last("POST", listingPath).body, "{}");
}

TEST_F(AvailabilityListingAreaTest, TheLocationChoosesTheNearestNeighbourhood) {
    // The fix is set before the button is tapped, and its two numbers must reach the query as the
    // plain decimals "48.43" and "-123.35".
    device.fix = {{48.43, -123.35}};
    show();
    app.server->onData("GET", nearbyPath, R"({"neighborhoods": [{"_id": "n5", "name": "Fernwood", "region": "BC"}]})");
    ui->tap(withKey("neighborhood.locate.button"));
    EXPECT_EQ(app.server->last("GET", nearbyPath).query,
              (std::map<std::string, std::string>{{"lat", "48.43"}, {"lng", "-123.35"}, {"limit", "1"}}));
    EXPECT_EQ(ui->find(withKey(field)).value(), "Fernwood");
    EXPECT_EQ(app.server->last("POST", listingPath).body, R"({"helper_city":"Fernwood","helper_region":"BC","helper_neighborhood_id":"n5"})");

    // An empty result is a successful reply without a choice. The listing count stays at the 1
    // from Fernwood, so the lookup saved nothing new.
    app.server->onData("GET", nearbyPath, R"({"neighborhoods": []})");
    ui->tap(withKey("neighborhood.locate.button"));
    EXPECT_TRUE(ui->exists(withText("No neighborhood found near you.")));
    EXPECT_EQ(app.server->count("POST", listingPath), 1);
}

TEST_F(AvailabilityListingAreaTest, ALocationThatCannotBeReadShowsWhyAndTheButtonComesBack) {
    // Each failure opens a fresh screen on the same app and server. The nearby count runs on
    // through the loop, so zero in every round means that no failure so far has led to a request.
    for (const auto& c : ScriptedLocationDevice::failures()) {
        SCOPED_TRACE(c.name);
        device.script(c);
        show();
        ui->tap(withKey("neighborhood.locate.button"));
        EXPECT_TRUE(ui->exists(withText(c.message)));
        EXPECT_TRUE(ui->exists(withKey("common.save_failed")));
        EXPECT_TRUE(ui->find(withKey("neighborhood.locate.button")).isEnabled());
        EXPECT_EQ(ui->find(withKey(field)).value(), "Victoria");
        EXPECT_EQ(app.server->count("GET", nearbyPath), 0);
    }
}

TEST_F(AvailabilityListingAreaTest, AFailedSearchShowsNoTextAndEmptiesTheSuggestions) {
    show();
    app.server->onData("GET", searchPath, neighborhoods(2));
    ui->replaceText(withKey(field), "Oak");
    ui->advance(250ms);
    // The earlier reply is replaced by an error before "Oak" becomes "Oakl" and triggers a second
    // search. Rows for the old text would be misleading, so they go, and the server's message
    // stays off the screen.
    app.server->onError("GET", searchPath, 500, "server_error", "Search down");
    ui->typeText(withKey(field), "l");
    ui->advance(250ms);
    EXPECT_FALSE(ui->exists(withText("Area 1")));
    EXPECT_FALSE(ui->exists(withText("Search down")));
}
