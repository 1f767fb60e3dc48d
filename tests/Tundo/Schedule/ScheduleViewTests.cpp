// The helper's own schedule over the scripted server: the loads and the date
// navigation, the day timeline and its hour toggle, the week grid, the block
// sheet and the availability range picker.

#include "Tundo/Schedule/ScheduleView.h"

#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const char* dayPath = "/api/schedule/my/day";
const char* weekPath = "/api/schedule/my/week";
const char* hourPath = "/api/schedule/my/hour";
const char* blockPath = "/api/schedule/my/block";

// Dereferences the parse result unchecked, so pass it only a text that parses.
std::chrono::system_clock::time_point at(const char* iso) { return *parseISO8601Date(std::string_view(iso)); }

// ICU writes a narrow no-break space before AM/PM.
platform::ui::testing::Query timeText(const std::string& time, const std::string& half) {
    // Accepts an ordinary space too, so the tests do not depend on which of the two spaces the
    // formatter writes.
    return withText(time + "\u202F" + half) || withText(time + " " + half);
}

// The reason is pasted in as raw JSON, so a text has to bring its own quotes. Passing "" within
// quotes sends an empty reason, which still marks the hour as blocked; leaving the argument out
// sends no block_reason field at all.
std::string slot(int hour, bool available, bool booked = false, const std::string& reason = "") {
    return R"({"hour": )" + std::to_string(hour) + R"(, "available": )" + (available ? "true" : "false") + R"(, "booked": )" +
           (booked ? "true" : "false") + (reason.empty() ? "" : R"(, "block_reason": )" + reason) + "}";
}

// Puts the comma before every item but the first, so an empty list gives an empty text and the
// arrays built from it stay valid JSON.
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Both arrays are written even when empty; a day without slots is a normal answer here, not an
// error.
std::string dayJson(const std::vector<std::string>& slots, const std::vector<std::string>& bookings = {}) {
    return R"({"availability_hours": [)" + join(slots) + R"(], "bookings": [)" + join(bookings) + "]}";
}

// Takes the fields as raw JSON, so a test can leave out or spoil any of them, such as a start, an
// end or a task id.
std::string booking(const std::string& extra) { return "{" + extra + "}"; }

std::string weekDay(const std::string& date, const std::vector<std::string>& slots, const std::vector<std::string>& bookings = {},
                    const std::string& dayOfWeek = "Mon") {
    return R"({"date": ")" + date + R"(", "day_of_week": ")" + dayOfWeek + R"(", "availability_hours": [)" + join(slots) +
           R"(], "bookings": [)" + join(bookings) + "]}";
}

std::string weekJson(const std::vector<std::string>& days) { return R"({"days": [)" + join(days) + "]}"; }

// A request without a body becomes an empty text, so the result keeps one entry per request and
// its order can be compared directly.
std::vector<std::string> bodies(const std::vector<RecordedRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(r.body.value_or(""));
    return out;
}

// Compared character by character with what the app sent, so the field order and the lack of
// spaces matter, unlike in the answers built above.
std::string toggleBody(const std::string& date, int hour, bool available) {
    return R"({"date":")" + date + R"(","hour":)" + std::to_string(hour) + R"(,"available":)" + (available ? "true" : "false") + "}";
}

// Each test scripts its GET answers, then calls show(), which starts with the day load, and
// toWeek() where the grid is needed. The sent requests are the evidence for most checks.
class ScheduleViewTest : public ::testing::Test {
protected:
    AppHarness app;
    LocaleScope locale{"en_US", "UTC"};
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        // Monday 9 March 2026, 3 PM.
        app.runtime.loop().setWallTime(at("2026-03-09T15:00:00Z"));
        app.signIn();
        // Standing answers for the writes. Rules added later in a test are tried first, so a
        // limited error can sit on top of these and give way to them again once used up.
        app.server->onData("POST", hourPath, R"({"saved": true})");
        app.server->onData("POST", blockPath, R"({"saved": true})");
        app.server->onData("DELETE", blockPath, R"({"removed": true})");
    }
    void serveDay(const std::string& json) { app.server->onData("GET", dayPath, json); }
    void serveWeek(const std::string& json) { app.server->onData("GET", weekPath, json); }
    // The viewport is tall on purpose: 24 rows of 60 points take 1440, which leaves room for the
    // rest of the screen and lets most tests tap a row without scrolling. Calling it again
    // replaces the screen with a new one.
    void show(Size viewport = {390, 1900}) {
        ui = app.showInStack(View(ScheduleView{}), viewport);
        ui->settle();
    }
    void toWeek() { ui->tap(withKey("schedule.week_mode")); }
    // The search by identifier also gives the other queries a place to look inside, since the same
    // labels repeat in row after row.
    platform::ui::testing::Query row(int hour) { return withIdentifier("schedule.hour." + std::to_string(hour)); }
    // An hour's pencil, named with its hour.
    platform::ui::testing::Query blockButton(int hour) {
        // Builds the label with the app's own hourLabel, so it follows the locale and the kind of
        // space used in the time.
        return withLabel("Block " + ScheduleViewModel::hourLabel(hour) + " with reason").inside(row(hour));
    }
    platform::ui::testing::Query cell(const std::string& date, int hour) { return withIdentifier("schedule.cell." + date + "." + std::to_string(hour)); }
    // Reads what the screen shows and not what was sent, which is how the tests tell a change made
    // at once from one the server confirmed.
    bool rowShowsAvailable(int hour) { return ui->exists(withLabel("Available").inside(row(hour))); }
    // Looks at the latest day request alone, so call it after the navigation being checked has
    // sent its load.
    std::string lastDayAsked() { return app.server->last("GET", dayPath).query.at("date"); }
    std::string lastWeekAsked() { return app.server->last("GET", weekPath).query.at("start_date"); }
    // The row may lie outside the viewport, where a tap would not reach it, so it is scrolled into
    // view first.
    void tapRow(int hour) {
        ui->scrollTo(row(hour));
        ui->tap(row(hour));
    }
    void tapCell(const std::string& date, int hour) {
        ui->scrollTo(cell(date, hour));
        ui->tap(cell(date, hour));
    }
};

} // namespace

// ---- loading and navigation -------------------------------------------------------

TEST_F(ScheduleViewTest, TheFirstDayLoadShowsProgressThenTheTimeline) {
    serveDay(dayJson({}));
    // Without the hold the answer would be in before the first check, and the progress view could
    // not be observed.
    app.server->hold("GET", dayPath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(ui->navigation().titleKey, "schedule.my_schedule_title");
    app.server->release("GET", dayPath);
    ui->settle();
    EXPECT_EQ(app.server->last("GET", dayPath).query,
              (std::map<std::string, std::string>{{"date", "2026-03-09"}, {"tz", "UTC"}}));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->exists(withText("Monday, March 9, 2026")));
    EXPECT_TRUE(ui->exists(withKey("schedule.set_availability_title")));
    EXPECT_TRUE(ui->exists(withKey("schedule.no_bookings")));
}

// The two failures are treated differently because in the second there is something to keep: a
// first load has no day to show and offers a retry, while a failed refresh leaves the loaded hours
// on screen.
TEST_F(ScheduleViewTest, AFailedFirstLoadOffersRetryAndAFailedReloadKeepsTheDay) {
    serveDay(dayJson({slot(9, true)}));
    app.server->onError("GET", dayPath, 500, "server_error", "Schedule unavailable", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Schedule unavailable")));
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Schedule unavailable")));
    EXPECT_TRUE(rowShowsAvailable(9));

    // The earlier error was limited to one request and is used up, so the refresh needs its own.
    app.server->onError("GET", dayPath, 500, "server_error", "Schedule unavailable", 1);
    ui->pullToRefresh(withIdentifier("schedule.day_timeline"));
    EXPECT_FALSE(ui->exists(withText("Schedule unavailable")));
    EXPECT_TRUE(rowShowsAvailable(9));
}

TEST_F(ScheduleViewTest, DaysStepAcrossMonthsAndTodayComesBack) {
    // Overrides the clock from SetUp and has to come before show(), because the view takes its
    // starting day from the clock.
    app.runtime.loop().setWallTime(at("2026-03-31T10:00:00Z"));
    serveDay(dayJson({}));
    show();
    ui->tap(withLabel("Next"));
    EXPECT_EQ(lastDayAsked(), "2026-04-01");
    EXPECT_TRUE(ui->exists(withText("Wednesday, April 1, 2026")));
    ui->tap(withLabel("Previous"));
    // The second of two steps back: from 1 April to 31 March, then to the 30th, one day before
    // today, so that the Today button has something to change.
    ui->tap(withLabel("Previous"));
    EXPECT_EQ(lastDayAsked(), "2026-03-30");
    ui->tap(withKey("schedule.today"));
    EXPECT_EQ(lastDayAsked(), "2026-03-31");
}

// 8 March has only 23 hours in Toronto, so adding 24 hours to its midnight would land at 1:00 on
// the 9th. Days have to move by the calendar to stay at their start.
TEST_F(ScheduleViewTest, DaysStayAtTheirStartAcrossAClockChange) {
    // Laid over the fixture's UTC scope for this test; it must exist before the view is shown so
    // that the day and the tz in the query are Toronto's.
    LocaleScope toronto("en_US", "America/Toronto");
    // Saturday 7 March 2026, noon in Toronto; clocks go forward on the 8th.
    app.runtime.loop().setWallTime(at("2026-03-07T17:00:00Z"));
    serveDay(dayJson({}));
    show();
    ui->tap(withLabel("Next"));
    ui->tap(withLabel("Next"));
    EXPECT_EQ(lastDayAsked(), "2026-03-09");
    EXPECT_EQ(app.server->last("GET", dayPath).query.at("tz"), "America/Toronto");
}

TEST_F(ScheduleViewTest, WeeksAreIsoWeeksFromMonday) {
    struct Case {
        const char* now;
        const char* start;
        const char* label;
    };
    // The Sunday case guards against weeks that start on Sunday: the 15th must still belong to the
    // week of the 9th. In the last case the week starts in one year and ends in the next, and the
    // label carries the year of its end.
    const Case cases[] = {
        {"2026-03-11T12:00:00Z", "2026-03-09", "Mar 9 \u2013 Mar 15, 2026"},
        {"2026-03-15T12:00:00Z", "2026-03-09", "Mar 9 \u2013 Mar 15, 2026"},  // a Sunday
        {"2027-01-01T12:00:00Z", "2026-12-28", "Dec 28 \u2013 Jan 3, 2027"},  // ISO week 53 of 2026
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        app.runtime.loop().setWallTime(at(c.now));
        serveDay(dayJson({}));
        serveWeek(weekJson({}));
        // A new screen for each case, since the view works out its week from the clock set just
        // above.
        show();
        toWeek();
        EXPECT_EQ(lastWeekAsked(), c.start);
        EXPECT_TRUE(ui->exists(withText(c.label)));
    }
}

TEST_F(ScheduleViewTest, WeekNavigationMovesSevenDaysAndTodayKeepsTheWeekMode) {
    app.runtime.loop().setWallTime(at("2026-03-11T12:00:00Z"));
    serveDay(dayJson({}));
    serveWeek(weekJson({}));
    show();
    toWeek();
    ui->tap(withLabel("Next"));
    EXPECT_EQ(lastWeekAsked(), "2026-03-16");
    EXPECT_TRUE(ui->exists(withText("Mar 16 \u2013 Mar 22, 2026")));
    ui->tap(withLabel("Previous"));
    EXPECT_EQ(lastWeekAsked(), "2026-03-09");
    // Moves away from the current week first, so that Today has to bring it back; the same date
    // asked for at the start would otherwise prove nothing.
    ui->tap(withLabel("Next"));
    ui->tap(withKey("schedule.today"));
    EXPECT_EQ(lastWeekAsked(), "2026-03-09");
    EXPECT_TRUE(ui->exists(withKey("schedule.day_mode")));
    // Only the opening load asked for a day. Neither stepping weeks nor Today in week mode may
    // fall back to loading one.
    EXPECT_EQ(app.server->count("GET", dayPath), 1);
}

// Covers two loads in flight at once. The later one decides what is shown, and an answer for the
// mode that was left must not be taken.
TEST_F(ScheduleViewTest, SwitchingToTheWeekShowsTheGridAtOnceAndALateDayAnswerIsDropped) {
    serveDay(dayJson({}, {booking(R"("task_id": "t1", "task_title": "Stale booking", "start_at": "2026-03-09T09:00:00Z", "end_at": "2026-03-09T10:00:00Z")")}));
    serveWeek(weekJson({weekDay("2026-03-09", {slot(9, true)})}));
    show();
    ASSERT_TRUE(ui->exists(withText("Stale booking")));

    // A day reload is overtaken by the week load started after it.
    serveDay(dayJson({}, {booking(R"("task_title": "Late booking", "start_at": "2026-03-09T09:00:00Z", "end_at": "2026-03-09T10:00:00Z")")}));
    // Both answers are held so that the day reload is still open when the week load starts.
    app.server->hold("GET", dayPath);
    app.server->hold("GET", weekPath);
    ui->tap(withKey("schedule.today"));
    toWeek();
    // The grid stands there while its week is still on the way; no progress view takes its place.
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->exists(withIdentifier("schedule.week_grid")));
    // The overtaken day answer is let go first, so it comes in with the week's answer behind it.
    app.server->release("GET", dayPath);
    app.server->release("GET", weekPath);
    ui->settle();
    ui->tap(withKey("schedule.day_mode"));
    EXPECT_TRUE(ui->exists(withText("Late booking")));  // the new day load
    // The opening load, the reload that was overtaken, and the one caused by going back to day
    // mode. The third request shows that the day is asked for again and not taken from the dropped
    // answer.
    EXPECT_EQ(app.server->count("GET", dayPath), 3);
}

// ---- day timeline -------------------------------------------------------------------

TEST_F(ScheduleViewTest, AnEmptyDayShowsTwentyFourRowsAndATapAsksForAnAvailableHour) {
    serveDay(dayJson({}));
    show();
    // Rows come from the clock's 24 hours, not from the slots, so a day without a single slot
    // still offers each hour.
    for (int hour = 0; hour < 24; ++hour) EXPECT_TRUE(ui->exists(row(hour))) << hour;
    EXPECT_TRUE(ui->exists(timeText("12:00", "AM").inside(row(0))));
    EXPECT_TRUE(ui->exists(timeText("11:00", "PM").inside(row(23))));
    const double timelineTop = ui->find(row(0)).frame().y;
    // The hint sits 240 points below the top of the first row, which is four hours at 60 points
    // each.
    EXPECT_NEAR(ui->find(withKey("schedule.no_bookings")).contentFrame().y - timelineTop, 240, 1);

    tapRow(14);
    // An hour without a slot counts as not available, so the tap asks for true.
    EXPECT_EQ(bodies(app.server->requestsTo("POST", hourPath)), (std::vector<std::string>{toggleBody("2026-03-09", 14, true)}));
    // The tap changes an existing slot on screen and does not invent one, so this row stays as it
    // was, and the next check shows that no reload follows either.
    EXPECT_FALSE(rowShowsAvailable(14));  // the day has no entry for that hour
    EXPECT_EQ(app.server->count("GET", dayPath), 1);
}

// When an hour is listed twice the first entry counts: hour 3 is free first and hour 9 is not.
// Hour 30 is outside the day and gets no row, so one "Available" label remains in all.
TEST_F(ScheduleViewTest, RowsFollowTheHourOfTheirFirstSlot) {
    serveDay(dayJson({slot(9, false), slot(30, true), slot(3, true), slot(3, false), slot(9, true)}));
    show();
    EXPECT_TRUE(rowShowsAvailable(3));
    EXPECT_FALSE(rowShowsAvailable(9));
    EXPECT_EQ(ui->count(withLabel("Available")), 1u);
}

// One minute is one point on the timeline, so 9:30 sits at 570 and 90 minutes are 90 points high.
// Short bookings are raised to 30 points so that they can still be read and tapped.
TEST_F(ScheduleViewTest, BookingBlocksSitAtTheirTimesAndOpenTheirTask) {
    serveDay(dayJson({}, {booking(R"("task_id": "t1", "task_title": "Fence", "requester_name": " Mary Ann  Smith ", "start_at": "2026-03-09T09:30:00Z", "end_at": "2026-03-09T11:00:00Z")"),
                          booking(R"("task_id": "t2", "task_title": "Short", "requester_name": "Cher", "start_at": "2026-03-09T09:00:00Z", "end_at": "2026-03-09T09:10:00Z")"),
                          booking(R"("task_id": "t3", "task_title": "Overnight", "requester_name": "", "start_at": "2026-03-09T23:00:00Z", "end_at": "2026-03-10T01:00:00Z")"),
                          booking(R"("start_at": "soon")")}));
    show();
    const double top = ui->find(row(0)).frame().y;
    struct Case {
        const char* title;
        double top;
        double height;
    };
    // "Short" lasts 10 minutes and gets the least height. "Overnight" starts at 23:00, point 1380,
    // and ends the next day, and it too is drawn at 30. The last booking has no title and a start
    // that does not read, so it falls back to "Booking" at the top of the day.
    for (const Case& c : {Case{"Fence", 570, 90}, Case{"Short", 540, 30}, Case{"Overnight", 1380, 30}, Case{"Booking", 0, 30}}) {
        SCOPED_TRACE(c.title);
        auto block = ui->find(withIdentifier(std::string("schedule.booking.") + c.title));
        EXPECT_NEAR(block.frame().y - top, c.top, 0.5);
        EXPECT_NEAR(block.frame().height, c.height, 0.5);
    }
    // The name is shortened to the first word and the initial of the last, and the stray spaces in
    // the answer do no harm.
    EXPECT_TRUE(ui->exists(withText("\u00B7 Mary S.")));
    EXPECT_TRUE(ui->exists(withText("\u00B7 Cher")));
    EXPECT_TRUE(ui->exists(containingText("9:30")));
    EXPECT_FALSE(ui->exists(withKey("schedule.no_bookings")));
    // Four bookings but two names: an empty name and an absent one both leave out the dot as well.
    EXPECT_EQ(ui->count(containingText("\u00B7 ")), 2u);

    ui->tap(withText("Fence"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::taskDetail("t1"));
    ui->back();
    // Taken after going back, as the depth to compare with; the next tap must not push anything.
    const auto depth = app.navigationPath->path->size();
    ui->tap(withKey("schedule.booking"));  // no task to open, and not the hour under it
    EXPECT_EQ(app.navigationPath->path->size(), depth);
    // The block lies over the row of hour 0. It takes the tap even though it has no task to open,
    // so the hour beneath is not toggled.
    EXPECT_EQ(app.server->count("POST", hourPath), 0);
}

// A booked hour offers neither a toggle nor a pencil. A blocked hour turns a tap into editing its
// block, so it cannot be toggled by accident.
TEST_F(ScheduleViewTest, BookedHoursIgnoreTapsAndBlockedHoursOpenTheSheet) {
    serveDay(dayJson({slot(8, false, true), slot(10, false, false, R"("Dentist")"), slot(11, false, false, R"("")")}));
    show();
    EXPECT_FALSE(ui->exists(blockButton(8)));
    ui->tap(row(8));
    EXPECT_EQ(app.server->count("POST", hourPath), 0);
    EXPECT_FALSE(ui->exists(withKey("schedule.edit_block_title")));

    EXPECT_TRUE(ui->exists(withText("Dentist").inside(row(10))));
    // An empty reason still means blocked; the row then shows the general wording in place of a
    // reason.
    EXPECT_TRUE(ui->exists(withKey("schedule.blocked").inside(row(11))));
    ui->tap(row(10));
    EXPECT_EQ(ui->navigation().titleKey, "schedule.edit_block_title");
    EXPECT_EQ(ui->find(withKey("schedule.block_reason_placeholder")).value(), "Dentist");
    ui->dismissSheet();

    // The pencil and the row lead to different sheets on the same hour: the row edits the existing
    // block with its reason filled in, the pencil starts a new one with an empty field.
    ui->tap(blockButton(10));
    EXPECT_EQ(ui->navigation().titleKey, "schedule.block_time_title");
    EXPECT_EQ(ui->find(withKey("schedule.block_reason_placeholder")).value(), "");
    EXPECT_EQ(app.server->count("POST", hourPath), 0);
}

// Each tap flips the hour on screen at once, but one call per hour is on the way at a time. Taps
// made meanwhile replace one another, so three taps make two calls: the first wish and the last.
TEST_F(ScheduleViewTest, QuickTapsOnOneHourSendTheLastWishWhenTheFirstCallEnds) {
    serveDay(dayJson({slot(9, true)}));
    show();
    app.server->hold("POST", hourPath);
    ui->tap(row(9));
    EXPECT_FALSE(rowShowsAvailable(9));
    ui->tap(row(9));
    EXPECT_TRUE(rowShowsAvailable(9));
    ui->tap(row(9));
    EXPECT_FALSE(rowShowsAvailable(9));
    // The second and third taps have already changed the row, yet nothing more has been sent.
    EXPECT_EQ(app.server->count("POST", hourPath), 1);
    app.server->release("POST", hourPath);
    ui->settle();
    // The second call repeats false, because the last wish is sent even when it equals the first
    // call's. The middle wish, true, is never sent.
    EXPECT_EQ(bodies(app.server->requestsTo("POST", hourPath)),
              (std::vector<std::string>{toggleBody("2026-03-09", 9, false), toggleBody("2026-03-09", 9, false)}));
    EXPECT_FALSE(rowShowsAvailable(9));
    EXPECT_EQ(app.server->count("GET", dayPath), 1);
}

// The hour is changed on screen before the server agrees, so a refusal has to put the old value
// back and show the server's message in a notice that can be closed.
TEST_F(ScheduleViewTest, AFailedToggleRestoresTheHourAndSaysSo) {
    serveDay(dayJson({slot(9, true), slot(10, false)}));
    show();
    app.server->onError("POST", hourPath, 409, "conflict", "Hour is booked", 1);
    ui->tap(row(9));
    EXPECT_TRUE(rowShowsAvailable(9));
    EXPECT_TRUE(ui->exists(withText("Hour is booked").inside(withIdentifier("schedule.notice"))));
    ui->tap(withLabel("Close"));
    EXPECT_FALSE(ui->exists(withText("Hour is booked")));
    // The error was good for one request; this tap meets the standing answer and keeps its change,
    // so a failure does not hold up later toggles.
    ui->tap(row(10));
    EXPECT_TRUE(rowShowsAvailable(10));
}

// Leaving a day does not cancel its open call or the wish waiting behind it. Both go out with the
// date they were made for, and their results must stay off the day now shown.
TEST_F(ScheduleViewTest, ALateToggleNeverPatchesAnotherDay) {
    serveDay(dayJson({slot(9, true)}));
    show();
    app.server->hold("POST", hourPath);
    ui->tap(row(9));
    ui->tap(row(9));  // pending: available again
    // The step is made while the first call is open and a second wish is waiting; this is the
    // overlap under test.
    ui->tap(withLabel("Next"));
    ASSERT_EQ(lastDayAsked(), "2026-03-10");
    // The same scripted answer serves whatever date is asked for, so the 10th has an hour 9 of its
    // own that a late result could wrongly touch.
    ASSERT_TRUE(rowShowsAvailable(9));  // the next day's own hour 9
    app.server->onError("POST", hourPath, 500, "server_error", "Down", 1);
    app.server->release("POST", hourPath);
    ui->settle();
    // Both bodies name the 9th although the 10th is on screen by the time the second is sent.
    EXPECT_EQ(bodies(app.server->requestsTo("POST", hourPath)),
              (std::vector<std::string>{toggleBody("2026-03-09", 9, false), toggleBody("2026-03-09", 9, true)}));
    EXPECT_TRUE(rowShowsAvailable(9));
}

// ---- week grid ---------------------------------------------------------------------------

TEST_F(ScheduleViewTest, WeekCellsFollowTheirSlotsAndBookings) {
    serveDay(dayJson({}));
    // Four bookings with different ends: t1 runs from 13:30 to 15:15 and so covers 13, 14 and 15;
    // t2 runs past midnight; t3 has a start but no end; t4 has an end but no start.
    serveWeek(weekJson({weekDay("2026-03-09", {slot(9, true), slot(10, false, true), slot(11, false, false, R"("")")},
                                {booking(R"("task_id": "t1", "start_at": "2026-03-09T13:30:00Z", "end_at": "2026-03-09T15:15:00Z")"),
                                 booking(R"("task_id": "t2", "start_at": "2026-03-09T23:00:00Z", "end_at": "2026-03-10T01:00:00Z")"),
                                 booking(R"("task_id": "t3", "start_at": "2026-03-09T18:00:00Z")"),
                                 booking(R"("task_id": "t4", "end_at": "2026-03-09T01:00:00Z")")}),
                        weekDay("2026-03-10", {}, {}, "Tue")}));
    show();
    toWeek();
    EXPECT_TRUE(ui->exists(withText("Tue")));
    EXPECT_TRUE(ui->exists(withText("10")));
    tapCell("2026-03-09", 14);  // inside the first booking
    EXPECT_EQ(app.navigationPath->path->back(), Route::taskDetail("t1"));
    // Opening a task pushed it over the grid, so each of these returns to the grid before the next
    // cell is tapped.
    app.navigationPath->popToRoot();
    ui->settle();
    // With no start the booking is taken from 0:00 to its end at 1:00, which covers hour 0 alone.
    tapCell("2026-03-09", 0);  // a booking without a start counts from midnight
    EXPECT_EQ(app.navigationPath->path->back(), Route::taskDetail("t4"));
    app.navigationPath->popToRoot();
    ui->settle();
    tapCell("2026-03-09", 23);  // a booking past midnight still covers its evening
    EXPECT_EQ(app.navigationPath->path->back(), Route::taskDetail("t2"));
    app.navigationPath->popToRoot();
    ui->settle();
    // Hour 10 is booked by its slot but has no booking to open, so the tap does nothing. Hour 16
    // begins after t1 has ended, and t3 without an end covers no hour, so 16 and 18 are sent as
    // toggles.
    for (int hour : {10, 16, 18}) tapCell("2026-03-09", hour);  // booked without booking, after, no end
    EXPECT_EQ(app.navigationPath->path->size(), 0u);
    EXPECT_EQ(app.server->count("POST", hourPath), 2);  // 16 and 18 are free
    EXPECT_FALSE(ui->exists(withKey("schedule.edit_block_title")));
}

// Unlike the day's rows, a week cell's wish is taken from the loaded week, which does not change
// until the reload. Both taps therefore see the hour as not available and ask for true.
TEST_F(ScheduleViewTest, AWeekTapSendsOneChangeAtATimeThenReloadsOnce) {
    serveDay(dayJson({}));
    serveWeek(weekJson({weekDay("2026-03-09", {slot(9, false)})}));
    show();
    toWeek();
    // Counted before the taps, so the check at the end measures just the reloads they cause.
    const int weekLoads = app.server->count("GET", weekPath);
    app.server->hold("POST", hourPath);
    ui->tap(cell("2026-03-09", 9));
    ui->tap(cell("2026-03-09", 9));
    EXPECT_EQ(app.server->count("POST", hourPath), 1);
    app.server->release("POST", hourPath);
    ui->settle();
    EXPECT_EQ(bodies(app.server->requestsTo("POST", hourPath)),
              (std::vector<std::string>{toggleBody("2026-03-09", 9, true), toggleBody("2026-03-09", 9, true)}));
    // One reload after the last change, not one for each.
    EXPECT_EQ(app.server->count("GET", weekPath), weekLoads + 1);
}

// The grid is reloaded after a failure too, since that is where its cells get their state, and the
// reload's success must not wipe out the message about the failed change.
TEST_F(ScheduleViewTest, AFailedWeekChangeStillReloadsAndIsShown) {
    serveDay(dayJson({}));
    serveWeek(weekJson({weekDay("2026-03-09", {slot(9, true)})}));
    show();
    toWeek();
    app.server->onError("POST", hourPath, 500, "server_error", "Could not save", 1);
    ui->tap(cell("2026-03-09", 9));
    EXPECT_EQ(app.server->last("POST", hourPath).body, toggleBody("2026-03-09", 9, false));
    // The load on entering the week and the one after the failed change.
    EXPECT_EQ(app.server->count("GET", weekPath), 2);
    EXPECT_TRUE(ui->exists(withText("Could not save")));
}

TEST_F(ScheduleViewTest, BlockedAndFreeWeekCellsOpenTheBlockSheet) {
    serveDay(dayJson({}));
    // Tuesday is written by hand because weekDay() always puts in a date field, and this case
    // needs a day without one.
    serveWeek(weekJson({weekDay("2026-03-09", {slot(9, false, false, R"("Gym")"), slot(10, true), slot(11, false, true)}),
                        R"({"day_of_week": "Tue", "availability_hours": [{"hour": 9, "available": true, "booked": false}]})"}));
    show();
    toWeek();
    ui->tap(cell("2026-03-09", 9));
    EXPECT_EQ(ui->navigation().titleKey, "schedule.edit_block_title");
    EXPECT_EQ(ui->find(withKey("schedule.block_reason_placeholder")).value(), "Gym");
    EXPECT_TRUE(ui->exists(withText("Mar 9, 2026 \u00B7 9:00\u202FAM") || withText("Mar 9, 2026 \u00B7 9:00 AM")));
    ui->dismissSheet();

    // A long press is the week's way to a new block on a free hour, since a plain tap toggles it.
    ui->longPress(cell("2026-03-09", 10));
    EXPECT_EQ(ui->navigation().titleKey, "schedule.block_time_title");
    ui->tap(withKey("common.cancel"));
    EXPECT_FALSE(ui->exists(withKey("schedule.block_time_title")));

    // Neither a booked hour nor a day without a date may open the sheet: one is taken, the other
    // has no date to block.
    ui->longPress(cell("2026-03-09", 11));  // booked
    ui->longPress(cell("", 9));             // a day without a date
    ui->tap(cell("", 9));
    EXPECT_FALSE(ui->exists(withKey("schedule.block_time_title")));
    EXPECT_EQ(app.server->count("POST", hourPath), 0);
}

TEST_F(ScheduleViewTest, DayColumnsAreAtLeast64PointsWide) {
    serveDay(dayJson({}));
    serveWeek(weekJson({weekDay("2026-03-09", {}), weekDay("2026-03-10", {})}));
    // With the 44 points of the label column taken off, 375 leaves about 47 for each of seven
    // days, which is raised to 64; 600 leaves about 79.4, which is used as it is.
    for (const auto& [width, column] : {std::pair{375.0, 64.0}, std::pair{600.0, (600.0 - 44) / 7}}) {
        SCOPED_TRACE(width);
        show({width, 1900});
        toWeek();
        EXPECT_NEAR(ui->find(cell("2026-03-10", 0)).frame().width, column, 0.01);
        // Neighbouring columns start exactly one width apart, so there is no gap between them.
        EXPECT_NEAR(ui->find(cell("2026-03-10", 0)).frame().x - ui->find(cell("2026-03-09", 0)).frame().x, column, 0.01);
    }
    EXPECT_NEAR(ScheduleView::weekColumnWidth(375), 64, 1e-9);
}

// An answer without "days" is not treated as a failure: the hour labels stand and there are simply
// no columns.
TEST_F(ScheduleViewTest, NoWeekShowsTheHourLabelsWithoutCells) {
    serveDay(dayJson({}));
    serveWeek(R"({})");
    show();
    toWeek();
    EXPECT_TRUE(ui->exists(timeText("11:00", "PM").inside(withIdentifier("schedule.week_grid"))));
    EXPECT_FALSE(ui->exists(containingText("schedule.cell")));
    // The identifier a cell at hour 0 would have with an empty date; none may be drawn in place of
    // real days.
    EXPECT_EQ(ui->count(withIdentifier("schedule.cell..0")), 0u);
}

// "12:00 PM" in caption 2 is wider than the 40 points left of the label
// column: it is drawn smaller on one line; "9:00 AM" keeps its size.
TEST_F(ScheduleViewTest, WeekHourLabelsStayOnOneLineInTheirColumn) {
    serveDay(dayJson({}));
    serveWeek(weekJson({weekDay("2026-03-09", {})}));
    show();
    toWeek();
    // Kept in a local because the pointer picked out below refers into it.
    const auto list = ui->drawList();
    const platform::ui::FixedTextMeasurer measurer;
    for (const auto& [hour, shrunk] : {std::pair{9, false}, std::pair{12, true}, std::pair{23, true}}) {
        const std::string label = ScheduleViewModel::hourLabel(hour);
        SCOPED_TRACE(label);
        const platform::ui::DrawCommand* drawn = nullptr;
        // Goes through the whole list and keeps the last match.
        for (const auto& c : list)
            if (c.kind == platform::ui::DrawCommand::Kind::text && c.text == label) drawn = &c;
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->font.size < Font::caption2.size, shrunk);
        EXPECT_LE(drawn->rect.maxX(), ScheduleView::weekLabelWidth - 4);
        // Measures again with the font, width and line limit that were really drawn, to show that
        // the smaller size is enough to fit the text on one line and not merely that it shrank.
        const auto fitted = measurer.measure(label, drawn->font, drawn->rect.width, drawn->lineLimit);
        EXPECT_EQ(fitted.lines, 1);
        EXPECT_FALSE(fitted.truncated);
    }
}

// ---- block sheet ---------------------------------------------------------------------------

TEST_F(ScheduleViewTest, BlockingTrimsTheReasonAndLeavesOutABlankOne) {
    // Only the ends are trimmed: the two spaces between the words stay. A reason made of blanks is
    // left out of the body altogether and is not sent as an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"  Dentist  appointment \n", R"({"date":"2026-03-09","hour":7,"reason":"Dentist  appointment"})"},
        {" \n  ", R"({"date":"2026-03-09","hour":7})"},
    };
    for (const auto& [typed, sent] : cases) {
        SCOPED_TRACE(typed);
        serveDay(dayJson({}));
        show();
        ui->tap(blockButton(7));
        ui->typeText(withKey("schedule.block_reason_placeholder"), typed);
        // The search is limited to the top layer so that the tap goes to the sheet's own button
        // and not to the screen under it.
        ui->tap(withKey("schedule.block_with_reason").inTopLayer());
        EXPECT_EQ(app.server->last("POST", blockPath).body, sent);
        EXPECT_FALSE(ui->exists(withKey("schedule.block_time_title")));
        EXPECT_EQ(lastDayAsked(), "2026-03-09");
    }
}

// A refused block must lose nothing: the sheet stays open with the message and the typed text, the
// button works again for another try, and the schedule behind is not reloaded because nothing
// changed.
TEST_F(ScheduleViewTest, AFailedBlockKeepsTheSheetAndTheText) {
    serveDay(dayJson({}));
    show();
    ui->tap(blockButton(7));
    ui->typeText(withKey("schedule.block_reason_placeholder"), "Gym");
    app.server->onError("POST", blockPath, 400, "invalid", "Hour is in the past", 1);
    // Taken just before the attempt, so the later check sees a reload caused by it and by nothing
    // else.
    const int dayLoads = app.server->count("GET", dayPath);
    ui->tap(withKey("schedule.block_with_reason").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Hour is in the past").inTopLayer()));
    EXPECT_EQ(ui->find(withKey("schedule.block_reason_placeholder")).value(), "Gym");
    EXPECT_TRUE(ui->find(withKey("schedule.block_with_reason").inTopLayer()).isEnabled());
    EXPECT_EQ(app.server->count("GET", dayPath), dayLoads);

    // A fresh opening starts from its own hour and no error.
    ui->dismissSheet();
    ui->tap(blockButton(8));
    // Neither the text nor the message of the closed sheet may turn up in the next one.
    EXPECT_EQ(ui->find(withKey("schedule.block_reason_placeholder")).value(), "");
    EXPECT_FALSE(ui->exists(withText("Hour is in the past")));
}

// Saving and removing go to the same path with the same body shape, POST for one and DELETE for
// the other. Each is followed by a reload of the week, since that is the mode the sheet was opened
// from.
TEST_F(ScheduleViewTest, EditingABlockInTheWeekSavesOrRemovesItAndReloadsTheWeek) {
    serveDay(dayJson({}));
    serveWeek(weekJson({weekDay("2026-03-09", {slot(9, false, false, R"("Gym")")})}));
    show();
    toWeek();
    ui->tap(cell("2026-03-09", 9));
    // Emptying the field and saving keeps the hour blocked but without a reason; it does not
    // remove the block.
    ui->clearText(withKey("schedule.block_reason_placeholder"));
    // Held so that the test can see the sheet close on the save's own answer, while the reload is
    // still open.
    app.server->hold("GET", weekPath);
    ui->tap(withKey("common.save_changes"));
    EXPECT_EQ(app.server->last("POST", blockPath).body, R"({"date":"2026-03-09","hour":9})");
    EXPECT_FALSE(ui->exists(withKey("schedule.edit_block_title")));  // closed before the reload's answer
    app.server->release("GET", weekPath);
    ui->settle();
    EXPECT_EQ(app.server->count("GET", weekPath), 2);
    EXPECT_EQ(app.server->count("GET", dayPath), 1);

    // The scripted week has not changed, so the cell comes back blocked and a tap opens the edit
    // sheet again.
    ui->tap(cell("2026-03-09", 9));
    app.server->hold("DELETE", blockPath);
    ui->tap(withKey("schedule.remove_block"));
    // While the removal is on its way the save button is busy too, so the two cannot overlap.
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress).inTopLayer()), 2u);  // both buttons busy
    app.server->release("DELETE", blockPath);
    ui->settle();
    EXPECT_EQ(app.server->last("DELETE", blockPath).body, R"({"date":"2026-03-09","hour":9})");
    EXPECT_EQ(app.server->count("GET", weekPath), 3);
}

// ---- availability range picker -----------------------------------------------------------

TEST_F(ScheduleViewTest, SetAvailableSendsEachHourOfTheRangeInTurnThenReloadsOnce) {
    serveDay(dayJson({}));
    show();
    EXPECT_TRUE(ui->exists(withKey("schedule.starts_at")));
    // The picker opens on 9:00 to 5:00 PM, and the requests expected below follow from these two
    // values.
    EXPECT_TRUE(ui->find(withIdentifier("schedule.start_stepper")).text().find("9:00") != std::string::npos);
    EXPECT_TRUE(ui->find(withIdentifier("schedule.end_stepper")).text().find("5:00") != std::string::npos);
    app.server->hold("POST", hourPath);
    ui->tap(withKey("schedule.set_available_btn"));
    // The hours are sent as a chain, each after the answer to the one before, so the held first
    // call keeps the other seven back.
    EXPECT_EQ(app.server->count("POST", hourPath), 1);  // one at a time
    app.server->release("POST", hourPath);
    ui->settle();
    std::vector<std::string> expected;
    // The end is not part of the range: 9 to 17 gives the eight hours 9 to 16.
    for (int hour = 9; hour < 17; ++hour) expected.push_back(toggleBody("2026-03-09", hour, true));
    EXPECT_EQ(bodies(app.server->requestsTo("POST", hourPath)), expected);
    // The opening load and a single reload after the whole range, however many hours it had.
    EXPECT_EQ(app.server->count("GET", dayPath), 2);
}

TEST_F(ScheduleViewTest, TheRangeEndsAtMidnightAndAnEmptyRangeSendsNothing) {
    serveDay(dayJson({}));
    show();
    // 13 steps up from 9 make 22, and 7 steps up from 17 make 24, the midnight that closes the
    // day; it has its own wording because there is no hour 24.
    for (int i = 0; i < 13; ++i) ui->increment(withIdentifier("schedule.start_stepper"));
    for (int i = 0; i < 7; ++i) ui->increment(withIdentifier("schedule.end_stepper"));
    EXPECT_TRUE(ui->exists(withKey("schedule.end_midnight")));
    ui->tap(withKey("schedule.clear_btn"));
    // Clearing sends the same request as setting, with false, for 22 and 23.
    EXPECT_EQ(bodies(app.server->requestsTo("POST", hourPath)),
              (std::vector<std::string>{toggleBody("2026-03-09", 22, false), toggleBody("2026-03-09", 23, false)}));

    // 14 steps down from 24 give an end of 10, before the start of 22. That range is empty, not
    // one that runs past midnight: the button is off and a tap on clear leaves the count at 2.
    for (int i = 0; i < 14; ++i) ui->decrement(withIdentifier("schedule.end_stepper"));  // end 10, start 22
    EXPECT_FALSE(ui->find(withKey("schedule.set_available_btn")).isEnabled());
    ui->tap(withKey("schedule.clear_btn"));
    EXPECT_EQ(app.server->count("POST", hourPath), 2);
    // 22 steps down bring the start to 0, shown as 12:00.
    for (int i = 0; i < 22; ++i) ui->decrement(withIdentifier("schedule.start_stepper"));
    EXPECT_TRUE(ui->find(withIdentifier("schedule.start_stepper")).text().find("12:00") != std::string::npos);
}

TEST_F(ScheduleViewTest, AFailedHourOfARangeDoesNotStopItAndIsReported) {
    serveDay(dayJson({}));
    show();
    // Added first and therefore used last of the three: it answers the two hours after the failed
    // one, and then the standing answer from SetUp takes the rest.
    app.server->onData("POST", hourPath, R"({"saved": true})", 2);
    app.server->onError("POST", hourPath, 500, "server_error", "Nope", 1);
    // Newest rule first: two successes, then the failure, then the default.
    app.server->onData("POST", hourPath, R"({"saved": true})", 2);
    ui->tap(withKey("schedule.set_available_btn"));
    // All eight hours are sent although the third, hour 11, fails.
    EXPECT_EQ(app.server->count("POST", hourPath), 8);
    EXPECT_EQ(app.server->count("GET", dayPath), 2);
    // The general message appears instead of the server's "Nope", and it survives the reload that
    // follows the range.
    EXPECT_TRUE(ui->exists(withText("Some hours could not be updated.")));
}

// ---- formatters and derived state --------------------------------------------------------

TEST(ScheduleFormatting, PrivacyNames) {
    // Two words or more give the first word and the initial of the last. A single word comes back
    // untouched, spaces included. The initial is a whole character and not a byte, as "É" takes
    // two bytes in UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"Mary Ann Smith", "Mary S."}, {"  Ada   Lovelace ", "Ada L."}, {"Cher", "Cher"}, {" Cher ", " Cher "}, {"", ""},
        {"Zoë Émile", "Zoë É."},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(ScheduleViewModel::privacyName(name), shown) << name;
}

// Texts that do not read have harmless results: a time of day becomes minute 0, which puts a
// booking at the top of the timeline, and the formatters hand the text back as it came.
TEST(ScheduleFormatting, UnreadableTextsFallBack) {
    LocaleScope locale("en_US", "UTC");
    EXPECT_EQ(ScheduleViewModel::minuteOfDay(std::nullopt), 0);
    EXPECT_EQ(ScheduleViewModel::minuteOfDay(std::string("later")), 0);
    // Fractions of a second are accepted and do not count: 9 × 60 + 30 is 570.
    EXPECT_EQ(ScheduleViewModel::minuteOfDay(std::string("2026-03-09T09:30:00.250Z")), 570);
    EXPECT_EQ(ScheduleViewModel::formatTime("later"), "later");
    EXPECT_EQ(ScheduleViewModel::localizedDate("next week"), "next week");
    EXPECT_EQ(ScheduleViewModel::localizedDate("2026-03-02"), "Mar 2, 2026");
}

TEST(ScheduleFormatting, DateKeysUseWesternDigitsWhateverTheLocale) {
    // Arabic as used in Egypt writes dates with its own digits, which must not get into a date
    // key. Tokyo is nine hours ahead, so 16:00 UTC on the 8th is already 1:00 on the 9th there.
    LocaleScope locale("ar_EG", "Asia/Tokyo");
    EXPECT_EQ(ScheduleViewModel::formatDate(at("2026-03-08T16:00:00Z")), "2026-03-09");
}

TEST(ScheduleFormatting, WeekCellStates) {
    LocaleScope locale("en_US", "UTC");
    ScheduleWeekDay day;
    // Each slot is hour, available, booked and block reason. Three of the four say available, but
    // hour 10 is also booked and hour 11 carries an empty reason, and each of those outweighs it.
    day.availabilityHours = std::vector<HourSlot>{{9, true, false, std::nullopt}, {10, true, true, std::nullopt},
                                                  {11, true, false, std::string("")}, {12, false, false, std::nullopt}};
    // Starts and ends within the hour, so it touches both 13 and 14; an hour counts as booked even
    // when it is covered in part.
    ScheduleBooking late;
    late.startAt = "2026-03-09T13:30:00Z";
    late.endAt = "2026-03-09T14:15:00Z";
    ScheduleBooking exact;
    exact.startAt = "2026-03-09T16:00:00Z";
    exact.endAt = "2026-03-09T17:00:00Z";
    day.bookings = std::vector<ScheduleBooking>{late, exact};
    struct Case {
        int hour;
        bool booked, blocked, available;
        std::size_t bookings;
    };
    // Hour 10 is booked by its slot alone and so has no bookings to list. The booking from 16:00
    // to 17:00 takes 16 but leaves 17 free, as an end on the hour does not reach into it. Hours
    // without a slot are not available.
    const Case cases[] = {{9, false, false, true, 0},  {10, true, false, false, 0}, {11, false, true, false, 0},
                          {12, false, false, false, 0}, {13, true, false, false, 1}, {14, true, false, false, 1},
                          {15, false, false, false, 0}, {16, true, false, false, 1}, {17, false, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        const auto state = ScheduleViewModel::weekHourState(day, c.hour);
        EXPECT_EQ(state.booked, c.booked);
        EXPECT_EQ(state.blocked, c.blocked);
        EXPECT_EQ(state.available, c.available);
        EXPECT_EQ(state.bookings.size(), c.bookings);
    }
}

// A booking past midnight covers the evening it starts on and, listed under
// the next day too, that day's early hours; neither hour is free to toggle.
TEST(ScheduleFormatting, ABookingPastMidnightMarksItsHoursOnBothDays) {
    // The zone decides the days here: in UTC the whole booking lies on the 10th, while in Toronto
    // it crosses midnight.
    LocaleScope locale("en_US", "America/Toronto");
    ScheduleBooking night;
    night.startAt = "2026-03-10T03:00:00Z";  // 23:00 on the 9th in Toronto
    night.endAt = "2026-03-10T05:00:00Z";    // 01:00 on the 10th
    night.taskId = "t1";
    struct Case {
        const char* date;  // the day the booking is listed under; none: its start's day
        std::vector<int> booked;
    };
    // The same booking gives hour 23 under the 9th and hour 0 under the 10th. With no date on the
    // day, the date of the booking's start is used, so the result equals that for the 9th.
    const Case cases[] = {{"2026-03-09", {23}}, {"2026-03-10", {0}}, {nullptr, {23}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date ? c.date : "no date");
        ScheduleWeekDay day;
        if (c.date) day.date = std::string(c.date);
        // Both hours claim to be available, so the check below shows that the booking overrides
        // the slot.
        day.availabilityHours = std::vector<HourSlot>{{23, true, false, std::nullopt}, {0, true, false, std::nullopt}};
        day.bookings = std::vector<ScheduleBooking>{night};
        std::vector<int> booked;
        for (int hour = 0; hour < 24; ++hour) {
            const auto state = ScheduleViewModel::weekHourState(day, hour);
            if (state.booked) booked.push_back(hour);
            if (state.booked) EXPECT_FALSE(state.available) << hour;
        }
        EXPECT_EQ(booked, c.booked);
    }
    // The span is counted in minutes from the start of the given day, so an end on the next day
    // goes past 1440: 1:00 becomes 25 × 60, or 1500. This keeps the end after the start, which a
    // plain time of day would not.
    const auto [start, end] = ScheduleViewModel::bookingSpan(night, std::string("2026-03-09"));
    EXPECT_EQ(start, 23 * 60);
    EXPECT_EQ(end, 25 * 60);
}
