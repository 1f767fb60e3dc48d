// The subscription screen: plans and prices, the free switch, the paid road
// through the payment sheet, confirmation and the activation poll, and the
// status half (dates, paused billing, the confirmation banner, the current
// tier's blocks, cancellation and the FAQ).

#include "Tundo/Subscription/SubscriptionView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"
#include "tests/Tundo/Support/FakePaymentService.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* tiersPath = "/api/subscription/tiers";
constexpr const char* statusPath = "/api/subscription/status";
constexpr const char* upgradePath = "/api/subscription/upgrade";
constexpr const char* intentPath = "/api/payments/subscription/intent";
constexpr const char* confirmPath = "/api/payments/subscription/confirm";
constexpr const char* cancelPath = "/api/subscription/cancel";

// The tiers differ on purpose. Free has a yearly price although its monthly price is 0, Plus names
// no currency and is shown in CAD, and Pro has no yearly price, so it keeps its monthly one when
// the toggle says yearly.
const char* threeTiers = R"({"tiers": [
    {"slug": "free", "is_default": true, "name": "Free", "price": 0, "yearly_price": 10},
    {"slug": "plus", "name": "Tundo Plus", "price": 9.99, "yearly_price": 99.9, "tagline": "For regulars",
     "bullets": ["More quotes", "Priority placement"]},
    {"slug": "pro", "name": "Tundo Pro", "price": 19, "currency": "USD"}]})";

// Each test sets the server's answers first and then calls open(), because the screen loads as
// soon as it is shown. The harness, the driver and the request counters come from the base
// fixture.
class SubscriptionTest : public MoneyScreenTest {
protected:
    PaymentServiceScope payments;

    // The base runs first because the harness is used right after it. These answers are defaults:
    // a test body runs later and can replace them before it opens the screen.
    void SetUp() override {
        MoneyScreenTest::SetUp();
        app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})");
        app.server->onData("GET", tiersPath, threeTiers);
        app.server->onData("GET", statusPath, R"({"tier_id": "plus", "status": "active", "renews_at": "2026-07-01T10:00:00Z"})");
    }
    void open() {
        show(SubscriptionView{});
        ui->settle();
    }
    // Changes only what the next status read returns. A screen that is already open keeps its old
    // content until it reloads or polls.
    void status(const std::string& json) { app.server->onData("GET", statusPath, json); }
    bool shows(const std::string& text) { return ui->exists(withText(text)); }
    // The text must be on screen and its style must hold a plain Color, or std::get throws.
    Color colourOf(const std::string& text) { return std::get<Color>(ui->find(withText(text)).foregroundStyle()); }
    // Full loads are counted by the tiers request, since the activation poll reads the status
    // alone and would inflate a count based on that path.
    int loads() { return count("GET", tiersPath); }
    // Needs the payment sheet to be open already. It does not settle, so a test can look at the
    // screen between the payment and what follows it.
    void pay() {
        ui->typeText(withKey("payment_sheet.card_number"), "4242424242424242");
        ui->typeText(withKey("payment_sheet.expiry"), "12/30");
        ui->typeText(withKey("payment_sheet.cvc"), "123");
        ui->tap(withKey("payment_sheet.pay"));
    }
    // The request key of the last intent, after checking the rest of its body.
    std::string intentKey(const std::string& tier, const std::string& interval) {
        // The comparison is on raw text, so the field order matters: tier, interval, then key.
        const std::string sent = body("POST", intentPath);
        const std::string head = R"({"tier_id":")" + tier + R"(","interval":")" + interval + R"(","request_key":")";
        EXPECT_EQ(sent.substr(0, head.size()), head);
        // The key takes 36 characters and the closing quote and brace take 2. For "pro" and
        // "month" the head is 51 characters long, so the whole body must be 89.
        EXPECT_EQ(sent.size(), head.size() + 36 + 2) << sent;
        return sent.substr(head.size(), 36);
    }
};

} // namespace

TEST(SubscriptionView, DatesReadAsTimestampsOrPlainDaysElseTheirFirstTenCharacters) {
    // The expected strings depend on locale and time zone, so both are pinned here and released at
    // the end. The overrides are global and would otherwise leak into later tests.
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    // Offsets are converted before the day is taken: 10:00 at +02:00 is 08:00 UTC, still July 1.
    // Month 13 is no date, so its first ten characters come back, which is the whole string. "next
    // month sometime" is cut to "next month", and "soon" is shorter than ten and stays whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2026-07-01T10:00:00Z", "Jul 1, 2026"},
        {"2026-07-01T10:00:00.123+02:00", "Jul 1, 2026"},
        {"2026-07-01", "Jul 1, 2026"},
        {"2026-07-01T10:00:00", "Jul 1, 2026"},
        {"2026-13-01", "2026-13-01"},
        {"next month sometime", "next month"},
        {"soon", "soon"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(SubscriptionView::formatSubscriptionDate(text), shown) << text;
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST_F(SubscriptionTest, PlansWithTheCurrentTierMarkedInBothIntervals) {
    open();
    EXPECT_TRUE(shows("Current plan"));
    EXPECT_TRUE(shows("Tundo Plus"));
    EXPECT_TRUE(shows("Renews Jul 1, 2026"));
    EXPECT_TRUE(shows("Active"));
    EXPECT_TRUE(shows("$9.99 CAD/month"));
    EXPECT_TRUE(shows("$19 USD/month"));
    EXPECT_TRUE(shows("For regulars"));
    EXPECT_TRUE(shows("Priority placement"));
    EXPECT_EQ(ui->count(withKey("subscription.free")), 1u);
    EXPECT_TRUE(shows("Cancel subscription"));
    EXPECT_TRUE(shows("Switch to Free"));
    EXPECT_TRUE(shows("Switch to Tundo Pro"));

    ui->tap(withText("Yearly"));
    EXPECT_TRUE(shows("$99.90 CAD/year"));
    // Twelve months of Plus cost 119.88 and a year costs 99.90. The difference of 19.98 is two
    // months at 9.99.
    EXPECT_TRUE(shows("Save 2 months"));
    // Just one card may claim a saving: Pro has no yearly price to compare, and Free costs nothing
    // by the month.
    EXPECT_EQ(ui->count(withText("Save 2 months")), 1u);
    EXPECT_TRUE(shows("$19 USD/month"));  // no yearly price
    EXPECT_EQ(ui->count(withKey("subscription.free")), 1u);  // a yearly price does not make the free tier paid
    EXPECT_TRUE(shows("Active"));
    // Turning the toggle only redraws the loaded plans; it must not fetch them again.
    EXPECT_EQ(count("GET", tiersPath), 1);
}

TEST_F(SubscriptionTest, AYearlySubscriptionTurnsTheToggleAndOtherIntervalsLeaveIt) {
    status(R"({"tier_id": "plus", "subscription": {"billing_interval": "year"}})");
    open();
    EXPECT_TRUE(shows("$99.90 CAD/year"));
    // An interval other than "year" does not turn the toggle back, so the yearly prices stay after
    // the refresh.
    status(R"({"tier_id": "plus", "subscription": {"billing_interval": "Month"}})");
    ui->pullToRefresh();
    EXPECT_TRUE(shows("$99.90 CAD/year"));
}

TEST_F(SubscriptionTest, LoadFailuresReplaceTheContent) {
    // The last argument limits the error to one answer, after which the fixture's normal data is
    // served again. That is why a later Retry can succeed without new setup.
    app.server->onError("GET", statusPath, 500, "server_error", "Status down", 1);
    open();
    EXPECT_TRUE(shows("Status down"));
    EXPECT_FALSE(shows("Plans"));
    // The status error is used up by now, so this second load can fail only on the tiers.
    app.server->onError("GET", tiersPath, 500, "server_error", "Tiers down", 1);
    ui->tap(withText("Retry"));
    EXPECT_TRUE(shows("Couldn't load plans"));
    // A tiers failure shows a fixed sentence, whereas the status failure above showed the server's
    // own message.
    EXPECT_FALSE(shows("Tiers down"));
    ui->tap(withText("Retry"));
    EXPECT_TRUE(shows("Plans"));
}

TEST_F(SubscriptionTest, TheFreeSwitchSendsTheDefaultSlugAndTheInterval) {
    open();
    app.server->onError("POST", upgradePath, 409, "locked", "Plan locked", 1);
    ui->tap(withText("Switch to Free"));
    EXPECT_TRUE(shows("Plan locked"));
    EXPECT_EQ(colourOf("Plan locked"), tundoError());
    // A refused switch changes nothing on the server, so the screen shows the message and does not
    // reload.
    EXPECT_EQ(loads(), 1);

    // Switching to yearly first makes the request carry "year", which shows that the interval
    // follows the toggle and not the subscription.
    ui->tap(withText("Yearly"));
    app.server->onData("POST", upgradePath, R"({"tier_id": "free"})");
    ui->tap(withText("Switch to Free"));
    EXPECT_EQ(body("POST", upgradePath), R"({"interval":"year","tier_id":"free"})");
    // The free tier has a yearly price in this fixture, yet the switch must still go to the
    // upgrade path and never ask for a payment intent.
    EXPECT_EQ(count("POST", intentPath), 0);
    EXPECT_TRUE(shows("Switched to Free"));
    EXPECT_FALSE(shows("Plan locked"));
    EXPECT_EQ(colourOf("Switched to Free"), tundoPrimary());
    EXPECT_EQ(loads(), 2);

    // An answer with the status "cancelling" means the change is only scheduled, so the notice
    // speaks of the next billing date instead of naming a new plan.
    app.server->onData("POST", upgradePath, R"({"status": "cancelling"})");
    ui->tap(withText("Switch to Free"));
    EXPECT_TRUE(shows("Subscription will end at the next billing date"));
}

TEST_F(SubscriptionTest, WithoutADefaultTierFreeIsTheFallbackSlug) {
    // No tier is marked as default here. The one without a price counts as free, and its button
    // uses the name "Basic" while the request sends the slug.
    app.server->onData("GET", tiersPath, R"({"tiers": [{"slug": "free", "name": "Basic"}, {"slug": "plus", "price": 5}]})");
    open();
    // The returned slug matches none of the loaded tiers, so the notice shows it as it came
    // instead of a plan name.
    app.server->onData("POST", upgradePath, R"({"tier_id": "basic-legacy"})");
    ui->tap(withText("Switch to Basic"));
    EXPECT_EQ(body("POST", upgradePath), R"({"interval":"month","tier_id":"free"})");
    EXPECT_TRUE(shows("Switched to basic-legacy"));
}

TEST_F(SubscriptionTest, APaidChangeGoesThroughTheSheetAndTheConfirmation) {
    status(R"({"tier_id": "free"})");
    open();
    app.server->onData("POST", intentPath, R"({"client_secret": "pi_9_secret", "payment_intent_id": "pi_9", "amount": 1900,
                                              "currency": "USD", "customer_id": "cus_1", "ephemeral_key": "ek_1"})");
    // Holding the answer keeps the request in flight, which is the only moment the busy state can
    // be seen.
    app.server->hold("POST", intentPath);
    ui->tap(withText("Switch to Tundo Pro"));
    // With Free as the current plan, the two paid cards carry the switch buttons. Both read as
    // busy, so a second change cannot be started during the first.
    EXPECT_EQ(ui->count(withText("Working…")), 2u);
    EXPECT_FALSE(ui->find(withText("Working…").first()).isEnabled());
    app.server->release("POST", intentPath);
    ui->settle();
    const std::string key = intentKey("pro", "month");
    EXPECT_TRUE(shows("Opening payment sheet…"));
    ASSERT_TRUE(ui->exists(withKey("payment_sheet.card_number")));

    app.server->onData("POST", confirmPath, R"({"status": "active"})");
    // Set before paying, because the reload after the confirmation reads it.
    status(R"({"tier_id": "pro", "status": "active"})");
    pay();
    ui->settle();
    EXPECT_EQ(body("POST", confirmPath), R"({"payment_intent_id":"pi_9"})");
    EXPECT_TRUE(shows("Subscription active"));
    EXPECT_EQ(loads(), 2);
    // The sheet must have confirmed the payment exactly once.
    ASSERT_EQ(payments->confirmations.size(), 1u);
}

TEST_F(SubscriptionTest, EachAttemptMakesANewRequestKeyAndACanceledSheetClearsTheNotice) {
    status(R"({"tier_id": "free"})");
    open();
    app.server->onData("POST", intentPath, R"({"client_secret": "pi_9_secret", "payment_intent_id": "pi_9", "amount": 1900})");
    ui->tap(withText("Switch to Tundo Plus"));
    const std::string first = intentKey("plus", "month");
    // Canceling ends the attempt quietly: the notice goes away and no confirmation is sent.
    ui->tap(withKey("payment_sheet.cancel"));
    EXPECT_FALSE(shows("Opening payment sheet…"));
    EXPECT_EQ(count("POST", confirmPath), 0);
    ui->tap(withText("Switch to Tundo Plus"));
    // The second attempt has the same tier and interval, so the key is the only part of the body
    // that may differ.
    EXPECT_NE(intentKey("plus", "month"), first);
}

TEST_F(SubscriptionTest, IntentAnswersWithoutAPaymentOrWithoutAClientSecret) {
    status(R"({"tier_id": "free"})");
    open();
    // Without a usable client secret there is nothing to open the sheet with. The attempt ends in
    // an error and does not reload, so the load count stays at 1.
    app.server->onData("POST", intentPath, R"({"client_secret": "", "payment_intent_id": "pi_1"})", 1);
    ui->tap(withText("Switch to Tundo Pro"));
    EXPECT_TRUE(shows("Could not start checkout. Please try again."));
    EXPECT_EQ(colourOf("Could not start checkout. Please try again."), tundoError());
    EXPECT_FALSE(ui->exists(withKey("payment_sheet.card_number")));
    EXPECT_EQ(loads(), 1);

    // When no payment is needed the sheet is skipped, the server's message becomes the notice, and
    // the screen reloads because the plan has already changed.
    app.server->onData("POST", intentPath, R"({"requires_payment": false, "message": "Moved to Pro with your credit"})", 1);
    ui->tap(withText("Switch to Tundo Pro"));
    EXPECT_TRUE(shows("Moved to Pro with your credit"));
    EXPECT_FALSE(ui->exists(withKey("payment_sheet.card_number")));
    EXPECT_EQ(loads(), 2);

    // Without a message from the server, a fixed sentence takes its place.
    app.server->onData("POST", intentPath, R"({"requires_payment": false})", 1);
    ui->tap(withText("Switch to Tundo Pro"));
    EXPECT_TRUE(shows("Subscription updated"));

    app.server->onError("POST", intentPath, 402, "card_required", "Add a card first", 1);
    ui->tap(withText("Switch to Tundo Pro"));
    EXPECT_EQ(colourOf("Add a card first"), tundoError());
}

TEST_F(SubscriptionTest, AFailedConfirmationShowsItsMessageAndStillReloads) {
    status(R"({"tier_id": "free"})");
    open();
    app.server->onData("POST", intentPath, R"({"client_secret": "s", "payment_intent_id": "pi_9"})");
    app.server->onError("POST", confirmPath, 409, "not_paid", "Payment not captured");
    ui->tap(withText("Switch to Tundo Pro"));
    pay();
    ui->settle();
    // The error must outlive the reload that follows it; a reload that cleared the notice would
    // hide the failure.
    EXPECT_EQ(colourOf("Payment not captured"), tundoError());
    EXPECT_EQ(loads(), 2);
}

TEST_F(SubscriptionTest, WithoutAPaymentIntentIdTheStatusIsPolledUntilActive) {
    status(R"({"tier_id": "free"})");
    open();
    // With no payment intent id there is nothing to confirm, so the screen can only watch the
    // status until the plan turns active.
    app.server->onData("POST", intentPath, R"({"client_secret": "s"})");
    ui->tap(withText("Switch to Tundo Pro"));
    pay();
    EXPECT_TRUE(shows("Activating subscription…"));
    EXPECT_EQ(count("GET", statusPath), 1);
    // The first poll comes two seconds after the payment. One millisecond short of that, the only
    // status read is still the one from opening the screen.
    ui->advance(1999ms);
    EXPECT_EQ(count("GET", statusPath), 1);
    ui->advance(1ms);
    EXPECT_EQ(count("GET", statusPath), 2);
    // One failed read uses up a turn but does not stop the poll or show an error; the next read
    // comes two seconds later as usual.
    app.server->onError("GET", statusPath, 503, "server_error", "busy", 1);
    ui->advance(2s);
    EXPECT_EQ(count("GET", statusPath), 3);
    status(R"({"tier_id": "pro", "status": "active"})");
    ui->advance(2s);
    EXPECT_TRUE(shows("Subscription active"));
    EXPECT_EQ(count("POST", confirmPath), 0);
    // Seeing "active" ends the poll and starts one full reload, which makes this the second load.
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(shows("Working…"));
}

TEST_F(SubscriptionTest, APollThatNeverSeesActiveEndsAfterFiveReads) {
    status(R"({"tier_id": "free"})");
    open();
    // The id is only spaces and a tab, which counts as missing, so this answer also leads to the
    // poll and not to a confirmation.
    app.server->onData("POST", intentPath, R"({"client_secret": "s", "payment_intent_id": " \t "})");
    ui->tap(withText("Switch to Tundo Pro"));
    pay();
    // Reads fall at 2, 4, 6 and 8 seconds, so nine seconds give four on top of the one from
    // opening.
    ui->advance(9s);
    EXPECT_EQ(count("GET", statusPath), 1 + 4);
    EXPECT_TRUE(shows("Activating subscription…"));
    ui->advance(1s);
    EXPECT_TRUE(shows("Payment received — activation is still processing. Pull to refresh in a moment."));
    // One read from opening, five from the poll and one from the closing reload make seven.
    EXPECT_EQ(count("GET", statusPath), 1 + 5 + 1);
    // Half a minute more without a read proves that the poll has stopped and not merely slowed
    // down.
    ui->advance(30s);
    EXPECT_EQ(count("GET", statusPath), 7);
}

TEST_F(SubscriptionTest, AFailedSheetShowsItsMessageAsAnError) {
    status(R"({"tier_id": "free"})");
    open();
    app.server->onData("POST", intentPath, R"({"client_secret": "s", "payment_intent_id": "pi_1"})");
    // The fake sheet returns this result when it is paid, so it has to be set before pay().
    payments->nextResult = platform::PaymentSheetResult::failed("Card declined");
    ui->tap(withText("Switch to Tundo Pro"));
    pay();
    ui->settle();
    EXPECT_EQ(colourOf("Card declined"), tundoError());
    // Only a completed sheet may lead to a confirmation request.
    EXPECT_EQ(count("POST", confirmPath), 0);
}

TEST_F(SubscriptionTest, PausedBillingDisablesEveryActionArea) {
    // The resume time is given in seconds since 1970 and falls at noon UTC on August 1, so
    // moderate time zone offsets do not shift the day.
    status(R"({"tier_id": "plus", "billing_paused": true, "pause_resumes_at": 1785585600})");
    open();
    EXPECT_TRUE(shows("Billing is paused until Aug 1, 2026. Plan changes are unavailable until it resumes."));
    EXPECT_FALSE(ui->find(withText("Switch to Free")).isEnabled());
    EXPECT_FALSE(ui->find(withText("Cancel subscription")).isEnabled());
    // Without a resume time the sentence leaves out the date but still blocks plan changes.
    status(R"({"tier_id": "plus", "billing_paused": true})");
    ui->pullToRefresh();
    EXPECT_TRUE(shows("Billing is paused. Plan changes are unavailable until it resumes."));
}

TEST_F(SubscriptionTest, TheRequiresActionBannerNeedsAUsableLink) {
    struct Case {
        // Holds a piece of JSON, quotes included, so that a case can also pass a bare null.
        std::string url;
        bool banner;
    };
    for (const auto& c : std::vector<Case>{{R"("https://pay.tundo.test/confirm/1")", true}, {R"("not a url")", false}, {"null", false}}) {
        SCOPED_TRACE(c.url);
        // The previous screen is dropped first, so each case starts with a fresh load and no
        // leftover banner.
        ui.reset();
        status(R"({"tier_id": "plus", "status": "requires_action", "requires_action_url": )" + c.url + "}");
        open();
        EXPECT_EQ(shows("Action needed to keep your plan"), c.banner);
        if (c.banner) {
            ui->tap(withText("Complete payment"));
            EXPECT_EQ(ui->openedURLs(), std::vector<std::string>{"https://pay.tundo.test/confirm/1"});
            // The banner is an addition: the current plan's card keeps its usual cancel action.
            EXPECT_TRUE(shows("Cancel subscription"));
        }
    }
}

TEST_F(SubscriptionTest, WhatTheCardsShowForEachStatus) {
    struct Case {
        std::string status;
        std::vector<std::string> shown, hidden;
    };
    // A cancelling paid plan makes Free the scheduled target, so its card shows the start date, or
    // "Scheduled change" if there is none, in place of a button. A slug missing from the tiers is
    // shown raw as a target ("gold") and capitalised as the current plan ("Pro_max"). On Free,
    // "cancelling" has no effect.
    const std::vector<Case> cases = {
        {R"({"tier_id": "plus", "status": "cancelling", "renews_at": "2026-07-01"})",
         {"Ends Jul 1, 2026", "Cancelling", "Keep my plan", "Starts Jul 1, 2026", "Switch to Tundo Pro"},
         {"Cancel subscription", "Switch to Free"}},
        {R"({"tier_id": "plus", "status": "cancelling"})", {"Scheduled change"}, {"Switch to Free"}},
        {R"({"tier_id": "plus", "scheduled_tier_id": "free", "renews_at": "2026-07-01"})",
         {"Downgrading to Free", "Cancel downgrade — keep my current plan", "Starts Jul 1, 2026", "Switch to Tundo Pro"},
         {"Cancel subscription", "Switch to Free"}},
        {R"({"tier_id": "plus", "scheduled_tier_id": "gold"})", {"Downgrading to gold"}, {}},
        {R"({"tier_id": "free", "status": "cancelling"})", {"Switch to Tundo Plus", "Free"}, {"Cancelling", "Cancel subscription"}},
        {R"({"tier_id": "pro_max"})", {"Pro_max", "Switch to Free", "Switch to Tundo Plus"}, {"Active"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ui.reset();
        status(c.status);
        open();
        for (const auto& text : c.shown) EXPECT_TRUE(shows(text)) << text;
        for (const auto& text : c.hidden) EXPECT_FALSE(shows(text)) << text;
    }
}

TEST_F(SubscriptionTest, WithoutAStatusTheSummaryReadsFreeAndTheSluglessTierIsTheScheduledTarget) {
    // No plan here is called Free, so that word cannot come from a plan card. The tier without a
    // slug gets no switch button.
    app.server->onData("GET", tiersPath, R"({"tiers": [{"name": "Mystery", "price": 3}, {"slug": "pro", "name": "Pro", "price": 5}]})");
    status("{}");
    open();
    EXPECT_TRUE(shows("Free"));
    EXPECT_TRUE(shows("Scheduled change"));
    EXPECT_TRUE(shows("Switch to Pro"));
}

TEST_F(SubscriptionTest, KeepingThePlanTakesThePaidRoadForTheCurrentTier) {
    status(R"({"tier_id": "plus", "status": "cancelling"})");
    open();
    app.server->onData("POST", intentPath, R"({"requires_payment": false, "message": "Welcome back"})");
    ui->tap(withText("Keep my plan"));
    // Called only for its checks on the body; the key itself is not needed. It shows that keeping
    // the plan asks for the current tier again.
    intentKey("plus", "month");
    EXPECT_TRUE(shows("Welcome back"));
}

TEST_F(SubscriptionTest, CancellingAsksFirst) {
    open();
    ui->tap(withText("Cancel subscription"));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Cancel subscription?");
    EXPECT_EQ(ui->alert()->message, "Your plan will stay active until the end of the current billing period.");
    // Declining the question must not send anything.
    ui->chooseAlertAction("Keep plan");
    EXPECT_EQ(count("POST", cancelPath), 0);

    app.server->onError("POST", cancelPath, 500, "server_error", "Cancel failed", 1);
    ui->tap(withText("Cancel subscription"));
    ui->chooseAlertAction("Cancel plan");
    ui->settle();
    EXPECT_EQ(colourOf("Cancel failed"), tundoError());
    EXPECT_EQ(loads(), 1);

    app.server->onData("POST", cancelPath, "{}");
    // Registered before the request, so that the reload after a successful cancellation already
    // finds the end date.
    status(R"({"tier_id": "plus", "status": "cancelling", "renews_at": "2026-07-01T00:00:00Z"})");
    ui->tap(withText("Cancel subscription"));
    ui->chooseAlertAction("Cancel plan");
    ui->settle();
    // The refused attempt and the accepted one. Only the second reloads, hence two loads in all.
    EXPECT_EQ(count("POST", cancelPath), 2);
    EXPECT_EQ(colourOf("Subscription will end at the next billing date"), tundoPrimary());
    EXPECT_TRUE(shows("Ends Jul 1, 2026"));
    EXPECT_EQ(loads(), 2);
}

TEST_F(SubscriptionTest, FaqEntriesOpenOnTheirOwn) {
    open();
    EXPECT_TRUE(shows("Frequently asked"));
    // Five closed entries. Opening one turns its arrow up, so the up arrows below count the open
    // entries: 1, then 2, then 1.
    EXPECT_EQ(ui->count(withSystemImage("chevron.down")), 5u);
    const std::string cancelAnswer =
        "Yes. You keep access to paid features until the end of the current billing period, then revert to Free.";
    EXPECT_FALSE(shows(cancelAnswer));
    ui->tap(withText("Can I cancel anytime?"));
    EXPECT_TRUE(shows(cancelAnswer));
    EXPECT_EQ(ui->count(withSystemImage("chevron.up")), 1u);
    ui->tap(withText("When do payouts land?"));
    // Opening another entry must leave the first one open; this is not a list where only one entry
    // can be open.
    EXPECT_TRUE(shows(cancelAnswer));
    EXPECT_EQ(ui->count(withSystemImage("chevron.up")), 2u);
    ui->tap(withText("Can I cancel anytime?"));
    EXPECT_FALSE(shows(cancelAnswer));
    EXPECT_EQ(ui->count(withSystemImage("chevron.up")), 1u);
}
