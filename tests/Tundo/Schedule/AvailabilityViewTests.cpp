// The availability editor over the scripted server: the load, the one
// autosave of a burst of edits, helper mode, the booking-conflict notice and
// the weekly hours, distance, response time and instant booking cards.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/Runtime/Spawn.h"
#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The availability document and the helper mode are saved through different paths, so a test can
// tell which of the two an edit has triggered.
const char* mePath = "/api/users/me";
const char* savePath = "/api/users/me/availability";
const char* modePath = "/api/helpers/mode";

// The tests edit the screen and read the requests that result. Most edits go through one autosave
// that waits 600 ms after the last of them, so advancing by less checks that nothing is sent yet,
// and advancing by the full time lets the save run.
class AvailabilityViewTest : public ::testing::Test {
protected:
    // The zone name is part of every saved document, and some checks compare English texts, so
    // both are fixed for the test.
    LocaleScope locale{"en_US", "America/Toronto"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        app.server->onData("POST", savePath, "{}");
        app.server->onData("POST", modePath, "{}");
    }
    // The default user has no availability at all, which leaves the editor on its defaults. The
    // method may be called again in one test: it scripts the new user and opens a new screen on
    // the same app.
    void show(const std::string& user = R"({"user": {"_id": "me"}})") {
        app.server->onData("GET", mePath, user);
        ui = app.show(NavigationStack(View(AvailabilityView{})), {390, 4000});
        ui->settle();
    }
    // The count covers the whole test, so a test with several saves compares it with an earlier
    // value.
    int saves() const { return app.server->count("POST", savePath); }
    std::string lastSave() const { return app.server->last("POST", savePath).body.value_or(""); }
    // The tap switches an hour of the day now selected. A new screen starts on Monday, so without
    // a pick the change appears under "Mon".
    void tapHour(int h) { ui->tap(withIdentifier("weekly-hour-" + std::to_string(h))); }
};

} // namespace

TEST_F(AvailabilityViewTest, AUserWithoutAvailabilityStartsFromTheDefaults) {
    // The reply is held before the screen opens, so settle() inside show() returns with the load
    // still waiting and the progress view can be observed.
    app.server->hold("GET", mePath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("availability.status_title")));
    app.server->release("GET", mePath);
    ui->settle();
    EXPECT_EQ(ui->navigation().titleKey, "settings.availability");
    EXPECT_EQ(ui->find(withKey("availability.max_distance_placeholder")).value(), "5");
    EXPECT_TRUE(ui->exists(withText("Within a day")));
    EXPECT_FALSE(ui->find(withIdentifier("availability.instant_book_switch")).isOn());
    EXPECT_FALSE(ui->find(withIdentifier("availability.helper_mode_switch")).isOn());
    // Filling the fields with defaults must not count as an edit, or opening the screen would
    // write them to the server.
    EXPECT_EQ(saves(), 0);
}

TEST_F(AvailabilityViewTest, ABurstOfEditsIsSavedOnceAsAWholeDocument) {
    // The user carries awkward data: a repeated hour, a day key in lower case, a distance above
    // the limit and override hours out of order.
    show(R"({"user": {"availability": {"weekly_hours": {"Mon": [9, 10, 9], "mon": [1]}, "max_distance": 250,)"
         R"( "response_time": "hour", "instant_book": true, "date_overrides": {"2026-06-20": {"add": [23, 1], "remove": []}}}}})");
    EXPECT_EQ(ui->find(withKey("availability.max_distance_placeholder")).value(), "100");
    // The taps fall at 0, 300 and 600 ms, and each restarts the wait. They add 14, remove 10 and
    // add 8, so Monday goes from {9, 10} to {8, 9, 14}.
    tapHour(14);
    ui->advance(300ms);
    tapHour(10);
    ui->advance(300ms);
    tapHour(8);
    // This stops one millisecond short of the 600 ms counted from the last tap; the next step
    // completes them.
    ui->advance(599ms);
    EXPECT_EQ(saves(), 0);
    ui->advance(1ms);
    ASSERT_EQ(saves(), 1);
    // The whole text is compared, so key order matters too. Missing days are filled in as empty
    // lists, the repeated 9 appears once, and the unknown "mon" is kept as received, sorting last
    // because lower case follows upper case. The override's hours come out as [1,23] and the
    // distance as 100.
    EXPECT_EQ(lastSave(),
              R"({"status":"available","weekly_hours":{"Fri":[],"Mon":[8,9,14],"Sat":[],"Sun":[],"Thu":[],"Tue":[],"Wed":[],"mon":[1]},)"
              R"("date_overrides":{"2026-06-20":{"add":[1,23],"remove":[]}},"timezone":"America/Toronto","max_distance":100,)"
              R"("neighborhoods":[],"response_time":"hour","instant_book":true})");
    EXPECT_TRUE(ui->exists(withKey("common.saved")));
    // The saved note hides itself after a while; by 1500 ms it has to be gone.
    ui->advance(1500ms);
    EXPECT_FALSE(ui->exists(withKey("common.saved")));
}

TEST_F(AvailabilityViewTest, LoadedDistancesAreClampedForShow) {
    // The shown range is 1 to 100: 0 is raised to 1, 250 is lowered to 100 and 42 passes
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {{"0", "1"}, {"250", "100"}, {"42", "42"}};
    for (const auto& [received, shown] : cases) {
        SCOPED_TRACE(received);
        show(std::string(R"({"user": {"availability": {"max_distance": )") + received + "}}}");
        EXPECT_EQ(ui->find(withKey("availability.max_distance_placeholder")).value(), shown);
    }
}

TEST_F(AvailabilityViewTest, TheDistanceFieldKeepsThreeNumbersAndTheSaveClampsThem) {
    show();
    // Each case gives the typed text, what the field keeps and what is sent. "9999" is cut to
    // "999" in the field and clamped to 100 only in the request, and "00" stays visible while 1 is
    // sent. The last case uses Arabic-Indic digits: they count as numbers and are kept, but do not
    // parse, so the default 5 goes out as it does for an empty field.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"12a3", "123", 100}, {"1 2", "12", 12}, {"", "", 5}, {"00", "00", 1}, {"9999", "999", 100}, {"\u0661\u0662", "\u0661\u0662", 5},
    };
    for (const auto& [typed, kept, sent] : cases) {
        SCOPED_TRACE(typed);
        ui->replaceText(withKey("availability.max_distance_placeholder"), typed);
        EXPECT_EQ(ui->find(withKey("availability.max_distance_placeholder")).value(), kept);
        ui->advance(600ms);
        // The comma ends the number in the search; without it an expected 1 would also be found in
        // 12 or 100.
        EXPECT_NE(lastSave().find("\"max_distance\":" + std::to_string(sent) + ","), std::string::npos) << lastSave();
    }
}

TEST_F(AvailabilityViewTest, ConflictsOfASaveAreNoticedUntilTheNextCleanSave) {
    show();
    // The final 1 limits this reply to one request, after which the plain reply from SetUp answers
    // again. The four skipped bookings are in the data but do not appear in the notice.
    app.server->onData("POST", savePath, R"({"booking_conflicts": {"cancelled_agreements": 2, "needs_review": 1, "skipped_in_progress": 4}})", 1);
    ui->tap(withKey("availability.status_busy"));
    ui->advance(600ms);
    EXPECT_TRUE(ui->exists(withText("Saved. 2 bookings cancelled, 1 booking needs review.")));
    EXPECT_NE(lastSave().find(R"("status":"busy")"), std::string::npos);
    // This second save reports no conflicts, and that is what removes the notice.
    ui->tap(withKey("availability.status_away"));
    ui->advance(600ms);
    EXPECT_FALSE(ui->exists(containingText("bookings cancelled")));
}

TEST_F(AvailabilityViewTest, ReselectingTheSameStatusOrDaySavesNothing) {
    show();
    ui->tap(withKey("availability.status_available"));
    // The picker only decides which day the hour cells edit. The selected day is not part of the
    // saved document, so changing it has nothing to send.
    ui->pick(withKey("availability.day_picker"), "Tue");
    // Two seconds are well past the 600 ms delay, so a save that had been scheduled would have
    // been counted.
    ui->advance(2s);
    EXPECT_EQ(saves(), 0);
}

TEST_F(AvailabilityViewTest, AFailedSaveStaysOnScreenPastTheSavedTimer) {
    show();
    app.server->onError("POST", savePath, 500, "server_error", "Could not save", 1);
    tapHour(9);
    ui->advance(600ms);
    EXPECT_TRUE(ui->exists(withKey("common.save_failed")));
    EXPECT_EQ(ui->count(withText("Could not save")), 2u);  // in the listing card and below the last card
    // The saved note is gone after 1500 ms. Waiting twice that long checks that the same timer
    // does not also clear a failure.
    ui->advance(3s);
    EXPECT_TRUE(ui->exists(withKey("common.save_failed")));
    // Hour 9 stayed in the editor although its save failed, so this request carries both 9 and 10.
    tapHour(10);  // the next edit sends the whole document again
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("Mon":[9,10])"), std::string::npos);
    EXPECT_TRUE(ui->exists(withKey("common.saved")));
}

TEST_F(AvailabilityViewTest, HelperModeIsSavedAtOnceAndFlipsBackWhenRefused) {
    show();
    ui->toggle(withIdentifier("availability.helper_mode_switch"));
    // The request is checked right after the toggle with no time advanced, since this switch does
    // not go through the delayed autosave.
    EXPECT_EQ(app.server->last("POST", modePath).body, R"({"enabled":true})");
    EXPECT_TRUE(ui->exists(withKey("common.saved")));

    // Only the next request fails. The switch is on by now, so the toggle tries to turn it off,
    // and the refusal has to bring it back to on.
    app.server->onFailure("POST", modePath, platform::TransportError::Kind::offline, 1);
    ui->toggle(withIdentifier("availability.helper_mode_switch"));
    EXPECT_EQ(app.server->count("POST", modePath), 2);
    EXPECT_TRUE(ui->find(withIdentifier("availability.helper_mode_switch")).isOn());
    EXPECT_TRUE(ui->exists(withKey("common.save_failed")));
    EXPECT_EQ(saves(), 0);
}

TEST_F(AvailabilityViewTest, CopyAndClearButtonsEditTheWeek) {
    show(R"({"user": {"availability": {"weekly_hours": {"Sat": [10, 11], "Sun": [12], "Mon": [9]}}}})");
    ui->pick(withKey("availability.day_picker"), "Sat");
    // Saturday's hours replace those of Monday to Friday, so Monday's 9 is lost rather than
    // merged. Sunday keeps its 12 and Saturday itself is unchanged.
    ui->tap(withKey("availability.copy_weekdays"));
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("weekly_hours":{"Fri":[10,11],"Mon":[10,11],"Sat":[10,11],"Sun":[12],"Thu":[10,11],"Tue":[10,11],"Wed":[10,11]})"),
              std::string::npos)
        << lastSave();
    ui->tap(withKey("availability.clear_day"));
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("Sat":[])"), std::string::npos);
    // Copying an empty day is a real copy: it empties the other six days, Sunday included.
    ui->tap(withKey("availability.copy_all"));  // from the emptied day
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"({"Fri":[],"Mon":[],"Sat":[],"Sun":[],"Thu":[],"Tue":[],"Wed":[]})"), std::string::npos);
    // Two taps of one hour leave the week as it was, in a single save.
    const int before = saves();
    tapHour(5);
    tapHour(5);
    ui->advance(600ms);
    // The second tap restores the hours but does not withdraw the scheduled save, so one request
    // still goes out.
    EXPECT_EQ(saves(), before + 1);
    EXPECT_NE(lastSave().find(R"("Sat":[])"), std::string::npos);
}

TEST_F(AvailabilityViewTest, ResponseTimeAndInstantBooking) {
    show(R"({"user": {"availability": {"response_time": "week"}}})");
    // A stored value that is not among the known choices is shown as it is.
    EXPECT_TRUE(ui->exists(withText("week")));
    // The item is chosen twice and the switch goes on, off and on again. All five actions fall
    // within one waiting period, so a single save carries the final state.
    ui->chooseMenuItem(withIdentifier("availability.response_menu"), "Within a day");
    ui->chooseMenuItem(withIdentifier("availability.response_menu"), "Within a day");
    ui->toggle(withIdentifier("availability.instant_book_switch"));
    ui->toggle(withIdentifier("availability.instant_book_switch"));
    ui->toggle(withIdentifier("availability.instant_book_switch"));
    ui->advance(600ms);
    EXPECT_EQ(saves(), 1);
    EXPECT_NE(lastSave().find(R"("response_time":"day","instant_book":true)"), std::string::npos);
}

// ---- the state without the screen -------------------------------------------------

TEST(AvailabilityRules, BookingConflictNotice) {
    using M = AvailabilityViewModel;
    // The numbers stand for cancelled, released, skipped and needing review. Absent and zero
    // counts are left out of the sentence, and skipped bookings are not mentioned, so {0, 0, 5, 0}
    // gives no notice at all. A count of 1 takes the singular: "1 claim released" against "3
    // claims released".
    const std::pair<std::optional<BookingConflictSummary>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {BookingConflictSummary{0, 0, 5, 0}, std::nullopt},
        {BookingConflictSummary{1, 1, std::nullopt, 1}, "Saved. 1 booking cancelled, 1 claim released, 1 booking needs review."},
        {BookingConflictSummary{std::nullopt, 3, std::nullopt, 2}, "Saved. 3 claims released, 2 bookings need review."},
    };
    for (const auto& [summary, text] : cases) EXPECT_EQ(M::bookingConflictMessage(summary), text);
}

TEST(AvailabilityRules, DistanceSentAndKept) {
    using M = AvailabilityViewModel;
    // Text that is not a number sends the default 5, while a number out of range is clamped: "0"
    // and "-3" become 1 and "999" becomes 100. A leading plus is accepted.
    const std::pair<const char*, std::int64_t> sent[] = {{"", 5}, {"abc", 5}, {"0", 1}, {"999", 100}, {"+7", 7}, {"-3", 1}, {"42", 42}};
    for (const auto& [text, value] : sent) EXPECT_EQ(M::distanceToSend(text), value) << text;
    // The filter keeps numeric characters in general, not only 0 to 9, so the one-half sign and
    // the superscript two remain. Signs, spaces and punctuation are dropped, and what is left is
    // cut to three characters.
    const std::pair<const char*, const char*> kept[] = {
        {"1a2b3", "123"}, {"1234", "123"}, {"\u00BD7", "\u00BD7"}, {"\u00B2x", "\u00B2"}, {"-+ ,.", ""}};
    for (const auto& [text, value] : kept) EXPECT_EQ(M::filteredDistance(text), value) << text;
}

TEST(AvailabilityRules, EffectiveWeeklyHoursOfADate) {
    platform::VirtualRuntime rt;
    LocaleScope zone{std::nullopt, "America/Toronto"};
    auto m = std::make_shared<AvailabilityViewModel>();
    m->weeklyHours = AvailabilityViewModel::WeeklyHours{{"Mon", {9}}, {"Sat", {10}}, {"Sun", {11}}};
    // The override adds 20 and removes 9, yet the expected result for that date is still {9}: the
    // function answers with the weekly pattern alone. The override editor needs exactly this to
    // tell a pattern hour from an added one.
    m->dateOverrides = std::map<std::string, DayOverride>{{"2026-06-15", DayOverride{{20}, {9}}}};
    // In 2026, 20 June is a Saturday and 21 June a Sunday. The 16th is a Tuesday, which has no
    // entry and so gives an empty set, as do a date with slashes and an empty text.
    const std::pair<const char*, std::set<int>> cases[] = {
        {"2026-06-15", {9}}, {"2026-06-20", {10}}, {"2026-06-21", {11}}, {"2026-06-16", {}}, {"2026/06/15", {}}, {"", {}}};
    for (const auto& [date, hours] : cases) EXPECT_EQ(m->effectiveWeeklyHoursFor(date), hours) << date;
}

TEST(AvailabilitySaves, RequestsDuringAFlightFoldIntoOneFollowUpWithTheLatestState) {
    AppHarness app;
    app.signIn();
    app.server->onData("POST", "/api/users/me/availability", "{}");
    auto m = std::make_shared<AvailabilityViewModel>(app.services);
    // No load runs in this test, so the flag is cleared by hand to put the model in the state that
    // follows one.
    m->isLoading = false;
    // Holding the path keeps the first save in flight while the state changes and more saves are
    // asked for.
    app.server->hold("POST", "/api/users/me/availability");
    platform::spawn(m->save());
    app.runtime.runUntilIdle();
    // The first request has already been sent with the old status, so only a follow-up can carry
    // "busy".
    m->status = std::string("busy");
    platform::spawn(m->save());
    platform::spawn(m->save());
    app.runtime.runUntilIdle();
    EXPECT_TRUE(m->pendingSave);
    app.server->release("POST", "/api/users/me/availability");
    app.runtime.runUntilIdle();
    // The follow-up goes to the same held path, so it gets a release of its own once the first
    // save has run through.
    app.server->release("POST", "/api/users/me/availability");
    app.runtime.runUntilIdle();
    auto sent = app.server->requestsTo("POST", "/api/users/me/availability");
    // Three calls to save() make two requests: the second and third only mark a save as pending,
    // and the follow-up reads the state when it is sent.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].body->find(R"("status":"busy")"), std::string::npos);
    EXPECT_FALSE(m->pendingSave);
    EXPECT_FALSE(m->isSaving);
}

TEST_F(AvailabilityViewTest, AfterAFailedLoadNothingIsSavedUntilARetryLoads) {
    app.server->onData("GET", mePath, R"({"user": {"availability": {"weekly_hours": {"Tue": [8]}}}})");
    // The error answers one request only, so the first load fails and the retry receives the
    // stored Tuesday. The screen is opened here directly because show() would script a user reply
    // of its own.
    app.server->onError("GET", mePath, 503, "server_error", "Profile unavailable", 1);
    ui = app.show(NavigationStack(View(AvailabilityView{})), {390, 4000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    tapHour(9);
    ui->advance(2s);
    EXPECT_EQ(saves(), 0);  // the defaults on screen never replace the stored week
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
    // The retry replaced what was on screen, including the earlier tap on 9. Had that tap
    // survived, this one would switch the hour off and "Mon" would be empty.
    tapHour(9);
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("Mon":[9])"), std::string::npos);
    EXPECT_NE(lastSave().find(R"("Tue":[8])"), std::string::npos);
}
