// Hourly work between a poster and a helper on two devices: the helper's
// check-in and final check-out, the figures and the charge, and the poster
// paying it through the payment sheet: a declined new card keeps the sheet
// and leaves the charge pending, then the card on file pays what the sheet
// showed and the receipt says.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Payments/CardEntry.h"
#include "Tundo/Agreements/HourlyBilling.h"

#include <chrono>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

std::string statusOf(const std::string& json) {
    const std::string key = "\"status\":\"";
    const auto at = json.find(key);
    if (at == std::string::npos) return {};
    return json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size());
}

TEST_F(Journey, HourlyWorkIsCheckedInAndOutBilledByTheRulesAndPaidWithTheSavedCardThroughThePaymentSheet) {
    AtTheTask located;
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string agreementPath = "/api/agreements/agr_checkin";
    const auto billingView = [&] { return app.call("GET", agreementPath + "/billing-view", "", paula).body; };
    const auto receipts = [&] { return app.call("GET", "/api/receipts?agreement_id=agr_checkin", "", paula).body; };

    // Hector starts the work at the task and ends it.
    hector.open(Route::taskDetail("t_checkin"));
    hector.waitFor(button("Check in (start timer)"));
    hector.ui.tap(hector.onTop(button("Check in (start timer)")));
    hector.waitFor(withText("Elapsed"));
    hector.waitFor(button("Check out — final charge"));
    EXPECT_EQ(statusOf(billingView()), "in_progress");
    hector.ui.tap(hector.onTop(button("Check out — final charge")));
    hector.ui.waitUntil([&] { return !hector.visible(button("Check out — final charge")); }, 5s, "the check-out");
    hector.ui.waitUntilIdle();

    // Nothing worked bills the minimum. No card is on file for this work, so
    // the final charge waits for Paula.
    const auto view = billingView();
    EXPECT_EQ(statusOf(view), "completion_payment_pending") << view;
    EXPECT_NE(view.find("\"charge_status\":\"requires_action\""), std::string::npos) << view;
    const auto billed = HourlyBilling::computeBillableMinutes(0, jsonNumber(view, "rounding_minutes").value_or(-1),
                                                              jsonNumber(view, "min_billable_minutes").value_or(-1),
                                                              jsonNumber(view, "max_billable_hours").value_or(0) * 60);
    const auto quote = app.call("GET", "/api/checkins/agr_checkin/quote", "", paula).body;
    EXPECT_EQ(jsonNumber(quote, "billable_minutes"), billed) << quote;
    EXPECT_EQ(jsonNumber(quote, "subtotal_cents"), billed * 35 * 100 / 60) << quote;
    const auto cents = jsonNumber(view, "actual_buyer_charge_cents");
    ASSERT_TRUE(cents.has_value()) << view;
    EXPECT_EQ(jsonNumber(view, "total_cents"), cents) << view;

    open(Route::taskDetail("t_checkin"));
    waitFor(button("Complete payment"));
    waitFor(withText(HourlyBilling::formatCents(*cents, std::string("USD"))) ||
            withText(HourlyBilling::formatCents(*cents, std::nullopt)));

    // She opens the payment sheet: it shows the final charge and offers her
    // card on file, chosen.
    const auto openSheet = [&] {
        ui.waitUntilIdle();
        ui.tap(onTop(button("Complete payment")));
        waitFor(withIdentifier("payment_sheet.confirm"));
        ui.waitUntil([&] { return visible(withIdentifier("payment_sheet.amount_value")); }, 5s, "the sheet to read its intent");
        EXPECT_TRUE(visible(withText("Tundo task completion"))) << ui.dump();
        EXPECT_TRUE(visible(withText("Rake the leaves"))) << ui.dump();
        EXPECT_TRUE(ui.find(withIdentifier("payment_sheet.saved_card.pm_s_poster_visa")).isSelected()) << ui.dump();
        return ui.find(withIdentifier("payment_sheet.amount_value")).text();
    };
    const auto shownAmount = openSheet();
    EXPECT_EQ(ui.find(withIdentifier("payment_sheet.confirm")).text(), "Pay " + shownAmount);

    // A new card that is declined keeps the sheet, says so and is charged nothing.
    ui.tap(withIdentifier("payment_sheet.new_card"));
    ui.replaceText(withKey("payment_sheet.card_number"), "4000 0000 0000 0002");
    ui.replaceText(withKey("payment_sheet.expiry"), "12 / 30");
    ui.replaceText(withKey("payment_sheet.cvc"), "123");
    ui.tap(withIdentifier("payment_sheet.confirm"));
    waitFor(withIdentifier("payment_sheet.message"));
    EXPECT_EQ(ui.find(withIdentifier("payment_sheet.message")).text(), "Your card was declined.");
    EXPECT_EQ(ui.find(withKey("payment_sheet.card_number")).value(), "4000 0000 0000 0002");
    const auto unpaid = billingView();
    EXPECT_EQ(statusOf(unpaid), "completion_payment_pending") << unpaid;
    EXPECT_EQ(unpaid.find("\"payment_status\":\"paid\""), std::string::npos) << unpaid;
    EXPECT_NE(unpaid.find("\"charge_status\":\"declined\""), std::string::npos) << unpaid;
    EXPECT_EQ(receipts().find("\"id\""), std::string::npos) << receipts();

    // Closed, the task says when opened again that the payment is still
    // owed, and why.
    ui.tap(withKey("payment_sheet.cancel"));
    ui.waitUntilIdle();
    open(Route::taskDetail("t_checkin"));
    waitFor(onTop(withText("Payment pending")));
    EXPECT_TRUE(visible(containingText("(card_declined)"))) << ui.dump();
    EXPECT_TRUE(visible(button("Retry payment")));
    EXPECT_TRUE(visible(button("Complete payment")));

    // She pays with the card on file, without typing one, what the sheet
    // showed, and the agreement completes for both.
    EXPECT_EQ(openSheet(), shownAmount);
    EXPECT_FALSE(visible(withKey("payment_sheet.card_number")));
    ui.tap(withIdentifier("payment_sheet.confirm"));
    ui.waitUntil([&] { return ui.alert().has_value(); }, 5s, "the payment's answer");
    ui.waitUntilIdle();
    EXPECT_EQ(ui.alert()->message, "Payment confirmed. Job completed.");
    EXPECT_TRUE(ui.chooseAlertAction("OK")) << ui.dump();
    const auto done = billingView();
    EXPECT_EQ(statusOf(done), "completed") << done;
    EXPECT_NE(done.find("\"payment_status\":\"paid\""), std::string::npos) << done;
    EXPECT_NE(done.find("\"charge_status\":\"captured\""), std::string::npos) << done;
    const auto paid = receipts();
    const auto total = jsonNumber(paid, "total_cents");
    EXPECT_EQ(total, cents) << paid;
    EXPECT_EQ(platform::formatMinorUnits(total.value_or(-1), "usd"), shownAmount) << paid;
    ui.waitUntilIdle();
    EXPECT_FALSE(visible(button("Complete payment")));
    waitFor(withText("Final charge"));
    hector.open(Route::agreements());
    hector.waitFor(withKey("agreements.status.completed"));
    hector.ui.tap(withKey("agreements.status.completed"));
    hector.waitFor(hector.onTop(containingText("Rake the leaves")));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
}

} // namespace
