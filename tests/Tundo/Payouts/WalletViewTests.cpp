// The wallet: the two calls of a load, the chosen currency and its card,
// the other currencies, the figures, the shortcuts, the recent activity and
// jobs, and what failures leave on screen.

#include "Tundo/Payouts/WalletView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Shows the wallet screen on scripted answers to two calls, GET /api/users/me/wallet and then GET
// /api/transactions. The fixture sets good answers for both, and a test replaces what it needs
// before the screen is shown. The second call waits for the first to end, well or badly, and the
// loading state lasts until both are done. A failed list leaves the wallet in place, while a
// failed first wallet call holds back the list too. The shared wallet prefers USD, has a separate
// lower-case "usd", balances that should and should not be listed, and jobs with missing parts.
constexpr const char* kWallet = R"({"preferred_currency": "USD", "credits_earned": 1234, "jobs_completed": 7,
    "balances": {
      "USD": {"available_balance": 120.5, "lifetime_earned": 900, "lifetime_spent": 45, "pending_balance": 30,
              "refund_clawbacks_owed": 12},
      "usd": {"available_balance": 1},
      "EUR": {"pending_balance": 3},
      "GBP": {"available_balance": -5},
      "JPY": {"lifetime_spent": 100, "refund_clawbacks_owed": 2},
      "AUD": {"available_balance": 0, "lifetime_earned": 0}},
    "recent_jobs": [
      {"task": {"title": "Fix fence"}, "client": {"display_name": "Sam"}, "final_price": 80, "currency": "USD"},
      {"final_price": 15},
      {"task": {}, "client": {}}]})";

// Numbers the rows from 0 and gives id and description the same number, so transactions(2) holds
// "t0" with "Row 0" and "t1" with "Row 1". A test can tap a row by its text and know which id to
// expect. With 0 the list is empty.
std::string transactions(int count) {
    std::string out = R"({"transactions": [)";
    for (int i = 0; i < count; ++i) {
        if (i) out += ",";
        out += R"({"id": "t)" + std::to_string(i) + R"(", "description": "Row )" + std::to_string(i) +
               R"(", "amount": -1, "currency": "USD"})";
    }
    return out + "]}";
}

class WalletViewTest : public ::testing::Test {
protected:
    // These are defaults: setting an answer again for the same path replaces the one given here,
    // as long as it happens before the load.
    WalletViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/users/me/wallet", kWallet);
        app.server->onData("GET", "/api/transactions", transactions(2));
    }

    std::unique_ptr<ScreenDriver> show() {
        // The tall size leaves room for the sections down to the recent jobs, so the tests here
        // tap and compare positions without scrolling first.
        auto ui = app.show(inRouteStack(WalletView{}), {390, 2400});
        ui->settle();
        return ui;
    }

    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

// Decodes with the app's own coder, so that the choice of a currency can be tested without a
// screen.
WalletEnvelope wallet(const std::string& json) { return TundoCoders::decode<WalletEnvelope>(json); }

} // namespace

TEST_F(WalletViewTest, ShowsTheBalanceCardInThePreferredCurrency) {
    auto ui = show();
    const auto& request = app.server->last("GET", "/api/users/me/wallet");
    EXPECT_TRUE(request.query.empty());
    EXPECT_TRUE(ui->exists(withText("Available balance (USD)")));
    EXPECT_EQ(ui->find(withText("$120.50 USD")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_TRUE(ui->exists(withText("$30 USD pending")));
    EXPECT_EQ(ui->find(withText("You owe $12 USD from a refund")).foregroundStyle(), ShapeStyle(tundoError()));

    // Other currencies: non-zero available, earned or pending, sorted by code.
    ASSERT_TRUE(ui->exists(withKey("wallet.other_currencies")));
    std::vector<std::string> codes;
    // Collects the codes in the order of this list, not of the screen; the positions are compared
    // separately below.
    for (const char* code : {"EUR", "GBP", "JPY", "AUD", "usd"})
        if (ui->exists(withText(code))) codes.push_back(code);
    // EUR is listed for its pending 3, GBP for its negative available balance and "usd" as a code
    // of its own. JPY stays out, since money spent and clawbacks do not count, and AUD has nothing
    // but zeros.
    EXPECT_EQ(codes, (std::vector<std::string>{"EUR", "GBP", "usd"}));
    EXPECT_LT(ui->find(withText("EUR")).frame().y, ui->find(withText("GBP")).frame().y);
    // The sort is by character code, which puts lower-case "usd" after the upper-case codes.
    EXPECT_LT(ui->find(withText("GBP")).frame().y, ui->find(withText("usd")).frame().y);
    EXPECT_TRUE(ui->exists(withText("£-5 GBP")));
    // The row shows the available balance, here 0, even though the pending amount is what brought
    // EUR into the list.
    EXPECT_TRUE(ui->exists(withText("€0 EUR")));
}

// A missing preference means CAD, even when the wallet holds USD alone. The code is matched
// exactly and is never swapped for one that has money: "usd" does not find "USD" and yields a
// bucket of zeros. An empty code counts as a preference and looks up the empty key.
TEST_F(WalletViewTest, ChoosingTheBucket) {
    struct Case {
        const char* name;
        const char* json;
        const char* currency;
        double available;
    };
    const Case cases[] = {
        {"no preference", R"({"balances": {"CAD": {"available_balance": 9}}})", "CAD", 9},
        {"no preference, no CAD", R"({"balances": {"USD": {"available_balance": 9}}})", "CAD", 0},
        {"case counts", R"({"preferred_currency": "usd", "balances": {"USD": {"available_balance": 9}}})", "usd", 0},
        {"an empty code as it is", R"({"preferred_currency": "", "balances": {"": {"available_balance": 2}}})", "", 2},
        {"no balances", R"({"preferred_currency": "EUR"})", "EUR", 0},
    };
    for (const auto& c : cases) {
        auto [currency, bucket] = WalletView::preferredBucket(wallet(c.json));
        EXPECT_EQ(currency, c.currency) << c.name;
        EXPECT_EQ(bucket.availableBalance, c.available) << c.name;
    }
}

TEST_F(WalletViewTest, AnEmptyWalletShowsZerosInCadAndNoOptionalLines) {
    // The pending and clawback lines need an amount above zero, so both 0 and -1 leave them out.
    app.server->onData("GET", "/api/users/me/wallet", R"({"balances": {"CAD": {"pending_balance": 0, "refund_clawbacks_owed": -1}}})");
    app.server->onData("GET", "/api/transactions", R"({})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Available balance (CAD)")));
    EXPECT_EQ(ui->count(withText("$0 CAD")), 3u);  // balance, earned, spent
    EXPECT_FALSE(ui->exists(withKey("wallet.pending_format")));
    EXPECT_FALSE(ui->exists(withKey("wallet.clawbacks_owed_format")));
    EXPECT_FALSE(ui->exists(withKey("wallet.other_currencies")));
    EXPECT_EQ(ui->count(withText("0")), 2u);  // credits and jobs
    // Without transactions the heading goes, and so does the link to the full list.
    EXPECT_FALSE(ui->exists(withKey("wallet.recent_activity")));
    EXPECT_FALSE(ui->exists(withKey("See all")));
    EXPECT_FALSE(ui->exists(withKey("wallet.recent_jobs")));
}

// The choice to show a line is made on the exact amount: 0.01 is enough, so rounding it to a whole
// number before the comparison would lose both lines.
TEST_F(WalletViewTest, TinyAmountsStillShowTheirLines) {
    app.server->onData("GET", "/api/users/me/wallet",
                       R"({"balances": {"CAD": {"pending_balance": 0.01, "refund_clawbacks_owed": 0.01}}})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("$0.01 CAD pending")));
    EXPECT_TRUE(ui->exists(withText("You owe $0.01 CAD from a refund")));
}

TEST_F(WalletViewTest, FiguresAndShortcuts) {
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("$900 USD")));
    EXPECT_TRUE(ui->exists(withText("$45 USD")));
    EXPECT_TRUE(ui->exists(withText("1234")));  // no grouping
    EXPECT_TRUE(ui->exists(withText("7")));
    for (const char* title : {"Earned", "Spent", "Credits", "Jobs completed"}) EXPECT_TRUE(ui->exists(withText(title))) << title;

    struct Case {
        const char* key;
        Route route;
    };
    // The activity shortcut and the link above the recent rows lead to the same route.
    const Case cases[] = {{"wallet.earnings", Route::earnings()},
                          {"wallet.payouts", Route::payoutsList()},
                          {"wallet.activity", Route::transactions()},
                          {"See all", Route::transactions()}};
    for (const auto& c : cases) {
        ui->tap(withKey(c.key));
        EXPECT_TRUE(ui->exists(withText(describe(c.route)))) << c.key;
        // The next key is on the wallet again, so the pushed screen has to be left before the loop
        // goes on.
        ui->back();
    }
}

// Like tiles read alike: when one figure is too long for its tile, the four
// shrink together; when all fit, none shrinks.
TEST_F(WalletViewTest, TheFourFiguresShrinkTogether) {
    struct Case {
        const char* name;
        const char* wallet;
        std::vector<std::string> figures;
        bool shrunk;
    };
    // "$5,550,550.06 USD" is too wide for its tile, while the other three figures would fit at
    // full size and have to shrink with it. In the second wallet all four fit.
    const Case cases[] = {
        {"one long figure",
         R"({"preferred_currency": "USD", "credits_earned": 0, "jobs_completed": 0,
             "balances": {"USD": {"lifetime_earned": 10, "lifetime_spent": 5550550.06}}})",
         {"$10 USD", "$5,550,550.06 USD", "0", "0"}, true},
        {"short figures", R"({"preferred_currency": "USD", "balances": {"USD": {"lifetime_earned": 1, "lifetime_spent": 2}}})",
         {"$1 USD", "$2 USD", "0", "0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.server->onData("GET", "/api/users/me/wallet", c.wallet);
        // A new screen is built for each case, after its wallet answer has been set, so no size
        // carries over.
        auto ui = show();
        std::vector<double> sizes;
        // Reads the draw commands, where the font size after shrinking can be seen. The figures
        // are told from other texts by bold weight, a size up to that of title3, their exact text
        // and a place in the top 400 points. "0" is drawn by two tiles, so it counts twice.
        for (const DrawCommand& d : ui->drawList())
            if (d.kind == DrawCommand::Kind::text && d.font.weight == FontWeight::bold && d.font.size <= Font::title3.size &&
                std::find(c.figures.begin(), c.figures.end(), d.text) != c.figures.end() && d.rect.y < 400)
                sizes.push_back(d.font.size);
        // Exactly four sizes, or the filter above has caught too few or too many texts and the
        // comparison would mean nothing. It also guards the access to the first one.
        ASSERT_EQ(sizes.size(), 4u);
        // Compared for exact equality, because the tiles share one size instead of each fitting
        // its own text.
        for (double size : sizes) EXPECT_EQ(size, sizes.front());
        if (c.shrunk) EXPECT_LT(sizes.front(), Font::title3.size);
        else EXPECT_EQ(sizes.front(), Font::title3.size);
    }
}

TEST_F(WalletViewTest, RecentActivityShowsTheFirstFiveAndLinksEach) {
    app.server->onData("GET", "/api/transactions", transactions(7));
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("wallet.recent_activity")));
    // Rows 0 to 4 are expected and rows 5 and 6 are not, so the cut keeps the head of the server's
    // order.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ui->exists(withText("Row " + std::to_string(i))), i < 5) << i;
    // The five rows show the same amount, so the query has to be narrowed to one of them.
    EXPECT_EQ(ui->find(withText("-$1 USD").first()).foregroundStyle(), ShapeStyle(tundoError()));
    ui->tap(withText("Row 3"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::transactionDetail("t3")))));
}

TEST_F(WalletViewTest, ATransactionWithoutAnIdStillLinks) {
    app.server->onData("GET", "/api/transactions", R"({"transactions": [{"type": "tip", "amount": 2}]})");
    auto ui = show();
    ui->tap(withText("Tip"));
    // The row stays a working link and passes an empty id. Its title is the type label, as there
    // is no description.
    EXPECT_TRUE(ui->exists(withText(describe(Route::transactionDetail("")))));
}

TEST_F(WalletViewTest, RecentJobsWithTheirFallbacks) {
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("wallet.recent_jobs")));
    EXPECT_TRUE(ui->exists(withText("Fix fence")));
    EXPECT_TRUE(ui->exists(withText("Sam")));
    EXPECT_EQ(ui->find(withText("$80 USD")).foregroundStyle(), ShapeStyle(tundoSuccess()));
    // A job without a task and one with an empty task both get the fallback title.
    EXPECT_EQ(ui->count(withKey("wallet.job.fallback")), 2u);
    // The same two jobs lack a client name and show a dash each. The third job has no price
    // either, and that adds no further dash.
    EXPECT_EQ(ui->count(withText("—")), 2u);
    // A price without a currency is shown in CAD, although the wallet itself prefers USD.
    EXPECT_TRUE(ui->exists(withText("$15 CAD")));
}

TEST_F(WalletViewTest, TheListCallFollowsTheWalletCallAndItsFailureIsSilent) {
    // With the wallet answer held, a list call made side by side would already be counted below;
    // the zero proves that the calls run one after the other.
    app.server->hold("GET", "/api/users/me/wallet");
    app.server->onError("GET", "/api/transactions", 500, "server_error", "List down");
    auto ui = show();
    EXPECT_EQ(app.server->count("GET", "/api/transactions"), 0);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/users/me/wallet");
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/transactions"), 1);
    EXPECT_TRUE(ui->exists(withText("Available balance (USD)")));
    // The list's error takes away its section and nothing else; no message reaches the screen.
    EXPECT_FALSE(ui->exists(withKey("wallet.recent_activity")));
    EXPECT_FALSE(ui->exists(withText("List down")));
}

TEST_F(WalletViewTest, AFailedFirstWalletCallShowsTheErrorStateOnceTheListHasAnswered) {
    // The last argument limits the error to one answer. After it the fixture's wallet is served
    // again, which is why the retry below succeeds without a new script.
    app.server->onError("GET", "/api/users/me/wallet", 500, "server_error", "Wallet down", 1);
    // The wallet has already failed while this list is held, so the checks below show that the
    // error state waits for the second call.
    app.server->hold("GET", "/api/transactions");
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
    app.server->release("GET", "/api/transactions");
    ui->settle();
    // The error state and the line under it; the transactions wait for a wallet.
    EXPECT_EQ(ui->count(withText("Wallet down")), 2u);
    // The list did arrive, but its rows are not drawn until there is a wallet to show them with.
    EXPECT_FALSE(ui->exists(withText("Row 0")));

    app.server->hold("GET", "/api/users/me/wallet");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // The error state gives way to the progress view, and the line under it remains until the
    // retry ends.
    EXPECT_EQ(ui->count(withText("Wallet down")), 1u);
    app.server->release("GET", "/api/users/me/wallet");
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Wallet down")));
    EXPECT_TRUE(ui->exists(withText("Row 0")));
}

TEST_F(WalletViewTest, AFailedRefreshKeepsTheWalletAndAddsTheLineLast) {
    auto ui = show();
    // No limit on the number of answers here, so the refresh is sure to meet the error.
    app.server->onError("GET", "/api/users/me/wallet", 503, "server_error", "Wallet down");
    ui->pullToRefresh();
    EXPECT_EQ(app.server->count("GET", "/api/users/me/wallet"), 2);
    EXPECT_TRUE(ui->exists(withText("$120.50 USD")));
    ASSERT_EQ(ui->count(withText("Wallet down")), 1u);
    // Positions grow downwards. Comparing with the price of a recent job puts the message below
    // that section, near the end of the page.
    EXPECT_GT(ui->find(withText("Wallet down")).frame().y, ui->find(withText("$15 CAD")).frame().y);
}
