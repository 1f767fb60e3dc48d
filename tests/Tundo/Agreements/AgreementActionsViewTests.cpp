// The agreement actions hub: which actions each role sees in each state, the
// direct calls with their one-at-a-time guard, and the sheets it opens.

#include "Tundo/Agreements/AgreementActionsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Absent keys do not stop the decoding, since even {} is used as an agreement below, so each test
// spells out just the keys it depends on.
AgreementDocument agreement(const std::string& json) { return TundoCoders::decode<AgreementDocument>(json); }

// Shows the hub inside a SheetHost, so that a test can tell an action that closes the hub from one
// that leaves it open. Each instance has its own harness, and a test that needs another agreement
// builds another HubScreen.
struct HubScreen {
    // Declared before ui, so it is destroyed after it: the screen goes first and the harness it
    // was created from last.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    HubScreen(const std::string& json, bool isRequester) {
        // Set before the view is built, because the tests compare formatted amounts such as
        // "+€12.50 EUR". Where a test keeps two screens, the first one destroyed clears the
        // override for both, so check no formatted text after that.
        platform::setCurrentLocaleOverride("en_US");
        app.signIn();
        AgreementDocument a = agreement(json);
        // The builder captures by value because both names are locals of this constructor, and a
        // builder that runs again later would otherwise read dead references.
        ui = app.show(SheetHost([a, isRequester] { return View(AgreementActionsView(a, isRequester)); }), {390, 3000});
        ui->settle();
    }
    ~HubScreen() { platform::setCurrentLocaleOverride(std::nullopt); }
    // Looks for the host's marker text, not for a part of the hub, so it also gives an answer once
    // the hub is gone.
    bool isOpen() { return ui->exists(withText("sheet open")); }
    // The action rows shown, by their label keys.
    std::vector<std::string> rows() {
        std::vector<std::string> keys;
        // Keys come back in the order of this list, whatever the order on screen, so the expected
        // lists in the cases must follow it. A row whose key is not listed here can never be
        // reported. The filed claim is matched by the start of its text, because a status follows
        // it; the others are matched by key.
        for (const char* key : {"agreement.actions.mark_complete", "agreement.actions.request_extension", "agreement.actions.add_tip",
                                "agreement.actions.live_location", "agreement.actions.share_address", "agreement.actions.report_no_show",
                                "agreement.actions.request_refund", "agreement.claim_title", "agreement.claim_already_filed",
                                "agreement.actions.cancel_agreement", "agreement.actions.section.incoming_extensions"})
            if (ui->exists(std::string(key) == "agreement.claim_already_filed" ? containingText("Claim filed:") : withKey(key)))
                keys.push_back(key);
        return keys;
    }
};

// These must stay equal to the strings in rows(), which are compared with them one by one.
const std::string kMark = "agreement.actions.mark_complete", kExtend = "agreement.actions.request_extension",
                  kTip = "agreement.actions.add_tip", kLive = "agreement.actions.live_location",
                  kShare = "agreement.actions.share_address", kNoShow = "agreement.actions.report_no_show",
                  kRefund = "agreement.actions.request_refund", kClaim = "agreement.claim_title",
                  kFiled = "agreement.claim_already_filed", kCancel = "agreement.actions.cancel_agreement",
                  kIncoming = "agreement.actions.section.incoming_extensions";

} // namespace

TEST(AgreementActionsView, TheCancelRuleFollowsStatusDisputeAndCompletionRequest) {
    struct Case {
        std::string json;
        bool canCancel;
    };
    // Disputed alone does not block cancelling: a resolved dispute, or one without a status, still
    // gives true. An open dispute blocks it even for pending_payment, which is allowed on its own.
    // The scheduled agreements differ just in completion_requested, where absent counts like
    // false. An agreement with no status can be cancelled.
    for (const Case& c : std::vector<Case>{
             {R"({"status": "completed"})", false},
             {R"({"status": "cancelled"})", false},
             {R"({"status": "no_show"})", false},
             {R"({"status": "pending_payment", "dispute": {"status": "open"}})", false},
             {R"({"status": "in_progress"})", false},
             {R"({"status": "completion_payment_pending"})", false},
             {R"({"status": "scheduled", "completion_requested": true})", false},
             {R"({"status": "scheduled", "completion_requested": false})", true},
             {R"({"status": "scheduled"})", true},
             {R"({"status": "disputed", "dispute": {"status": "resolved"}})", true},
             {R"({"status": "disputed", "dispute": {}})", true},
             {R"({"status": "refunded"})", true},
             {R"({"status": "pending_payment"})", true},
             {R"({})", true},
         })
        EXPECT_EQ(AgreementActionsView::canCancelAgreement(agreement(c.json)), c.canCancel) << c.json;
}

TEST(AgreementActionsView, EachRoleSeesTheActionsOfTheState) {
    struct Case {
        std::string json;
        bool requester;
        std::vector<std::string> rows;
    };
    // Neighbouring cases mostly differ in one thing. The first two share an agreement: the
    // pending_helper extension is listed for the helper and not for the requester. Hourly pricing
    // takes away kMark, and the fixed mode brings kRefund. A completed agreement offers kTip until
    // it has a tip. An empty claim object is enough to replace kClaim with kFiled.
    const std::vector<Case> cases = {
        {R"({"id": "a1", "status": "in_progress", "extensions": [{"id": "e1", "status": "pending_helper"}]})", false,
         {kLive, kNoShow, kIncoming}},
        {R"({"id": "a1", "status": "in_progress", "extensions": [{"id": "e1", "status": "pending_helper"}]})", true,
         {kMark, kExtend, kLive, kShare, kNoShow, kClaim}},
        {R"({"id": "a1", "status": "in_progress", "terms": {"comp": {"pricing_type": "hourly", "mode": "fixed"}}})", true,
         {kExtend, kLive, kShare, kNoShow, kRefund, kClaim}},
        {R"({"id": "a1", "status": "completed", "terms": {"comp": {"mode": "fixed"}}})", true, {kExtend, kTip, kShare, kRefund, kClaim}},
        {R"({"id": "a1", "status": "completed", "terms": {"comp": {"mode": "fixed"}}, "tip": {"amount": 5}})", true,
         {kExtend, kShare, kRefund, kClaim}},
        {R"({"id": "a1", "status": "completed", "terms": {"comp": {"mode": "fixed"}}})", false, {}},
        {R"({"id": "a1", "status": "scheduled", "completion_requested": true})", false, {kNoShow}},
        {R"({"id": "a1", "status": "scheduled"})", false, {kNoShow, kCancel}},
        {R"({"id": "a1", "status": "disputed", "dispute": {"status": "open"}})", false, {}},
        {R"({"id": "a1", "status": "disputed", "dispute": {"status": "closed"}})", false, {kCancel}},
        {R"({"id": "a1"})", true, {kExtend, kShare, kClaim, kCancel}},
        {R"({"id": "a1", "status": "scheduled", "claim": {}})", true, {kExtend, kShare, kNoShow, kFiled, kCancel}},
    };
    for (const auto& c : cases) {
        HubScreen hub(c.json, c.requester);
        EXPECT_EQ(hub.rows(), c.rows) << c.json << (c.requester ? " requester" : " helper");
        // Both headings are expected in every case, even for the helper of a completed agreement,
        // whose list of rows is empty.
        EXPECT_TRUE(hub.ui->exists(withKey("agreement.actions.section.progress")));
        EXPECT_TRUE(hub.ui->exists(withKey("agreement.actions.section.resolve")));
    }
    // A claim without a status reads "filed", while a status that is present is shown as received,
    // underscore included.
    HubScreen filed(R"({"id": "a1", "status": "scheduled", "claim": {}})", true);
    EXPECT_TRUE(filed.ui->exists(withText("Claim filed: filed")));
    HubScreen reviewed(R"({"id": "a1", "status": "scheduled", "claim": {"status": "under_review"}})", true);
    EXPECT_TRUE(reviewed.ui->exists(withText("Claim filed: under_review")));
}

TEST(AgreementActionsView, IncomingExtensionsAreAnsweredOneRequestAtATime) {
    // The three extensions cover a full one, one that is no longer pending, and a pending one that
    // has neither id, minutes nor amount. The currency comes from the budget in the terms.
    HubScreen hub(R"({"id": "a1", "status": "in_progress", "terms": {"comp": {"budget": {"currency": "EUR"}}}, "extensions": [
        {"id": "e1", "status": "pending_helper", "added_minutes": 30, "added_amount": 12.5, "note": "Rain delay"},
        {"id": "e2", "status": "approved", "added_minutes": 60},
        {"status": "pending_helper"}]})",
                  false);
    // A fraction is written with two decimals and a whole amount with none: 12.5 becomes €12.50,
    // and the missing amount of the third extension becomes €0.
    EXPECT_TRUE(hub.ui->exists(withText("30 min \u00B7 +€12.50 EUR")));
    EXPECT_TRUE(hub.ui->exists(withText("0 min \u00B7 +€0 EUR")));
    // This is how e2 would read if approved extensions were listed.
    EXPECT_FALSE(hub.ui->exists(withText("60 min \u00B7 +€0 EUR")));
    EXPECT_TRUE(hub.ui->exists(withText("Rain delay")));

    const std::string approve = "/api/agreements/a1/extension/approve";
    // The extension without an id does nothing.
    hub.ui->tap(withKey("agreement.actions.approve").nth(1));
    // Index 1 is the third extension, since e2 has no row. The empty log also shows that opening
    // the hub sends nothing.
    EXPECT_TRUE(hub.app.server->requests().empty());

    hub.app.server->onData("POST", approve, "{}");
    // Holding the answer keeps the call in flight, so the disabled state can be checked before the
    // release.
    hub.app.server->hold("POST", approve);
    hub.ui->tap(withKey("agreement.actions.approve").first());
    EXPECT_FALSE(hub.ui->find(withKey("agreement.actions.approve").first()).isEnabled());
    EXPECT_FALSE(hub.ui->find(withKey("agreement.actions.decline").first()).isEnabled());
    // The guard covers the whole hub: an unrelated row is disabled too while an extension is being
    // answered.
    EXPECT_FALSE(hub.ui->find(withKey(kLive)).isEnabled());
    // A second tap during the first call; the count of 1 below, read after everything has settled,
    // proves that it was dropped and not queued.
    hub.ui->tap(withKey("agreement.actions.approve").first());
    hub.app.server->release("POST", approve);
    hub.ui->settle();
    EXPECT_EQ(hub.app.server->count("POST", approve), 1);
    EXPECT_EQ(hub.app.server->last("POST", approve).body, R"({"extension_id":"e1"})");
    EXPECT_FALSE(hub.isOpen());
}

TEST(AgreementActionsView, ACompletionThatNeedsPaymentKeepsTheHubOpen) {
    const std::string path = "/api/agreements/a1/complete";
    HubScreen hub(R"({"id": "a1", "status": "in_progress"})", true);
    // The two answers for this path are meant for one tap each: this one for the first tap, the
    // completed one below for the second.
    hub.app.server->onData("POST", path, R"({"status": "completion_payment_pending"})", 1);
    hub.ui->tap(withKey(kMark));
    hub.ui->settle();
    // The call itself succeeded, so it is the status in the answer that keeps the hub open.
    EXPECT_TRUE(hub.isOpen());
    auto notice = hub.ui->find(withText("Payment needs confirmation. Open the task to complete it."));
    // std::get throws when the style is not a plain Color, so any other kind of style fails the
    // test as well.
    EXPECT_EQ(std::get<Color>(notice.foregroundStyle()), tundoError());
    // The guard must be released after this outcome, or the second attempt could not be made.
    EXPECT_TRUE(hub.ui->find(withKey(kMark)).isEnabled());

    hub.app.server->onData("POST", path, R"({"status": "completed"})", 1);
    hub.ui->tap(withKey(kMark));
    hub.ui->settle();
    EXPECT_FALSE(hub.isOpen());

    // An answer without a status counts as done and closes the hub.
    HubScreen plain(R"({"id": "a1", "status": "in_progress"})", true);
    plain.app.server->onData("POST", path, R"({})");
    plain.ui->tap(withKey(kMark));
    plain.ui->settle();
    EXPECT_FALSE(plain.isOpen());
}

TEST(AgreementActionsView, AFailedCancelKeepsTheHubOpenUntilALaterSuccess) {
    const std::string path = "/api/agreements/a1/cancel";
    HubScreen hub(R"({"id": "a1", "status": "scheduled"})", false);
    hub.app.server->onError("POST", path, 409, "too_late", "It is too late to cancel", 1);
    hub.ui->tap(withKey(kCancel));
    hub.ui->settle();
    EXPECT_TRUE(hub.isOpen());
    EXPECT_TRUE(hub.ui->exists(withText("It is too late to cancel")));
    // A failure has to free the guard too, otherwise the retry below would do nothing.
    EXPECT_TRUE(hub.ui->find(withKey(kCancel)).isEnabled());
    hub.app.server->onData("POST", path, "{}");
    hub.ui->tap(withKey(kCancel));
    hub.ui->settle();
    EXPECT_FALSE(hub.isOpen());

    // The row is still offered without an id, because the cancel rule does not look at it; the tap
    // then sends nothing and leaves the hub open.
    HubScreen noId(R"({"status": "scheduled"})", false);
    noId.ui->tap(withKey(kCancel));
    noId.ui->settle();
    EXPECT_TRUE(noId.app.server->requests().empty());
    EXPECT_TRUE(noId.isOpen());
}

TEST(AgreementActionsView, SheetsOpenWithTheAgreementsValuesAndCloseWithoutReloading) {
    // Completed with a fixed mode offers the extension, tip, claim, refund and address rows
    // together, so one screen serves them all.
    HubScreen hub(R"({"id": "a1", "status": "completed", "terms": {"comp": {"mode": "fixed", "pricing_type": "hourly"}}})", true);
    hub.ui->tap(withKey(kExtend));
    EXPECT_TRUE(hub.ui->exists(withKey("agreement_ext.added_minutes")));
    EXPECT_FALSE(hub.ui->exists(withKey("agreement_ext.added_amount"))) << "hourly";
    // Limits the match to the sheet in front, leaving out texts of the hub beneath it.
    hub.ui->tap(withText("Cancel").inTopLayer());
    EXPECT_FALSE(hub.ui->exists(withKey("agreement_ext.added_minutes")));
    EXPECT_TRUE(hub.isOpen());

    hub.ui->tap(withKey(kTip));
    // The agreement names no currency, so CAD is the fallback, here and in the claim sheet.
    EXPECT_TRUE(hub.ui->exists(withText("CAD").inTopLayer()));
    // ASSERT, because with the sheet still up the following taps would not start from the bare
    // hub.
    ASSERT_TRUE(hub.ui->dismissSheet());

    hub.ui->tap(withKey(kClaim));
    EXPECT_TRUE(hub.ui->exists(withKey("agreement.claim_amount_label")));
    EXPECT_TRUE(hub.ui->exists(withText("CAD").inTopLayer()));
    ASSERT_TRUE(hub.ui->dismissSheet());

    hub.ui->tap(withKey(kRefund));
    EXPECT_TRUE(hub.ui->exists(withKey("refund.reason_placeholder")));
    ASSERT_TRUE(hub.ui->dismissSheet());

    hub.ui->tap(withKey(kShare));
    hub.ui->typeText(withKey("share_address.placeholder"), "12 Elm St");
    hub.app.server->onData("POST", "/api/agreements/a1/share-address", "{}");
    hub.ui->tap(withText("Share"));
    hub.ui->settle();
    EXPECT_FALSE(hub.ui->exists(withKey("share_address.placeholder")));
    EXPECT_TRUE(hub.isOpen());
    // The log spans the whole test: the single entry is the address that was sent, so opening and
    // closing the other sheets made no calls.
    EXPECT_EQ(hub.app.server->requests().size(), 1u) << "nothing is reloaded";

    // A completed agreement has neither the live location nor the no-show row, so these two sheets
    // need one in progress.
    HubScreen running(R"({"id": "a1", "status": "in_progress"})", false);
    running.app.server->onData("GET", "/api/agreements/a1/live-location", R"({"available": false})");
    running.ui->tap(withKey(kLive));
    running.ui->settle();
    EXPECT_TRUE(running.ui->exists(withText("Live location not available.")));
    running.ui->tap(withText("Close").inTopLayer());
    running.ui->tap(withKey(kNoShow));
    EXPECT_TRUE(running.ui->exists(withKey("no_show.who")));
}
