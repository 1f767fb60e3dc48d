// A helper's public profile over the scripted server: the start-up loads and
// the username fallback, the sections, the friend and preferred-helper
// actions, the hire and schedule cards, the booking outcome and the direct
// offer.

#include "Tundo/Helpers/HelperProfileView.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Seven skills are more than the header shows: the sections test finds Tutoring, the sixth,
// missing there while the grid below holds all seven.
const std::string sevenSkills = R"(["Moving", "Cleaning", "Errands", "Assembly", "Delivery", "Tutoring", "Cooking"])";

class HelperProfileViewTest : public ::testing::Test {
protected:
    AppHarness app;
    LocaleScope locale{"en_US", "UTC"};
    std::unique_ptr<ScreenDriver> ui;

    // These answers make a complete profile for h1. A test changes one of them by registering the
    // same route again, and the later registration takes effect for requests sent after it.
    void SetUp() override {
        // The slot tests name fixed dates in March 2026, so the clock is pinned rather than read
        // from the machine. The value is 14:00 UTC on that day, and the UTC zone of the locale
        // scope keeps the date the same.
        app.runtime.loop().setWallTime(std::chrono::system_clock::time_point(std::chrono::seconds(1773064800)));  // 9 March 2026
        app.signIn();
        serveHelper("h1", R"({"id": "h1", "display_name": "Ada Lovelace", "username": "ada", "city": "Toronto", "region": "ON",)"
                          R"( "skills": )" + sevenSkills + R"(, "completed_jobs": 12})");
        // total_jobs is 40 here while the base profile has completed_jobs 12, so a test can tell
        // which answer a figure came from. The rating 4.26 is there to check rounding.
        app.server->onData("GET", "/api/helper-profiles/profile/h1",
                           R"({"bio": "I fix things.", "trust": {"email_verified": true}, "reviews": {"average_rating": 4.26, "total_reviews": 8},)"
                           R"( "stats": {"total_jobs": 40}, "helper": {"hourly_rate": 45, "response_time_minutes": 30, "availability_note": "Evenings"}})");
        app.server->onData("GET", "/api/friends/status/h1", R"({"status": "none"})");
        app.server->onData("GET", "/api/helpers/preferred", R"({"helpers": []})");
        // The hourly rate of 40 differs on purpose from the 45 in the public profile: the hire
        // card shows 45 as the price but divides the minimum by this one, 60 / 40 = 1.5 hours.
        app.server->onData("GET", "/api/users/h1", R"({"user": {"id": "h1", "rates": {"minimum": 60, "hourly": 40, "negotiable": true}}})");
        // The second task has no _id, so the offer picker can list it but no offer can be
        // addressed to it.
        app.server->onData("GET", "/api/tasks/mine", R"({"tasks": [{"_id": "t1", "title": "Fix the fence"}, {"title": "No id"}]})");
        // The wildcard answers for whichever helper id a test opens. Tests that need slots
        // register the exact path for h1, and that answer is the one used.
        app.server->onData("GET", "/api/schedule/helper/*", R"({"days": []})");
        app.server->onData("POST", "/api/tasks/t1/buyer-offers", R"({"success": true})");
        app.server->onData("POST", "/api/friends/requests", R"({"request_id": "r1", "status": "pending"})");
        app.server->onData("PUT", "/api/helpers/preferred/h1", R"({"success": true})");
        app.server->onData("DELETE", "/api/helpers/preferred/h1", R"({"success": true})");
    }
    // The id goes into the path alone, so the id inside the JSON may differ from it. The username
    // test relies on this.
    void serveHelper(const std::string& id, const std::string& json) {
        app.server->onData("GET", "/api/helpers/" + id, R"({"helper": )" + json + "}");
    }
    // Each call builds a new screen and drops the previous one, so the start-up loads run again
    // with the answers registered by then. The tall window lets the tests reach the lower cards
    // without scrolling.
    void show(const std::string& id = "h1") {
        ui = app.showInStack(View(HelperProfileView(id)), {390, 4000});
        // Runs the pending loads to their end. A request on hold does not block it, which is how a
        // test can look at a screen that is still loading.
        ui->settle();
    }
    // A placeholder is not matched as text on the screen here, so it is read from the field's own
    // record and resolved into the words the user would see.
    std::string amountPlaceholder() {
        return ui->find(withKey("helper_offer_amount")).record().data<platform::ui::detail::TextFieldData>().placeholder.resolve();
    }
    // The schedule card sends requests of its own. They are left out so that the order of the
    // profile's loads can be compared exactly.
    std::vector<std::string> pathsAsked() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        for (const auto& r : app.server->requests())
            if (r.path.rfind("/api/schedule/", 0) != 0) out.push_back(r.method + " " + r.path);
        return out;
    }
};

} // namespace

// ---- loading -------------------------------------------------------------------------

TEST_F(HelperProfileViewTest, StartUpLoadsRunOneAfterAnother) {
    // The hold has to come before show(), which sends the requests and settles. With the first
    // answer outstanding, the progress view is still there to be seen.
    app.server->hold("GET", "/api/helpers/h1");
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/helpers/h1");
    ui->settle();
    // Comparing whole vectors fails on a missing, repeated or additional request as well as on a
    // changed order.
    EXPECT_EQ(pathsAsked(), (std::vector<std::string>{"GET /api/helpers/h1", "GET /api/helper-profiles/profile/h1", "GET /api/friends/status/h1",
                                                      "GET /api/helpers/preferred", "GET /api/users/h1", "GET /api/tasks/mine"}));
    // The recorded path carries no query, so the list above cannot show that the tasks are limited
    // to open ones.
    EXPECT_EQ(app.server->last("GET", "/api/tasks/mine").query.at("status"), "open");
    EXPECT_EQ(ui->navigation().titleKey, "helper.title");
    EXPECT_TRUE(ui->exists(withText("Ada Lovelace")));
    EXPECT_TRUE(ui->exists(withText("@ada")));
    EXPECT_TRUE(ui->exists(withText("Toronto, ON")));
    EXPECT_TRUE(ui->exists(withKey("helper.local_helper")));
    EXPECT_TRUE(ui->exists(withText("I fix things.")));
}

TEST_F(HelperProfileViewTest, AUsernameIsResolvedToTheHelpersOwnId) {
    // The answer holds two different ids. user_id wins: the requests that follow go to u9 and not
    // to other.
    app.server->onData("GET", "/api/users/by-username/ada%40x", R"({"user": {"user_id": "u9", "id": "other"}})");
    // The id in the helper's own record must not replace the resolved one. If it did, the later
    // loads would ask for ignored instead of u9.
    serveHelper("u9", R"({"id": "ignored", "display_name": "Ada"})");
    app.server->onData("GET", "/api/friends/status/u9", R"({"status": "friend"})");
    show("@@ada@x@");
    // An ASSERT, because the next lines index the first three requests and would read past the end
    // of a shorter list.
    ASSERT_GE(app.server->requests().size(), 3u);
    // The text is first tried as an id exactly as given, with each @ escaped. Only when that
    // lookup fails is it tried as a username.
    EXPECT_EQ(app.server->requests()[0].path, "/api/helpers/%40%40ada%40x%40");
    // For the username the @ signs at both ends are dropped and the inner one is kept and escaped,
    // so @@ada@x@ becomes ada%40x.
    EXPECT_EQ(app.server->requests()[1].path, "/api/users/by-username/ada%40x");
    EXPECT_EQ(app.server->requests()[2].path, "/api/helpers/u9");
    EXPECT_EQ(app.server->count("GET", "/api/helper-profiles/profile/u9"), 1);
    EXPECT_EQ(app.server->count("GET", "/api/users/u9"), 1);
    EXPECT_TRUE(ui->exists(withKey("friends.status.friends")));
    ui->tap(withKey("helper.message_helper"));
    // The conversation is opened with the resolved id as well, not with the text the screen was
    // opened with.
    EXPECT_EQ(app.navigationPath->path->back(), Route::conversationBootstrap("u9", std::nullopt));
}

// The profile is looked up by id and then by username. When both fail, the message of the second
// is preferred, and an empty one gives way to the message of the first.
TEST_F(HelperProfileViewTest, FailedLookupsShowTheLaterServerMessageElseTheFirst) {
    struct Case {
        const char* name;
        std::function<void(FakeServer&)> script;
        const char* shown;
    };
    const Case cases[] = {
        {"both with messages",
         [](FakeServer& s) {
             s.onError("GET", "/api/helpers/zed", 404, "not_found", "No such helper");
             s.onError("GET", "/api/users/by-username/zed", 404, "not_found", "No such user");
         },
         "No such user"},
        {"the later one without a message",
         [](FakeServer& s) {
             s.onError("GET", "/api/helpers/zed", 404, "not_found", "No such helper");
             s.onError("GET", "/api/users/by-username/zed", 404, "not_found", "");
         },
         "No such helper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripting the routes again replaces the answers of the previous case, so the cases do
        // not affect each other.
        c.script(*app.server);
        show("zed");
        EXPECT_TRUE(ui->exists(withText(c.shown)));
        EXPECT_TRUE(ui->exists(withLabel("Error")));
        EXPECT_FALSE(ui->exists(withKey("helper.local_helper")));
    }
    // Retry runs the profile load alone.
    app.server->clearRequests();
    // The id lookup now succeeds, so the retry has no reason to ask for a username.
    serveHelper("zed", R"({"id": "zed", "display_name": "Zed"})");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Zed")));
    // The friendship, the preferred list, the user and the tasks were loaded at start-up despite
    // the failure and are not asked for again.
    EXPECT_EQ(pathsAsked(), (std::vector<std::string>{"GET /api/helpers/zed", "GET /api/helper-profiles/profile/zed"}));
}

// The public profile is optional. Its failure is not reported, and the figures that came from it
// fall back to the base profile or to a placeholder.
TEST_F(HelperProfileViewTest, WithoutThePublicProfileTheCardsFallBack) {
    app.server->onError("GET", "/api/helper-profiles/profile/h1", 500, "server_error", "Down");
    show();
    EXPECT_FALSE(ui->exists(withKey("helper.about")));
    // The outlined seal marks a check that has not been passed and the filled one a check that
    // has. With no trust data, no filled seal may appear.
    EXPECT_TRUE(ui->exists(withSystemImage("seal")));
    EXPECT_FALSE(ui->exists(withSystemImage("checkmark.seal.fill")));
    EXPECT_FALSE(ui->exists(withKey("helper.insurance_verified")));
    EXPECT_TRUE(ui->exists(withText("12")));        // jobs from the base profile
    EXPECT_TRUE(ui->exists(withText("\u2014")));    // no rating
    // The hourly rate comes from the public profile. The 40 in the user's record is not used in
    // its place.
    EXPECT_TRUE(ui->exists(withKey("helper.rate_on_request")));
    EXPECT_FALSE(ui->exists(withText("Down")));
}

// ---- sections ----------------------------------------------------------------------------

TEST_F(HelperProfileViewTest, SectionsShowTheHelpersFigures) {
    show();
    EXPECT_EQ(ui->count(withText("Moving").inside(withIdentifier("helper.header_skills"))), 1u);
    EXPECT_FALSE(ui->exists(withText("Tutoring").inside(withIdentifier("helper.header_skills"))));
    EXPECT_TRUE(ui->exists(withText("Cooking").inside(withIdentifier("helper.skills_grid"))));
    // Counting the texts inside the identified view shows that the grid holds the seven skills and
    // nothing else, so the section's heading has to stay outside it.
    EXPECT_EQ(ui->count(ofKind(ViewKind::text).inside(withIdentifier("helper.skills_grid"))), 7u);
    EXPECT_TRUE(ui->exists(withText("12")));  // completed jobs win over the public count
    EXPECT_TRUE(ui->exists(withText("8")));
    // 4.26 is shown with one decimal.
    EXPECT_TRUE(ui->exists(withText("4.3")));
    EXPECT_TRUE(ui->exists(withSystemImage("checkmark.seal.fill")));  // e-mail
    EXPECT_TRUE(ui->exists(withSystemImage("seal")));                 // ID
    // The served profile has no insurance object, and the insurance line is left out altogether
    // rather than shown with an outlined seal.
    EXPECT_FALSE(ui->exists(withKey("helper.insurance_verified")));
}

TEST_F(HelperProfileViewTest, NamelessHelpersAndFallbackCounts) {
    // No name, no username and an empty skills list. completed_jobs is missing too, which is what
    // lets the public count of 40 appear.
    serveHelper("h1", R"({"id": "h1", "skills": []})");
    app.server->onData("GET", "/api/helper-profiles/profile/h1",
                       R"({"bio": "  ", "stats": {"total_jobs": 40}, "reviews": {"average_rating": 5}, "insurance": {"verified": true}})");
    show();
    EXPECT_TRUE(ui->exists(withText("\u2014")));  // the name
    EXPECT_TRUE(ui->exists(withText("?")));
    // Without a username the whole line is left out, so not even a lone @ remains.
    EXPECT_FALSE(ui->exists(containingText("@")));
    EXPECT_FALSE(ui->exists(withKey("helper.skills")));
    EXPECT_TRUE(ui->exists(withKey("helper.about")));  // only an empty bio is hidden
    EXPECT_TRUE(ui->exists(withText("40")));
    EXPECT_TRUE(ui->exists(withText("5.0")));
    EXPECT_TRUE(ui->exists(withKey("helper.insurance_verified")));
}

// ---- friends and preferred helpers ---------------------------------------------------------

TEST_F(HelperProfileViewTest, TheFriendButtonFollowsTheFriendship) {
    // A null key means that none of the four buttons may appear. The status friends is not a word
    // the screen knows, the known one being friend, so it is treated like no friendship.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"status": "friend"})", "friends.status.friends"},
        {R"({"status": "pending_outgoing"})", "friends.request_sent"},
        {R"({"status": "pending_incoming", "request_id": "r7"})", "friends.accept"},
        {R"({"status": "friends"})", "friends.add_as_friend"},
        {R"({"status": "self"})", nullptr},
        {R"({"status": "blocked"})", nullptr},
    };
    for (const auto& [answer, key] : cases) {
        SCOPED_TRACE(answer);
        app.server->onData("GET", "/api/friends/status/h1", answer);
        show();
        // All four keys are checked for each answer, so a second button beside the right one fails
        // too. Testing key first keeps the comparison from being made with a null pointer.
        for (const char* k : {"friends.status.friends", "friends.request_sent", "friends.accept", "friends.add_as_friend"})
            EXPECT_EQ(ui->exists(withKey(k)), key && std::string(k) == key) << k;
    }
    // A failed status read is not reported. The screen offers to add the friend, as it does for
    // none.
    app.server->onError("GET", "/api/friends/status/h1", 500, "server_error", "Down");
    show();
    EXPECT_TRUE(ui->exists(withKey("friends.add_as_friend")));
    EXPECT_FALSE(ui->exists(withText("Down")));
}

TEST_F(HelperProfileViewTest, FriendRequestsAreSentAndAccepted) {
    show();
    // The last argument limits the error to one answer. The next request gets the success from
    // SetUp again, so the second tap below can go through.
    app.server->onError("POST", "/api/friends/requests", 409, "conflict", "Already asked", 1);
    ui->tap(withKey("friends.add_as_friend"));
    EXPECT_TRUE(ui->exists(withText("Already asked")));
    // After a failure the button keeps its first state, so the user can simply tap again.
    EXPECT_TRUE(ui->exists(withKey("friends.add_as_friend")));
    ui->tap(withKey("friends.add_as_friend"));
    EXPECT_EQ(app.server->last("POST", "/api/friends/requests").body, R"({"target_user_id":"h1"})");
    EXPECT_TRUE(ui->exists(withKey("friends.request_sent")));

    // Without a request_id the accept button still appears, but there is nothing to name in the
    // path of a PATCH.
    app.server->onData("GET", "/api/friends/status/h1", R"({"status": "pending_incoming"})");
    show();
    ui->tap(withKey("friends.accept"));  // no request to answer
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/r7"), 0);
    app.server->onData("GET", "/api/friends/status/h1", R"({"status": "pending_incoming", "request_id": "r7"})");
    app.server->onData("PATCH", "/api/friends/requests/r7", R"({"success": true})");
    show();
    ui->tap(withKey("friends.accept"));
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/r7"), 1);
    // The button changes on the PATCH's success, although the status route still answers
    // pending_incoming.
    EXPECT_TRUE(ui->exists(withKey("friends.status.friends")));
}

TEST_F(HelperProfileViewTest, ThePreferredButtonChangesAtOnceAndRollsBack) {
    // The entry has a user_id and no id, so the match with h1 has to work on that field.
    app.server->onData("GET", "/api/helpers/preferred", R"({"helpers": [{"user_id": "h1"}]})");
    show();
    EXPECT_TRUE(ui->exists(withKey("helper.saved_preferred")));  // matched by user id
    // With the answer held back, the state between the tap and the reply can be examined. The
    // error registered next is used once, so the later removal succeeds.
    app.server->hold("DELETE", "/api/helpers/preferred/h1");
    app.server->onError("DELETE", "/api/helpers/preferred/h1", 500, "server_error", "Could not remove", 1);
    ui->tap(withKey("helper.saved_preferred"));
    EXPECT_TRUE(ui->exists(withKey("helper.save_preferred")));
    // The button is disabled while the request is out, so a second tap cannot start the opposite
    // change before the first is answered.
    EXPECT_FALSE(ui->find(withKey("helper.save_preferred")).isEnabled());
    app.server->release("DELETE", "/api/helpers/preferred/h1");
    ui->settle();
    // The failure puts back the state from before the tap and shows the server's message.
    EXPECT_TRUE(ui->exists(withKey("helper.saved_preferred")));
    EXPECT_TRUE(ui->exists(withText("Could not remove")));
    ui->tap(withKey("helper.saved_preferred"));
    EXPECT_TRUE(ui->exists(withKey("helper.save_preferred")));
    EXPECT_FALSE(ui->exists(withText("Could not remove")));  // a success clears it
    ui->tap(withKey("helper.save_preferred"));
    EXPECT_EQ(app.server->count("PUT", "/api/helpers/preferred/h1"), 1);
    EXPECT_TRUE(ui->exists(withKey("helper.saved_preferred")));
}

// ---- hiring ----------------------------------------------------------------------------------

TEST_F(HelperProfileViewTest, TheHireCardShowsTheHelpersTerms) {
    show();
    EXPECT_TRUE(ui->exists(withText("$45 CAD/hr")));
    // The hours are the minimum divided by the user's hourly rate, 60 / 40 = 1.5. The 45 of the
    // line above plays no part in it.
    EXPECT_TRUE(ui->exists(withText("1.5h min ($60 CAD)")));
    EXPECT_TRUE(ui->exists(withKey("helper_negotiable")));
    EXPECT_TRUE(ui->exists(withText("Usually responds in 30 minutes")));
    EXPECT_TRUE(ui->exists(withText("Evenings")));

    struct Case {
        const char* user;
        std::optional<std::string> row;
    };
    // 80 / 40 gives two hours, written without a decimal and in the user's currency. Without an
    // hourly rate there is nothing to divide by, so the amount stands alone. A minimum of zero
    // hides the row.
    const Case cases[] = {
        {R"({"rates": {"minimum": 80, "hourly": 40}, "preferred_currency": "EUR"})", "2h min (€80 EUR)"},
        {R"({"rate_minimum": 60})", "min $60 CAD"},
        {R"({"rates": {"minimum": 0, "hourly": 40}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        app.server->onData("GET", "/api/users/h1", std::string(R"({"user": )") + c.user + "}");
        show();
        // The blank after min matters: the line about 30 minutes is also on the screen, and a
        // search for min alone would find it.
        EXPECT_EQ(ui->exists(containingText("min ")), c.row.has_value());
        if (c.row) EXPECT_TRUE(ui->exists(withText(*c.row)));
        EXPECT_FALSE(ui->exists(withKey("helper_negotiable")));
        EXPECT_TRUE(ui->exists(withText("$45 CAD/hr")));  // the rate takes the base profile's currency only
    }
    // The terms come from the user's record, so they disappear when it cannot be read.
    app.server->onError("GET", "/api/users/h1", 404, "not_found", "Gone");
    show();
    EXPECT_FALSE(ui->exists(containingText("min ")));
    EXPECT_FALSE(ui->exists(withKey("helper_negotiable")));
}

TEST_F(HelperProfileViewTest, AFreeHourOpensTheBookingSheetWithTheHelpersTerms) {
    app.server->onData("GET", "/api/schedule/helper/h1",
                       R"({"days": [{"date": "2026-03-09", "availability_hours": [{"hour": 10, "available": true, "booked": false}]}], "instant_book": true})");
    // This record has an hourly rate but no minimum, and a currency that differs from the default.
    // Finding the euro in the sheet shows that the terms were handed over.
    app.server->onData("GET", "/api/users/h1", R"({"user": {"rates": {"hourly": 40}, "preferred_currency": "EUR"}})");
    show();
    // The identifier is made of the date and the hour, here 10 o'clock on 9 March.
    ui->tap(withIdentifier("slot-2026-03-09-10"));
    EXPECT_EQ(ui->presentations().size(), 1u);
    // The search is limited to the sheet, so text on the profile beneath cannot satisfy it. The
    // currency may appear as its code or as its symbol.
    EXPECT_TRUE(ui->exists(containingText("EUR").inTopLayer()) || ui->exists(containingText("\u20AC").inTopLayer()));
    ui->dismissSheet();
    EXPECT_TRUE(ui->presentations().empty());
}

// Follows one hour through a booking: free in the first week load, booked through the sheet, then
// taken in the week that is loaded again.
TEST_F(HelperProfileViewTest, AHourBookedFromTheWeekShowsAsBookedThere) {
    // The two weeks differ in the booked flag alone, so a change on the screen must come from the
    // second load.
    auto week = [](bool booked) {
        return std::string(R"({"days": [{"date": "2026-03-10", "availability_hours": [{"hour": 10, "available": true, "booked": )") +
               (booked ? "true" : "false") + "}]}]}";
    };
    // Week and day requests share one path and are told apart by the view in their query. count()
    // comes first because at() throws when the key is missing.
    auto weeksAsked = [this] {
        int n = 0;
        for (const auto& r : app.server->requestsTo("GET", "/api/schedule/helper/h1")) n += r.query.count("view") && r.query.at("view") == "week";
        return n;
    };
    // The same path needs two answers chosen by query: the profile reads the week and the booking
    // sheet reads the day, whose hours stand at the top level without a days list.
    app.server->onDataForQuery("GET", "/api/schedule/helper/h1", {{"view", "week"}}, week(false));
    app.server->onDataForQuery("GET", "/api/schedule/helper/h1", {{"view", "day"}},
                               R"({"availability_hours": [{"hour": 10, "available": true, "booked": false}]})");
    app.server->onData("POST", "/api/schedule/helper/h1/book", R"({"booking_status": "requested"})");
    show();
    ui->tap(withIdentifier("slot-2026-03-10-10"));
    ASSERT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(weeksAsked(), 1);

    // The new week has to be in place before the offer is sent, because the booking makes the
    // profile load the week again.
    app.server->onDataForQuery("GET", "/api/schedule/helper/h1", {{"view", "week"}}, week(true));
    ui->tap(withKey("schedule_send_offer").inTopLayer());
    ui->settle();
    ASSERT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Booking offer sent")));
    // The successful booking alone caused the second load.
    EXPECT_EQ(weeksAsked(), 2);
    ui->tap(withIdentifier("slot-2026-03-10-10"));
    EXPECT_TRUE(ui->presentations().empty()) << "the booked hour takes no tap";

    // The booking screen books days of its own: the week loads again once it closes.
    ui->tap(withText("Book a time").inside(ofKind(ViewKind::button)));
    ASSERT_EQ(ui->presentations().size(), 1u);
    // Opening the booking screen loads no week. The third load comes when it closes, whether or
    // not anything was booked there.
    EXPECT_EQ(weeksAsked(), 2);
    ui->dismissSheet();
    ui->settle();
    EXPECT_EQ(weeksAsked(), 3);
}

TEST(HelperProfileBooking, TheBookingStatusBecomesTheNotice) {
    // The model is used by itself, without a server: these calls only turn values into text.
    HelperProfileViewModel model("h1");
    EXPECT_FALSE(model.scheduleNotice->has_value());
    model.bookingSucceeded("confirmed");
    EXPECT_EQ(*model.scheduleNotice, "Booking confirmed");
    // confirmed has a text of its own. pending, like requested in the test above, is announced as
    // an offer that was sent.
    model.bookingSucceeded("pending");
    EXPECT_EQ(*model.scheduleNotice, "Booking offer sent");
    EXPECT_EQ(HelperProfileViewModel::minimumHoursText(1.5), "1.5");
    EXPECT_EQ(HelperProfileViewModel::minimumHoursText(2), "2");
    // 1e20 is beyond the range of a 64-bit integer, so it cannot be turned into one to drop the
    // decimal as is done for 2. The text keeps its .0.
    EXPECT_EQ(HelperProfileViewModel::minimumHoursText(1e20), "100000000000000000000.0");
}

TEST_F(HelperProfileViewTest, TheDirectOfferIsCheckedThenSent) {
    show();
    EXPECT_EQ(amountPlaceholder(), "Amount ($)");
    // The task is checked before the amount: both are missing here, and the message is about the
    // task.
    ui->tap(withIdentifier("helper.send_offer"));
    EXPECT_EQ(ui->count(withText("Choose one of your open tasks first.")), 2u);  // the picker's label and the message

    ui->chooseMenuItem(withIdentifier("helper.offer_task_picker"), "Fix the fence");
    EXPECT_TRUE(ui->exists(withText("Fix the fence")));
    // An empty field, zero, a negative number and plain letters are all refused with the same
    // message, so an amount has to be a number above zero.
    for (const char* amount : {"", "0", "-5", "abc"}) {
        SCOPED_TRACE(amount);
        ui->replaceText(withKey("helper_offer_amount"), amount);
        ui->tap(withIdentifier("helper.send_offer"));
        EXPECT_TRUE(ui->exists(withText("Enter the amount you're offering.")));
    }
    // The refusals happen on the device. None of the five taps so far has reached the server.
    EXPECT_EQ(app.server->count("POST", "/api/tasks/t1/buyer-offers"), 0);

    // The grouping comma is accepted and the amount is sent as a number, 1250.5.
    ui->replaceText(withKey("helper_offer_amount"), "1,250.50");
    ui->tap(withText("EUR"));
    EXPECT_EQ(amountPlaceholder(), "Amount (\u20AC)");
    ui->typeText(withKey("helper_offer_desc"), "  Paint the fence \n");
    ui->tap(withIdentifier("helper.send_offer"));
    // The blanks and the line break around the description are trimmed before it is sent.
    EXPECT_EQ(app.server->last("POST", "/api/tasks/t1/buyer-offers").body,
              R"({"helper_id":"h1","comp":{"mode":"fixed","amount":1250.5,"currency":"EUR"},"message":"Paint the fence"})");
    EXPECT_TRUE(ui->exists(withText("Offer sent")));
    // A successful send leaves the form filled in, so a second tap sends the same offer again and
    // the count rises to two.
    ui->tap(withIdentifier("helper.send_offer"));
    EXPECT_EQ(app.server->count("POST", "/api/tasks/t1/buyer-offers"), 2);

    app.server->onError("POST", "/api/tasks/t1/buyer-offers", 400, "invalid", "Task is closed", 1);
    ui->tap(withIdentifier("helper.send_offer"));
    EXPECT_TRUE(ui->exists(withText("Task is closed")));
}

TEST_F(HelperProfileViewTest, ALongOrBlankDescriptionAndATaskWithoutId) {
    show();
    ui->chooseMenuItem(withIdentifier("helper.offer_task_picker"), "Fix the fence");
    ui->typeText(withKey("helper_offer_amount"), "40");
    // Nothing remains of this text after trimming, and the message is then left out of the body
    // rather than sent empty.
    ui->typeText(withKey("helper_offer_desc"), " \n ");
    ui->tap(withText("CHF"));
    // CHF has no symbol of its own here, so the placeholder shows the code.
    EXPECT_EQ(amountPlaceholder(), "Amount (CHF)");
    ui->tap(withIdentifier("helper.send_offer"));
    EXPECT_EQ(app.server->last("POST", "/api/tasks/t1/buyer-offers").body,
              R"({"helper_id":"h1","comp":{"mode":"fixed","amount":40,"currency":"CHF"}})");

    // 500 characters above the limit: the text is cut to 2000 and sent, not refused.
    ui->replaceText(withKey("helper_offer_desc"), std::string(2500, 'x'));
    ui->tap(withIdentifier("helper.send_offer"));
    // The quotation marks on both sides of the 2000 letters make this exact. With one letter more
    // or less the pattern would not be found.
    EXPECT_NE(app.server->last("POST", "/api/tasks/t1/buyer-offers").body->find("\"message\":\"" + std::string(2000, 'x') + "\"}"),
              std::string::npos);

    // A chosen task without an id counts as no task. The count stays at the two offers sent above,
    // and the picker shows its prompt again beside the message.
    ui->chooseMenuItem(withIdentifier("helper.offer_task_picker"), "No id");
    ui->tap(withIdentifier("helper.send_offer"));
    EXPECT_EQ(app.server->count("POST", "/api/tasks/t1/buyer-offers"), 2);
    EXPECT_EQ(ui->count(withText("Choose one of your open tasks first.")), 2u);
}

// ---- sheets ------------------------------------------------------------------------------------

TEST_F(HelperProfileViewTest, TheOptionsMenuReportsTheUserAndRebookFailuresShowUnderTheButtons) {
    show();
    ui->chooseMenuItem(withLabel("Helper options"), "Report helper");
    EXPECT_TRUE(ui->exists(withKey("report.details_section").inTopLayer()));
    // The report sheet has to be closed first, since the next tap is meant for the profile beneath
    // it.
    ui->tap(withKey("common.close").inTopLayer());

    ui->tap(withKey("helper.vouch_for_them"));
    EXPECT_TRUE(ui->exists(withText("Vouch for Ada Lovelace").inTopLayer()));
    ui->dismissSheet();

    // Registered after the profile has loaded its own tasks. The rebook sheet asks for the list
    // itself, so it shows Old job and not the fence.
    app.server->onData("GET", "/api/tasks/mine", R"({"tasks": [{"_id": "t5", "title": "Old job"}]})");
    app.server->onError("POST", "/api/helpers/rebook", 409, "conflict", "Already booked");
    ui->tap(withKey("helper.rebook_new_task"));
    ui->tap(withText("Old job").inTopLayer());
    // The sheet closes even though the rebooking failed, and the message appears on the profile
    // instead.
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Already booked")));
}
