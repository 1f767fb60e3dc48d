// The expense tracker and its editor: the three loads applied in order, the
// summary per currency, adding, editing and deleting, and the bodies sent.

#include "Tundo/Earnings/CreateExpenseSheet.h"
#include "Tundo/Earnings/ExpensesView.h"

#include "Platform/Text/Formatting.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Runs the expense list and its add and edit sheet against a scripted server that starts with two
// expenses, a summary in two currencies and two categories. The tests act through taps, swipes,
// alerts and fields, then check both the screen and the JSON body of the last request. Adding and
// deleting reload the list once the server accepts them, so the number of list requests shows
// whether a change went through. The date helper and the update body are also tested directly,
// without a screen.
constexpr const char* listPath = "/api/expenses";
constexpr const char* summaryPath = "/api/expenses/summary";
constexpr const char* categoriesPath = "/api/expenses/categories";

// The second expense has no description, no category and a date in another form. The placeholder
// texts and the editor's starting values are tested through these gaps, so filling them in would
// break several tests.
const char* twoExpenses = R"({"expenses": [
    {"id": "e1", "amount": 42.5, "currency": "CAD", "description": "Gas", "category": "transportation",
     "date": "2026-06-03", "is_tax_deductible": true},
    {"id": "e2", "amount": 7, "currency": "USD", "is_tax_deductible": false, "date": "June 3rd"}], "total": 2})";

// The answers from SetUp stand until a test replaces them. To affect the first load, a replacement
// must be registered before open().
class ExpensesViewTest : public MoneyScreenTest {
protected:
    void SetUp() override {
        // The base fixture sets the locale and the time zone and signs in.
        MoneyScreenTest::SetUp();
        app.server->onData("GET", listPath, twoExpenses);
        // USD is written first here although CAD is expected on top. CAD counts 3 receipts while
        // the list holds one CAD expense, so the number on the screen can only come from the
        // summary.
        app.server->onData("GET", summaryPath, R"({"totals_by_currency": {
            "USD": {"total_expenses": 7, "total_count": 1, "tax_deductible_total": 0},
            "CAD": {"total_expenses": 42.5, "total_count": 3, "tax_deductible_total": 42.5}}})");
        app.server->onData("GET", categoriesPath, R"({"categories": ["fuel", "tools"]})");
    }
    void open() {
        show(ExpensesView{});
        ui->settle();
    }
    // Counts GET requests alone, so the POST that creates an expense on the same path is not mixed
    // in. It is 1 after open().
    int loads() { return count("GET", listPath); }
};

} // namespace

TEST(ExpensesView, DaysShowAsAbbreviatedDatesAndOtherTextAsSent) {
    platform::setCurrentLocaleOverride("en_US");
    // Midnight of June 3 in Auckland is still June 2 in UTC, so the day comes out right only if it
    // is read and written in the same zone.
    platform::setCurrentTimeZoneOverride("Pacific/Auckland");
    EXPECT_EQ(ExpensesView::formattedDate("2026-06-03"), "Jun 3, 2026");
    // February 30 has the right shape but is no real day; it stays as sent and does not roll over
    // to March 2.
    EXPECT_EQ(ExpensesView::formattedDate("2026-02-30"), "2026-02-30");
    // Month and day need two digits, and the full timestamp on the next line is not accepted as a
    // day either.
    EXPECT_EQ(ExpensesView::formattedDate("2026-6-3"), "2026-6-3");
    EXPECT_EQ(ExpensesView::formattedDate("2026-06-03T10:00:00Z"), "2026-06-03T10:00:00Z");
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST_F(ExpensesViewTest, TheListSummaryAndCategoriesLoadTogether) {
    // Holding the list alone shows that the summary and the categories are requested without
    // waiting for it, and that the progress view stays until it arrives.
    app.server->hold("GET", listPath);
    show(ExpensesView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(count("GET", summaryPath), 1);
    EXPECT_EQ(count("GET", categoriesPath), 1);
    // The list is asked for as one page of up to 100 expenses, starting at the first.
    EXPECT_EQ(app.server->last("GET", listPath).query, (std::map<std::string, std::string>{{"limit", "100"}, {"offset", "0"}}));
    EXPECT_TRUE(app.server->last("GET", summaryPath).query.empty());
    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));

    EXPECT_TRUE(ui->exists(withText("Total tracked")));
    const auto cad = ui->find(withText("$42.50 CAD") && anything().inside(ofKind(ViewKind::vstack))).frame().y;
    EXPECT_TRUE(ui->exists(withText("Tax deductible: $42.50 CAD")));
    EXPECT_TRUE(ui->exists(withText("Receipts: 3")));
    // CAD stands above USD, the reverse of their order in the answer.
    EXPECT_LT(cad, ui->find(withText("$7 USD")).frame().y);
    EXPECT_TRUE(ui->exists(withText("Receipts: 1")));

    EXPECT_TRUE(ui->exists(withText("Gas")));
    EXPECT_TRUE(ui->exists(withText("$42.50 CAD — transportation")));
    EXPECT_TRUE(ui->exists(withText("Jun 3, 2026")));
    EXPECT_TRUE(ui->exists(withText("(no description)")));
    EXPECT_TRUE(ui->exists(withText("$7 USD — uncategorized")));
    EXPECT_TRUE(ui->exists(withText("June 3rd")));
}

TEST_F(ExpensesViewTest, OnlyTheListsFailureIsShown) {
    // These two errors have no use limit, so they also fail on the refresh and the retry below.
    app.server->onError("GET", summaryPath, 500, "server_error", "No summary");
    app.server->onError("GET", categoriesPath, 500, "server_error", "No categories");
    open();
    EXPECT_TRUE(ui->exists(withText("Gas")));
    // A failed summary removes the whole block. An empty but successful one keeps it and shows
    // zero, as the next test checks.
    EXPECT_FALSE(ui->exists(withText("Total tracked")));
    EXPECT_FALSE(ui->exists(withText("No summary")));

    app.server->onError("GET", listPath, 500, "server_error", "List down", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("List down")));
    // A failed list reload replaces the rows with the error and its Retry button, even though rows
    // were loaded before.
    EXPECT_FALSE(ui->exists(withText("Gas")));
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("Gas")));
}

TEST_F(ExpensesViewTest, ASummaryWithoutTotalsShowsZeroInCad) {
    // An empty object is still a successful summary, so the block stays and falls back to $0 CAD.
    app.server->onData("GET", summaryPath, "{}");
    app.server->onData("GET", listPath, R"({"expenses": [], "total": 0})");
    open();
    EXPECT_TRUE(ui->exists(withText("Total tracked")));
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));
    EXPECT_TRUE(ui->exists(withKey("expenses.empty")));
}

TEST_F(ExpensesViewTest, DeletingAsksFirstThenRemovesTheRowAndReloads) {
    open();
    ui->chooseSwipeAction(withText("Gas"), "Delete");
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Delete this expense?");
    EXPECT_EQ(ui->alert()->message, "This permanently removes the $42.50 CAD expense record. This cannot be undone.");
    // Keep closes the question without sending anything, which the zero count proves.
    ui->chooseAlertAction("Keep");
    EXPECT_EQ(count("DELETE", "/api/expenses/e1"), 0);

    app.server->onError("DELETE", "/api/expenses/e1", 403, "forbidden", "Approved expenses stay", 1);
    ui->chooseSwipeAction(withText("Gas"), "Delete");
    ui->chooseAlertAction("Delete");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Approved expenses stay")));
    EXPECT_TRUE(ui->exists(withText("Gas")));
    // A refused delete keeps the row and does not reload, so the count is still the 1 from open().
    EXPECT_EQ(loads(), 1);

    app.server->onData("DELETE", "/api/expenses/e1", "{}");
    // The reload takes its rows from the server, so the list answer has to change as well; with
    // the old one, Gas would come back.
    app.server->onData("GET", listPath, R"({"expenses": [], "total": 0})");
    ui->chooseSwipeAction(withText("Gas"), "Delete");
    ui->chooseAlertAction("Delete");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Expense removed")));
    EXPECT_FALSE(ui->exists(withText("Gas")));
    EXPECT_EQ(loads(), 2);
    ui->pullToRefresh();
    // The notice belongs to the deletion and survives a later successful refresh.
    EXPECT_TRUE(ui->exists(withText("Expense removed")));
}

TEST_F(ExpensesViewTest, AddingSendsTheCreateBodyAndClosesAfterTheReload) {
    open();
    ui->tap(withLabel("Add expense"));
    EXPECT_EQ(ui->navigation().title, "Add expense");
    const auto add = withKey("common.add");
    // The search is limited to the top layer, which is the sheet. The picker starts on the first
    // category the server sent.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "fuel");
    EXPECT_FALSE(ui->find(add).isEnabled());
    // Two spaces do not block Add, and they reach the body untrimmed.
    ui->typeText(withKey("direct_invoice.description"), "  ");
    // The amount must be a number above zero, so zero, a negative and plain text each keep Add
    // disabled.
    for (const char* bad : {"0", "-3", "abc"}) {
        ui->replaceText(withKey("direct_invoice.amount"), bad);
        EXPECT_FALSE(ui->find(add).isEnabled()) << bad;
    }
    ui->replaceText(withKey("direct_invoice.amount"), "12.5");
    // Typed in small letters, the currency goes out as "USD" in the body.
    ui->replaceText(withKey("direct_invoice.currency"), "usd");
    ASSERT_TRUE(ui->find(add).isEnabled());

    // Refuses the first attempt once. The sheet stays open with the message and its fields, and
    // the list is not reloaded.
    app.server->onError("POST", listPath, 422, "invalid", "Date is in the future", 1);
    ui->tap(add);
    EXPECT_TRUE(ui->exists(withText("Date is in the future")));
    EXPECT_EQ(loads(), 1);

    app.server->onData("POST", listPath, R"({"expense": {"id": "e3", "amount": 12.5, "currency": "USD", "is_tax_deductible": true}})");
    // Holds the reload, so the sheet can be observed between the accepted POST and the end of the
    // reload.
    app.server->hold("GET", listPath);
    ui->tap(add);
    EXPECT_FALSE(ui->exists(withText("Date is in the future")));
    EXPECT_TRUE(ui->exists(withKey("common.add")));  // still open until the reload ends
    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("common.add")));
    // No step here touches the date, the tax switch or the billing flag, so their values in the
    // body are the defaults of a new expense.
    EXPECT_EQ(body("POST", listPath),
              R"({"category":"fuel","amount":12.5,"currency":"USD","description":"  ","date":"2026-06-15","is_tax_deductible":true,"bill_to_client":false})");
    EXPECT_TRUE(ui->exists(withText("Expense added")));
    EXPECT_EQ(loads(), 2);
}

TEST_F(ExpensesViewTest, WithoutServerCategoriesANewExpenseStartsInTheFirstBuiltInOne) {
    app.server->onData("GET", categoriesPath, R"({"categories": []})");
    open();
    ui->tap(withLabel("Add expense"));
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "transportation");
    ui->typeText(withKey("direct_invoice.description"), "Bus");
    ui->typeText(withKey("direct_invoice.amount"), "3");
    // A cleared currency does not block Add; the body carries CAD.
    ui->replaceText(withKey("direct_invoice.currency"), "");
    // The switch starts on, so one toggle sends false.
    ui->toggle(withKey("expenses.tax_deductible"));
    app.server->onData("POST", listPath, R"({"expense": {"id": "e3", "amount": 3, "currency": "CAD", "is_tax_deductible": false}})");
    ui->tap(withKey("common.add"));
    EXPECT_EQ(body("POST", listPath),
              R"({"category":"transportation","amount":3,"currency":"CAD","description":"Bus","date":"2026-06-15","is_tax_deductible":false,"bill_to_client":false})");
}

TEST_F(ExpensesViewTest, EditingSendsOnlyWhatChanged) {
    open();
    ui->tap(withText("Gas"));
    EXPECT_EQ(ui->navigation().title, "Edit expense");
    // The stored 42.5 opens as 42.50, and this rewriting must not count as a change when the
    // expense is saved.
    EXPECT_EQ(ui->find(withKey("direct_invoice.amount")).value(), "42.50");
    EXPECT_EQ(ui->find(withKey("direct_invoice.currency")).value(), "CAD");
    // Its category is not among the server's: none is shown, and it is kept.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "");
    app.server->onData("PATCH", "/api/expenses/e1", R"({"expense": {"id": "e1", "amount": 42.5, "currency": "CAD", "is_tax_deductible": true}})");
    ui->tap(withKey("common.save"));
    // Saving without a change still sends the PATCH, with an empty object, and reports success.
    EXPECT_EQ(body("PATCH", "/api/expenses/e1"), "{}");
    EXPECT_TRUE(ui->exists(withText("Expense updated")));
    EXPECT_FALSE(ui->exists(withKey("common.save")));

    ui->tap(withText("(no description)"));
    // With no category stored, the picker opens on the server's first one, unlike the unknown
    // category above, which shows as empty.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "fuel");
    ui->typeText(withKey("direct_invoice.description"), "Parking");
    ui->tap(withKey("common.save"));
    // No category stored: the one shown is sent; a date in another form opens on today.
    EXPECT_EQ(body("PATCH", "/api/expenses/e2"), R"({"category":"fuel","description":"Parking","date":"2026-06-15"})");
}

TEST(CreateExpenseSheet, TheUpdateBodyComparesWithTheEditedExpense) {
    auto expense = TundoCoders::decode<Expense>(
        R"({"id": "e", "amount": 10.126, "currency": "cad", "is_tax_deductible": true, "category": "gear", "date": "2026-01-02"})");
    auto encoded = [](const ExpenseUpdateRequest& body) { return TundoCoders::encode(body); };
    // Values are compared exactly: 10.13 is not 10.126 and "CAD" is not "cad", so both are sent.
    // The empty description matches the missing one and is left out.
    EXPECT_EQ(encoded(CreateExpenseSheet::updateBody(expense, "gear", 10.13, "CAD", "", "2026-01-02", true)),
              R"({"amount":10.13,"currency":"CAD"})");
    // The reverse case: amount and currency are identical and are dropped, while the other four
    // fields differ and are sent.
    EXPECT_EQ(encoded(CreateExpenseSheet::updateBody(expense, "misc", 10.126, "cad", "x", "2026-01-03", false)),
              R"({"category":"misc","description":"x","date":"2026-01-03","is_tax_deductible":false})");
}
