// The hourly section and its card: shown only for hourly work billed after
// completion, the ticking clock and running charge, the helper's buttons,
// the buyer's retry, the final charge, and the message under the card.

#include "Tundo/Agreements/HourlyCheckInOutCard.h"
#include "Tundo/Agreements/HourlyCheckInOutSection.h"

#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Agreements/FakeLocationDevice.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The fixture's tests script the server's answer to the billing-view request, mount the section on
// a test screen and compare the texts and keys it renders. Locale and time zone are pinned first,
// because amounts and clock times are matched as exact strings. An answer must be scripted before
// the mount or tap that requests it, and pending work must settle before its result is checked.
// Check-in and checkout also wait for a position from the fake device before their request goes
// out. The two plain tests at the end call static functions without a screen, so they set and
// clear the locale themselves.
constexpr const char* viewPath = "/api/agreements/a1/billing-view";
constexpr const char* quotePath = "/api/checkins/a1/quote";

// The extra text is pasted inside the agreement object, after its last field, so it must begin
// with a comma to keep the JSON valid. Rounding, minimum and maximum are left out, which makes the
// card fall back to its own defaults.
std::string hourly(const std::string& status, const std::string& extra = "") {
    return R"({"agreement": {"id": "a1", "status": ")" + status +
           R"(", "billing_mode": "post_completion", "pricing_type": "hourly", "hourly_rate": 40, "currency": "CAD")" + extra + "}}";
}

class HourlySectionTest : public ::testing::Test {
protected:
    LocationDeviceScope device;
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        // An empty quote supplies no fee rates, which is why the charges for a $40 rate below come
        // out with $0.00 of fees and tax.
        app.server->onData("GET", quotePath, R"({})");
    }
    void TearDown() override {
        // The screen is dropped while the overrides still hold and the harness is alive; the
        // member's own destruction would come only after the locale and zone had been cleared.
        ui.reset();
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    // Scripts the view and mounts a new section in place of the previous one, so a test can call
    // it repeatedly to compare states. The two role flags are opposites: a viewer is either the
    // helper or the buyer.
    void show(const std::string& billingView, bool helper) {
        app.server->onData("GET", viewPath, billingView);
        ui = app.show(ScrollView(HourlyCheckInOutSection("a1", helper, !helper)), {390, 3000});
        ui->settle();
    }
};

} // namespace

TEST_F(HourlySectionTest, NothingShowsBeforeTheViewOrForOtherBilling) {
    // Holding the answer keeps the request pending through the settle in show(), which exposes the
    // state before any view has arrived.
    app.server->hold("GET", viewPath);
    show(hourly("scheduled"), true);
    EXPECT_FALSE(ui->exists(withKey("hourly.title")));
    app.server->release("GET", viewPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("hourly.title")));

    // Each view misses one of the two conditions, so neither hourly pricing nor billing after
    // completion is enough alone.
    for (const char* other : {R"({"agreement": {"id": "a1", "billing_mode": "upfront", "pricing_type": "hourly"}})",
                              R"({"agreement": {"id": "a1", "billing_mode": "post_completion", "pricing_type": "fixed"}})"}) {
        show(other, true);
        EXPECT_FALSE(ui->exists(withKey("hourly.title"))) << other;
    }
    app.server->onError("GET", viewPath, 500, "server_error", "Billing is down");
    ui = app.show(HourlyCheckInOutSection("a1", true, false));
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Billing is down"))) << "nothing at all until a view arrives";
}

TEST_F(HourlySectionTest, TheHelperChecksInAndTheClockRuns) {
    show(hourly("scheduled"), true);
    // The view names no maximum, so a dash stands in its place, while rounding and minimum show
    // the defaults of 15 and 60 minutes.
    EXPECT_TRUE(ui->exists(withText("$40 CAD/hr \u00B7 rounded to 15 min \u00B7 min 60 min \u00B7 max \u2014 hrs")));
    EXPECT_TRUE(ui->exists(withKey("hourly.no_sessions")));
    EXPECT_TRUE(ui->exists(withText("00:00:00")));
    EXPECT_TRUE(ui->exists(withText("$40.00 CAD"))) << "the minimum hour from the start";
    EXPECT_TRUE(ui->exists(withText("60 min billed, the minimum: $40.00 CAD for the work + $0.00 CAD fees and tax")));
    EXPECT_FALSE(ui->exists(withKey("hourly.pause_session")));

    // The open session starts 50 minutes before the harness clock, and the closed one adds its
    // stated 10 minutes although its dates cannot be parsed. Together they put the ticking clock
    // at exactly 01:00:00. Both must be counted for the later steps to land on the right side of
    // the rounding boundary.
    const auto now = platform::mainLoop().wallNow();
    app.server->onData("POST", "/api/checkins/a1/checkin",
                       hourly("in_progress", R"(, "sessions": [{"checked_in_at": ")" +
                                                 platform::formatDate(now - 50min, "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC") +
                                                 R"("}, {"checked_in_at": "x", "checked_out_at": "y", "duration_minutes": 10}])"));
    ui->tap(withText("Check in (start timer)"));
    // The tap only asks for a position; the check-in request follows once the device delivers one.
    device->latest()->deliver({{45.5, -73.5}});
    ui->settle();
    EXPECT_EQ(app.server->count("GET", viewPath), 1) << "nothing is reloaded after a check-in";
    EXPECT_TRUE(ui->exists(withText("01:00:00")));
    ui->advance(1s);
    EXPECT_TRUE(ui->exists(withText("01:00:01")));
    // One second past the hour still bills 60 minutes: the charge goes by whole minutes, although
    // the clock shows seconds.
    EXPECT_TRUE(ui->exists(withText("$40.00 CAD")));
    // The clock is now at 01:01:01. The 61 whole minutes round up to the next quarter hour, 75,
    // and 75 / 60 x $40 is $50.00.
    ui->advance(60s);
    EXPECT_TRUE(ui->exists(withText("$50.00 CAD"))) << "61 minutes bill 75";
    EXPECT_FALSE(ui->exists(withKey("hourly.check_in")));
    EXPECT_TRUE(ui->exists(withKey("hourly.pause_session")));
    EXPECT_TRUE(ui->exists(withKey("hourly.check_out")));
    EXPECT_TRUE(ui->exists(withKey("hourly.checkout_note")));
    EXPECT_TRUE(ui->exists(withText("#1")));
    // Locale data differs in the space it puts before AM, narrow no-break or ordinary, so either
    // is accepted.
    EXPECT_TRUE(ui->exists(withText("11:10\u202FAM \u2192 in progress")) || ui->exists(withText("11:10 AM \u2192 in progress")));
    // An unreadable start shows as a question mark, and an unreadable end counts as no end for the
    // label. The row still shows its stated 10 minutes; the dash below stands for the open
    // session, which has no duration yet.
    EXPECT_TRUE(ui->exists(withText("? \u2192 in progress")));
    EXPECT_TRUE(ui->exists(withText("10 min")));
    EXPECT_TRUE(ui->exists(withText("\u2014")));
}

TEST_F(HourlySectionTest, ButtonsWaitForTheModelAndTheMessageGoesUnderTheCard) {
    show(hourly("in_progress", R"(, "sessions": [{"checked_in_at": "2026-06-15T11:00:00Z"}])"), true);
    app.server->onError("POST", "/api/checkins/a1/checkout", 409, "conflict", "Already checked out");
    ui->tap(withText("Pause session"));
    // No position has been delivered yet, so this checks the wait for the device as well: both
    // buttons are disabled, not just the tapped one, and a second action cannot start meanwhile.
    EXPECT_FALSE(ui->find(withText("Pause session")).isEnabled());
    EXPECT_FALSE(ui->find(withText("Check out \u2014 final charge")).isEnabled());
    device->latest()->deliver({{1, 2}});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Already checked out")));
    // Pausing and the final checkout share one endpoint; the final flag tells them apart, and a
    // pause sends false.
    EXPECT_EQ(app.server->last("POST", "/api/checkins/a1/checkout").body, R"({"lat":1,"lng":2,"final":false})");
    // The settings button belongs to location errors, so a refusal by the server comes without it.
    EXPECT_FALSE(ui->exists(withKey("location.open_settings")));

    device->status = platform::LocationAuthorizationStatus::denied;
    ui->tap(withText("Check out \u2014 final charge"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Location permission is required to check in.")));
    ui->tap(withText("Open Settings"));
    EXPECT_EQ(ui->openedURLs(), (std::vector<std::string>{"app-settings:"}));
}

TEST_F(HourlySectionTest, NoButtonsOnceTheWorkIsDoneAndNoneForTheBuyer) {
    for (const char* status : {"completed", "completion_payment_pending"}) {
        show(hourly(status), true);
        EXPECT_FALSE(ui->exists(ofKind(ViewKind::button))) << status;
    }
    // The buyer still gets the card with the running charge; what is missing is the means to act
    // on it.
    show(hourly("scheduled"), false);
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::button)));
    EXPECT_TRUE(ui->exists(withKey("hourly.running_charge")));
}

TEST_F(HourlySectionTest, TheBuyerRetriesADeclinedCharge) {
    show(hourly("completion_payment_pending", R"(, "charge_status": "declined")"), false);
    // With no decline code in the view, the notice falls back to the words "card declined" in the
    // brackets where the code would stand.
    EXPECT_TRUE(ui->exists(withText("We couldn't charge the buyer's card on file (card declined). Tap below to retry.")));
    show(hourly("completion_payment_pending", R"(, "charge_status": "declined", "last_decline_code": "expired_card")"), true);
    EXPECT_FALSE(ui->exists(withKey("hourly.payment_pending_title"))) << "the helper sees no notice";

    show(hourly("completion_payment_pending", R"(, "charge_status": "declined", "last_decline_code": "expired_card")"), false);
    EXPECT_TRUE(ui->exists(containingText("(expired_card)")));
    app.server->onData("POST", "/api/payments/agreement/a1/retry-charge", R"({"outcome": "payment_pending", "decline_code": "expired_card"})");
    // This must follow the show() above, which scripts the same path. Unlike a check-in, the
    // retry's answer holds no billing view, so the section fetches the view again and receives
    // this one.
    app.server->onData("GET", viewPath,
                       hourly("completed", R"(, "charge_status": "captured", "actual_minutes": 75,
                                             "fee_breakdown": {"subtotal_cents": 5000, "total_cents": 5650, "tax_cents": 650, "currency": "CAD"})"));
    ui->tap(withText("Retry payment"));
    ui->settle();
    // The message comes from the retry's own answer and the card from the reloaded view, so the
    // decline text stays visible even though the view now reports a captured charge of 5000 + 650
    // = 5650 cents.
    EXPECT_TRUE(ui->exists(withText("The card was declined (expired_card). Update your payment method and try again.")));
    EXPECT_FALSE(ui->exists(withKey("hourly.payment_pending_title")));
    EXPECT_TRUE(ui->exists(withText("Final charge")));
    EXPECT_TRUE(ui->exists(withText("$56.50 CAD")));
    EXPECT_TRUE(ui->exists(withText("Billed for 75 minutes of verified work.")));
}

TEST_F(HourlySectionTest, TheFinalChargeNeedsTheCapturedBreakdown) {
    // A captured status and billed minutes do not bring up the final charge without a fee
    // breakdown. The second view is the reverse case: the breakdown is enough for the charge, and
    // only the line about minutes is left out.
    show(hourly("completed", R"(, "charge_status": "captured", "actual_minutes": 75)"), false);
    EXPECT_FALSE(ui->exists(withText("Final charge")));
    show(hourly("completed", R"(, "charge_status": "captured", "fee_breakdown": {"subtotal_cents": 100, "total_cents": 100})"), true);
    EXPECT_TRUE(ui->exists(withText("Final charge")));
    EXPECT_FALSE(ui->exists(withKey("hourly.billed_minutes")));
}

TEST(HourlyCheckInOutCard, TheRateRuleCutsTheCapToWholeHours) {
    platform::setCurrentLocaleOverride("en_US");
    AgreementBillingView view{};
    view.hourlyRate = 35.5;
    view.currency = "USD";
    view.roundingMinutes = 30;
    view.minBillableMinutes = 120;
    // The cap is cut down, not rounded: 2.5 hours reads as 2.
    view.maxBillableHours = 2.5;
    EXPECT_EQ(HourlyCheckInOutCard::rateRule(view), "$35.50 USD/hr \u00B7 rounded to 30 min \u00B7 min 120 min \u00B7 max 2 hrs");
    platform::setCurrentLocaleOverride(std::nullopt);
}

// The running charge is the billed minutes at the rate with fees and tax on
// top; the line under it says so, and when the minimum or the cap decided the
// minutes, which of them did.
TEST(HourlyCheckInOutCard, TheChargeDetailNamesTheMinutesTheWorkAndTheFees) {
    platform::setCurrentLocaleOverride("en_US");
    AgreementBillingView view{};
    view.hourlyRate = 35;
    view.currency = "USD";
    view.maxBillableHours = 3;
    view.feeBreakdown = FeeBreakdownPayload{};
    view.feeBreakdown->rates = std::map<std::string, double>{
        {"platform_percent", 10}, {"guarantee_percent", 2}, {"community_fund_percent", 1}, {"processing_percent", 2.9}, {"tax_percent", 13}};
    const auto at = [](const std::string& iso) { return *HourlyBilling::parseISODate(iso); };
    // The two timestamps are one hour apart whatever minutes are passed in. The expected 105
    // minutes for closed(95) show that the stated duration is billed, not the span between
    // check-in and checkout.
    const auto closed = [](std::int64_t minutes) {
        HelperSession s{};
        s.checkedInAt = "2026-06-15T08:00:00Z";
        s.checkedOutAt = "2026-06-15T09:00:00Z";
        s.durationMinutes = minutes;
        return s;
    };
    struct Case {
        std::vector<HelperSession> sessions;
        const char* total;
        const char* detail;
    };
    // No sessions bill the 60-minute minimum. 95 minutes round up to 105, and 105 / 60 x $35 is
    // $61.25. 200 minutes are held to the 3-hour cap of 180, giving $105.00. The fees in the text
    // are the total less the work, as in $80.21 - $61.25 = $18.96.
    const Case cases[] = {
        {{}, "$45.84 USD", "60 min billed, the minimum: $35.00 USD for the work + $10.84 USD fees and tax"},
        {{closed(95)}, "$80.21 USD", "105 min billed: $61.25 USD for the work + $18.96 USD fees and tax"},
        {{closed(200)}, "$137.51 USD", "180 min billed, the maximum: $105.00 USD for the work + $32.51 USD fees and tax"},
    };
    for (const auto& c : cases) {
        view.sessions = c.sessions;
        const auto running = HourlyBilling::runningEstimate(view, std::nullopt, at("2026-06-15T12:00:00Z"));
        EXPECT_EQ(HourlyBilling::formatCents(running.estimate.totalCents.value_or(0), running.estimate.currency), c.total);
        EXPECT_EQ(HourlyCheckInOutCard::chargeDetail(view, running), c.detail);
    }
    platform::setCurrentLocaleOverride(std::nullopt);
}
