// A poster and a helper doing business on two devices, every figure and time
// read off the screens that show it: an hourly job from request to final
// charge, a counter-offer on an hourly offer, a proposed time with minutes, a
// request accepted on a task with a time slot, a task with a budget range
// in both people's lists, a job at a price from the ask for a card to its
// completion charge, and the helper's count of jobs on the earnings.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Agreements/HourlyBilling.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"

#include <chrono>
#include <regex>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

// A moment `days` from now at hh:mm on the device's clock, as the server
// writes it (UTC).
std::string localMoment(int days, int hour, int minute) {
    const auto day = platform::localDateFields(std::chrono::system_clock::now() + std::chrono::hours(24 * days));
    return platform::formatDate(platform::localDateTime(day.year, day.month, day.day, hour, minute, 0), "yyyy-MM-dd'T'HH:mm:ss'Z'",
                                "en_US_POSIX", "UTC");
}

// The moment as the task and job screens read it.
std::string shownMoment(const std::string& iso) {
    return platform::formatDate(*parseISO8601Date(iso), platform::DateStyle::medium, platform::DateStyle::shortStyle);
}

std::string postTask(EndToEndApp& app, const std::string& paula, const std::string& fields) {
    const auto posted = app.call("POST", "/api/tasks", R"({"approx_area":"Portland",)" + fields + "}", paula);
    EXPECT_EQ(posted.status, 200) << posted.body;
    return jsonText(posted.body, "task_id");
}

// The screen's notice, shown as an alert, read and closed.
void closeNotice(Device& device) {
    device.ui.waitUntilIdle();
    if (device.ui.alert()) device.ui.chooseAlertAction("OK");
    device.ui.waitUntilIdle();
}

// Hector asks to do the task from its page.
void request(Device& hector, const std::string& taskId, const std::string& amount) {
    hector.open(Route::taskDetail(taskId));
    hector.waitFor(button("Request this task"));
    hector.ui.replaceText(withKey("task.your_asking_amount"), amount);
    hector.ui.tap(hector.onTop(button("Request this task")));
    hector.waitFor(containingText("Request sent"));
    closeNotice(hector);
}

// Paula accepts the one request on her task's page.
void acceptRequest(Device& paula, const std::string& taskId) {
    paula.open(Route::taskDetail(taskId));
    paula.waitFor(paula.onTop(button("Accept")));
    paula.ui.waitUntilIdle();
    paula.ui.tap(paula.onTop(button("Accept")));
    paula.waitFor(paula.onTop(withText("Agreement")));
    closeNotice(paula);
}

// The agreement of the task, as the server holds it for Paula.
std::string agreementOf(EndToEndApp& app, const std::string& paula, const std::string& taskId) {
    const auto detail = app.call("GET", "/api/tasks/" + taskId + "/detail", "", paula).body;
    const auto at = detail.find("\"agreement\":{");
    return at == std::string::npos ? std::string() : jsonText(detail.substr(at), "id");
}

void cancel(EndToEndApp& app, const std::string& paula, const std::string& agreementId) {
    app.call("POST", "/api/agreements/" + agreementId + "/cancel", "", paula);
}

TEST_F(Journey, AnHourlyJobFromItsRequestToItsFinalChargeReadsTheSameFiguresOnEveryScreen) {
    AtTheTask located;
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string taskId = postTask(app, paula, R"("title":"Sort the garage shelves","comp":{"mode":"fixed","amount":35,)"
                                                    R"("currency":"USD","pricing_type":"hourly","billing_mode":"post_completion",)"
                                                    R"("max_spend":105,"max_billable_hours":3})");
    ASSERT_FALSE(taskId.empty());

    request(hector, taskId, "35");
    acceptRequest(*this, taskId);
    const std::string agreementId = agreementOf(app, paula, taskId);
    ASSERT_FALSE(agreementId.empty());
    authoriseCard(app, paula, agreementId);

    // Hector starts the work. Before a minute is worked the card bills the
    // minimum hour, and says so under the charge.
    hector.open(Route::taskDetail(taskId));
    hector.waitFor(button("Check in (start timer)"));
    EXPECT_TRUE(hector.visible(withText("$35 USD/hr \u00B7 rounded to 15 min \u00B7 min 60 min \u00B7 max 3 hrs"))) << hector.ui.dump();
    hector.ui.tap(hector.onTop(button("Check in (start timer)")));
    hector.waitFor(button("Check out \u2014 final charge"));
    const auto view = app.call("GET", "/api/agreements/" + agreementId + "/billing-view", "", paula).body;
    const auto quote = app.call("GET", "/api/checkins/" + agreementId + "/quote", "", paula).body;
    const auto billed = HourlyBilling::computeBillableMinutes(0, jsonNumber(view, "rounding_minutes").value_or(-1),
                                                              jsonNumber(view, "min_billable_minutes").value_or(-1), 180);
    const std::int64_t subtotal = billed * 35 * 100 / 60;
    EXPECT_LE(subtotal, 105 * 100) << "the subtotal stays within the cap";
    EXPECT_EQ(jsonNumber(quote, "subtotal_cents"), subtotal) << quote;
    const auto total = jsonNumber(quote, "total_cents");
    ASSERT_TRUE(total.has_value()) << quote;
    const std::string charge = HourlyBilling::formatCents(*total, std::string("USD"));
    hector.waitFor(withText(charge));
    EXPECT_TRUE(hector.visible(withText(std::to_string(billed) + " min billed, the minimum: " +
                                        HourlyBilling::formatCents(subtotal, std::string("USD")) + " for the work + " +
                                        HourlyBilling::formatCents(*total - subtotal, std::string("USD")) + " fees and tax")))
        << hector.ui.dump();

    // The final check-out charges the card Paula authorised, what the card showed.
    hector.ui.tap(hector.onTop(button("Check out \u2014 final charge")));
    hector.ui.waitUntil([&] { return !hector.visible(button("Check out \u2014 final charge")); }, 5s, "the check-out");
    hector.ui.waitUntilIdle();
    const auto done = app.call("GET", "/api/agreements/" + agreementId + "/billing-view", "", paula).body;
    EXPECT_NE(done.find("\"charge_status\":\"captured\""), std::string::npos) << done;
    EXPECT_EQ(jsonNumber(done, "actual_buyer_charge_cents"), total) << done;

    // Both read the final charge on the card, and Paula's receipt totals it.
    for (Device* person : {static_cast<Device*>(this), &hector}) {
        person->open(Route::taskDetail(taskId));
        person->waitFor(withText("Final charge"));
        EXPECT_TRUE(person->visible(withText(HourlyBilling::formatCents(subtotal, std::string("USD"))))) << person->ui.dump();
        EXPECT_TRUE(person->visible(withText(charge))) << person->ui.dump();
        person->ui.waitUntilIdle();
    }
    const auto receipts = app.call("GET", "/api/receipts?agreement_id=" + agreementId, "", paula).body;
    EXPECT_EQ(jsonNumber(receipts, "total_cents"), total) << receipts;
    open(Route::receipts());
    waitFor(onTop(containingText("Sort the garage shelves")));
    EXPECT_TRUE(visible(containingText(TaskDetailFormatting::formatMoney(double(*total) / 100, "USD")))) << ui.dump();
    ui.waitUntilIdle();
}

TEST_F(Journey, ACounterOfferOnAnHourlyOfferKeepsItsHourlyTerms) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string taskId = postTask(app, paula, R"("title":"Clear the attic","comp":{"mode":"fixed","amount":30,"currency":"USD",)"
                                                    R"("pricing_type":"hourly","billing_mode":"post_completion","max_spend":160})");
    const auto offered = app.call("POST", "/api/offers",
                                  R"({"task_id":")" + taskId + R"(","message":"Hourly, I bring bins","comp":{"mode":"fixed","amount":32,)"
                                                               R"("currency":"USD","pricing_type":"hourly","billing_mode":"post_completion","max_spend":160}})",
                                  *hector.storedCookie());
    ASSERT_EQ(offered.status, 200) << offered.body;

    // Paula opens the task's offers from its page and counters at 30 an hour.
    open(Route::taskDetail(taskId));
    waitFor(onTop(button("View offers")));
    ui.waitUntilIdle();
    ui.tap(onTop(button("View offers")));
    waitFor(withText("Hourly, I bring bins"));
    EXPECT_TRUE(visible(withText("$32 USD/hr \u00B7 max $160 USD"))) << ui.dump();
    ui.tap(onTop(button("Counter-offer")));
    waitFor(withKey("direct_invoice.amount").inTopLayer());
    EXPECT_TRUE(visible(withText("An hourly rate, on the offer's terms: $32 USD/hr \u00B7 max $160 USD").inTopLayer())) << ui.dump();
    ui.replaceText(withKey("direct_invoice.amount").inTopLayer(), "30");
    ui.tap(button("Send").inTopLayer());
    ui.waitUntil([&] { return ui.presentations().empty(); }, 5s, "the counter-offer sheet to close");
    ui.waitUntilIdle();

    // Hector is told it is a counter-offer, and reads the same hourly terms.
    hector.ui.waitUntil([&] { return *hector.app.objects.notifications->unreadCount > 0; }, 5s, "the counter-offer notice");
    hector.ui.tap(hector.onTop(hector.bell()));
    hector.waitFor(withText("Counter-offer").inTopLayer());
    EXPECT_TRUE(hector.visible(containingText("countered your offer for \u201CClear the attic\u201D with $30 USD/hr \u00B7 max $160 USD").inTopLayer()))
        << hector.ui.dump();
    ASSERT_TRUE(hector.ui.dismissSheet());
    hector.ui.waitUntil([&] { return hector.ui.presentations().empty(); }, 3s, "the notification centre to close");
    hector.open(Route::offers());
    hector.waitFor(withText("$30 USD/hr \u00B7 max $160 USD"));
    const auto stored = app.call("GET", "/api/offers", "", paula).body;
    EXPECT_NE(stored.find(R"("amount":30,"currency":"USD","pricing_type":"hourly","billing_mode":"post_completion","max_spend":160)"),
              std::string::npos)
        << stored;
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    app.call("POST", "/api/tasks/" + taskId + "/close", "", paula);
}

TEST_F(Journey, ARequestAcceptedOnATaskWithATimeSlotTakesThatTime) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string start = localMoment(3, 20, 45), end = localMoment(3, 21, 45);
    const std::string taskId =
        postTask(app, paula, R"("title":"Hang the porch lights","comp":{"mode":"fixed","amount":85,"currency":"USD"},)"
                             R"("schedule_slots":[{"start_at":")" + start + R"(","end_at":")" + end + R"(","required_workers":1}])");

    // The task's page gives the slot's time, not "Flexible".
    open(Route::taskDetail(taskId));
    const std::string range = TaskDetailFormatting::slotRange(start, end);
    waitFor(onTop(withText(range)));
    EXPECT_NE(range.find(":45"), std::string::npos) << range;
    EXPECT_TRUE(visible(withText("1 spot remaining")) || visible(withText("1 spots remaining"))) << ui.dump();

    request(hector, taskId, "85");
    acceptRequest(*this, taskId);
    const std::string agreementId = agreementOf(app, paula, taskId);
    ASSERT_FALSE(agreementId.empty());

    // The agreement holds that time, chosen, for both; the slot is taken.
    const auto agreement = app.call("GET", "/api/agreements/" + agreementId, "", paula).body;
    EXPECT_NE(agreement.find("\"start_at\":\"" + start.substr(0, 19)), std::string::npos) << agreement;
    EXPECT_EQ(agreement.find("\"selected_slot_ids\":[]"), std::string::npos) << agreement;
    waitFor(onTop(withText(range)));
    waitFor(onTop(withText("0 spots remaining")));
    EXPECT_FALSE(visible(withText("No helpers yet. Share the task or wait for requests."))) << ui.dump();
    hector.open(Route::taskDetail(taskId));
    hector.waitFor(hector.onTop(withText("Agreement")));
    hector.waitFor(hector.onTop(withText(range)));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    cancel(app, paula, agreementId);
}

TEST_F(Journey, AProposedTimeWithMinutesReadsTheSameOnTheAgreementAndTheJobList) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string taskId = postTask(app, paula, R"("title":"Mount the TV","comp":{"mode":"fixed","amount":85,"currency":"USD"})");
    request(hector, taskId, "85");
    acceptRequest(*this, taskId);
    const std::string agreementId = agreementOf(app, paula, taskId);
    ASSERT_FALSE(agreementId.empty());
    authoriseCard(app, paula, agreementId);

    // Hector proposes 8:45 to 9:45 in the evening, two days ahead.
    const std::string start = localMoment(2, 20, 45), end = localMoment(2, 21, 45);
    const auto proposed = app.call("POST", "/api/agreements/" + agreementId + "/schedule/add",
                                   R"({"start_at":")" + start + R"(","end_at":")" + end + R"("})", *hector.storedCookie());
    ASSERT_EQ(proposed.status, 200) << proposed.body;

    // Paula reads it with its minutes and confirms it.
    const std::string from = shownMoment(start), to = shownMoment(end);
    ASSERT_NE(from.find(":45"), std::string::npos) << from;
    open(Route::taskDetail(taskId));
    waitFor(onTop(withText(from + " \u2013 " + to)));
    ui.waitUntilIdle();
    ui.scrollTo(onTop(button("Confirm")));
    ui.tap(onTop(button("Confirm")));
    waitFor(containingText("Time confirmed."));
    closeNotice(*this);
    waitFor(onTop(withText(TaskDetailFormatting::slotRange(start, end))));

    // Hector's jobs list names the same moments.
    hector.open(Route::activeJobs());
    hector.waitFor(hector.onTop(withText("Next: " + from + " \u2192 " + to)));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    cancel(app, paula, agreementId);
}

// Opens the bell's list, waits for the notice read as `label` (its title,
// its message and its read state), and closes the list again.
void noticeReads(Device& device, const std::string& label) {
    device.ui.tap(device.onTop(device.bell()));
    device.ui.waitUntil([&] { return device.ui.exists(withLabel(label).inTopLayer()); }, 5s, label);
    device.ui.waitUntilIdle();
    EXPECT_TRUE(device.ui.dismissSheet());
    device.ui.waitUntil([&] { return device.ui.presentations().empty(); }, 3s, "the notification centre to close");
}

TEST_F(Journey, AJobAtAPriceShowsItsChargeBeforeMarkCompleteAndTheAskForACardIsReadOnceAuthorised) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    // The task's one time began an hour ago: once the card is authorised the
    // work is under way.
    const auto moment = [](std::chrono::system_clock::duration from) {
        return platform::formatDate(std::chrono::system_clock::now() + from, "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC");
    };
    const std::string start = moment(-1h), end = moment(1h);
    const std::string taskId =
        postTask(app, paula, R"("title":"Paint the garden fence","comp":{"mode":"fixed","amount":85,"currency":"USD"},)"
                             R"("schedule_slots":[{"start_at":")" + start + R"(","end_at":")" + end + R"(","required_workers":1}])");
    request(hector, taskId, "85");
    acceptRequest(*this, taskId);
    const std::string agreementId = agreementOf(app, paula, taskId);
    ASSERT_FALSE(agreementId.empty());

    // Paula is asked for a card, and the ask stays unread until she gives one.
    const std::string ask = "Agreement ready, Add a payment method to confirm \u201CPaint the garden fence\u201D.";
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount > 0; }, 5s, "the ask for a card");
    noticeReads(*this, ask + ", unread");
    const auto unreadBefore = *app.objects.notifications->unreadCount;
    authoriseCard(app, paula, agreementId);
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount < unreadBefore; }, 5s, "the ask to be read");
    noticeReads(*this, ask + ", read");

    // Before "Mark complete" her page says what the card will be charged.
    const auto view = app.call("GET", "/api/agreements/" + agreementId + "/billing-view", "", paula).body;
    const auto total = jsonNumber(view.substr(view.find("\"fee_breakdown\"")), "total_cents");
    ASSERT_TRUE(total.has_value()) << view;
    EXPECT_GT(*total, 8500) << "the price with the fees and tax on it";
    const std::string charge = HourlyBilling::formatCents(*total, std::string("USD"));
    open(Route::taskDetail(taskId));
    ui.waitUntil([&] { return ui.exists(withText("Charged to your card when the job is done")) && ui.exists(button("Mark complete")); }, 5s,
                 "the charge and the button");
    ui.waitUntilIdle();
    // The page pushed last is the task's: its charge stands above the button.
    const auto last = [&](const Query& query) { return query.nth(int(ui.count(query)) - 1); };
    EXPECT_LT(ui.find(last(withText(charge))).frame().y, ui.find(last(button("Mark complete"))).frame().y)
        << "the charge stands on the way to the button";
    ui.scrollTo(last(button("Mark complete")));
    ui.tap(last(button("Mark complete")));
    waitFor(containingText("Payment captured. Job completed."));
    closeNotice(*this);

    // The card was charged what the page said, and the time stays taken.
    const auto receipts = app.call("GET", "/api/receipts?agreement_id=" + agreementId, "", paula).body;
    EXPECT_EQ(jsonNumber(receipts, "total_cents"), total) << receipts;
    waitFor(onTop(withText("0 spots remaining")));
    EXPECT_FALSE(visible(withText("1 spots remaining"))) << ui.dump();
    EXPECT_FALSE(visible(withText("Charged to your card when the job is done"))) << ui.dump();
    hector.open(Route::taskDetail(taskId));
    hector.waitFor(hector.onTop(withText("0 spots remaining")));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
}

TEST_F(Journey, ATaskWithABudgetRangeShowsItsPriceInThePostersAndTheHelpersLists) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string taskId =
        postTask(app, paula, R"("title":"Weed the flower beds","comp":{"mode":"budget","budget":{"min":60,"max":90,"currency":"USD"},"currency":"USD"})");
    const Query price = withText("$60 USD - $90 USD");

    open(Route::myTasks());
    waitFor(onTop(withText("Weed the flower beds")));
    EXPECT_TRUE(visible(price)) << ui.dump();
    hector.open(Route::tasks(2, std::nullopt));
    hector.waitFor(hector.onTop(withText("Weed the flower beds")));
    EXPECT_TRUE(hector.visible(price)) << hector.ui.dump();
    // The task's own page says the same.
    hector.ui.tap(hector.onTop(withText("Weed the flower beds")));
    hector.waitFor(button("Request this task"));
    EXPECT_TRUE(hector.visible(price)) << hector.ui.dump();
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    app.call("POST", "/api/tasks/" + taskId + "/close", "", paula);
}

// Hector's earnings count as many jobs as their categories do, a paid
// invoice among them.
TEST_F(Journey, TheHelpersEarningsCountTheJobsTheirCategoriesCount) {
    logInToHome("hector@tundo.test", "helper-pass-1");
    open(Route::earnings());
    waitFor(onTop(withText("All")));
    ui.tap(onTop(withText("All")));
    ui.waitUntil([&] { return ui.exists(containingText("Direct invoices")); }, 5s, "the categories of all time");
    ui.waitUntilIdle();
    const auto texts = ui.findAll(ofKind(ViewKind::text));
    std::optional<long long> jobs;
    long long counted = 0;
    const std::regex jobCount("(\\d+) jobs?");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string text = texts[i].text();
        std::smatch m;
        if (text == "Jobs" && i > 0) jobs = std::stoll(texts[i - 1].text());
        else if (std::regex_match(text, m, jobCount)) counted += std::stoll(m[1]);
    }
    ASSERT_TRUE(jobs.has_value()) << ui.dump();
    EXPECT_GT(counted, 0) << ui.dump();
    EXPECT_EQ(*jobs, counted) << ui.dump();
    ui.waitUntilIdle();
}

} // namespace
