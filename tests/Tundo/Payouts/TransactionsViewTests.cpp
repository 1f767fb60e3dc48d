// The transactions list: its states, the chips that filter the loaded list,
// the rows and the link to a transaction's detail.

#include "Tundo/Payouts/TransactionsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/detail/HostImpl.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives the transactions screen against a scripted server and looks at what it draws. A test sets
// the answer for GET /api/transactions, shows the view in a route stack, lets it settle and then
// searches for texts, keys and symbols. Holding an answer freezes the load so that the state in
// between can be seen, and the request count tells whether an action went back to the server. The
// shared list has a tip, a payout, a chargeback and a payment but no credit, and leaves out
// descriptions, dates and a currency in places to reach the fallbacks.
constexpr const char* kList = R"({"transactions": [
    {"id": "t1", "type": "tip", "amount": 5, "currency": "CAD", "created_at": "2024-05-01T09:30:00Z"},
    {"id": "t2", "type": "payout_processed", "description": "Weekly payout", "amount": -40, "currency": "CAD"},
    {"id": "t3", "type": "chargeback_reversal", "amount": 12, "currency": "USD"},
    {"id": "t4", "type": "payment_received", "amount": 30}]})";

class TransactionsViewTest : public ::testing::Test {
protected:
    // Signing in happens once the members exist and before the test body, so the screen starts
    // with a signed-in user.
    TransactionsViewTest() { app.signIn(); }

    // The server has to be scripted before this call, because showing the view starts the load.
    // Settling also returns while a request is held, which leaves the screen in its loading state.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(TransactionsView{}));
        ui->settle();
        return ui;
    }

    std::vector<std::string> rowTitles(ScreenDriver& ui) {
        std::vector<std::string> out;
        for (auto& e : ui.findAll(ofKind(ViewKind::navigationLink))) out.push_back(e.text());
        return out;
    }

    // Declared before the harness, so it is set up first and destroyed last: the app runs under
    // this locale for its whole life.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

} // namespace

TEST_F(TransactionsViewTest, LoadsEveryTransactionAndDrawsItsRow) {
    app.server->onData("GET", "/api/transactions", kList);
    // Without the hold, settling would carry the load through to its end and the progress view
    // would be gone before the check.
    app.server->hold("GET", "/api/transactions");
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("common.all")));
    app.server->release("GET", "/api/transactions");
    ui->settle();

    // The request carries no filter or page; the kinds are picked out of the full list on the
    // device.
    EXPECT_TRUE(app.server->last("GET", "/api/transactions").query.empty());
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 4u);
    // No description: the type label; the date in the locale and time zone.
    EXPECT_TRUE(ui->exists(withText("Tip")));
    // The first transaction alone has a date, so this text comes from its row.
    EXPECT_TRUE(ui->exists(containingText("May 1, 2024")));
    EXPECT_TRUE(ui->exists(withText("Weekly payout")));
    // The colour follows the sign of the amount: +5 is drawn as success and -40 as an error,
    // though the second is an ordinary payout.
    EXPECT_EQ(ui->find(withText("+$5 CAD")).foregroundStyle(), ShapeStyle(tundoSuccess()));
    EXPECT_EQ(ui->find(withText("-$40 CAD")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_TRUE(ui->exists(withText("+$30 CAD")));  // no currency counts as CAD
    // One symbol per row of the list, in order: the tip, the payout, the chargeback and the
    // payment.
    EXPECT_TRUE(ui->exists(withSystemImage("banknote")));
    EXPECT_TRUE(ui->exists(withSystemImage("building.columns")));
    EXPECT_TRUE(ui->exists(withSystemImage("arrow.counterclockwise")));
    EXPECT_TRUE(ui->exists(withSystemImage("creditcard")));
}

// A type may match several filters but gets a single symbol, so the order of the checks matters:
// "payout_earning" is both a payout and an earning and shows the banknote, which means earnings
// are tried first. Types that match no kind, and a missing type, get the document symbol.
TEST_F(TransactionsViewTest, RowSymbolIsTheFirstMatchingKind) {
    struct Case {
        std::optional<std::string> type;
        const char* symbol;
    };
    const Case cases[] = {{"tip", "banknote"},          {"payout_earning", "banknote"}, {"payout", "building.columns"},
                          {"subscription", "creditcard"}, {"credits_purchase", "star"},   {"chargeback", "arrow.counterclockwise"},
                          {"bonus", "doc.text"},          {std::nullopt, "doc.text"}};
    for (const auto& c : cases) {
        TransactionDoc t{};
        t.type = c.type;
        EXPECT_EQ(TransactionsView::rowSymbol(t), c.symbol) << c.type.value_or("<none>");
    }
}

TEST_F(TransactionsViewTest, ChipsFilterTheLoadedListInServerOrder) {
    app.server->onData("GET", "/api/transactions", kList);
    auto ui = show();
    ASSERT_TRUE(ui->exists(withKey("common.all")));
    // A chip is tapped by its key but read by its label, because the selected state is asked of
    // the labelled element.
    EXPECT_TRUE(ui->find(withLabel("All")).isSelected());

    ui->tap(withKey("transactions.filter_earnings"));
    EXPECT_TRUE(ui->find(withLabel("Earnings")).isSelected());
    EXPECT_FALSE(ui->find(withLabel("All")).isSelected());
    // Of the four loaded transactions the tip is the one earning.
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 1u);
    EXPECT_TRUE(ui->exists(withText("Tip")));

    // The refunds chip comes last of the six, so it is scrolled into view before the tap. The
    // credits chip beside it is then tapped without another scroll.
    ui->scrollTo(withKey("transactions.filter_refunds"));
    ui->tap(withKey("transactions.filter_refunds"));
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 1u);
    EXPECT_TRUE(ui->exists(withText("Chargeback")));

    // None of this kind: the chips stay, with their own empty text.
    ui->tap(withKey("transactions.filter_credits"));
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 0u);
    EXPECT_TRUE(ui->exists(withKey("transactions.empty_filtered")));
    EXPECT_TRUE(ui->exists(withKey("common.all")));
    // Still the request of the first load: three changes of filter have not called the server.
    EXPECT_EQ(app.server->count("GET", "/api/transactions"), 1);

    ui->scrollTo(withKey("common.all"));
    ui->tap(withKey("common.all"));
    auto links = ui->findAll(ofKind(ViewKind::navigationLink));
    // Stops the test before the indexing below if rows are missing.
    ASSERT_EQ(links.size(), 4u);
    // Going back to all restores the order of the answer, with the tip above the payout.
    EXPECT_LT(links[0].frame().y, links[1].frame().y);
    EXPECT_NE(links[1].text().find("Weekly payout"), std::string::npos);
}

TEST_F(TransactionsViewTest, NoTransactionsShowsTheEmptyTextAndNoChips) {
    // An answer without the list field is handled like an empty list, not as a failure.
    for (const char* answer : {R"({"transactions": []})", R"({})"}) {
        SCOPED_TRACE(answer);
        // Each answer gets its own harness, so the second screen starts without anything loaded
        // for the first.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/transactions", answer);
        auto ui = fresh.show(inRouteStack(TransactionsView{}));
        ui->settle();
        EXPECT_TRUE(ui->exists(withKey("transactions.empty")));
        // Chips are left out when nothing was loaded at all, unlike a filter that finds nothing,
        // where they stay so that the user can pick another.
        EXPECT_FALSE(ui->exists(withKey("common.all")));
    }
}

TEST_F(TransactionsViewTest, ARowOpensItsDetailAndComingBackReloadsInPlace) {
    // The slash in the first id checks that it reaches the route as it stands. The second
    // transaction has no id.
    app.server->onData("GET", "/api/transactions", R"({"transactions": [{"id": "t/1", "type": "tip"}, {"type": "payout"}]})");
    auto ui = show();
    ui->tap(withText("Tip"));
    // The route stack draws the description of the pushed route, so finding that text proves both
    // the destination and the id.
    EXPECT_TRUE(ui->exists(withText(describe(Route::transactionDetail("t/1")))));

    // Held before going back, since the return itself starts the second load. The old row must
    // stay visible without a progress view while that load is pending.
    app.server->hold("GET", "/api/transactions");
    ui->back();
    EXPECT_EQ(app.server->count("GET", "/api/transactions"), 2);
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->exists(withText("Tip")));
    app.server->release("GET", "/api/transactions");
    ui->settle();

    // A transaction without an id opens the detail with an empty id.
    ui->tap(withText("Payout"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::transactionDetail("")))));
}

TEST_F(TransactionsViewTest, AFailedFirstLoadShowsTheErrorBlockAndRetry) {
    app.server->onError("GET", "/api/transactions", 500, "server_error", "Ledger offline", 1);
    auto ui = show();
    // The block and the caption line under it both carry the message.
    EXPECT_EQ(ui->count(withText("Ledger offline")), 2u);
    EXPECT_TRUE(ui->exists(withLabel("Error")));
    EXPECT_FALSE(ui->exists(withKey("transactions.empty")));

    // The good answer has to be in place before the retry is tapped, and the hold keeps that retry
    // in its loading state.
    app.server->onData("GET", "/api/transactions", kList);
    app.server->hold("GET", "/api/transactions");
    ui->tap(withKey("common.retry"));
    // The progress view takes the place of the error block, which removes one of the two copies of
    // the message.
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(ui->count(withText("Ledger offline")), 1u);  // the caption line stays until the load ends
    app.server->release("GET", "/api/transactions");
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Ledger offline")));
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 4u);
}

TEST_F(TransactionsViewTest, AFailedReloadKeepsRowsAndFilterAndAddsTheLine) {
    app.server->onData("GET", "/api/transactions", kList);
    auto ui = show();
    ui->tap(withKey("transactions.filter_payouts"));
    // This is a failure of the connection rather than an error answer, so the text checked below
    // comes from the app and not from the server.
    app.server->onFailure("GET", "/api/transactions", platform::TransportError::Kind::offline);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Weekly payout")));
    // One row of four: the payouts filter is still applied to the list kept from the first load.
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 1u);
    EXPECT_TRUE(ui->find(withLabel("Payouts")).isSelected());
    // One copy only, because the error block is not drawn while there are rows. The count is
    // asserted first so that the lookup after it has exactly one target.
    ASSERT_EQ(ui->count(containingText("appear to be offline")), 1u);
    EXPECT_EQ(ui->find(containingText("appear to be offline")).foregroundStyle(), ShapeStyle(tundoError()));
}

namespace txnui = tundo::platform::ui::detail;

namespace {

// The ForEach holding `count` rows, as the host keeps it.
const txnui::Record* transactionRowsOf(const txnui::Record& r, std::size_t count) {
    // Searches depth first and knows the rows by their number of ids alone. Another ForEach of the
    // same size earlier in the tree would be returned instead, so the count has to be distinctive.
    if (r.kind() == txnui::NodeKind::forEach && r.node().ids.size() == count) return &r;
    for (auto& c : r.children)
        if (auto* found = transactionRowsOf(*c, count)) return found;
    // Null means no such ForEach in this branch; the caller goes on with the next child.
    return nullptr;
}

} // namespace

TEST_F(TransactionsViewTest, ALongListMakesOnlyTheRowsNearTheView) {
    std::string list = R"({"transactions": [)";
    // Puts a comma before every element but the first, so the text stays valid JSON.
    for (int i = 0; i < 200; ++i)
        list += (i ? "," : "") + std::string(R"({"id": "t)") + std::to_string(i) + R"(", "type": "tip", "amount": 5, "currency": "CAD"})";
    list += "]}";
    app.server->onData("GET", "/api/transactions", list);
    auto ui = show();
    auto& im = txnui::HostAccess::impl(ui->host());
    ASSERT_TRUE(im.root);
    // The ids of all 200 rows are kept even though few rows are built, which is why the search by
    // count works.
    const txnui::Record* rows = transactionRowsOf(*im.root, 200);
    ASSERT_NE(rows, nullptr);
    // The rows are made by the kept builder, only those near the view.
    EXPECT_TRUE(rows->node().children.empty());
    // Lazy building has to be switched on for this ForEach; a small number of children alone would
    // not prove it.
    EXPECT_TRUE(lazyRows(*rows).lazyWindowed);
    // The bounds are loose on purpose of the layout: far fewer than 200 rows, yet enough to show
    // that the visible part was filled.
    EXPECT_LE(rows->children.size(), 30u);
    EXPECT_GE(rows->children.size(), 3u);
    // The driver still counts every row.
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 200u);
}
