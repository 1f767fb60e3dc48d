// The helper schedule screen: today and tomorrow loaded one after the other,
// the price from the loaded rates, changing the day, and the booking's status
// with the way to its task.

#include "Tundo/Offers/HelperScheduleView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const char* schedulePath = "/api/schedule/helper/h1";
const char* bookPath = "/api/schedule/helper/h1/book";

// `extra` is spliced in as further members of the object, so it is passed without braces or a
// leading comma: day({9}, R"("hourly_rate": 50)") gives one open hour 9 followed by the rate. An
// empty list gives a day with no hour listed.
std::string day(const std::vector<int>& available, const std::string& extra = "") {
    std::string list;
    for (int h : available) list += (list.empty() ? "" : ",") + std::string(R"({"hour": )") + std::to_string(h) + R"(, "available": true, "booked": false})";
    return R"({"availability_hours": [)" + list + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

class HelperScheduleViewTest : public ::testing::Test {
protected:
    // The tests compare money texts, clock times, the tz query and UTC instants, so locale and
    // time zone are fixed here. Members are destroyed in reverse order: the screen goes first,
    // then the harness it runs on, and the locale last.
    LocaleScope locale{"en_US", "America/Toronto"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override { app.signIn(); }
    // The single-use answer is taken before the standing one, although it is registered second.
    // The first request gets `today` and every later one gets `tomorrow`, including both requests
    // that follow a change of day.
    void serve(const std::string& today, const std::string& tomorrow) {
        app.server->onData("GET", schedulePath, tomorrow);
        app.server->onData("GET", schedulePath, today, 1);
    }
    void open() {
        ui = app.show(SheetHost([] { return View(HelperScheduleView("h1", "Mia", std::nullopt)); }));
        ui->settle();
    }
    // The button's key depends on the loaded instant_book flag, so this matches either key and
    // works for both kinds of day.
    Element submit() { return ui->find(withKey("schedule_send_offer") || withKey("schedule_instant_book")); }
    void tapHour(int h) { ui->tap(withIdentifier("hour-" + std::to_string(h))); }
    std::string amount() { return ui->find(withKey("schedule_amount_currency")).value(); }
};

} // namespace

TEST_F(HelperScheduleViewTest, OpensOnTodayAndAsksForTodayThenTomorrow) {
    serve(day({14}), day({}));
    open();
    auto asked = app.server->requestsTo("GET", schedulePath);
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].query, (std::map<std::string, std::string>{{"date", "2026-06-15"}, {"view", "day"}, {"tz", "America/Toronto"}}));
    EXPECT_EQ(asked[1].query.at("date"), "2026-06-16");
    EXPECT_EQ(ui->navigation().title, "Book Mia");
    EXPECT_EQ(ui->find(withKey("schedule_amount_currency")).text().empty(), true);
    EXPECT_TRUE(ui->exists(withText("Amount (CAD)")) || ui->exists(withKey("schedule_amount_currency")));
    EXPECT_FALSE(submit().isEnabled());
    EXPECT_TRUE(ui->exists(withKey("schedule_send_offer")));
    // Locale data differs between versions in the space before AM and PM: a narrow no-break space
    // or a plain one. Either is accepted.
    EXPECT_TRUE(ui->exists(withText("Night (11:00\u202FPM \u2013 6:00\u202FAM)")) || ui->exists(withText("Night (11:00 PM \u2013 6:00 AM)")));
}

TEST_F(HelperScheduleViewTest, TheLoadedRateAndMinimumPriceTheRun) {
    serve(day({14, 15, 16}, R"("hourly_rate": 25, "instant_book": true)"), day({}));
    open();
    tapHour(14);
    EXPECT_EQ(amount(), "25");
    // A second tap extends the run from the first hour and takes in the hours between: 14, 15 and
    // 16 make 3 hours, and 3 × 25 = 75.
    tapHour(16);
    EXPECT_EQ(amount(), "75");
    EXPECT_TRUE(ui->exists(containingText("(3h)")));
    EXPECT_TRUE(ui->exists(withKey("schedule_instant_book")));
    EXPECT_TRUE(submit().isEnabled());
    // Without a minimum an emptied field shows nothing, a zero the error line.
    ui->clearText(withKey("schedule_amount_currency"));
    EXPECT_FALSE(ui->exists(withKey("schedule_amount_positive_error")));
    EXPECT_FALSE(submit().isEnabled());
    ui->typeText(withKey("schedule_amount_currency"), "0");
    EXPECT_TRUE(ui->exists(withKey("schedule_amount_positive_error")));
    EXPECT_FALSE(submit().isEnabled());
}

TEST_F(HelperScheduleViewTest, ABookingShowsItsStatusAndOpensItsTaskOnTheAppsStack) {
    serve(day({22, 23}), day({0, 1}));
    app.server->onData("POST", bookPath, R"({"booking_status": "pending_payment", "task_id": "t7"})");
    open();
    tapHour(22);
    tapHour(1);
    ui->typeText(withKey("schedule_message_to_helper"), "Gate code 12");
    ui->tap(withKey("schedule_send_offer"));
    // The run crosses midnight: hours 22 and 23 of June 15, then 0 and 1 of June 16. Toronto is
    // four hours behind UTC in June, so 22:00 becomes 02:00Z on the 16th, and the end of hour 1,
    // 02:00 local, becomes 06:00Z. The day's answer carries no rate, so the amount uses the
    // fallback of 30: 4 × 30 = 120.
    EXPECT_EQ(app.server->last("POST", bookPath).body,
              R"({"start_at":"2026-06-16T02:00:00Z","end_at":"2026-06-16T06:00:00Z","message":"Gate code 12","comp":{"mode":"fixed","amount":120,"currency":"CAD"},"tz":"America/Toronto"})");
    EXPECT_TRUE(ui->exists(withText("Booking: Pending_payment")));
    // One screen books once: new hours do not enable it again.
    tapHour(22);
    EXPECT_FALSE(submit().isEnabled());
    ui->scrollTo(withKey("schedule_booking_view_task"));
    ui->tap(withKey("schedule_booking_view_task"));
    // The route lands on the app's own path, not inside the sheet, and the sheet has to close for
    // the task to be seen.
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::taskDetail("t7")}));
    EXPECT_TRUE(ui->exists(withText("sheet closed")));
}

TEST_F(HelperScheduleViewTest, ABookingWithoutStatusOrTaskReadsBooked) {
    serve(day({9}), day({}));
    app.server->onData("POST", bookPath, "{}");
    open();
    tapHour(9);
    ui->tap(withKey("schedule_send_offer"));
    EXPECT_TRUE(ui->exists(withText("Booking: Booked")));
    EXPECT_FALSE(ui->exists(withKey("schedule_booking_view_task")));
}

TEST_F(HelperScheduleViewTest, AnotherDayClearsTheSelectionKeepsTheTextsAndLoadsAgain) {
    serve(day({9}), day({}));
    open();
    tapHour(9);
    ui->typeText(withKey("schedule_message_to_helper"), "Hi");
    ui->setDate(withKey("schedule_date"), platform::localDateTime(2026, 6, 20, 12, 0, 0));
    auto asked = app.server->requestsTo("GET", schedulePath);
    // Each change of day sends two requests, for the chosen day and the one after it, on top of
    // the two from opening: 4 here and 6 after the next change.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2].query.at("date"), "2026-06-20");
    EXPECT_EQ(asked[3].query.at("date"), "2026-06-21");
    // The amount of the former one-hour selection stays in the field, yet the button is disabled
    // because no hours are selected any more.
    EXPECT_EQ(amount(), "30");
    EXPECT_EQ(ui->find(withKey("schedule_message_to_helper")).value(), "Hi");
    EXPECT_FALSE(submit().isEnabled());
    // Earlier days cannot be chosen.
    ui->setDate(withKey("schedule_date"), platform::localDateTime(2026, 6, 1, 12, 0, 0));
    asked = app.server->requestsTo("GET", schedulePath);
    ASSERT_EQ(asked.size(), 6u);
    // June 1 is before the harness's today, so the choice is raised to June 15 and the load runs
    // for that day.
    EXPECT_EQ(asked[4].query.at("date"), "2026-06-15");
}

TEST_F(HelperScheduleViewTest, AFailedBookingShowsTheServersMessageAsItCame) {
    serve(day({9}), day({}));
    app.server->onError("POST", bookPath, 422, "invalid", "past_slot");
    open();
    tapHour(9);
    ui->tap(withKey("schedule_send_offer"));
    EXPECT_TRUE(ui->exists(withText("past_slot")));
    // A failure keeps the selected hour and leaves the button usable for another try, unlike a
    // successful booking.
    EXPECT_TRUE(submit().isEnabled());
}

TEST(HelperScheduleStatus, EachWordIsCapitalised) {
    // Words are divided at spaces alone, so the part after an underscore stays small; letters
    // after a word's first are lowered, as PENDING shows.
    const std::pair<const char*, const char*> cases[] = {
        {"confirmed", "Confirmed"}, {"PENDING offer", "Pending Offer"}, {"pending_payment", "Pending_payment"}};
    for (const auto& [status, shown] : cases) EXPECT_EQ(HelperScheduleView::capitalizedWords(status), shown);
}

TEST_F(HelperScheduleViewTest, ADayChosenWhileLoadingShowsOnlyThatDaysSchedule) {
    app.server->onData("GET", schedulePath, day({9}, R"("hourly_rate": 50)"));
    app.server->onData("GET", schedulePath, day({9}, R"("hourly_rate": 10)"), 1);
    app.server->hold("GET", schedulePath);
    open();
    ui->setDate(withKey("schedule_date"), platform::localDateTime(2026, 6, 20, 12, 0, 0));
    // The first day's answer (rate 10) arrives after the second day was chosen.
    for (int i = 0; i < 4 && app.server->heldCount() > 0; ++i) {
        app.server->release("GET", schedulePath);
        ui->settle();
    }
    tapHour(9);
    // One hour costs exactly the rate, so 50 proves the second day's answer is in use; 10 would
    // mean the late answer had overwritten it.
    EXPECT_EQ(amount(), "50");
}
