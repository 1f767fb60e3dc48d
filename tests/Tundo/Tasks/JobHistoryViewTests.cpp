// The helper's job history: rows made from agreements, their filter and sort
// orders, the summary line with and without the wallet, the pay text, the
// cards and the failure rules of the three calls.

#include "Tundo/Tasks/JobHistoryView.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Covers the job history from single agreements up to the whole screen. Agreements become history
// items, which are put newest first, then filtered, sorted and summed by static helpers that the
// first tests call directly. The screen tests serve three calls at once, for agreements, paid
// invoices and the wallet. Agreements are the main call, whose failure is shown; the other two may
// fail quietly, and the summary is then worked out from the jobs.
constexpr const char* kAgreements = "/api/agreements";
constexpr const char* kInvoices = "/api/direct-invoices/mine";
constexpr const char* kWallet = "/api/users/me/wallet";

JobHistoryItem item(const std::string& agreementJson) {
    return JobHistoryItem::from(TundoCoders::decode<AgreementDocument>(agreementJson));
}

// Passes the items through newestFirst, because the orders expected later rely on ties keeping
// that order.
std::vector<JobHistoryItem> items(std::initializer_list<const char*> agreements) {
    std::vector<JobHistoryItem> all;
    for (const char* json : agreements) all.push_back(item(json));
    return JobHistoryView::newestFirst(std::move(all));
}

std::vector<std::string> ids(const std::vector<JobHistoryItem>& jobs) {
    std::vector<std::string> shown;
    for (const auto& job : jobs) shown.push_back(job.id);
    return shown;
}

// Wrapped in an optional since stats takes one, with an empty value standing for a wallet that was
// not loaded.
std::optional<WalletEnvelope> wallet(const std::string& json) { return TundoCoders::decode<WalletEnvelope>(json); }

class JobHistoryViewTest : public ::testing::Test {
protected:
    // The three agreements vary on purpose: a1 is complete, a2 has no task id and a3 an empty one.
    // Tests replace single answers before show() and keep the rest.
    JobHistoryViewTest() : locale("en_US", "UTC") {
        app.signIn();
        app.server->onData("GET", kAgreements, R"({"agreements": [
            {"id": "a1", "task_id": "t1", "status": "completed", "task_title": "Move couch", "task_category": " Pet Care ",
             "other_user_name": "Jane Doe", "completed_at": "2024-05-03T12:00:00Z", "final_price": 95,
             "terms": {"comp": {"currency": "USD"}}, "review": {"rating": 5, "comment": "Great"}},
            {"id": "a2", "status": "no_show", "task_title": "Paint", "created_at": "2024-05-01T12:00:00Z"},
            {"id": "a3", "task_id": "", "status": "cancelled", "task_title": "Rake", "created_at": "2024-04-01"}]})");
        app.server->onData("GET", kInvoices, R"({"invoices": [{"id": "i1", "description": "Garden", "helper_payout_cents": 5000}]})");
        app.server->onData("GET", kWallet, R"({"jobs_completed": 12, "summaries": {"CAD": {"total_earned": 300}}})");
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(JobHistoryView{}));
        ui->settle();
        return ui;
    }

    // Comes before the harness so that the fixed locale and zone surround the app's whole life.
    LocaleScope locale;
    AppHarness app;
};

} // namespace

TEST_F(JobHistoryViewTest, ItemsTakeTheAgreementsFieldsAndFallbacks) {
    // Nearly every field has a rival here: the completion date wins over the creation date, and
    // the final 3 credits over the 7 agreed. The currency comes from the budget, as the
    // compensation names none, and the middle name is dropped. An empty trade text is enough for
    // trade mode.
    auto full = item(R"({"id": "a1", "task_id": "t1", "status": "completed", "other_user_name": " Mary Ann Smith ",
        "created_at": "2024-01-01", "completed_at": "2024-01-02", "final_price": 10, "final_credits": 3,
        "terms": {"comp": {"amount": 30, "pricing_type": "hourly", "max_spend": 120, "credits": 7, "trade": "",
                           "budget": {"currency": "EUR"}}},
        "review": {"rating": 4, "comment": "ok"}})");
    EXPECT_EQ(full.id, "a1");
    EXPECT_EQ(full.clientName, "Mary S.");
    EXPECT_EQ(full.dateIso, "2024-01-02");
    EXPECT_EQ(full.currency, "EUR");
    EXPECT_EQ(full.credits, 3);
    EXPECT_TRUE(full.tradeMode);
    EXPECT_EQ(full.reviewRating, 4);

    auto bare = item("{}");
    // An agreement without an id gets a generated one, different on each conversion, so two such
    // rows never share an id.
    EXPECT_FALSE(bare.id.empty());
    EXPECT_NE(bare.id, item("{}").id);  // a fresh id each time
    EXPECT_EQ(bare.status, "");
    EXPECT_FALSE(bare.tradeMode);
    // Without final credits the agreed ones are used.
    EXPECT_EQ(item(R"({"terms": {"comp": {"credits": 7}}})").credits, 7);
}

TEST_F(JobHistoryViewTest, FilterAndSortOrdersKeepTiesNewestFirst) {
    // The dates give noshow (April, by its creation date), hourly (March), trade (February) and
    // old (January). A job without any date goes last.
    auto all = items({R"({"id": "old", "status": "completed", "completed_at": "2024-01-01", "final_price": 100})",
                      R"({"id": "hourly", "status": "completed", "completed_at": "2024-03-01", "terms": {"comp": {"amount": 40}}})",
                      R"({"id": "trade", "status": "cancelled", "completed_at": "2024-02-01", "review": {"rating": 3}})",
                      R"({"id": "noshow", "status": "no_show", "created_at": "2024-04-01", "final_price": 100})",
                      R"({"id": "undated", "status": "completed", "review": {"rating": 5}})"});
    EXPECT_EQ(ids(all), (std::vector<std::string>{"noshow", "hourly", "trade", "old", "undated"}));
    EXPECT_EQ(ids(JobHistoryView::jobsFor(all, "completed", "recent")), (std::vector<std::string>{"hourly", "old", "undated"}));
    // The cancelled filter takes in no-shows as well.
    EXPECT_EQ(ids(JobHistoryView::jobsFor(all, "cancelled", "recent")), (std::vector<std::string>{"noshow", "trade"}));
    // noshow and old both have 100, so the newer noshow leads; hourly follows with its agreed 40.
    // The last two have no price and stay newest first.
    EXPECT_EQ(ids(JobHistoryView::jobsFor(all, "all", "highest")),
              (std::vector<std::string>{"noshow", "old", "hourly", "trade", "undated"}));
    // Ratings 5 and 3 lead although undated is the oldest; the three unrated jobs follow in their
    // newest-first order.
    EXPECT_EQ(ids(JobHistoryView::jobsFor(all, "all", "rating")),
              (std::vector<std::string>{"undated", "trade", "noshow", "hourly", "old"}));
}

TEST_F(JobHistoryViewTest, SummaryPrefersTheWalletAndElseSumsCompletedJobs) {
    // Four jobs are completed, and 40 + 25.5 makes 65.50 CAD, with USD kept apart. The average
    // uses 5 and 4 only, giving 4.5: a rating of 0 means unrated, and the cancelled job adds
    // neither its 99 nor its 3.
    auto jobs = items({R"({"status": "completed", "final_price": 40, "terms": {"comp": {"currency": "CAD"}}, "review": {"rating": 5}})",
                       R"({"status": "completed", "final_price": 25.5, "terms": {"comp": {"currency": "CAD"}}, "review": {"rating": 4}})",
                       R"({"status": "completed", "final_price": 10, "terms": {"comp": {"currency": "USD"}}, "review": {"rating": 0}})",
                       R"({"status": "completed"})",
                       R"({"status": "cancelled", "final_price": 99, "review": {"rating": 3}})"});
    auto fallback = JobHistoryView::stats(jobs, std::nullopt);
    EXPECT_EQ(fallback.count, 4);
    EXPECT_EQ(fallback.earned, (std::vector<std::string>{"$10 USD", "$65.50 CAD"}));
    EXPECT_EQ(fallback.averageRating, 4.5);

    // The wallet's 12 replaces the 4 counted above and its sums replace those of the jobs. The EUR
    // summary earned nothing and is left out.
    auto fromWallet = JobHistoryView::stats(
        jobs, wallet(R"({"jobs_completed": 12, "summaries": {"USD": {"total_earned": 5}, "EUR": {"total_earned": 0}, "CAD": {"total_earned": 300}}})"));
    EXPECT_EQ(fromWallet.count, 12);
    EXPECT_EQ(fromWallet.earned, (std::vector<std::string>{"$300 CAD", "$5 USD"}));

    // A wallet whose summaries earned nothing gives no earned part and no fallback.
    EXPECT_TRUE(JobHistoryView::stats(jobs, wallet(R"({"summaries": {"CAD": {"total_earned": 0}}})")).earned.empty());
    // An empty map falls back to the jobs.
    EXPECT_EQ(JobHistoryView::stats(jobs, wallet(R"({"summaries": {}})")).earned.size(), 2u);
    EXPECT_EQ(JobHistoryView::stats({}, wallet(R"({"jobs_completed": 0})")).count, 0);
}

TEST_F(JobHistoryViewTest, PayTextTakesTheFirstRuleThatApplies) {
    // A final price beats the agreed terms, even hourly ones. Final and flat prices have two
    // decimals and no currency code, nor a thousands separator, as in €1234.50; the hourly text
    // names the code and drops zero decimals. Credits, trade and the dash follow when there is no
    // amount.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"final_price": 95, "terms": {"comp": {"amount": 30, "pricing_type": "hourly"}}})", "$95.00"},
        {R"({"final_price": 1234.5, "terms": {"comp": {"currency": "EUR"}}})", "€1234.50"},
        {R"({"terms": {"comp": {"amount": 30, "pricing_type": "hourly", "max_spend": 120}}})", "$30 CAD/hr · max $120 CAD"},
        {R"({"terms": {"comp": {"amount": 30, "budget": {"currency": "GBP"}}}})", "£30.00"},
        {R"({"terms": {"comp": {"credits": 12}}})", "12 cr"},
        {R"({"terms": {"comp": {"trade": "Fix my bike"}}})", "Trade"},
        {R"({})", "—"},
    };
    for (const auto& [json, text] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(JobHistoryView::compText(item(json)), text);
    }
}

TEST_F(JobHistoryViewTest, ThreeCallsAtOnceThenCardsSummaryAndInvoices) {
    // Holding only the wallet shows that the calls do not wait for each other: the other two have
    // already been made. The progress view stays until the last one is answered, while the filter
    // chips are there from the start.
    app.server->hold("GET", kWallet);
    auto ui = show();
    EXPECT_EQ(app.server->count("GET", kAgreements), 1);
    EXPECT_EQ(app.server->count("GET", kInvoices), 1);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->exists(withKey("jobs_filter_all")));
    app.server->release("GET", kWallet);
    ui->settle();

    EXPECT_EQ(app.server->last("GET", kAgreements).query,
              (std::map<std::string, std::string>{{"role", "helper"}, {"status", "completed,cancelled,no_show"}, {"limit", "50"}}));
    // Only paid invoices are requested, and the wallet call takes no parameters.
    EXPECT_EQ(app.server->last("GET", kInvoices).query, (std::map<std::string, std::string>{{"status", "paid"}, {"limit", "50"}}));
    EXPECT_TRUE(app.server->last("GET", kWallet).query.empty());

    // 12 is the wallet's figure; the sample holds a single completed job. The rating further down
    // comes from that job's review.
    EXPECT_TRUE(ui->exists(withText("12 completed")));
    EXPECT_TRUE(ui->exists(withText("$300 CAD earned")));
    EXPECT_TRUE(ui->exists(withText("★ 5.0 avg rating")));
    EXPECT_TRUE(ui->exists(withText("for Jane D.")));
    EXPECT_TRUE(ui->exists(withText(" Pet Care ")));  // no tables loaded: the category as stored
    EXPECT_TRUE(ui->exists(withText("★ 5 \"Great\"")));
    EXPECT_TRUE(ui->exists(withText("May 3, 2024")));
    // A bare date is shown as stored, while the full timestamp of a1 above is formatted.
    EXPECT_TRUE(ui->exists(withText("2024-04-01")));
    EXPECT_TRUE(ui->exists(withText("$95.00")));
    EXPECT_TRUE(ui->exists(withText("No show")));
    // The invoice's payout is in cents: 5000 becomes $50, with CAD as it names no currency.
    EXPECT_TRUE(ui->exists(withText("$50 CAD")));
    EXPECT_TRUE(ui->exists(withKey("status_paid")));

    ui->tap(withText("Move couch"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
    ui->back();
    ui->tap(withText("Garden"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::directInvoiceDetail("i1")))));
    ui->back();
    // Without a task id (or with an empty one) the card opens nothing.
    EXPECT_FALSE(ui->tap(withText("Rake")));
    // Both routes opened earlier were left again, so a depth of zero means the last tap pushed
    // nothing.
    EXPECT_EQ(ui->navigation().depth, 0u);
}

TEST_F(JobHistoryViewTest, ChipsFilterAndSortWithoutLoading) {
    auto ui = show();
    ui->tap(withKey("jobs_filter_cancelled"));
    EXPECT_FALSE(ui->exists(withText("Move couch")));
    EXPECT_TRUE(ui->exists(withText("Paint")));
    // A paid invoice counts as finished work, so the cancelled filter empties that section, and
    // the completed filter below brings Garden back.
    EXPECT_TRUE(ui->exists(withKey("jobs_outside_invoices_empty")));
    ui->tap(withKey("jobs_filter_completed"));
    EXPECT_TRUE(ui->exists(withText("Garden")));
    EXPECT_FALSE(ui->exists(withText("Paint")));
    ui->tap(withKey("jobs_filter_all"));
    ui->tap(withKey("jobs_sort_highest"));
    // Order on screen is read from the vertical positions: the job paid 95 stands above the one
    // without a price.
    EXPECT_LT(ui->find(withText("Move couch")).frame().y, ui->find(withText("Paint")).frame().y);
    // Filtering and sorting work on the loaded rows, so the call from opening the screen stays the
    // only one.
    EXPECT_EQ(app.server->count("GET", kAgreements), 1);
}

TEST_F(JobHistoryViewTest, ReviewLinesCutLongCommentsAndSkipZeroRatings) {
    // Exactly the longest comment shown whole. The second agreement adds one letter, y, and is cut
    // back to these 50 characters plus an ellipsis.
    const std::string fifty(50, 'x');
    app.server->onData("GET", kAgreements, R"({"agreements": [
        {"id": "a", "status": "completed", "review": {"rating": 4, "comment": ")" + fifty + R"("}},
        {"id": "b", "status": "completed", "review": {"rating": 3, "comment": ")" + fifty + R"(y"}},
        {"id": "c", "status": "completed", "review": {"rating": 0, "comment": "hidden"}}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("★ 4 \"" + fifty + "\"")));
    EXPECT_TRUE(ui->exists(withText("★ 3 \"" + fifty + "…\"")));
    // Searches inside longer texts, as a comment appears within its rating line. A zero rating
    // suppresses the comment too.
    EXPECT_FALSE(ui->exists(containingText("hidden")));
}

TEST_F(JobHistoryViewTest, EmptyHistoryOffersFindWorkUnderTheChips) {
    app.server->onData("GET", kAgreements, "{}");
    app.server->onData("GET", kInvoices, "{}");
    // A wallet count of zero gives no count line, as the check on jobs_completed_count shows.
    app.server->onData("GET", kWallet, R"({"jobs_completed": 0})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("jobs_no_history_desc")));
    // The chips remain usable above the empty state.
    EXPECT_TRUE(ui->exists(withKey("jobs_sort_recent")));
    EXPECT_FALSE(ui->exists(withKey("jobs_completed_count")));
    ui->tap(withKey("jobs_find_work"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::tasks(2, std::nullopt)))));
}

TEST_F(JobHistoryViewTest, WalletCountShowsAboveTheEmptyState) {
    // Only agreements and invoices are emptied; the wallet keeps the fixture's 12 jobs, so the
    // summary appears without any row below it.
    app.server->onData("GET", kAgreements, R"({"agreements": []})");
    app.server->onData("GET", kInvoices, "{}");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("12 completed")));
    EXPECT_TRUE(ui->exists(withKey("jobs_no_history_desc")));
}

TEST_F(JobHistoryViewTest, FailedSideCallsAreSilentAFailedAgreementsCallIsNot) {
    app.server->onError("GET", kInvoices, 500, "server_error", "Invoices down");
    app.server->onError("GET", kWallet, 500, "server_error", "Wallet down");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("jobs_outside_invoices_empty")));
    EXPECT_TRUE(ui->exists(withText("1 completed")));  // counted from the jobs
    // Worked out from a1 alone, the one completed job: its final price in its own currency.
    EXPECT_TRUE(ui->exists(withText("$95 USD earned")));
    // Both error messages contain this word, so one search covers the two failed calls.
    EXPECT_FALSE(ui->exists(containingText("down")));

    // Set after the first load, so the reload fails with rows on screen. They stay, and this
    // message is shown, unlike those of the side calls.
    app.server->onError("GET", kAgreements, 503, "unavailable", "Jobs down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Move couch")));
    EXPECT_TRUE(ui->exists(withText("Jobs down")));
}

TEST_F(JobHistoryViewTest, AFirstFailureShowsTheErrorStateWithRetry) {
    // Only one call fails, so retry loads the fixture's agreements and the error text goes away.
    app.server->onError("GET", kAgreements, 503, "unavailable", "Jobs down", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Jobs down")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Move couch")));
    EXPECT_FALSE(ui->exists(withText("Jobs down")));
}
