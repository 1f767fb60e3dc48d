// The hourly model: the billing view and quote, check-in and check-out with
// one fresh position each, the worded retry of a declined charge, and the
// position request behind them.

#include "Tundo/Agreements/HourlyCheckInOutModel.h"

#include "tests/Tundo/Agreements/FakeLocationDevice.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using Status = platform::LocationAuthorizationStatus;

namespace {

// The paths contain the agreement's id, so the calls below have to use "a1" to meet the scripted
// answers.
constexpr const char* viewPath = "/api/agreements/a1/billing-view";
constexpr const char* quotePath = "/api/checkins/a1/quote";
constexpr const char* checkinPath = "/api/checkins/a1/checkin";
constexpr const char* checkoutPath = "/api/checkins/a1/checkout";
constexpr const char* retryPath = "/api/payments/agreement/a1/retry-charge";

// Drives the model without a screen. The test plays both partners: the server answers from its
// script, while positions come when the test delivers them, so a check-in can be watched halfway
// through.
class HourlyModelTest : public ::testing::Test {
protected:
    // Declared first, so the fake location factory is installed before the model is built and is
    // removed after the model is gone.
    LocationDeviceScope device;
    AppHarness app{"session"};
    std::shared_ptr<HourlyCheckInOutModel> model = std::make_shared<HourlyCheckInOutModel>();

    void SetUp() override {
        // Standing answers for the two loads of a refresh. A test overrides the one it is
        // interested in.
        app.server->onData("GET", viewPath, R"({"agreement": {"id": "a1", "status": "scheduled", "sessions": []}})");
        app.server->onData("GET", quotePath, R"({"fee_breakdown": {"total_cents": 4520, "buyer_subscription_tier": "pro"}})");
    }
    // The model is dropped and the remaining work run to its end while the device and the server
    // still exist.
    void TearDown() override {
        model.reset();
        app.runtime.runUntilIdle();
    }
    // Returns when nothing can go on for the moment, which is not the same as the work being
    // finished: a check-in may still be waiting for its position.
    void run(std::function<platform::Task<void>()> work) {
        platform::spawn(std::move(work));
        app.runtime.runUntilIdle();
    }
    void refresh() {
        run([this] { return model->refresh("a1", app.services); });
    }
    // Takes no services, unlike refresh() and retry(), so a test that expects a request has to
    // refresh first.
    void checkin() {
        run([this] { return model->checkin("a1"); });
    }
    // Usable once a check-in or check-out has made a manager. Before that latest() is null and
    // must not be dereferenced.
    FakeLocationDevice::Manager& manager() { return *device->latest(); }
    // The placeholder keeps "no message" apart from a message with empty text.
    std::string message() const { return model->errorMessage->value_or("<none>"); }
};

} // namespace

TEST_F(HourlyModelTest, RefreshLoadsTheBillingViewThenTheQuote) {
    refresh();
    EXPECT_EQ(model->agreement->value().status, "scheduled");
    EXPECT_EQ(model->runningQuote->value().totalCents, 4520);
    EXPECT_FALSE(model->errorMessage->has_value());

    // Fails the first of the two loads and changes the second, to show that they succeed or fail
    // independently within one refresh.
    app.server->onError("GET", viewPath, 500, "server_error", "Billing is down", 1);
    app.server->onData("GET", quotePath, R"({"fee_breakdown": {"total_cents": 9000}})", 1);
    refresh();
    EXPECT_EQ(message(), "Billing is down");
    EXPECT_EQ(model->agreement->value().status, "scheduled") << "a failed load keeps the shown view";
    EXPECT_EQ(model->runningQuote->value().totalCents, 9000) << "the quote still loads";

    app.server->onData("GET", viewPath, R"({})", 1);
    app.server->onError("GET", quotePath, 500, "server_error", "Quote is down", 1);
    refresh();
    EXPECT_EQ(message(), "Billing is down") << "a refresh clears no message and a failed quote is silent";
    EXPECT_EQ(model->agreement->value().status, "scheduled") << "an answer without a view keeps the old one";
    EXPECT_EQ(model->runningQuote->value().totalCents, 9000);

    // Not the same as a failed quote, which keeps the last figure: here the server did answer, and
    // without a breakdown the old figure no longer holds.
    app.server->onData("GET", quotePath, R"({"billing_mode": "post_completion"})");
    refresh();
    EXPECT_FALSE(model->runningQuote->has_value()) << "a quote without a breakdown clears it";
}

TEST_F(HourlyModelTest, ACheckInBeforeAnyRefreshDoesNothing) {
    // The model has not been given any services yet, so it returns without a message and without
    // turning busy.
    checkin();
    EXPECT_FALSE(*model->busy);
    EXPECT_FALSE(model->errorMessage->has_value());
    EXPECT_EQ(device->latest(), nullptr) << "no position was asked for";
}

TEST_F(HourlyModelTest, ACheckInSendsOneFreshPositionAndTakesTheAnswersView) {
    refresh();
    app.server->onData("POST", checkinPath,
                       R"({"checkin_id": "c1", "agreement": {"id": "a1", "status": "in_progress",
                           "sessions": [{"checked_in_at": "2026-06-15T12:00:00Z"}]}})");
    checkin();
    // Busy covers the wait for the position as well as the request that follows, and it is still
    // set here because no position has been delivered.
    EXPECT_TRUE(*model->busy);
    EXPECT_EQ(manager().locationRequests, 1);
    manager().deliver({});
    app.runtime.runUntilIdle();
    EXPECT_TRUE(*model->busy) << "an empty update keeps the request waiting";
    // Of several positions in one update the last is used, as the request body shows: 45.5 and
    // -73.5, not 1 and 1.
    manager().deliver({{1, 1}, {45.5, -73.5}});
    app.runtime.runUntilIdle();
    EXPECT_FALSE(*model->busy);
    EXPECT_EQ(app.server->last("POST", checkinPath).body, R"({"lat":45.5,"lng":-73.5})");
    // The view comes straight from the check-in's answer; no refresh runs in between.
    EXPECT_EQ(model->agreement->value().status, "in_progress");

    app.server->onData("POST", checkoutPath, R"({"checkout_id": "o1"})");
    run([this] { return model->checkout("a1", true); });
    // The position from the check-in is not reused. The check-out waits until it gets one of its
    // own.
    manager().deliver({{45.6, -73.4}});
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.server->last("POST", checkoutPath).body, R"({"lat":45.6,"lng":-73.4,"final":true})");
    EXPECT_EQ(model->agreement->value().status, "in_progress") << "an answer without a view keeps the shown one";
    run([this] { return model->checkout("a1", false); });
    manager().deliver({{45.6, -73.4}});
    app.runtime.runUntilIdle();
    // The flag is written out when it is false too, so the server can tell an interim check-out
    // from the last one.
    EXPECT_EQ(app.server->last("POST", checkoutPath).body, R"({"lat":45.6,"lng":-73.4,"final":false})");
}

TEST_F(HourlyModelTest, WithoutLocationPermissionNothingIsSent) {
    refresh();
    // Both refusals are known before anything is asked, so the check-in ends within the call and
    // no position has to be delivered.
    for (Status refused : {Status::denied, Status::restricted}) {
        device->status = refused;
        checkin();
        EXPECT_EQ(message(), "Location permission is required to check in.");
        EXPECT_TRUE(*model->locationDenied);
        EXPECT_FALSE(*model->busy);
    }
    EXPECT_EQ(app.server->count("POST", checkinPath), 0);

    // The next attempt starts clean; the user refuses when asked.
    device->status = Status::notDetermined;
    // Starting again clears the message and the denied flag left by the refusals above, before the
    // user has answered.
    checkin();
    EXPECT_FALSE(*model->locationDenied);
    EXPECT_FALSE(model->errorMessage->has_value());
    EXPECT_EQ(manager().permissionRequests, 1);
    // The position is requested along with the permission, without waiting for the answer.
    EXPECT_EQ(manager().locationRequests, 1);
    // Changes the status first and then tells the managers' delegates, which ends the waiting
    // check-in with the refusal.
    device->setStatus(Status::denied);
    app.runtime.runUntilIdle();
    EXPECT_TRUE(*model->locationDenied);
    EXPECT_FALSE(*model->busy);
}

TEST_F(HourlyModelTest, TheLocationServicesOwnFailuresAreShownAsTheyCome) {
    refresh();
    checkin();
    // The permission status still says authorised here. It is the error's code that sets the
    // denied flag, and the text shown is the error's own.
    manager().fail(std::make_exception_ptr(platform::LocationServiceError(platform::LocationServiceError::Code::denied, "Access denied.")));
    app.runtime.runUntilIdle();
    EXPECT_EQ(message(), "Access denied.");
    EXPECT_TRUE(*model->locationDenied);

    checkin();
    // A position that cannot be found is not a matter of permission, so the flag set by the
    // failure before is false again.
    manager().fail(std::make_exception_ptr(
        platform::LocationServiceError(platform::LocationServiceError::Code::locationUnknown, "The location could not be determined.")));
    app.runtime.runUntilIdle();
    EXPECT_EQ(message(), "The location could not be determined.");
    EXPECT_FALSE(*model->locationDenied);
}

TEST_F(HourlyModelTest, ASecondCheckInWhileThePositionIsFetchedFailsAtOnce) {
    refresh();
    app.server->onData("POST", checkinPath, R"({})");
    checkin();
    // Remembered before the second attempt, so that the position surely goes to the manager the
    // first check-in is waiting on.
    FakeLocationDevice::Manager* first = &manager();
    checkin();
    EXPECT_EQ(message(), "Already getting your location, hang tight…");
    EXPECT_FALSE(*model->busy);
    // The first check-in is still waiting after the second was refused, and this position lets it
    // send the one request counted below.
    first->deliver({{1, 2}});
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.server->count("POST", checkinPath), 1) << "the first check-in goes on";
}

TEST_F(HourlyModelTest, AServerRefusalIsTheMessageAndARefreshKeepsIt) {
    refresh();
    app.server->onError("POST", checkinPath, 409, "too_far", "You are too far from the job");
    checkin();
    manager().deliver({{1, 2}});
    app.runtime.runUntilIdle();
    EXPECT_EQ(message(), "You are too far from the job");
    EXPECT_FALSE(*model->busy);
    // This refresh succeeds, yet the refusal stays readable; clearing it here would take the
    // reason away as soon as the data reloads.
    refresh();
    EXPECT_EQ(message(), "You are too far from the job");
}

TEST_F(HourlyModelTest, ARetryIsWordedFromItsOutcomeAfterTheRefresh) {
    struct Case {
        std::string answer, message;
    };
    // The outcome chooses the sentence and a decline code is added in brackets. An empty code is
    // treated like a missing one, so no empty brackets appear.
    const std::vector<Case> cases = {
        {R"({"outcome": "requires_action"})",
         "Your bank needs to confirm this payment before it can go through. A plain retry won't clear it — please contact support to "
         "finish the charge."},
        {R"({"outcome": "payment_pending", "decline_code": "insufficient_funds"})",
         "The card was declined (insufficient_funds). Update your payment method and try again."},
        {R"({"outcome": "payment_pending", "decline_code": ""})", "The card was declined. Update your payment method and try again."},
        {R"({"outcome": "captured"})", "<none>"},
    };
    for (const auto& c : cases) {
        // An old message is planted so that the captured case proves something: it has to end with
        // no message at all.
        model->errorMessage = std::string("old");
        app.server->onData("POST", retryPath, c.answer, 1);
        const int views = app.server->count("GET", viewPath);
        run([this] { return model->retry("a1", app.services); });
        EXPECT_EQ(message(), c.message) << c.answer;
        // One reload follows each accepted retry, whatever its outcome, because the agreement may
        // have changed.
        EXPECT_EQ(app.server->count("GET", viewPath), views + 1) << c.answer;
        EXPECT_FALSE(*model->busy);
    }
    // A refresh's failure after an accepted retry stays when the outcome says nothing.
    app.server->onData("POST", retryPath, R"({})", 1);
    // The refresh runs after the retry and the wording comes last. An outcome without a text of
    // its own therefore leaves the refresh's failure in place.
    app.server->onError("GET", viewPath, 500, "server_error", "Billing is down", 1);
    run([this] { return model->retry("a1", app.services); });
    EXPECT_EQ(message(), "Billing is down");

    // Here the retry request itself fails, so there is no outcome to word and the server's message
    // replaces the old one.
    app.server->onError("POST", retryPath, 402, "card_declined", "Declined again", 1);
    model->errorMessage = std::string("old");
    run([this] { return model->retry("a1", app.services); });
    EXPECT_EQ(message(), "Declined again");
}
