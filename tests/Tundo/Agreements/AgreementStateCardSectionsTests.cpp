// The sections of the agreement state card: the spend cap, extensions, task
// expenses and schedule proposals.

#include "tests/Tundo/Agreements/AgreementStateCardHost.h"

#include "Platform/Text/Formatting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Pins the locale and the time zone, since the tests compare formatted money and times word for
// word. Both overrides are process-wide state, so TearDown clears them, also after a failed
// ASSERT, before another test runs. The plain TEST cases below do not get this and set what they
// need themselves.
class AgreementCardSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
    }
    void TearDown() override {
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
};

// The extra text is pasted in before the closing brace, so it must be empty or start with a comma.
// The helper id "h1" matters to the schedule tests: a slot whose created_by is "h1" counts as the
// helper's proposal.
std::string agreementWith(const std::string& status, const std::string& extra = "") {
    return R"({"id": "a1", "helper_id": "h1", "status": ")" + status + "\"" + extra + "}";
}

// An hourly price whose rate and hour limit can each be left out, to tell a missing value from a
// zero one.
TaskComp comp(std::optional<double> rate, std::optional<double> hours) {
    TaskComp c{};
    c.pricingType = "hourly";
    c.amount = rate;
    c.maxBillableHours = hours;
    return c;
}

} // namespace

// ---- spend cap ----------------------------------------------------------------

TEST(AgreementSpendCap, TheMinimumIsTheCappedHoursNeverBelowOneHour) {
    // 40 an hour for 10 hours gives 400. Half an hour is raised to a full one, and a missing limit
    // also counts as one hour, so both give 40. Without a rate, or with a rate of zero, the
    // minimum is 0 whatever the hours.
    EXPECT_DOUBLE_EQ(AgreementStateCard::minimumSpendCap(comp(40, 10)), 400);
    EXPECT_DOUBLE_EQ(AgreementStateCard::minimumSpendCap(comp(40, 0.5)), 40);
    EXPECT_DOUBLE_EQ(AgreementStateCard::minimumSpendCap(comp(40, std::nullopt)), 40);
    EXPECT_DOUBLE_EQ(AgreementStateCard::minimumSpendCap(comp(0, 10)), 0);
    EXPECT_DOUBLE_EQ(AgreementStateCard::minimumSpendCap(comp(std::nullopt, 10)), 0);

    struct Case {
        std::string text;
        double minimum;
        bool valid;
    };
    // The comparison forgives half a cent but not a whole one: 399.995 passes against 400 and
    // 399.99 does not. A minimum of 0 still calls for a positive amount, so "0" is refused where
    // "0.01" passes. Text that is no number is invalid, as is an empty field.
    for (const Case& c : std::vector<Case>{{"399.995", 400, true},
                                           {"399.99", 400, false},
                                           {"400", 400, true},
                                           {"0.01", 0, true},
                                           {"0", 0, false},
                                           {"-5", 0, false},
                                           {"abc", 0, false},
                                           {"", 0, false}})
        EXPECT_EQ(AgreementStateCard::isValidSpendCap(c.text, c.minimum), c.valid) << c.text;
}

TEST_F(AgreementCardSectionsTest, OnlyTheOwnerOfRunningHourlyWorkEditsTheCap) {
    // These terms give a minimum of 40 × 10 = 400, the figure the second half of the test relies
    // on.
    const std::string hourly = R"(, "terms": {"comp": {"pricing_type": "hourly", "amount": 40, "max_billable_hours": 10, "currency": "CAD"}})";
    struct Case {
        std::string status;
        std::optional<bool> owner;
        std::string terms;
        bool shown;
    };
    // The first two rows are the statuses in which the cap can be edited. The other three start
    // from in-progress hourly work seen by its owner and change one thing each: the status, the
    // role, or the kind of price.
    for (const Case& c : std::vector<Case>{{"scheduled", true, hourly, true},
                                           {"in_progress", true, hourly, true},
                                           {"completed", true, hourly, false},
                                           {"in_progress", false, hourly, false},
                                           {"in_progress", true, R"(, "terms": {"comp": {"mode": "fixed"}})", false}}) {
        CardScreen card(agreementWith(c.status, c.terms), c.owner);
        EXPECT_EQ(card.ui->exists(withKey("agreement.update_spend_cap")), c.shown) << c.status << c.terms;
    }

    CardScreen card(agreementWith("in_progress", hourly), true);
    EXPECT_TRUE(card.ui->exists(withText("Minimum: $400 CAD")));
    auto update = withText("Update cap");
    // The terms carry no max_spend, so the typed text is all the field holds. One cent below the
    // minimum keeps the button disabled.
    card.ui->typeText(withKey("agreement.spend_cap_placeholder"), "399.99");
    EXPECT_FALSE(card.ui->find(update).isEnabled());
    // A decimal comma is understood even under the en_US locale: "450,5" reaches the host as
    // 450.5.
    card.ui->replaceText(withKey("agreement.spend_cap_placeholder"), "450,5");
    card.ui->tap(update);
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"editCap(a1,450.500000)"}));
}

TEST_F(AgreementCardSectionsTest, TheCapFieldStartsWithTheCurrentCap) {
    // There is a cap but no hourly rate, so the minimum comes to 0 and its line is left out, while
    // the field is filled with the cap to two decimals.
    CardScreen card(agreementWith("scheduled", R"(, "terms": {"comp": {"pricing_type": "hourly", "max_spend": 250}})"), true);
    EXPECT_EQ(card.ui->find(withKey("agreement.spend_cap_placeholder")).value(), "250.00");
    EXPECT_FALSE(card.ui->exists(withKey("agreement.spend_cap_minimum")));
}

// ---- extensions ----------------------------------------------------------------

TEST_F(AgreementCardSectionsTest, ExtensionsAreListedNewestFirstAndTheHelperAnswersPendingOnes) {
    // The array runs from oldest to newest, and the rows are expected in reverse. The last entry
    // has neither an id nor amounts, so it covers two things: missing numbers read as 0, and a
    // pending extension that cannot be named in a call gets no buttons.
    const std::string terms = R"(, "terms": {"comp": {"mode": "fixed", "currency": "CAD"}}, "extensions": [
        {"id": "e1", "status": "approved", "added_minutes": 15, "added_amount": 10},
        {"id": "e2", "status": "pending_helper", "added_minutes": 30, "added_amount": 25},
        {"status": "pending_helper"}])";
    CardScreen helper(agreementWith("in_progress", terms), false);
    // This fragment occurs in the text of an extension row, and findAll returns the matches in
    // screen order, which is what the index checks below depend on.
    auto rows = helper.ui->findAll(containingText(" min, +"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text(), "+0 min, +$0 CAD");
    EXPECT_EQ(rows[1].text(), "+30 min, +$25 CAD");
    EXPECT_EQ(rows[2].text(), "+15 min, +$10 CAD");
    EXPECT_EQ(helper.ui->count(withText("Approve")), 1u) << "an extension without an id has no buttons";
    // The host just records the approval and leaves the agreement alone, so e2 is still pending
    // and its Decline button is still there for the next tap.
    helper.ui->tap(withText("Approve"));
    helper.ui->tap(withText("Decline"));
    EXPECT_EQ(helper.calls(), (std::vector<std::string>{"approveExtension(a1,e2)", "declineExtension(a1,e2)"}));
    // The two roles see different halves of the section: the helper answers requests, and the
    // owner gets the form that makes them.
    EXPECT_FALSE(helper.ui->exists(withKey("agreement.extra_minutes")));

    CardScreen owner(agreementWith("in_progress", terms), true);
    EXPECT_FALSE(owner.ui->exists(withText("Approve")));
    EXPECT_TRUE(owner.ui->exists(withKey("agreement.extra_minutes")));

    // The terms still list three extensions, so it is the status alone that hides the section,
    // before payment as well as after completion.
    for (const char* status : {"completed", "pending_payment"}) {
        CardScreen closed(agreementWith(status, terms), true);
        EXPECT_FALSE(closed.ui->exists(withKey("agreement.extensions"))) << status;
    }
    // The status would allow extensions, but work that is traded has no price to add to, so the
    // section is hidden from the owner too.
    CardScreen unpaid(agreementWith("in_progress", R"(, "terms": {"comp": {"mode": "trade"}})"), true);
    EXPECT_FALSE(unpaid.ui->exists(withKey("agreement.extensions")));
}

TEST_F(AgreementCardSectionsTest, AnExtensionRequestNeedsFifteenMinutesAndAnAmountUnlessHourly) {
    struct Case {
        bool hourly;
        std::string minutes, amount;
        bool valid;
    };
    // Fifteen minutes is the least that passes, and 14 fails. Hourly work may leave the amount
    // blank, since the rate prices the extra time; other work needs one above zero. The minutes
    // must be a whole number with nothing around it: " 15" and "15.0" are refused, though "+15" is
    // accepted.
    const std::vector<Case> cases = {
        {true, "15", "", true},   {false, "15", "", false},  {false, "15", "10", true}, {false, "14", "10", false},
        {false, " 15", "10", false}, {false, "15.0", "10", false}, {false, "+15", "10", true}, {false, "15", "0", false},
        {false, "15", "-5", false},
    };
    for (const auto& c : cases) {
        const std::string terms = c.hourly ? R"(, "terms": {"comp": {"mode": "fixed", "pricing_type": "hourly"}})"
                                           : R"(, "terms": {"comp": {"mode": "fixed"}})";
        CardScreen card(agreementWith("scheduled", terms), true);
        card.ui->typeText(withKey("agreement.extra_minutes"), c.minutes);
        if (!c.amount.empty()) card.ui->typeText(withKey("agreement.extra_amount"), c.amount);
        EXPECT_EQ(card.ui->find(withText("Request extension")).isEnabled(), c.valid) << c.hourly << "|" << c.minutes << "|" << c.amount;
        // The hint depends on the pricing type and not on the input, so it is expected in the
        // invalid cases as well.
        EXPECT_TRUE(card.ui->exists(withKey(c.hourly ? "agreement.extension_hint_hourly" : "agreement.extension_hint_amount")));
    }

    CardScreen card(agreementWith("scheduled", R"(, "terms": {"comp": {"mode": "fixed"}})"), true);
    card.ui->typeText(withKey("agreement.extra_minutes"), "30");
    card.ui->typeText(withKey("agreement.extra_amount"), "12.5");
    // A note of two spaces is handed over as typed, which is why the recorded call ends in two
    // spaces before the bracket.
    card.ui->typeText(withKey("agreement.note"), "  ");
    card.ui->tap(withText("Request extension"));
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"requestExtension(a1,30,12.500000,  )"}));
    EXPECT_EQ(card.ui->find(withKey("agreement.extra_minutes")).value(), "30") << "the card keeps the form until more extensions arrive";
}

// ---- task expenses ---------------------------------------------------------------

TEST(AgreementExpenseMeta, JoinsCategoryStatusAndDateLeavingOutEmptyParts) {
    // This test runs without the fixture, so it sets the locale for the status names itself and
    // clears it at the end.
    platform::setCurrentLocaleOverride("en_US");
    AgreementExpense e{};
    e.category = " fuel ";
    e.approvalStatus = "pending";
    e.date = "2024-05-01";
    EXPECT_EQ(AgreementStateCard::expenseMeta(e), "fuel \u00B7 Pending \u00B7 2024-05-01");
    // A blank category and a missing date drop out together with their separators. A missing
    // status does not: it reads "Unknown", so the line is not empty.
    e.category = "  ";
    e.approvalStatus = std::nullopt;
    e.date = std::nullopt;
    EXPECT_EQ(AgreementStateCard::expenseMeta(e), "Unknown");
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST_F(AgreementCardSectionsTest, TheOwnerAnswersPendingExpensesWhileTheAgreementTakesThem) {
    // The second expense leaves out the description and the status and names its own currency. It
    // shows the placeholder text, the "Unknown" status, and EUR taking precedence over the USD of
    // the terms.
    const std::string expenses = R"(, "terms": {"comp": {"currency": "USD"}}, "expenses": [
        {"id": "x1", "description": "Paint", "amount": 12.5, "approval_status": "pending"},
        {"id": "x2", "amount": 3, "currency": "EUR", "category": "fuel"},
        {"id": "x3", "description": "Tape", "amount": 2, "approval_status": "approved"}])";
    // While the completion payment is pending the owner can still answer expenses, although the
    // helper's form is not part of the owner's card.
    CardScreen owner(agreementWith("completion_payment_pending", expenses), true);
    EXPECT_TRUE(owner.ui->exists(withText("$12.50 USD")));
    EXPECT_TRUE(owner.ui->exists(withText("€3 EUR")));
    EXPECT_TRUE(owner.ui->exists(withText("(no description)")));
    EXPECT_TRUE(owner.ui->exists(withText("fuel \u00B7 Unknown")));
    EXPECT_EQ(owner.ui->count(withText("Approve")), 2u) << "an absent status counts as pending";
    // Recording an answer leaves the list as it is, so both pending rows keep their buttons. The
    // first Approve therefore belongs to x1 and the second Decline to x2.
    owner.ui->tap(withText("Approve").first());
    owner.ui->tap(withText("Decline").nth(1));
    EXPECT_EQ(owner.calls(), (std::vector<std::string>{"approveExpense(x1)", "rejectExpense(x2)"}));
    EXPECT_FALSE(owner.ui->exists(withKey("task_expenses.submit")));

    // A completed agreement keeps its expenses on view and takes away the answers.
    CardScreen done(agreementWith("completed", expenses), true);
    EXPECT_FALSE(done.ui->exists(withText("Approve")));
    EXPECT_TRUE(done.ui->exists(withText("Paint")));

    // Before payment the helper sees the empty section without the form, because the work that
    // could cause expenses has not begun.
    CardScreen empty(agreementWith("pending_payment"), false);
    EXPECT_TRUE(empty.ui->exists(withText("No task expenses yet.")));
    EXPECT_FALSE(empty.ui->exists(withKey("task_expenses.submit")));
}

TEST_F(AgreementCardSectionsTest, TheHelperSendsAnExpenseAndTheFormStartsOverOnceItIsListed) {
    CardScreen card(agreementWith("in_progress", R"(, "terms": {"comp": {"currency": "USD"}})"), false);
    auto& ui = *card.ui;
    auto submit = withText("Add expense for approval");
    EXPECT_FALSE(ui.find(submit).isEnabled());
    // The amount is valid here, so the disabled button is down to the description, where spaces
    // alone do not count. The next step turns this round, with a good description and an amount of
    // zero.
    ui.typeText(withKey("direct_invoice.description"), "   ");
    ui.typeText(withKey("direct_invoice.amount"), "4");
    EXPECT_FALSE(ui.find(submit).isEnabled());
    ui.replaceText(withKey("direct_invoice.description"), "  Gas refill \n");
    ui.replaceText(withKey("direct_invoice.amount"), "0");
    EXPECT_FALSE(ui.find(submit).isEnabled());
    ui.replaceText(withKey("direct_invoice.amount"), "12,75");
    ui.replaceText(withKey("expenses.category"), "Fuel");
    // The request carries the calendar day without the time, so half past eleven at night still
    // goes out as 2024-05-01.
    ui.setDate(withKey("transactions.date"), platform::localDateTime(2024, 5, 1, 23, 30, 0));
    ui.tap(submit);
    ASSERT_EQ(card.model->expenses.size(), 1u);
    // The typed values are tidied on the way out: "Fuel" becomes "fuel", the description loses its
    // outer spaces and newline, and "12,75" becomes 12.75. The currency comes from the agreement's
    // terms, and the two flags are true without any input from the form.
    EXPECT_EQ(TundoCoders::encode(card.model->expenses[0]),
              R"({"category":"fuel","amount":12.75,"currency":"USD","description":"Gas refill","date":"2024-05-01",)"
              R"("agreement_id":"a1","is_tax_deductible":true,"bill_to_client":true})");
    // Handed over, not yet on the agreement: a refusal must not lose it.
    EXPECT_EQ(ui.find(withKey("direct_invoice.description")).value(), "  Gas refill \n");
    // The fields keep the raw text and not the tidied values, so the user finds exactly what was
    // typed if the request has to be sent again.
    EXPECT_EQ(ui.find(withKey("direct_invoice.amount")).value(), "12,75");
    // The reload lists it: the form starts over.
    card.model->setAgreement(agreementWith("in_progress", R"(, "terms": {"comp": {"currency": "USD"}},
        "expenses": [{"id": "x1", "description": "Gas refill", "amount": 12.75}])"));
    // The expense list has grown from none to one, and that growth is what clears the form, not
    // the tap on the button.
    ui.settle();
    EXPECT_EQ(ui.find(withKey("direct_invoice.description")).value(), "");
    EXPECT_EQ(ui.find(withKey("direct_invoice.amount")).value(), "");
    EXPECT_EQ(ui.find(withKey("expenses.category")).value(), "supplies");
    // The date goes back to the current time. The exact match holds because the harness clock does
    // not move between the reset and this check.
    EXPECT_EQ(ui.find(withKey("transactions.date")).date(), platform::mainLoop().wallNow());

    ui.typeText(withKey("direct_invoice.description"), "Nails");
    ui.typeText(withKey("direct_invoice.amount"), "1");
    // An empty category is sent as "other", while one made of spaces is sent unchanged, as the
    // last two checks show. Neither request is listed on the agreement, so the form is not cleared
    // between them and replaceText has to overwrite the old text.
    ui.replaceText(withKey("expenses.category"), "");
    ui.tap(submit);
    ui.replaceText(withKey("direct_invoice.description"), "Glue");
    ui.replaceText(withKey("direct_invoice.amount"), "1");
    ui.replaceText(withKey("expenses.category"), "  ");
    ui.tap(submit);
    ASSERT_EQ(card.model->expenses.size(), 3u);
    EXPECT_EQ(card.model->expenses[1].category, "other");
    EXPECT_EQ(card.model->expenses[2].category, "  ");
}

// ---- schedule proposals -----------------------------------------------------------

TEST(AgreementScheduleText, SlotBoundariesReadInTheDeviceZoneAndTravelInUTC) {
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    // The time and "PM" are joined by U+202F, a narrow no-break space, so an ordinary space in the
    // expected text would not match. Fractions of a second are accepted, and an offset is
    // converted: 16:45 at +02:00 is 14:45 in UTC.
    EXPECT_EQ(AgreementStateCard::formatScheduleISO("2024-05-01T14:30:00Z"), "May 1, 2024, 2:30\u202FPM");
    EXPECT_EQ(AgreementStateCard::formatScheduleISO("2024-05-01T14:30:00.000Z"), "May 1, 2024, 2:30\u202FPM");
    EXPECT_EQ(AgreementStateCard::formatScheduleISO("2024-05-01T16:45:00+02:00"), "May 1, 2024, 2:45\u202FPM");
    // A date without a time is not an instant that can be moved to a zone, so the text comes back
    // unchanged. Empty and missing values both give an empty string.
    EXPECT_EQ(AgreementStateCard::formatScheduleISO("2024-05-01"), "2024-05-01");
    EXPECT_EQ(AgreementStateCard::formatScheduleISO(""), "");
    EXPECT_EQ(AgreementStateCard::formatScheduleISO(std::nullopt), "");
    platform::setCurrentTimeZoneOverride("America/Bogota");
    // Bogota is five hours behind UTC all year, so 9:00 there is sent as 14:00Z.
    EXPECT_EQ(AgreementStateCard::scheduleWireFormat(platform::localDateTime(2024, 5, 1, 9, 0, 0)), "2024-05-01T14:00:00Z");
    platform::setCurrentTimeZoneOverride(std::nullopt);
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST_F(AgreementCardSectionsTest, TheScheduleSectionShowsWhileTheWorkIsAhead) {
    // Once the work is done there is nothing left to schedule, so even the owner loses the form.
    for (const char* status : {"completion_payment_pending", "completed"}) {
        CardScreen card(agreementWith(status), true);
        EXPECT_FALSE(card.ui->exists(withKey("agreement.add_proposed_time"))) << status;
    }
    // Times can be proposed before payment. With no proposals yet, the form appears without the
    // heading of the list.
    CardScreen card(agreementWith("pending_payment"), true);
    EXPECT_TRUE(card.ui->exists(withKey("agreement.add_proposed_time")));
    EXPECT_FALSE(card.ui->exists(withKey("agreement.proposed_times")));
}

TEST_F(AgreementCardSectionsTest, TheHelperPicksSlotsStartingFromTheConfirmedOnes) {
    // Each slot tests one gap: A is complete, B has no end, C has no start, and the last has no
    // id. B is also the confirmed one and the one the helper proposed.
    const std::string slots = R"(, "schedule": {"selected_slot_ids": ["B"], "proposals": [
        {"id": "A", "start_at": "2024-05-01T14:00:00Z", "end_at": "2024-05-01T15:00:00Z", "note": "Morning"},
        {"id": "B", "start_at": "2024-05-02T14:00:00Z", "created_by": "h1"},
        {"id": "C", "end_at": "2024-05-03T16:00:00Z"},
        {"start_at": "2024-05-04T14:00:00Z"}]})";
    CardScreen card(agreementWith("scheduled", slots), false);
    auto& ui = *card.ui;
    EXPECT_TRUE(ui.exists(withText("May 1, 2024, 2:00\u202FPM \u2013 May 1, 2024, 3:00\u202FPM")));
    EXPECT_TRUE(ui.exists(withText("May 2, 2024, 2:00\u202FPM")));
    EXPECT_TRUE(ui.exists(withText("May 3, 2024, 4:00\u202FPM")));
    EXPECT_FALSE(ui.exists(withText("May 4, 2024, 2:00\u202FPM"))) << "a slot without an id shows nothing";
    EXPECT_TRUE(ui.exists(withText("Morning")));
    EXPECT_EQ(ui.count(withKey("agreement.helper_proposed")), 1u);
    EXPECT_EQ(ui.count(withSystemImage("checkmark.circle.fill")), 1u);

    auto confirm = withKey("agreement.confirm_time");
    // With no picks made yet, confirming sends the slot that is already confirmed, B.
    ui.tap(confirm);
    // The first pick replaces the confirmed selection instead of adding to it, so there is still a
    // single check mark, now on A.
    ui.tap(withSystemImage("circle").first());  // A
    EXPECT_EQ(ui.count(withSystemImage("checkmark.circle.fill")), 1u);
    ui.tap(confirm);
    // With A picked, the open circles belong to B and C in that order, so index 1 is C.
    ui.tap(withSystemImage("circle").nth(1));  // C, after A
    ui.tap(confirm);
    // A and C are checked at this point. Taking A off leaves C as the first check mark, which the
    // next line takes off in turn.
    ui.tap(withSystemImage("checkmark.circle.fill").first());  // A off
    ui.tap(withSystemImage("checkmark.circle.fill").first());  // C off: back to the confirmed ones
    ui.tap(confirm);
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"select(a1,[B])", "select(a1,[A])", "select(a1,[A,C])", "select(a1,[B])"}));
    EXPECT_FALSE(ui.exists(withKey("agreement.remove_slot")));
    EXPECT_TRUE(ui.exists(withKey("agreement.propose_different_time")));

    // With no picks and no confirmed slot to fall back on, there is nothing to send and the button
    // is disabled.
    CardScreen fresh(agreementWith("scheduled", R"(, "schedule": {"proposals": [{"id": "A"}]})"), false);
    EXPECT_FALSE(fresh.ui->find(withKey("agreement.confirm_time")).isEnabled());
}

TEST_F(AgreementCardSectionsTest, TheOwnerConfirmsTheHelpersSlotsAndRemovesUnconfirmedOnes) {
    // A is an open proposal of the helper, B is the owner's own, and C is the helper's but already
    // confirmed. That leaves A as the one slot to confirm, and A and B as the two that can be
    // removed.
    const std::string slots = R"(, "schedule": {"selected_slot_ids": ["C"], "proposals": [
        {"id": "A", "start_at": "2024-05-01T14:00:00Z", "created_by": "h1"},
        {"id": "B", "start_at": "2024-05-02T14:00:00Z", "created_by": "o1"},
        {"id": "C", "start_at": "2024-05-03T14:00:00Z", "created_by": "h1"}]})";
    CardScreen card(agreementWith("in_progress", slots), true);
    auto& ui = *card.ui;
    // The owner has no circles to pick from and answers slot by slot with buttons.
    EXPECT_FALSE(ui.exists(withSystemImage("circle")));
    EXPECT_EQ(ui.count(withKey("agreement.confirm_time")), 1u);
    EXPECT_EQ(ui.count(withKey("agreement.remove_slot")), 2u);
    ui.tap(withKey("agreement.confirm_time"));
    // The remove buttons follow the order of the slots, so the second belongs to B.
    ui.tap(withKey("agreement.remove_slot").nth(1));
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"select(a1,[A])", "removeSlot(a1,B)"}));

    // Written out by hand because agreementWith would add the helper id. Without it, no slot can
    // be matched to the helper, so the label and the confirm button are both gone although
    // created_by still says "h1".
    CardScreen noHelper(R"({"id": "a1", "status": "scheduled")" + slots + "}", true);
    EXPECT_FALSE(noHelper.ui->exists(withKey("agreement.helper_proposed")));
    EXPECT_FALSE(noHelper.ui->exists(withKey("agreement.confirm_time")));
}

TEST_F(AgreementCardSectionsTest, AProposalNeedsAnEndAfterItsStart) {
    // Replaces the fixture's UTC before the card is built, so that local and sent times differ.
    // TearDown clears this override too.
    platform::setCurrentTimeZoneOverride("America/Bogota");
    CardScreen card(agreementWith("scheduled"), true);
    auto& ui = *card.ui;
    auto add = withText("Add time");
    const auto start = platform::localDateTime(2024, 5, 1, 9, 0, 0);
    ui.setDate(withKey("partial.start"), start);
    ui.setDate(withKey("task_create.slot_end"), start);
    // An end equal to the start is not enough. Moving it one hour on makes the proposal valid, and
    // 9:00 to 10:00 in Bogota is sent as 14:00Z to 15:00Z.
    EXPECT_FALSE(ui.find(add).isEnabled());
    ui.setDate(withKey("task_create.slot_end"), start + 1h);
    ui.tap(add);
    EXPECT_EQ(card.calls(), (std::vector<std::string>{"addSlot(a1,2024-05-01T14:00:00Z,2024-05-01T15:00:00Z)"}));
}
