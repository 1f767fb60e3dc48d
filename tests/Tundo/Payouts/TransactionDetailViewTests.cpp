// One transaction: the request, the header amount, the rows of the details
// card, the masked other party, the two links and the error states.

#include "Tundo/Payouts/TransactionDetailView.h"

#include "Tundo/Theme/ThemeColors.h"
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

class TransactionDetailViewTest : public ::testing::Test {
protected:
    // Every test in this fixture starts signed in; a test that builds its own AppHarness has to
    // repeat this.
    TransactionDetailViewTest() { app.signIn(); }

    // The id the view asks for and the JSON it gets back are independent, so a test can leave the
    // id out of the document. The answer is registered first because showing the screen starts the
    // request.
    std::unique_ptr<ScreenDriver> show(const std::string& id, const std::string& transactionJson) {
        app.server->onData("GET", "/api/transactions/*", std::string(R"({"transaction": )") + transactionJson + "}");
        auto ui = app.show(inRouteStack(TransactionDetailView(id)));
        ui->settle();
        return ui;
    }

    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

} // namespace

TEST_F(TransactionDetailViewTest, ShowsTheWholeTransaction) {
    // Amounts here are in whole currency units, not cents as on receipts: -25 is shown as "-$25
    // CAD".
    auto ui = show("tx 1", R"({"id": "tx 1", "type": "payout_processed", "description": "Weekly payout", "amount": -25,
        "currency": "CAD", "status": "completed", "balance_after": -3.5, "created_at": "2024-05-01T09:30:00Z",
        "other_user": {"display_name": "  Alpha   Beta Gamma "}, "related_task_id": "task9", "receipt_id": "r1"})");
    // The space in the id must be escaped as %20 in the request path.
    EXPECT_EQ(app.server->last("GET", "/api/transactions/tx%201").method, "GET");
    EXPECT_TRUE(ui->exists(withText("Weekly payout")));
    EXPECT_EQ(ui->find(withText("-$25 CAD")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_TRUE(ui->exists(withText("Payout")));
    EXPECT_TRUE(ui->exists(withKey("transactions.status")));
    EXPECT_TRUE(ui->exists(withText("$-3.50 CAD")));  // a negative balance keeps its sign
    EXPECT_TRUE(ui->exists(containingText("May 1, 2024")));
    EXPECT_TRUE(ui->exists(withText("Alpha B.")));
    // Four dividers separate five rows: type, status, balance, date and other party.
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 4u);

    auto links = ui->findAll(ofKind(ViewKind::navigationLink));
    ASSERT_EQ(links.size(), 2u);
    // The order matters as well as the number: the task link must sit above the receipt link.
    EXPECT_LT(links[0].frame().y, links[1].frame().y);
    EXPECT_NE(links[0].text().find("View related task"), std::string::npos);
    ui->tap(withKey("transactions.view_task"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("task9")))));
    // The first link replaced the screen with its destination, so the test has to return before it
    // can tap the second.
    ui->back();
    ui->tap(withKey("transactions.view_receipt"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::receiptDetail("r1")))));
}

TEST_F(TransactionDetailViewTest, ABareTransactionShowsItsFallbacksAndOnlyTheTwoFixedRows) {
    // Empty ids, a blank name and an empty date count as missing here. Note the difference from
    // the receipt detail, where an empty task id still produces a link.
    auto ui = show("t2", R"({"related_task_id": "", "receipt_id": "", "other_user": {"display_name": " \t "}, "created_at": ""})");
    // No description, no type, no status: em dashes; no amount: 0 without a sign, as money in.
    EXPECT_EQ(ui->count(withText("—")), 3u);
    EXPECT_EQ(ui->find(withText("$0 CAD")).foregroundStyle(), ShapeStyle(tundoSuccess()));
    // Type and status are shown even without values, and one divider separates them.
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 1u);
    EXPECT_FALSE(ui->exists(withKey("transactions.balance_after")));
    EXPECT_FALSE(ui->exists(withKey("transactions.date")));
    EXPECT_FALSE(ui->exists(withKey("transactions.other_party")));
    EXPECT_EQ(ui->count(ofKind(ViewKind::navigationLink)), 0u);
}

TEST_F(TransactionDetailViewTest, HeaderAmountHasAMinusOnlyForMoneyOut) {
    struct Case {
        const char* json;
        const char* shown;
    };
    // Credits are rounded to whole numbers with halves going away from zero: -2.5 becomes "-3 cr".
    // Money keeps two decimals when it has a fraction, so -0.5 becomes "-$0.50 USD", and a
    // positive amount gets no plus sign.
    const Case cases[] = {{R"({"amount": 25, "currency": "CAD"})", "$25 CAD"},
                          {R"({"amount": -2.5, "currency": "credits"})", "-3 cr"},
                          {R"({"amount": -0.5, "currency": "USD"})", "-$0.50 USD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case gets its own app and server, so no answer or screen carries over from the case
        // before.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/transactions/t", std::string(R"({"transaction": )") + c.json + "}");
        auto ui = fresh.show(inRouteStack(TransactionDetailView("t")));
        ui->settle();
        EXPECT_TRUE(ui->exists(withText(c.shown)));
    }
}

TEST_F(TransactionDetailViewTest, MaskingTheOtherParty) {
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> masked;
    };
    // The initial comes from the second word, so "Alpha Beta Gamma" gives "Alpha B."; the receipt
    // texts use the last word instead. Only spaces split words: a tab inside "Alpha\tBeta" leaves
    // the name whole and unmasked, although a name of nothing but spaces and tabs counts as
    // missing.
    const Case cases[] = {{std::nullopt, std::nullopt},
                          {"", std::nullopt},
                          {" \t ", std::nullopt},
                          {"Alpha", "Alpha"},
                          {" Alpha ", "Alpha"},
                          {"Alpha Beta Gamma", "Alpha B."},
                          {"  Alpha-Beta   Gamma ", "Alpha-Beta G."},
                          {"Ana Émile", "Ana É."},
                          {"Alpha\tBeta", "Alpha\tBeta"}};
    for (const auto& c : cases)
        EXPECT_EQ(TransactionDetailView::maskedOtherParty(c.name), c.masked) << c.name.value_or("<none>");
}

TEST_F(TransactionDetailViewTest, AnEmptyIdIsStillAsked) {
    auto ui = show("", R"({"description": "Found"})");
    // The view does not refuse an empty id; it sends the request with nothing after the final
    // slash.
    EXPECT_EQ(app.server->count("GET", "/api/transactions/"), 1);
    EXPECT_TRUE(ui->exists(withText("Found")));
}

TEST_F(TransactionDetailViewTest, AFailedFirstLoadOffersRetry) {
    // The error applies to one request, and no screen content exists yet, so the full error state
    // appears with the message in two places.
    app.server->onError("GET", "/api/transactions/t1", 404, "not_found", "No such transaction", 1);
    auto ui = app.show(inRouteStack(TransactionDetailView("t1")));
    ui->settle();
    EXPECT_EQ(ui->count(withText("No such transaction")), 2u);

    app.server->onData("GET", "/api/transactions/t1", R"({"transaction": {"description": "Tip from Sam"}})");
    // Holding the second reply makes the state during the retry visible.
    app.server->hold("GET", "/api/transactions/t1");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // While the retry runs, progress takes the place of one of the two messages; the other stays
    // until the load succeeds.
    EXPECT_EQ(ui->count(withText("No such transaction")), 1u);
    app.server->release("GET", "/api/transactions/t1");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Tip from Sam")));
    EXPECT_FALSE(ui->exists(withText("No such transaction")));

}

TEST_F(TransactionDetailViewTest, ComingBackReloadsAndAFailureKeepsWhatIsShown) {
    auto ui = show("t1", R"({"description": "Tip from Sam", "receipt_id": "r"})");
    ui->tap(withKey("transactions.view_receipt"));
    // Set after the first load succeeded and before going back, so the error hits just the reload
    // that the return triggers.
    app.server->onError("GET", "/api/transactions/t1", 500, "server_error", "Try later");
    ui->back();
    ui->settle();
    // One request from the first showing and one from coming back.
    EXPECT_EQ(app.server->count("GET", "/api/transactions/t1"), 2);
    EXPECT_TRUE(ui->exists(withText("Tip from Sam")));
    // An ASSERT, because the font check below needs this text to be there.
    ASSERT_EQ(ui->count(withText("Try later")), 1u);
    EXPECT_EQ(ui->find(withText("Try later")).font(), Font::caption);
    // With a transaction still on screen, the failure appears as a caption without a retry button,
    // unlike a failed first load.
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
}
