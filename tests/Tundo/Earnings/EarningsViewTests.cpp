// The earnings dashboard: what the wallet of a period shows, the period
// choice with its stale answers dropped, and failures.

#include "Tundo/Earnings/EarningsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Runs the earnings dashboard against a scripted server. A test registers a wallet answer, shows
// the view, lets it settle, then looks for exact texts and keys on the screen. The period tests
// also hold requests back and change the choice while they are pending. A held request takes the
// answer registered when it is released, not when it was sent, so the order of hold, onData and
// release decides what each test proves. The static text helpers are checked without a screen.
constexpr const char* walletPath = "/api/users/me/wallet";

// Tests that need a held or failing first load skip open() and call show() themselves after
// preparing the server.
class EarningsViewTest : public MoneyScreenTest {
protected:
    // The answer must be registered before the view is shown, because the view asks for the wallet
    // without any tap. It stays registered for later requests until a test replaces it.
    void open(const std::string& wallet) {
        app.server->onData("GET", walletPath, wallet);
        show(EarningsView{});
        ui->settle();
    }
    // Looks only at the latest wallet request, so it must be called right after the choice being
    // checked. A nullopt means the parameter was absent, which is how the initial period is sent.
    std::optional<std::string> periodSent() {
        const auto& q = app.server->last("GET", walletPath).query;
        auto it = q.find("period");
        if (it == q.end()) return std::nullopt;
        return it->second;
    }
};

} // namespace

TEST(EarningsView, SignedChangeAndJobSubtitle) {
    // This plain TEST has no fixture to reset the overrides, so the body sets them here and clears
    // them at the end; otherwise they would carry over into later tests.
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    EXPECT_EQ(EarningsView::signedChange(12), "+12%");
    // Zero takes the plus sign; a minus appears just for values below zero.
    EXPECT_EQ(EarningsView::signedChange(0), "+0%");
    EXPECT_EQ(EarningsView::signedChange(-5), "-5%");
    auto job = [](const std::string& json) { return TundoCoders::decode<RecentJobItem>(json); };
    EXPECT_EQ(EarningsView::jobSubtitle(job(R"({"task": {"category": "Garden"}, "completed_at": "2026-05-02T10:00:00Z",
                                              "client": {"display_name": "Mia"}})")),
              "Garden · May 2, 2026 · Mia");
    // The empty category and the absent client leave no stray separator behind, and a completion
    // time that cannot be parsed is shown as it was sent.
    EXPECT_EQ(EarningsView::jobSubtitle(job(R"({"task": {"category": ""}, "completed_at": "yesterday"})")), "yesterday");
    EXPECT_EQ(EarningsView::jobSubtitle(job(R"({"completed_at": "", "client": {}})")), "");
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST_F(EarningsViewTest, TheDashboardOfTheDisplayCurrency) {
    // USD is the preferred currency, so its summary and its 80.5 balance fill the main cards. Keys
    // are compared with their case, so "usd" is a separate currency from "USD" and lands among the
    // others.
    open(R"({"preferred_currency": "USD", "jobs_completed": 1234, "credits_total": 40,
             "balances": {"USD": {"available_balance": 80.5}, "CAD": {"available_balance": 9}},
             "summaries": {"USD": {"total_earned": 1500, "cash_total": 1200.25, "tips_total": 30, "period_change": 12,
                                   "earnings_by_category": [{"name": "Garden", "amount": 700, "job_count": 3, "percentage": 47},
                                                            {"percentage": 0}]},
                           "usd": {"total_earned": 5}, "EUR": {"total_earned": 10}, "CAD": {"total_earned": 20.5}},
             "recent_jobs": [{"task": {"title": "Hedge"}, "currency": "USD", "final_price": 0, "tip": 0},
                             {"task": {"title": ""}, "final_credits": 5, "tip": 2.5, "tip_currency": "EUR"},
                             {"client": {"display_name": "Ana"}}]})");
    EXPECT_EQ(periodSent(), std::nullopt);
    EXPECT_TRUE(ui->exists(withText("Total earned (USD)")));
    // Whole amounts drop their decimals and others get two: 1500 reads $1,500 while 80.5 reads
    // $80.50.
    EXPECT_TRUE(ui->exists(withText("$1,500 USD")));
    const auto change = ui->find(withText("+12% from last period"));
    EXPECT_EQ(change.foregroundStyle(), ShapeStyle(tundoSuccess()));
    // The job count has no thousands separator, unlike the money amounts.
    EXPECT_TRUE(ui->exists(withText("1234")));
    EXPECT_TRUE(ui->exists(withText("$80.50 USD")));
    EXPECT_TRUE(ui->exists(withText("$1,200.25 USD")));
    EXPECT_TRUE(ui->exists(withText("40 cr")));
    EXPECT_TRUE(ui->exists(withText("$30 USD")));
    EXPECT_TRUE(ui->exists(withText("Garden")));
    EXPECT_TRUE(ui->exists(withText("3 jobs")));
    // The second category has neither a name nor a job count, which gives the dash here and the "0
    // jobs" below.
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_TRUE(ui->exists(withText("0 jobs")));

    // Other currencies in code order, the lower-case key among them.
    auto cad = ui->find(withText("CAD")).frame().y;
    auto eur = ui->find(withText("EUR")).frame().y;
    auto usd = ui->find(withText("usd")).frame().y;
    // A smaller y means higher on the screen, so the positions prove the order. Capitals sort
    // before small letters, which puts "usd" after EUR.
    EXPECT_LT(cad, eur);
    EXPECT_LT(eur, usd);
    EXPECT_TRUE(ui->exists(withText("€10 EUR")));
    EXPECT_TRUE(ui->exists(withText("$5 usd")));

    EXPECT_TRUE(ui->exists(withText("Hedge")));
    // A price of 0 is still a price and is shown.
    EXPECT_TRUE(ui->exists(withText("+$0 USD")));
    EXPECT_TRUE(ui->exists(withText("Untitled")));
    // The second job has final_credits and no final_price, so its pay reads in credits while its
    // tip keeps a currency of its own.
    EXPECT_TRUE(ui->exists(withText("+5 cr")));
    EXPECT_TRUE(ui->exists(withText("+€2.50 EUR tip")));
    EXPECT_TRUE(ui->exists(withText("Ana")));
    // The tips are 2.5, 0 and absent, and just the 2.5 gets a line: a zero tip is left out
    // although a zero price is not.
    EXPECT_EQ(ui->count(withKey("earnings_tip_amount")), 1u);
}

TEST_F(EarningsViewTest, AWalletWithoutThePreferredSummaryShowsZerosInCad) {
    // No preferred currency is sent, so CAD is used. EUR does not take its place although it is
    // the one summary present.
    open(R"({"summaries": {"EUR": {"total_earned": 3, "period_change": -5}}})");
    EXPECT_TRUE(ui->exists(withText("Total earned (CAD)")));
    EXPECT_EQ(ui->count(withText("$0 CAD")), 4u);  // total, balance, paid tasks, tips
    // The -5 belongs to EUR, so it must not appear as the change of the CAD total.
    EXPECT_FALSE(ui->exists(withKey("earnings.period_change")));
    EXPECT_FALSE(ui->exists(withKey("earnings.by_category")));
    EXPECT_TRUE(ui->exists(withKey("earnings.other_currencies")));
    EXPECT_TRUE(ui->exists(withText("€3 EUR")));
    EXPECT_FALSE(ui->exists(withKey("earnings_recent_jobs")));
}

TEST_F(EarningsViewTest, ANegativeChangeReadsInTheErrorColour) {
    open(R"({"preferred_currency": "CAD", "summaries": {"CAD": {"period_change": -5}}})");
    // The sign picks the colour: +12 reads in the success colour in the dashboard test, -5 in the
    // error colour.
    EXPECT_EQ(ui->find(withText("-5% from last period")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_FALSE(ui->exists(withKey("earnings.other_currencies")));
}

TEST_F(EarningsViewTest, OnlyTheLastChosenPeriodsAnswerIsShown) {
    app.server->onData("GET", walletPath, R"({"summaries": {"CAD": {"total_earned": 1}}})");
    // Keeps the first load pending, so that both choices are made while earlier requests are still
    // open.
    app.server->hold("GET", walletPath);
    show(EarningsView{});
    ui->settle();
    EXPECT_EQ(periodSent(), std::nullopt);
    ui->pick(withKey("earnings.period.label"), "Week");
    // The period travels as a number of days in text: 7 for Week, 365 for Year.
    EXPECT_EQ(periodSent(), "7");
    ui->pick(withKey("earnings.period.label"), "Year");
    EXPECT_EQ(periodSent(), "365");
    // The first load, Week and Year make three requests; a new choice does not wait for the
    // pending one.
    EXPECT_EQ(count("GET", walletPath), 3);
    app.server->onData("GET", walletPath, R"({"summaries": {"CAD": {"total_earned": 365}}})");
    app.server->release("GET", walletPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("$365 CAD")));
    EXPECT_FALSE(ui->exists(withText("$1 CAD")));
}

TEST_F(EarningsViewTest, AnAnswerForAPeriodNoLongerChosenNeverReachesTheScreen) {
    // This load completes, so there is a dashboard showing $1 that later answers could overwrite.
    open(R"({"summaries": {"CAD": {"total_earned": 1}}})");
    app.server->hold("GET", walletPath);
    ui->pick(withKey("earnings.period.label"), "Week");
    ui->pick(withKey("earnings.period.label"), "Year");
    // Released in order: the week's request gets the week's answer, the year's a failure.
    app.server->onError("GET", walletPath, 500, "server_error", "Year failed");
    // The last argument limits this answer to one use. The week's request is released first and
    // takes it, which leaves the standing error for the year's request.
    app.server->onData("GET", walletPath, R"({"summaries": {"CAD": {"total_earned": 7}}})", 1);
    app.server->release("GET", walletPath);
    ui->settle();
    // The failed Year load keeps the earlier dashboard. Had the Week answer been applied, the
    // total would read $7.
    EXPECT_TRUE(ui->exists(withText("$1 CAD")));
    EXPECT_FALSE(ui->exists(withText("$7 CAD")));
    EXPECT_TRUE(ui->exists(withText("Year failed")));
}

TEST_F(EarningsViewTest, FailuresShowTheErrorStateThenACaptionUnderTheDashboard) {
    // The failure serves one request, so the retry below gets the answer registered after it.
    app.server->onError("GET", walletPath, 503, "server_error", "Wallet unavailable", 1);
    show(EarningsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Wallet unavailable")));
    app.server->onData("GET", walletPath, R"({"summaries": {"CAD": {"total_earned": 12}}})");
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("$12 CAD")));
    EXPECT_FALSE(ui->exists(withText("Wallet unavailable")));
    // Covers the standing $12 answer for one refresh; the second refresh gets that answer again
    // and clears the caption.
    app.server->onError("GET", walletPath, 503, "server_error", "Refresh failed", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("$12 CAD")));
    EXPECT_EQ(ui->find(withText("Refresh failed")).foregroundStyle(), ShapeStyle(tundoError()));
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Refresh failed")));
}
