// Hourly work between a poster and a helper on two devices: the helper's
// check-in and final check-out, the figures and the charge, and the poster
// paying it through the payment sheet.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Location/ConfiguredLocation.h"
#include "Tundo/Agreements/HourlyBilling.h"

#include <chrono>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

// The device stands at the task's address.
struct AtTheTask {
    AtTheTask() {
        platform::ConfiguredLocation::setSource([] {
            return std::optional<platform::ConfiguredPosition>(platform::ConfiguredPosition{{45.5017, -73.5673}, 10});
        });
    }
    ~AtTheTask() { platform::ConfiguredLocation::setSource({}); }
};

std::string statusOf(const std::string& json) {
    const std::string key = "\"status\":\"";
    const auto at = json.find(key);
    if (at == std::string::npos) return {};
    return json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size());
}

TEST_F(Journey, HourlyWorkIsCheckedInAndOutBilledByTheRulesAndPaidThroughThePaymentSheet) {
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

    // She pays the final charge through the payment sheet.
    const auto pay = [&](const std::string& number) {
        ui.waitUntilIdle();
        ui.tap(onTop(button("Complete payment")));
        waitFor(withKey("payment_sheet.card_number"));
        EXPECT_TRUE(visible(withText("Tundo task completion"))) << ui.dump();
        ui.replaceText(withKey("payment_sheet.card_number"), number);
        ui.replaceText(withKey("payment_sheet.expiry"), "12 / 30");
        ui.replaceText(withKey("payment_sheet.cvc"), "123");
        ui.tap(withKey("payment_sheet.pay"));
        ui.waitUntil([&] { return ui.alert().has_value(); }, 5s, "the payment's answer");
        ui.waitUntilIdle();
        const auto message = ui.alert()->message;
        EXPECT_TRUE(ui.chooseAlertAction("OK")) << ui.dump();
        return message;
    };

    // The declined card says so and is charged nothing.
    EXPECT_NE(pay("4000 0000 0000 0002").find("declined"), std::string::npos);
    const auto unpaid = billingView();
    EXPECT_EQ(statusOf(unpaid), "completion_payment_pending") << unpaid;
    EXPECT_EQ(unpaid.find("\"payment_status\":\"paid\""), std::string::npos) << unpaid;
    EXPECT_EQ(unpaid.find("\"charge_status\":\"captured\""), std::string::npos) << unpaid;
    EXPECT_EQ(receipts().find("\"id\""), std::string::npos) << receipts();
    EXPECT_TRUE(visible(button("Complete payment")));

    // The succeeding card pays it, and the agreement completes for both.
    EXPECT_EQ(pay("4242 4242 4242 4242"), "Payment confirmed. Job completed.");
    const auto done = billingView();
    EXPECT_EQ(statusOf(done), "completed") << done;
    EXPECT_NE(done.find("\"payment_status\":\"paid\""), std::string::npos) << done;
    EXPECT_NE(done.find("\"charge_status\":\"captured\""), std::string::npos) << done;
    const auto paid = receipts();
    EXPECT_EQ(jsonNumber(paid, "total_cents"), cents) << paid;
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
