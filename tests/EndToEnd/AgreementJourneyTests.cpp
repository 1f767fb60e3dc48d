// After the match: a helper's direct offer answered in the offers inbox, an
// agreement extended, a dispute opened and followed, and the receipts a
// wallet leads to, each between Paula and Hector on two devices (or one).

#include "tests/EndToEnd/Journey.h"

#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/NavigationPathHolder.h"

#include <chrono>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

struct Match {
    std::string taskId;
    std::string agreementId;
};

// What the two did elsewhere before the journey: Paula posts a task at a
// fixed price, Hector offers to do it, she accepts and authorises her card
// (through the payment service, as the payment sheet does), so the work is
// scheduled.
Match scheduledJob(EndToEndApp& app, const std::string& paula, const std::string& hector, const std::string& title) {
    const auto posted = app.call("POST", "/api/tasks",
                                 R"({"title":")" + title + R"(","approx_area":"Portland","comp":{"mode":"fixed","amount":80,"currency":"USD"}})",
                                 paula);
    EXPECT_EQ(posted.status, 200) << posted.body;
    Match match{jsonText(posted.body, "task_id"), {}};
    const auto offered = app.call("POST", "/api/offers",
                                  R"({"task_id":")" + match.taskId + R"(","comp":{"mode":"fixed","amount":80,"currency":"USD"}})", hector);
    EXPECT_EQ(offered.status, 200) << offered.body;
    const auto accepted = app.call("POST", "/api/offers/" + jsonText(offered.body, "offer_id") + "/accept", "", paula);
    EXPECT_EQ(accepted.status, 200) << accepted.body;
    match.agreementId = jsonText(accepted.body, "agreement_id");
    authoriseCard(app, paula, match.agreementId);
    const auto agreement = app.call("GET", "/api/agreements/" + match.agreementId, "", paula);
    EXPECT_NE(agreement.body.find(R"("status":"scheduled")"), std::string::npos) << agreement.body;
    return match;
}

// Leaves the sample users as the other journeys expect them.
void cancel(EndToEndApp& app, const std::string& paula, const Match& match) {
    app.call("POST", "/api/agreements/" + match.agreementId + "/cancel", "", paula);
}

// Opens the newest notification titled `title` from the bell.
void openNotification(Device& device, const std::string& title, int unreadBefore) {
    device.ui.waitUntil([&] { return *device.app.objects.notifications->unreadCount > unreadBefore; }, 5s, "the notification to arrive");
    device.ui.tap(device.onTop(device.bell()));
    device.waitFor(withText(title).inTopLayer());
    device.ui.tap(withText(title).inTopLayer().first());
    device.ui.waitUntil([&] { return device.ui.presentations().empty(); }, 3s, "the notification centre to close");
}

// The actions of the agreement on a task, from the task's options menu.
void openAgreementActions(Device& device, const std::string& taskId) {
    device.open(Route::taskDetail(taskId));
    device.waitFor(device.onTop(withText("Agreement")));
    device.ui.waitUntilIdle();
    device.ui.tap(device.onTop(withLabel("Task options")));
    device.ui.waitUntilIdle();
    device.ui.tap(withText("Agreement actions").inTopLayer().first());
}

// The first `control` drawn below the text: the control of the offer card
// that shows it, in a list of several.
Query belowText(Device& device, const std::string& text, const Query& control) {
    const double top = device.ui.find(device.onTop(withText(text))).frame().y;
    const Query shown = device.onTop(control);
    for (std::size_t i = 0, n = device.ui.count(shown); i < n; ++i)
        if (device.ui.find(shown.nth(int(i))).frame().y > top) return shown.nth(int(i));
    ADD_FAILURE() << "no " << control.describe() << " below " << text;
    return shown;
}

TEST_F(Journey, AHelpersDirectOfferIsCounteredByThePosterAndAcceptedByTheHelper) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const auto hectorCookie = *hector.storedCookie();
    const auto posted = app.call("POST", "/api/tasks",
                                 R"({"title":"Trim the front hedge","approx_area":"Portland","comp":{"mode":"fixed","amount":60,"currency":"USD"}})",
                                 paula);
    ASSERT_EQ(posted.status, 200) << posted.body;
    const std::string taskId = jsonText(posted.body, "task_id");

    // Hector offers 75 from elsewhere; Paula's "New offer" opens her offers.
    ui.waitUntilIdle();
    const int paulaUnread = int(*app.objects.notifications->unreadCount);
    const auto offered = app.call("POST", "/api/offers",
                                  R"({"task_id":")" + taskId + R"(","message":"I bring my own trimmer","comp":{"mode":"fixed","amount":75,"currency":"USD"}})",
                                  hectorCookie);
    ASSERT_EQ(offered.status, 200) << offered.body;
    openNotification(*this, "New offer", paulaUnread);
    waitFor(routeShown("offers"));
    waitFor(withText("I bring my own trimmer"));

    // She counters with 65 and a note.
    ui.waitUntilIdle();
    const int hectorUnread = int(*hector.app.objects.notifications->unreadCount);
    ui.tap(belowText(*this, "I bring my own trimmer", button("Counter-offer")));
    waitFor(withKey("direct_invoice.amount").inTopLayer());
    EXPECT_EQ(ui.find(withKey("direct_invoice.amount").inTopLayer()).text(), "75") << "the sheet starts at his amount";
    ui.replaceText(withKey("direct_invoice.amount").inTopLayer(), "65");
    ui.replaceText(withKey("offers.note_placeholder").inTopLayer(), "Sixty-five and it's yours");
    ui.tap(button("Send").inTopLayer());
    ui.waitUntil([&] { return ui.presentations().empty(); }, 5s, "the counter-offer sheet to close");
    ui.waitUntilIdle();

    // Hector is told, opens his offers from the notification and accepts hers.
    openNotification(hector, "Counter-offer", hectorUnread);
    hector.waitFor(routeShown("offers"));
    hector.waitFor(withText("Sixty-five and it's yours"));
    hector.ui.tap(belowText(hector, "Sixty-five and it's yours", button("Accept")));
    hector.ui.waitUntil([&] { return app.call("GET", "/api/tasks/" + taskId + "/detail", "", paula).body.find("\"agreement\":{") != std::string::npos; },
                        5s, "the offer to be accepted");
    hector.ui.waitUntilIdle();

    // Both now hold the agreement, at her price.
    const auto detail = app.call("GET", "/api/tasks/" + taskId + "/detail", "", paula);
    const Match match{taskId, jsonText(detail.body.substr(detail.body.find("\"agreement\":")), "id")};
    ASSERT_FALSE(match.agreementId.empty()) << detail.body;
    EXPECT_NE(detail.body.find(R"("amount":65)"), std::string::npos) << detail.body;
    open(Route::taskDetail(taskId));
    waitFor(onTop(withText("Agreement")));
    hector.open(Route::taskDetail(taskId));
    hector.waitFor(hector.onTop(withText("Agreement")));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    cancel(app, paula, match);
}

TEST_F(Journey, ThePosterAsksForAnExtensionAndTheHelperAcceptsIt) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();
    const Match match = scheduledJob(app, paula, *hector.storedCookie(), "Wash the upstairs windows");

    // Paula asks for an hour and 20 more from the agreement's actions.
    openAgreementActions(*this, match.taskId);
    waitFor(button("Request extension").inTopLayer());
    ui.tap(button("Request extension").inTopLayer());
    waitFor(withKey("agreement_ext.added_minutes").inTopLayer());
    ui.replaceText(withKey("agreement_ext.added_minutes").inTopLayer(), "60");
    ui.replaceText(withKey("agreement_ext.added_amount").inTopLayer(), "20");
    ui.tap(button("Request").inTopLayer());
    ui.waitUntil([&] { return ui.presentations().empty() || !visible(withKey("agreement_ext.added_minutes").inTopLayer()); }, 5s,
                 "the extension sheet to close");
    ui.waitUntilIdle();
    const auto asked = app.call("GET", "/api/agreements/" + match.agreementId, "", paula);
    ASSERT_NE(asked.body.find(R"("status":"pending_helper")"), std::string::npos) << asked.body;

    // Hector sees it waiting for him on the agreement and approves it.
    hector.open(Route::taskDetail(match.taskId));
    hector.waitFor(hector.onTop(withText("Extensions")));
    hector.waitFor(hector.onTop(containingText("+60 min")));
    hector.ui.scrollTo(hector.onTop(button("Approve")));
    hector.ui.tap(hector.onTop(button("Approve")));
    hector.waitFor(withText("Extension approved."));
    hector.ui.waitUntilIdle();

    const auto after = app.call("GET", "/api/agreements/" + match.agreementId, "", paula);
    EXPECT_NE(after.body.find(R"("status":"approved")"), std::string::npos) << after.body;
    EXPECT_NE(after.body.find(R"("final_price":100)"), std::string::npos) << "the extension is added to the price: " << after.body;
    cancel(app, paula, match);
}

TEST_F(Journey, ADisputeOpenedFromTheAgreementShowsInItsDetail) {
    logInToHome("paula@tundo.test", "poster-pass-1");
    const auto paula = *storedCookie();
    const auto hector = app.signInAt("hector@tundo.test", "helper-pass-1");
    const Match match = scheduledJob(app, paula, hector, "Fix the squeaky stairs");

    openAgreementActions(*this, match.taskId);
    waitFor(button("Open a dispute").inTopLayer());
    ui.tap(button("Open a dispute").inTopLayer());
    waitFor(routeShown("openDispute"));
    ui.waitUntil([&] { return ui.presentations().empty(); }, 3s, "the actions to close");
    const std::string reason = "He came once and never finished the stairs.";
    ui.replaceText(withKey("dispute.open.reason_a11y"), reason);
    ui.tap(onTop(button("Open dispute")));
    ui.waitUntil([&] { return !visible(routeShown("openDispute")); }, 5s, "the form to close");
    ui.waitUntilIdle();

    // Back on the task, the disputed agreement leads to its dispute.
    waitFor(onTop(button("View dispute")), 5s);
    ui.scrollTo(onTop(button("View dispute")));
    ui.tap(onTop(button("View dispute")));
    waitFor(routeShown("disputeDetail"));
    waitFor(withText(reason));
    EXPECT_TRUE(visible(withText("Opened")));
    const auto held = app.call("GET", "/api/agreements/" + match.agreementId, "", paula);
    EXPECT_NE(held.body.find(R"("status":"disputed")"), std::string::npos) << held.body;
    // Paula withdraws it, as she may, and the job is cancelled again.
    const auto withdrawn = app.call("POST", "/api/agreements/" + match.agreementId + "/dispute/resolve", R"({"resolution":"withdrawn"})", paula);
    EXPECT_EQ(withdrawn.status, 200) << withdrawn.body;
    cancel(app, paula, match);
}

TEST_F(Journey, TheReceiptsOpenFromTheWalletAndShowTheirDetail) {
    logInToHome("paula@tundo.test", "poster-pass-1");
    const auto paula = *storedCookie();
    const auto listed = app.call("GET", "/api/receipts", "", paula);
    ASSERT_EQ(listed.status, 200) << listed.body;
    const std::string number = jsonText(listed.body, "receipt_number");
    ASSERT_FALSE(number.empty()) << listed.body;

    open(Route::wallet());
    waitFor(routeShown("wallet"));
    waitFor(button("Receipts"));
    ui.tap(onTop(button("Receipts")));
    waitFor(routeShown("receipts"));
    waitFor(containingText(number));
    ui.tap(onTop(containingText(number)));
    waitFor(routeShown("receiptDetail"));
    waitFor(onTop(containingText(number)));
    ui.waitUntilIdle();
}

} // namespace
