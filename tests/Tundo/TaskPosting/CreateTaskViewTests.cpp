// The posting screen as a whole and its editing sections: what shows when,
// the Post button, and the hooks of showing and hiding it.

#include "tests/Tundo/TaskPosting/CreateTaskFixture.h"
#include "tests/Tundo/Support/LocaleScope.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives the posting form through the rendered screen and checks two ends of it: the controls that
// show for each choice, and the JSON the server receives. A test first calls show(), then changes
// controls by key; those that look at a request go on to fill the required fields, post and read
// the recorded body. Several tests hide a control and bring it back, because typed values belong
// to the form and not to the control. The static time and currency helpers of CreateTaskView are
// also called directly.
class CreateTaskScreenTest : public CreateTaskFixture {
protected:
    // Finds the button by its idle label. During a post the label key is
    // task.create.submit.posting, so the in-flight test looks the button up itself.
    bool postEnabled() { return ui->find(withKey("task.create.submit.post")).isEnabled(); }
    // Section headers in the order shown.
    std::vector<std::string> headers() {
        std::vector<std::string> out;
        // Each key is probed separately and a hidden section is simply left out, so one comparison
        // tells which sections are present.
        for (const char* key : {"task_create.schedule_slots", "task_create.recurring_section", "task.compensation"})
            if (ui->exists(withKey(key))) out.push_back(key);
        return out;
    }
};

} // namespace

TEST_F(CreateTaskScreenTest, TheQuickPostTextOpensInTheDescriptionAndPostWaitsForATitle) {
    show("Need my lawn mowed");
    EXPECT_EQ(ui->find(withKey("task.create.field.description")).value(), "Need my lawn mowed");
    EXPECT_EQ(ui->find(withKey("task.create.field.title")).value(), "");
    EXPECT_FALSE(postEnabled());
    // Blanks and line breaks do not count as a title, so this text leaves the button disabled
    // although the field is no longer empty.
    type("task.create.field.title", " \n ");
    EXPECT_FALSE(postEnabled());
    type("task.create.field.title", "Mow");
    EXPECT_TRUE(postEnabled());
    EXPECT_EQ(ui->navigation().titleKey, "task.create.title");
}

TEST_F(CreateTaskScreenTest, WhileAPostIsInFlightTheButtonReadsPostingAndIsDisabled) {
    show();
    fillValidForm();
    // The hold has to come before post(): with the reply kept back the request stays in flight,
    // and the posting label can be seen.
    app.server->hold("POST", "/api/tasks");
    post();
    auto button = ui->find(withKey("task.create.submit.posting"));
    EXPECT_FALSE(button.isEnabled());
    // Releasing only lets the reply through; settle() then lets the screen handle it, and a
    // successful post closes the form.
    app.server->release("POST", "/api/tasks");
    ui->settle();
    EXPECT_FALSE(onScreen());
}

TEST_F(CreateTaskScreenTest, TheRecurringSwitchInsertsItsSectionAndKeepsItsValues) {
    show();
    EXPECT_EQ(headers(), (std::vector<std::string>{"task_create.schedule_slots", "task.compensation"}));
    toggle("task_create.recurring");
    EXPECT_EQ(headers(), (std::vector<std::string>{"task_create.schedule_slots", "task_create.recurring_section",
                                                   "task.compensation"}));
    // Monthly differs from the Weekly a new recurrence starts with, so a section rebuilt from
    // defaults would be noticed at the end.
    ui->pick(withKey("saved_searches.frequency"), "Monthly");
    toggle("task_create.recurring");
    EXPECT_FALSE(ui->exists(withKey("task_create.recurring_section")));
    toggle("task_create.recurring");
    EXPECT_EQ(pickerValue("saved_searches.frequency"), "Monthly");
}

TEST_F(CreateTaskScreenTest, ComingBackRefillsAnEmptiedDescriptionOnly) {
    show("Opening text");
    type("task.create.field.description", "");
    // Leaving with an empty description must not carry the empty text into the next opening of the
    // form.
    ui->back();
    open();  // a new screen instance: the opening text again
    EXPECT_EQ(ui->find(withKey("task.create.field.description")).value(), "Opening text");
}

// ---- compensation and auto-accept ---------------------------------------------

TEST_F(CreateTaskScreenTest, ANewFormIsPaidByTheHourInTheDefaultCurrency) {
    show();
    EXPECT_EQ(pickerValue("task_edit.type"), "Paid");
    EXPECT_TRUE(ui->exists(withKey("task_edit.hourly_rate")));
    EXPECT_TRUE(ui->exists(withKey("task_edit.max_spend")));
    EXPECT_TRUE(ui->exists(withKey("task_create.never_charge_more")));
    EXPECT_EQ(pickerValue("direct_invoice.currency"), "CAD");
    EXPECT_EQ(ui->find(withKey("task_edit.hourly_rate")).keyboardType(), KeyboardType::decimalPad);
}

TEST_F(CreateTaskScreenTest, HidingAControlKeepsWhatWasTyped) {
    show();
    type("task_edit.hourly_rate", "25");
    // With hourly pay off, the rate gives way to the minimum and maximum budget. The typed 25 has
    // no field at this point, yet must return with the second toggle.
    toggle("task_edit.pay_hourly_title");
    EXPECT_FALSE(ui->exists(withKey("task_edit.hourly_rate")));
    EXPECT_TRUE(ui->exists(withKey("task_create.budget_min_short")));
    EXPECT_TRUE(ui->exists(withKey("task_create.budget_max_optional")));
    toggle("task_edit.pay_hourly_title");
    EXPECT_EQ(ui->find(withKey("task_edit.hourly_rate")).value(), "25");
}

TEST_F(CreateTaskScreenTest, TradeAndPayItForwardShowTheirOwnControlsOnly) {
    show();
    ui->pick(withKey("task_edit.type"), "Trade");
    EXPECT_TRUE(ui->exists(withKey("task_create.trade_placeholder")));
    EXPECT_FALSE(ui->exists(withKey("direct_invoice.currency")));
    // Switching straight from Trade also checks that the controls of the previous type are taken
    // away, not just that the new type adds none.
    ui->pick(withKey("task_edit.type"), "Pay it forward");
    EXPECT_FALSE(ui->exists(withKey("task_create.trade_placeholder")));
    EXPECT_FALSE(ui->exists(withKey("task_edit.pay_hourly_title")));
    EXPECT_FALSE(ui->exists(withKey("direct_invoice.currency")));
}

TEST_F(CreateTaskScreenTest, TheAutoAcceptFieldsFollowTheirSwitchesAndTheCurrency) {
    show();
    EXPECT_FALSE(ui->exists(withKey("task_create.max_auto_accept")));
    toggle("task_create.auto_accept_first");
    EXPECT_EQ(ui->find(withKey("task_create.max_auto_accept")).text(), "");
    // The currency code is part of the label, so the field is found by its label here. Picking EUR
    // must rename it from CAD without touching the switch.
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::textField) && withLabel("Max auto-accept amount (CAD)")));
    ui->pick(withKey("direct_invoice.currency"), "EUR");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::textField) && withLabel("Max auto-accept amount (EUR)")));
    toggle("task_create.auto_share_address");
    type("agreement.exact_address", "12 Elm St");
    // With the switch off the address field and its note both go; the typed address stays in the
    // form and is back after the next toggle.
    toggle("task_create.auto_share_address");
    EXPECT_FALSE(ui->exists(withKey("agreement.exact_address")));
    EXPECT_FALSE(ui->exists(withKey("task_create.address_revealed_note")));
    toggle("task_create.auto_share_address");
    EXPECT_EQ(ui->find(withKey("agreement.exact_address")).value(), "12 Elm St");
}

TEST_F(CreateTaskScreenTest, TheCurrencyMenuOffersTheSevenCodesInOrder) {
    show();
    EXPECT_EQ(CreateTaskView::supportedCompCurrencies(),
              (std::vector<std::string>{"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"}));
    for (const char* code : {"USD", "CHF"}) {
        ui->pick(withKey("direct_invoice.currency"), code);
        EXPECT_EQ(pickerValue("direct_invoice.currency"), code);
    }
}

TEST_F(CreateTaskScreenTest, TheDescriptionIsCutToItsLimit) {
    show();
    // Five characters over the limit: of 10005 typed, 10000 remain in the field itself, so the cut
    // happens while editing and not only on posting.
    type("task.create.field.description", std::string(10005, 'a'));
    EXPECT_EQ(ui->find(withKey("task.create.field.description")).value().size(), 10000u);
}

// ---- timing, slots and recurrence ------------------------------------------------

TEST_F(CreateTaskScreenTest, ANewSlotStartsNowEndsAnHourLaterAndAsksForOneWorker) {
    show();
    // Taken before the tap as the reference for the slot's start. The check allows a minute either
    // way, while the length of the slot is compared exactly, from start to end.
    const auto before = std::chrono::system_clock::now();
    tapKey("task_create.add_slot");
    auto start = ui->find(withKey("partial.start")).date();
    auto end = ui->find(withKey("task_create.slot_end")).date();
    // Both dates are optional and dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(start && end);
    EXPECT_LE(std::chrono::abs(*start - before), std::chrono::minutes(1));
    EXPECT_EQ(*end - *start, std::chrono::hours(1));
    EXPECT_TRUE(ui->exists(withText("Workers: 1")));
}

TEST_F(CreateTaskScreenTest, TheWorkersStepperStaysWithinOneAndTwenty) {
    show();
    tapKey("task_create.add_slot");
    // A new slot already asks for one worker, so this step down has no effect. The 25 steps up
    // would lead from 1 to 26 but stop at 20.
    ui->decrement(withKey("task_create.workers"));
    EXPECT_TRUE(shows("Workers: 1"));
    for (int i = 0; i < 25; ++i) ui->increment(withKey("task_create.workers"));
    EXPECT_TRUE(shows("Workers: 20"));
}

TEST_F(CreateTaskScreenTest, RemovingTheMiddleSlotKeepsTheOthersInOrder) {
    show();
    for (int i = 0; i < 3; ++i) tapKey("task_create.add_slot");
    // The worker counts mark the slots: the first stays at 1, the second goes to 2 and the third
    // to 3. After the middle one is removed 1 and 3 must be left; losing the last slot instead
    // would leave 1 and 2.
    ui->increment(withKey("task_create.workers").nth(1));
    ui->increment(withKey("task_create.workers").nth(2));
    ui->increment(withKey("task_create.workers").nth(2));
    ui->tap(withLabel("Remove schedule slot").nth(1));
    auto steppers = ui->findAll(withKey("task_create.workers"));
    // Guards the two index accesses below.
    ASSERT_EQ(steppers.size(), 2u);
    EXPECT_EQ(steppers[0].text(), "Workers: 1");
    EXPECT_EQ(steppers[1].text(), "Workers: 3");
}

TEST_F(CreateTaskScreenTest, PickingASlotTimeStoresItWithTheOffset) {
    // The stored text carries the local offset, so the zone is pinned for the whole test;
    // otherwise the expected -04:00 would depend on the machine.
    LocaleScope zone{std::nullopt, "America/Toronto"};
    show();
    tapKey("task_create.add_slot");
    // 2025-05-03 18:30 UTC is 14:30 in Toronto (UTC-4 in May).
    const auto picked = std::chrono::system_clock::time_point(std::chrono::seconds(1746297000));
    ui->setDate(withKey("partial.start"), picked);
    fillValidForm();
    post();
    EXPECT_NE(taskBody().find(R"("start_at":"2025-05-03T14:30-04:00")"), std::string::npos) << taskBody();
}

TEST_F(CreateTaskScreenTest, TimeTextsRoundTrip) {
    // 14:30 at five hours behind UTC is 19:30 UTC, so this text and the Z form below must give the
    // same instant.
    const auto at = CreateTaskView::parseSlotDate("2025-05-03T14:30-05:00");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->time_since_epoch(), std::chrono::seconds(1746300600));
    EXPECT_EQ(CreateTaskView::parseSlotDate("2025-05-03T19:30Z"), at);
    // Parsing is strict: an empty text, added seconds, a blank instead of the T and a thirteenth
    // month are each refused with an empty result.
    for (const char* bad : {"", "2025-05-03T14:30:00-05:00", "2025-05-03 14:30", "2025-13-03T14:30Z"})
        EXPECT_FALSE(CreateTaskView::parseSlotDate(bad)) << bad;
    // Recurrence times are 24-hour texts without a date; a 12-hour text with PM is refused rather
    // than converted.
    EXPECT_EQ(CreateTaskView::formatRecurringTime(*CreateTaskView::parseRecurringTime("18:30")), "18:30");
    EXPECT_FALSE(CreateTaskView::parseRecurringTime("6:30 PM"));
}

TEST_F(CreateTaskScreenTest, TheRecurrenceStartsWeeklyNineToFiveAndShowsDaysOnlyWhenCustom) {
    show();
    ui->setViewport({390, 2400});  // the whole form in view
    toggle("task_create.recurring");
    EXPECT_EQ(pickerValue("saved_searches.frequency"), "Weekly");
    EXPECT_EQ(pickerValue("task_create.duration"), "Ongoing");
    EXPECT_EQ(pickerValue("task_create.helper_preference"), "Same helper");
    EXPECT_FALSE(ui->exists(withKey("task_create.select_days")));
    ui->pick(withKey("saved_searches.frequency"), "Custom");
    EXPECT_TRUE(ui->exists(withKey("task_create.select_days")));
    EXPECT_EQ(ui->count(withKey("task_create.mon")), 1u);
    // Monday and Friday end up chosen. The body lists fri before mon, so the days are not sent in
    // the order they were tapped.
    tapKey("task_create.mon");
    tapKey("task_create.wed");
    tapKey("task_create.wed");  // a second tap deselects
    tapKey("task_create.fri");
    // Going back to Weekly hides the day buttons but keeps the choice, and the post below still
    // sends both days.
    ui->pick(withKey("saved_searches.frequency"), "Weekly");
    EXPECT_FALSE(ui->exists(withKey("task_create.mon")));
    fillValidForm();
    post();
    EXPECT_NE(taskBody().find(R"("days":["fri","mon"])"), std::string::npos) << taskBody();
    EXPECT_NE(taskBody().find(R"("time_start":"09:00","time_end":"17:00")"), std::string::npos) << taskBody();
}

TEST_F(CreateTaskScreenTest, PickingARecurrenceTimeStoresTwentyFourHourText) {
    show();
    toggle("task_create.recurring");
    // Only the time of day counts: the expected bodies hold 18:30 and nothing of this date.
    const auto evening = platform::localDateTime(2024, 3, 1, 18, 30, 0);
    ui->setDate(withKey("notif_settings.from"), evening);
    fillValidForm();
    post();
    EXPECT_NE(taskBody().find(R"("time_start":"18:30")"), std::string::npos) << taskBody();
    // A recurring post also sends this second request, which names the task and repeats the start
    // time as preferred_time. The whole body is compared, so an added key or another key order
    // fails the test.
    EXPECT_EQ(app.server->last("POST", "/api/recurring-tasks").body, std::optional<std::string>(
        R"({"frequency":"weekly","preferred_time":"18:30","task_id":"t1"})"));
}
