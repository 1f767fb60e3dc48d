// Hourly work between a poster and a helper on two devices: the helper's
// check-in and final check-out, the figures and the charge, and the poster
// completing it.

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

TEST_F(Journey, HourlyWorkIsCheckedInAndOutBilledByTheRulesAndCompletedByThePoster) {
    AtTheTask located;
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const std::string agreementPath = "/api/agreements/agr_checkin";

    // Hector starts the work at the task and ends it.
    hector.open(Route::taskDetail("t_checkin"));
    hector.waitFor(button("Check in (start timer)"));
    hector.ui.tap(hector.onTop(button("Check in (start timer)")));
    hector.waitFor(withText("Elapsed"));
    hector.waitFor(button("Check out — final charge"));
    EXPECT_EQ(statusOf(app.call("GET", agreementPath + "/billing-view", "", paula).body), "in_progress");
    hector.ui.tap(hector.onTop(button("Check out — final charge")));
    hector.ui.waitUntil([&] { return !hector.visible(button("Check out — final charge")); }, 5s, "the check-out");
    hector.ui.waitUntilIdle();

    // Nothing worked bills the minimum. Without a card on file the charge
    // waits for Paula; with one (a journey before may have saved hers) it is
    // taken at once.
    const auto view = app.call("GET", agreementPath + "/billing-view", "", paula).body;
    const bool charged = statusOf(view) == "completed";
    if (charged) EXPECT_NE(view.find("\"charge_status\":\"captured\""), std::string::npos) << view;
    else EXPECT_EQ(statusOf(view), "completion_payment_pending") << view;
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
    if (!charged) waitFor(button("Complete payment"));
    waitFor(withText(HourlyBilling::formatCents(*cents, std::string("USD"))) ||
            withText(HourlyBilling::formatCents(*cents, std::nullopt)));

    // The work was authorised on her card when it was agreed: completing
    // captures it, and the agreement completes for both.
    if (!charged) {
        ui.tap(onTop(button("Complete payment")));
        ui.waitUntil([&] { return ui.alert().has_value(); }, 5s, "the payment's answer");
        EXPECT_EQ(ui.alert()->message, "Payment captured. Job completed.");
        ASSERT_TRUE(ui.chooseAlertAction("OK"));
        ui.waitUntilIdle();
    }
    const auto done = app.call("GET", agreementPath + "/billing-view", "", paula).body;
    EXPECT_EQ(statusOf(done), "completed") << done;
    EXPECT_NE(done.find("\"payment_status\":\"paid\""), std::string::npos) << done;
    EXPECT_FALSE(visible(button("Complete payment")));
    hector.open(Route::agreements());
    hector.waitFor(withKey("agreements.status.completed"));
    hector.ui.tap(withKey("agreements.status.completed"));
    hector.waitFor(hector.onTop(containingText("Rake the leaves")));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    expectQuick();
}

} // namespace
