// The bookable week of a helper's profile: the week asked for, the rows and
// cells, taps on free hours, and stepping between weeks.

#include "Tundo/Schedule/DoerScheduleSection.h"

#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The "h1" at the end is the helper id that show() hands to the section, so the two must change
// together or the scripted answers no longer match the request.
const char* schedulePath = "/api/schedule/helper/h1";

// Holds the arguments of one booking callback in the order the section passes them, so a test can
// check a tap after it has happened.
struct Tap {
    std::string date;
    int hour;
    std::optional<double> rate, minimum;
    bool instant;
};

class DoerScheduleSectionTest : public ::testing::Test {
protected:
    // Set up before the app and torn down after it, because members are built in order of
    // declaration; the week's Monday and the tz in the query both depend on this zone.
    LocaleScope locale{"en_US", "America/Toronto"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    // Shared with the callback, which keeps its own pointer, so the list stays valid for as long
    // as the screen or the test still needs it.
    std::shared_ptr<std::vector<Tap>> taps = std::make_shared<std::vector<Tap>>();

    void SetUp() override {
        // Wednesday 16 December 2026, noon in Toronto.
        app.runtime.loop().setWallTime(std::chrono::system_clock::time_point(std::chrono::seconds(1797440400)));
        app.signIn();
    }
    // Rate and minimum stand for the host's own terms, which the section falls back on when the
    // loaded week brings none. Scripted answers have to be in place before this call, since
    // showing the section starts the first load.
    void show(std::optional<double> rate = 40, std::optional<double> minimum = std::nullopt) {
        // A local copy lets the lambda capture the pointer itself and not the fixture.
        auto list = taps;
        ui = app.show(ScrollView(View(DoerScheduleSection("h1", rate, minimum,
                                                          [list](const std::string& d, int h, std::optional<double> r,
                                                                 std::optional<double> m, bool i) { list->push_back({d, h, r, m, i}); }))));
        ui->settle();
    }
};

// Builds the server's answer for a week. The extra text lands beside "days" at the top level,
// which is where the week's own terms belong; when it is empty no comma is written, so the JSON
// stays valid.
std::string week(const std::string& days, const std::string& extra = "") {
    return R"({"days": [)" + days + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

} // namespace

TEST_F(DoerScheduleSectionTest, AsksForTheWeekOfTheCurrentMondayAndShowsItsUsedHours) {
    app.server->onData("GET", schedulePath,
                       week(R"({"date": "2026-12-14", "day_of_week": "Mon", "availability_hours": [)"
                            R"({"hour": 9, "available": true, "booked": false}, {"hour": 2, "available": true, "booked": false},)"
                            R"({"hour": 10, "available": false, "booked": false}]},)"
                            R"({"date": "2026-12-15", "day_of_week": "Tue", "availability_hours": [{"hour": 13, "available": false, "booked": true}]})"));
    // Holding the answer keeps the load open, so the loading text can be seen before any data
    // arrives.
    app.server->hold("GET", schedulePath);
    show();
    EXPECT_TRUE(ui->exists(withKey("common.loading")));
    app.server->release("GET", schedulePath);
    ui->settle();
    // The clock stands on Wednesday the 16th, yet the date asked for is Monday the 14th: the
    // section goes back to the start of the week before it asks.
    EXPECT_EQ(app.server->last("GET", schedulePath).query,
              (std::map<std::string, std::string>{{"date", "2026-12-14"}, {"view", "week"}, {"tz", "America/Toronto"}}));
    EXPECT_TRUE(ui->exists(withText("Dec 14 \u2013 Dec 20, 2026")));
    EXPECT_TRUE(ui->exists(withText("Mon")));
    EXPECT_TRUE(ui->exists(withText("15")));
    // Rows: 9, 13 and, last, 2 (hours after midnight come after the evening).
    auto nine = ui->find(withText("9:00\u202FAM") || withText("9:00 AM")).frame();
    auto one = ui->find(withText("1:00\u202FPM") || withText("1:00 PM")).frame();
    // Hour 2 is the smallest number but has to be drawn lowest, so sorting the rows by plain hour
    // would fail the two comparisons below.
    auto two = ui->find(withText("2:00\u202FAM") || withText("2:00 AM")).frame();
    EXPECT_LT(nine.y, one.y);
    EXPECT_LT(one.y, two.y);
    // Hour 10 is in the answer but is neither free nor booked on any day, so it gets no row.
    EXPECT_FALSE(ui->exists(withText("10:00\u202FAM") || withText("10:00 AM")));
    // Tuesday's hour 13 is not available but is booked, and that alone is enough to give it a row
    // and a booked mark.
    EXPECT_TRUE(ui->exists(withKey("schedule_booked")));
}

// Two rules together: a cell books only when it is available, not booked and has a date, and the
// terms sent with it are taken from the week first and from the host second, each value on its
// own.
TEST_F(DoerScheduleSectionTest, OnlyFreeCellsBookAndTheWeeksTermsComeFirst) {
    app.server->onData("GET", schedulePath,
                       week(R"({"date": "2026-12-14", "availability_hours": [)"
                            R"({"hour": 9, "available": true, "booked": false}, {"hour": 10, "available": true, "booked": true}]},)"
                            R"({"availability_hours": [{"hour": 9, "available": true, "booked": false}]})",
                            R"("rate_minimum": 60, "instant_book": true)"));
    // The minimum of 10 is there to lose against the week's 60, while the rate of 40 has no rival
    // in the answer and must come through.
    show(40, 10);
    ui->tap(withIdentifier("slot-2026-12-14-9"));
    // This slot says both available and booked; booked wins.
    ui->tap(withIdentifier("slot-2026-12-14-10"));  // booked
    // With no date the identifier has nothing between its two dashes. The cell is still drawn, but
    // a booking could not name its day, so the tap reports nothing.
    ui->tap(withIdentifier("slot--9"));              // a day without a date
    // Stops the test here if the count is wrong, since the lines below read the first element.
    ASSERT_EQ(taps->size(), 1u);
    EXPECT_EQ((*taps)[0].date, "2026-12-14");
    EXPECT_EQ((*taps)[0].hour, 9);
    EXPECT_EQ((*taps)[0].rate, 40);      // the week has none: the host's
    EXPECT_EQ((*taps)[0].minimum, 60);   // the week's own
    EXPECT_TRUE((*taps)[0].instant);
}

// A week can list hours and still count as empty: what matters is whether one of them is free or
// booked, not whether the list has entries.
TEST_F(DoerScheduleSectionTest, AWeekWithoutFreeOrBookedHoursShowsTheEmptyState) {
    app.server->onData("GET", schedulePath, week(R"({"date": "2026-12-14", "availability_hours": [{"hour": 9, "available": false, "booked": false}]})"));
    show();
    EXPECT_TRUE(ui->exists(withKey("schedule.no_slots_title")));
}

TEST_F(DoerScheduleSectionTest, WeeksStepForwardFreelyAndBackOnlyToTheCurrentOne) {
    // An answer with no days at all still leaves the week buttons in place, so navigation does not
    // depend on the content.
    app.server->onData("GET", schedulePath, week(""));
    show();
    EXPECT_FALSE(ui->find(withLabel("Previous week")).isEnabled());
    for (int i = 0; i < 3; ++i) ui->tap(withLabel("Next week"));
    // Three steps of seven days from 14 December pass the 21st and the 28th and reach 4 January,
    // across the year's end.
    EXPECT_EQ(app.server->last("GET", schedulePath).query.at("date"), "2027-01-04");
    EXPECT_TRUE(ui->find(withLabel("Previous week")).isEnabled());
    // One tap more than there are weeks to go back. The fourth finds the button disabled at the
    // current week and must not send a request.
    for (int i = 0; i < 4; ++i) ui->tap(withLabel("Previous week"));
    EXPECT_EQ(app.server->last("GET", schedulePath).query.at("date"), "2026-12-14");
    // One opening load, three steps forward and three back; an eighth request would mean that the
    // last tap got through.
    EXPECT_EQ(app.server->count("GET", schedulePath), 7);
}

TEST_F(DoerScheduleSectionTest, AFailureReplacesTheGridUntilTheNextWeekLoads) {
    app.server->onData("GET", schedulePath, week(R"({"date": "2026-12-14", "availability_hours": [{"hour": 9, "available": true, "booked": false}]})"));
    show();
    ASSERT_TRUE(ui->exists(withIdentifier("slot-2026-12-14-9")));
    // The final 1 limits the error to one request, after which the earlier rule answers again.
    // That is how the step back below can succeed.
    app.server->onError("GET", schedulePath, 500, "server_error", "Week unavailable", 1);
    ui->tap(withLabel("Next week"));
    EXPECT_TRUE(ui->exists(withText("Week unavailable")));
    // The old week's cells have to go along with the failure, or a tap could book an hour of a
    // week that is no longer the one selected.
    EXPECT_FALSE(ui->exists(withIdentifier("slot-2026-12-14-9")));
    ui->tap(withLabel("Previous week"));
    // A successful load clears the message as well as bringing the grid back.
    EXPECT_FALSE(ui->exists(withText("Week unavailable")));
    EXPECT_TRUE(ui->exists(withIdentifier("slot-2026-12-14-9")));
}

// Checks startOfWeek at its edges: a Sunday belongs to the week that began six days earlier, and
// Monday at 0:00 already belongs to its own week.
TEST(DoerScheduleWeek, StartsOnMondayMidnightLocal) {
    // The zone matters for the last case: 0:00 on Monday in Toronto is 5:00 UTC, and the result is
    // read back in local fields below.
    LocaleScope zone{std::nullopt, "America/Toronto"};
    using std::chrono::seconds;
    const std::pair<long long, const char*> cases[] = {
        {1797440400, "2026-12-14"},  // Wednesday
        {1797156000, "2026-12-07"},  // Sunday 13 December, 5 AM local
        {1797224400, "2026-12-14"},  // Monday 14 December, 0:00 local
    };
    for (const auto& [when, monday] : cases) {
        SCOPED_TRACE(monday);
        auto start = DoerScheduleSection::startOfWeek(std::chrono::system_clock::time_point(seconds(when)));
        auto fields = platform::localDateFields(start);
        char key[16];
        std::snprintf(key, sizeof key, "%04d-%02d-%02d", fields.year, fields.month, fields.day);
        EXPECT_EQ(std::string(key), monday);
        EXPECT_EQ(fields.hour, 0);
        // Monday is 2 in these fields, unlike ScheduleCalendar::weekdayIndex, where Monday is 0.
        EXPECT_EQ(fields.weekday, 2);
    }
}
