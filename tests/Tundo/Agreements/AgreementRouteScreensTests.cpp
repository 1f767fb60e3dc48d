// The agreement screens reached by route: the agreement detail, the dispute
// detail, the open dispute form, the refund request and the guarantee fund.

#include "Tundo/Agreements/AgreementDetailView.h"
#include "Tundo/Agreements/DisputeDetailView.h"
#include "Tundo/Agreements/GuaranteeFundView.h"
#include "Tundo/Agreements/OpenDisputeView.h"
#include "Tundo/Agreements/RequestRefundView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Common ground for the screens reached by route. The harness lasts for one test, while showPushed
// may run several times within it, so answers, recorded requests and pushed routes carry over from
// one screen to the next.
class RouteScreenTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        // Both overrides come before any screen is shown, since amounts and timestamps are
        // formatted with them.
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        app.signIn();
    }
    void TearDown() override {
        // The screen goes first, so that nothing is drawn after the overrides are cleared or the
        // harness is gone.
        ui.reset();
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    // The screen pushed above a root, as the route dispatcher shows it.
    void showPushed(std::function<View()> screen) {
        // The route's kind does not matter, as the destination below ignores its argument and
        // returns the given screen. It is there to make the path one deep, so that a screen that
        // closes itself leaves the path empty. Every further call in the same test adds another
        // entry.
        app.navigationPath->push(Route::guaranteeFund());
        ui = app.showInStack(Text("Root").navigationDestination<Route>([screen](const Route&) { return screen(); }), {390, 3000});
        ui->settle();
    }
    // Gives an empty string when times is zero or negative.
    std::string repeated(const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    }
};

} // namespace

// ---- agreement detail ----------------------------------------------------------

TEST_F(RouteScreenTest, TheAgreementDetailEmbedsTheTaskOfTheAgreement) {
    const std::string path = "/api/agreements/a1";
    // Held before the screen appears, so that the loading state can be seen.
    app.server->hold("GET", path);
    // The id in the answer differs from the one the screen was opened with, so the query below
    // shows which of the two is passed on.
    app.server->onData("GET", path, R"({"agreement": {"id": "other", "task_id": "t9"}})");
    showPushed([] { return View(AgreementDetailView("a1")); });
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withText("Retry")));
    app.server->release("GET", path);
    ui->settle();
    // The embedded task detail asks for the task with the screen's own
    // agreement id, not the answer's.
    const RecordedRequest& load = app.server->last("GET", "/api/tasks/t9/detail");
    // No answer is set up for the task, as just the request matters here.
    EXPECT_EQ(load.query, (std::map<std::string, std::string>{{"agreement_id", "a1"}}));
    // The embedded screen does not load the agreement a second time.
    EXPECT_EQ(app.server->count("GET", path), 1);
}

TEST_F(RouteScreenTest, TheEmbeddedTaskDetailBringsTheOnlyBar) {
    app.server->onData("GET", "/api/agreements/a1", R"({"agreement": {"id": "a1", "task_id": "t9"}})");
    app.server->onData("GET", "/api/tasks/t9/detail", R"({"task": {"id": "t9", "title": "Fence"}})");
    showPushed([] { return View(AgreementDetailView("a1")); });
    EXPECT_EQ(ui->navigation().title, "Fence");
    // If the outer screen kept a bar of its own beside the embedded one, this label would be found
    // twice.
    EXPECT_EQ(ui->count(withLabel("Notifications")), 1u);
    EXPECT_TRUE(ui->exists(withLabel("Task options")));
}

TEST_F(RouteScreenTest, TheAgreementDetailFailsWithoutATaskAndRetries) {
    const std::string path = "/api/agreements/a1";
    // A missing task_id and an empty one must end in the same message, since neither can be used
    // to ask for a task.
    for (const char* answer : {R"({"agreement": {"id": "a1"}})", R"({"agreement": {"id": "a1", "task_id": ""}})"}) {
        app.server->onData("GET", path, answer);
        showPushed([] { return View(AgreementDetailView("a1")); });
        EXPECT_TRUE(ui->exists(withText("This agreement is missing a task reference."))) << answer;
        EXPECT_TRUE(ui->exists(withText("Retry")));
        EXPECT_EQ(ui->navigation().title, "Could not load agreement");
    }
    // Meant for the first load alone, so that the retry can get a good answer.
    app.server->onError("GET", path, 404, "not_found", "Agreement not found", 1);
    showPushed([] { return View(AgreementDetailView("a1")); });
    auto message = ui->find(withText("Agreement not found"));
    // Fails by exception if the style is something other than a plain Color.
    EXPECT_EQ(std::get<Color>(message.foregroundStyle()), tundoError());

    // This answer has no id at all, and the task is still requested with agreement_id a1, the id
    // the screen was opened with.
    app.server->onData("GET", path, R"({"agreement": {"task_id": "t1"}})");
    app.server->hold("GET", path);
    ui->tap(withText("Retry"));
    // Retry goes back to the loading state instead of leaving the error up until the answer
    // arrives.
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", path);
    ui->settle();
    EXPECT_EQ(app.server->last("GET", "/api/tasks/t1/detail").query, (std::map<std::string, std::string>{{"agreement_id", "a1"}}));
}

// ---- dispute detail --------------------------------------------------------------

TEST_F(RouteScreenTest, TheDisputeShowsItsSectionsWhenPresent) {
    // The dispute has no status of its own, its resolved_at cannot be read as a time, and its
    // outcome is a raw code. The checks below follow each of these to its fallback or its label.
    app.server->onData("GET", "/api/agreements/a1",
                       R"({"agreement": {"id": "a1", "status": "disputed", "dispute": {
                           "opened_at": "2026-06-01T14:30:00.123Z", "opened_by": "u_42", "reason": "Work not done",
                           "resolution": "Refund half", "resolved_at": "soon", "outcome": "partial_refund"}}})");
    showPushed([] { return View(DisputeDetailView("a1")); });
    EXPECT_EQ(ui->navigation().title, "Dispute");
    EXPECT_TRUE(ui->exists(withText("Disputed \u2014 under review"))) << "the agreement's status without a dispute status";
    // Compared with the formatter's own result, because its exact form has a test of its own
    // further down.
    EXPECT_TRUE(ui->exists(withText(DisputeDetailView::formatTimestamp("2026-06-01T14:30:00.123Z"))));
    EXPECT_TRUE(ui->exists(withText("By u_42")));
    EXPECT_TRUE(ui->exists(withText("Work not done")));
    // A time that cannot be read appears as received.
    EXPECT_TRUE(ui->exists(withText("Resolved soon")));
    EXPECT_TRUE(ui->exists(withText("Outcome: Partial refund")));
    EXPECT_TRUE(ui->exists(withKey("dispute.admin_review_note")));
}

TEST_F(RouteScreenTest, TheDisputeStates) {
    struct Case {
        std::string agreement;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    // The first case has no dispute object, yet its status alone is enough for the resolved view.
    // An agreement with neither a status nor a dispute status reads "Unknown". In the last case
    // the dispute's own "open" takes precedence over "disputed", empty texts hide their sections,
    // and the outcome "x" stays hidden beside an empty resolution, while the opened section
    // remains despite its empty time.
    const std::vector<Case> cases = {
        {R"({"status": "dispute_resolved"})", {"Dispute resolved", "dispute.admin_review_note"}, {"dispute.opened"}},
        {R"({"status": "completed"})", {"No dispute on this agreement", "Disputes appear here once opened by either party."}, {}},
        {R"({"dispute": {}})", {"Unknown"}, {"dispute.opened", "dispute.reason"}},
        {R"({"status": "disputed", "dispute": {"status": "open", "reason": "", "resolution": "", "outcome": "x", "opened_at": ""}})",
         {"Open", "dispute.opened"}, {"dispute.reason", "dispute.resolution", "dispute.outcome", "dispute.by"}},
    };
    for (const auto& c : cases) {
        app.server->onData("GET", "/api/agreements/a1", R"({"agreement": )" + c.agreement + "}");
        showPushed([] { return View(DisputeDetailView("a1")); });
        // Accepts a label key or a finished text, so the lists above can mix the two; a hidden
        // entry must match neither.
        auto present = [&](const std::string& s) { return ui->exists(withKey(s)) || ui->exists(withText(s)); };
        for (const auto& s : c.shown) EXPECT_TRUE(present(s)) << c.agreement << " " << s;
        for (const auto& s : c.hidden) EXPECT_FALSE(present(s)) << c.agreement << " " << s;
    }
    // An empty id gets a message of its own, different from that of a failed load.
    showPushed([] { return View(DisputeDetailView("")); });
    EXPECT_TRUE(ui->exists(withText("Missing agreement ID")));
    EXPECT_TRUE(ui->exists(withSystemImage("exclamationmark.triangle")));

    // Another id is used because a1 still has the answer of the last case.
    app.server->onError("GET", "/api/agreements/a2", 500, "server_error", "Disputes are down");
    showPushed([] { return View(DisputeDetailView("a2")); });
    EXPECT_TRUE(ui->exists(withText("Couldn't load dispute")));
    EXPECT_TRUE(ui->exists(withText("Disputes are down")));
}

TEST(DisputeDetailView, TimestampsInThePlatformsFormOrAsReceived) {
    // This test runs without the fixture, so it sets and clears the overrides itself. Keep to
    // EXPECT here: a failing ASSERT would return early and leave them set for later tests.
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    const std::string plain = DisputeDetailView::formatTimestamp("2026-06-01T14:30:00Z");
    // Fractional seconds are accepted and make no difference to the text.
    EXPECT_EQ(plain, DisputeDetailView::formatTimestamp("2026-06-01T14:30:00.999Z"));
    // rfind with position 0 can match just at the start, so this is a prefix check.
    EXPECT_EQ(plain.rfind("Jun 1, 2026", 0), 0u) << plain;
    // 14:30 becomes 2:30 on the twelve-hour clock of en_US. What joins the date and the time, and
    // what follows the minutes, is left open.
    EXPECT_NE(plain.find("2:30"), std::string::npos) << plain;
    EXPECT_EQ(DisputeDetailView::formatTimestamp("last week"), "last week");
    EXPECT_EQ(DisputeDetailView::formatTimestamp(""), "");
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

// ---- open dispute -------------------------------------------------------------------

TEST_F(RouteScreenTest, AnOpenedDisputeNeedsTwentyCharactersAndIsSentTrimmed) {
    showPushed([] { return View(OpenDisputeView("a1")); });
    auto submit = withKey("dispute.open.submit");
    auto editor = ofKind(ViewKind::textField);
    // An untouched form is disabled without a hint; the hint starts with the first input.
    EXPECT_FALSE(ui->exists(withKey("dispute.open.min_chars_format")));
    EXPECT_FALSE(ui->find(submit).isEnabled());
    // Blanks count as input, so the hint appears, but its number is taken after trimming and stays
    // at 0.
    ui->replaceText(editor, " \n ");
    EXPECT_EQ(ui->find(withKey("dispute.open.min_chars_format")).text(), "At least 20 characters required (0/20)");
    // 21 characters as typed, 19 once trimmed: the trimmed length decides.
    ui->replaceText(editor, repeated("a", 19) + " \n");
    EXPECT_EQ(ui->find(withKey("dispute.open.min_chars_format")).text(), "At least 20 characters required (19/20)");
    EXPECT_FALSE(ui->find(submit).isEnabled());
    // Trimmed, this leaves 9 + 1 + 15 = 25 characters, with the inner line break counted.
    ui->replaceText(editor, "\n  The fence\nwas left broken  \n");
    EXPECT_FALSE(ui->exists(withKey("dispute.open.min_chars_format")));

    const std::string path = "/api/agreements/a1/dispute/open";
    // The failure is for the first attempt; the second gets the answer set up below.
    app.server->onError("POST", path, 409, "exists", "A dispute is already open", 1);
    ui->tap(submit);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Could not open dispute. A dispute is already open")));
    // Outer blanks and line breaks are removed, while the one inside the text is kept.
    EXPECT_EQ(app.server->last("POST", path).body, R"({"reason":"The fence\nwas left broken"})");

    app.server->onData("POST", path, "{}");
    // The second attempt is held so that the cleared error and the progress can be seen before it
    // ends.
    app.server->hold("POST", path);
    ui->tap(submit);
    EXPECT_FALSE(ui->exists(withText("Could not open dispute. A dispute is already open")));
    EXPECT_TRUE(ui->exists(withKey("dispute.open.submitting")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("POST", path);
    ui->settle();
    // Success closes the screen: the one route pushed by showPushed is gone.
    EXPECT_TRUE(app.navigationPath->path->empty());
}

TEST_F(RouteScreenTest, AnOverlongDisputeReasonIsCutAndCanBeSent) {
    showPushed([] { return View(OpenDisputeView("a1")); });
    ui->replaceText(ofKind(ViewKind::textField), repeated("b", 2500));
    // The text is plain ASCII, so the size in bytes equals the number of characters. 2500 are cut
    // to 2000 and the rest is dropped, which keeps the form within its limit and the button
    // enabled.
    EXPECT_EQ(ui->find(ofKind(ViewKind::textField)).value().size(), 2000u);
    EXPECT_TRUE(ui->find(withKey("dispute.open.submit")).isEnabled());
}

// ---- refund request -----------------------------------------------------------------

TEST_F(RouteScreenTest, TheRefundRequestSendsTheReasonTrimmedAndShowsTheAnswer) {
    showPushed([] { return View(RequestRefundView("a1")); });
    EXPECT_EQ(ui->navigation().title, "Request refund");
    auto submit = withKey("refund.submit_button");
    auto editor = ofKind(ViewKind::textField);
    // Unlike the dispute form, this one shows its hint before anything is typed.
    EXPECT_TRUE(ui->exists(withText("Please enter at least 10 characters.")));
    EXPECT_FALSE(ui->find(submit).isEnabled());
    ui->replaceText(editor, "\n   \n");
    EXPECT_FALSE(ui->find(submit).isEnabled());
    // 13 characters as typed but 9 after trimming, one short of the limit.
    ui->replaceText(editor, "  123456789  ");
    EXPECT_FALSE(ui->find(submit).isEnabled());
    // Exactly 10 after trimming, so the limit itself is accepted.
    ui->replaceText(editor, "  0123456789  ");
    EXPECT_FALSE(ui->exists(withKey("refund.reason_hint")));

    const std::string path = "/api/agreements/a1/request-refund";
    app.server->onError("POST", path, 400, "window_closed", "The refund window has closed", 1);
    ui->tap(submit);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("The refund window has closed")));
    // The dispute_status in this answer is what selects the line about an opened dispute; the next
    // test covers answers without it.
    app.server->onData("POST", path, R"({"dispute_status": "open"})");
    app.server->hold("POST", path);
    ui->tap(submit);
    EXPECT_FALSE(ui->exists(withText("The refund window has closed"))) << "a new attempt clears the error";
    EXPECT_TRUE(ui->exists(withKey("refund.submitting")));
    app.server->release("POST", path);
    ui->settle();
    EXPECT_EQ(app.server->last("POST", path).body, R"({"reason":"0123456789"})");
    auto opened = ui->find(withKey("refund.dispute_opened"));
    EXPECT_EQ(std::get<Color>(opened.foregroundStyle()), tundoSuccess());
    // The form gives way to the result, so the same request cannot be sent again from this screen.
    EXPECT_FALSE(ui->exists(editor));
    EXPECT_FALSE(ui->exists(submit));
    EXPECT_EQ(app.navigationPath->path->size(), 1u) << "the screen stays";
}

TEST_F(RouteScreenTest, TheRefundAnswersOtherLines) {
    // An answer can succeed as a call and still carry an error text. That text is shown in the
    // muted colour, not the error colour, and an empty answer gets a general line in the same
    // style.
    for (const char* answer : {R"({"error": "Not eligible"})", "{}"}) {
        app.server->onData("POST", "/api/agreements/a1/request-refund", answer);
        showPushed([] { return View(RequestRefundView("a1")); });
        ui->replaceText(ofKind(ViewKind::textField), "It rained all day");
        ui->tap(withKey("refund.submit_button"));
        ui->settle();
        // The conversion to std::string matters: comparing the two char pointers directly would
        // compare addresses, not text.
        auto line = ui->find(withText(std::string(answer) == "{}" ? "Refund request received." : "Not eligible"));
        EXPECT_EQ(std::get<Color>(line.foregroundStyle()), tundoInkMuted()) << answer;
    }
}

// ---- guarantee fund ---------------------------------------------------------------------

TEST(GuaranteeFundView, TheRateAndTheClaimsSummary) {
    platform::setCurrentLocaleOverride("en_US");
    // Takes the percentage first and the fraction second, and leaves the other fields at their
    // initial values.
    auto balance = [](std::optional<double> percent, std::optional<double> rate) {
        GuaranteeBalanceResponse b{};
        b.ratePercent = percent;
        b.rate = rate;
        return std::optional<GuaranteeBalanceResponse>(b);
    };
    // A percentage that is set wins: 2 gives 2.00%, not the 50% that the fraction 0.5 would give.
    EXPECT_EQ(GuaranteeFundView::rateText(balance(2, 0.5)), "2.00%");
    // A percentage of zero counts as not given, so the fraction is used: 0.025 times 100 is 2.50%.
    EXPECT_EQ(GuaranteeFundView::rateText(balance(0, 0.025)), "2.50%");
    EXPECT_EQ(GuaranteeFundView::rateText(balance(std::nullopt, std::nullopt)), "\u2014");
    EXPECT_EQ(GuaranteeFundView::rateText(std::nullopt), "\u2014");

    GuaranteeClaim claim{};
    claim.status = "approved";
    // Claims are in cents and pools in whole units: 12500 here reads as $125, while the pool's 300
    // reads as $300.
    claim.amountCents = 12500;
    claim.currency = "CAD";
    GuaranteePool pool{};
    pool.balance = 300;
    EXPECT_EQ(GuaranteeFundView::claimsSummary(claim, std::nullopt, std::nullopt), "Claim status: Approved \u00B7 $125 CAD");
    EXPECT_EQ(GuaranteeFundView::claimsSummary(std::nullopt, pool, std::nullopt), "Neighborhood pool: $300 CAD");
    EXPECT_EQ(GuaranteeFundView::claimsSummary(claim, pool, std::nullopt),
              "Claim status: Approved \u00B7 $125 CAD Neighborhood pool: $300 CAD");
    // A claim with nothing set still gets a status, "Unknown", but no amount.
    GuaranteeClaim bare{};
    GuaranteeBalanceResponse euro{};
    euro.currency = "EUR";
    // With no currency of its own, the pool takes that of the balance, so the same 300 now reads
    // as euros.
    pool.currency = std::nullopt;
    EXPECT_EQ(GuaranteeFundView::claimsSummary(bare, pool, euro), "Claim status: Unknown Neighborhood pool: €300 EUR");
    // Just the start of the sentence is fixed here, leaving its remaining wording free.
    EXPECT_EQ(GuaranteeFundView::claimsSummary(std::nullopt, std::nullopt, euro).rfind("No claims or contributions", 0), 0u);
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST_F(RouteScreenTest, TheGuaranteeFundLoadsItsThreeReadsInTurn) {
    // With no percentage and no currency in the answer, the screen has to work out 2.50% from the
    // rate and fall back to CAD.
    app.server->onData("GET", "/api/helpers/guarantee/balance", R"({"balance": 12.5, "pool_balance": 1200, "rate": 0.025})");
    // The middle read fails on its own: the balance before it and the pool after it must still be
    // shown.
    app.server->onError("GET", "/api/helpers/guarantee/claim", 500, "server_error", "Claims are down");
    app.server->onData("GET", "/api/helpers/guarantee/pool", R"({"pool": {"balance": 80}})");
    showPushed([] { return View(GuaranteeFundView{}); });
    EXPECT_EQ(ui->navigation().title, "Guarantee fund");
    EXPECT_TRUE(ui->exists(withText("$12.50 CAD")));
    EXPECT_TRUE(ui->exists(withText("$1,200 CAD")));
    EXPECT_TRUE(ui->exists(withText("2.50%")));
    EXPECT_TRUE(ui->exists(withText("Neighborhood pool: $80 CAD")));
    EXPECT_TRUE(ui->exists(withText("Could not load claims: Claims are down")));
    EXPECT_TRUE(ui->exists(withKey("guarantee.what_title")));

    // A later balance failure keeps the content and shows its text at the end.
    app.server->onError("GET", "/api/helpers/guarantee/balance", 503, "server_error", "Balance is down");
    // With this, all three reads fail on the refresh, because the claim error from above still
    // stands; the amounts checked below can come from the first load alone.
    app.server->onError("GET", "/api/helpers/guarantee/pool", 503, "server_error", "Pool is down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("$12.50 CAD")));
    EXPECT_TRUE(ui->exists(withText("Balance is down")));
    EXPECT_TRUE(ui->exists(withText("Neighborhood pool: $80 CAD")));
    EXPECT_FALSE(ui->exists(withText("Could not load claims: Claims are down")));
    // The last three requests belong to the refresh. They show that a failed balance read does not
    // stop the two that follow, and that the order is kept.
    const std::vector<std::string> order = {app.server->requests().end()[-3].path, app.server->requests().end()[-2].path,
                                            app.server->requests().end()[-1].path};
    EXPECT_EQ(order, (std::vector<std::string>{"/api/helpers/guarantee/balance", "/api/helpers/guarantee/claim",
                                               "/api/helpers/guarantee/pool"}));
}

TEST_F(RouteScreenTest, WithoutABalanceTheFundShowsTheErrorAndRetries) {
    app.server->hold("GET", "/api/helpers/guarantee/balance");
    // The balance fails for the first load, while the two errors below stay in force through the
    // retry.
    app.server->onError("GET", "/api/helpers/guarantee/balance", 500, "server_error", "Balance is down", 1);
    app.server->onError("GET", "/api/helpers/guarantee/claim", 500, "server_error", "Claims are down");
    app.server->onError("GET", "/api/helpers/guarantee/pool", 500, "server_error", "Pool is down");
    showPushed([] { return View(GuaranteeFundView{}); });
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/helpers/guarantee/balance");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Balance is down")));
    // A balance failure replaces the content when no balance has been loaded yet; in the test
    // above it was added to content already there.
    EXPECT_FALSE(ui->exists(withKey("guarantee.what_title")));

    // This answer has neither a pool balance nor a rate, so the pool reads €0 and the rate a dash,
    // both without an error.
    app.server->onData("GET", "/api/helpers/guarantee/balance", R"({"currency": "EUR", "balance": 3})");
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("€3 EUR")));
    EXPECT_TRUE(ui->exists(withText("€0 EUR")));
    EXPECT_TRUE(ui->exists(withText("\u2014")));
    // The claims still fail after the retry, and that no longer keeps the content away once the
    // balance is there.
    EXPECT_TRUE(ui->exists(withText("Could not load claims: Claims are down")));
}
