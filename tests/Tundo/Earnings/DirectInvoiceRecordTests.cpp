// The direct invoice record page and the list of direct invoices.

#include "Tundo/Earnings/DirectInvoiceDetailView.h"
#include "Tundo/Earnings/DirectInvoicesView.h"

#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* invoicePath = "/api/direct-invoices/inv1";

} // namespace

TEST_F(MoneyScreenTest, InvoiceDetailShowsTheRecordWithItsFallbacks) {
    // Several fallbacks in one record: an empty description becomes a dash, an unreadable creation
    // date is shown as it is, a fee of 0 hides its row, and the absent payout is still listed, as
    // €0.
    app.server->onData("GET", invoicePath, R"({"invoice": {"_id": "inv1", "amount_cents": 12345, "currency": "EUR",
        "description": "", "status": "paid", "paid_at": "2026-06-01T23:30:00.250Z", "created_at": "last week",
        "platform_fee_cents": 0, "customer_email": "payer@example.com", "pay_url": "https://pay/x"}})");
    show(DirectInvoiceDetailView("inv1"));
    ui->settle();
    EXPECT_EQ(ui->find(withText("€123.45 EUR")).font().style, TextStyle::largeTitle);
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_TRUE(ui->exists(withText(StatusFormatting::label(std::string_view("paid")))));
    EXPECT_TRUE(ui->exists(withText("Jun 1, 2026")));
    EXPECT_TRUE(ui->exists(withText("last week")));
    EXPECT_TRUE(ui->exists(withKey("direct_invoice_detail.your_payout")));
    EXPECT_TRUE(ui->exists(withText("€0 EUR")));
    EXPECT_FALSE(ui->exists(withKey("direct_invoice_detail.platform_fee")));
    EXPECT_TRUE(ui->exists(withText("payer@example.com")));
    // The record page leaves the pay link out even when the invoice has one.
    EXPECT_FALSE(ui->exists(withText("https://pay/x")));
    EXPECT_FALSE(ui->exists(withKey("direct_invoice_detail.retry_accounting")));
}

TEST(DirectInvoiceDetailView, DatesAreMediumDatesElseTheirFirstTenCharacters) {
    // Both overrides are global to the process. They are needed because the expected texts depend
    // on language and time zone.
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("America/Toronto");
    // 02:30 UTC is 22:30 on the day before in Toronto, four hours behind in summer.
    EXPECT_EQ(DirectInvoiceDetailView::dateText("2026-06-01T02:30:00Z"), "May 31, 2026");
    // Without a zone the text is not accepted as a timestamp, so its first ten characters are
    // shown and no time shift applies.
    EXPECT_EQ(DirectInvoiceDetailView::dateText("2026-06-01T02:30:00"), "2026-06-01");
    EXPECT_EQ(DirectInvoiceDetailView::dateText("June"), "June");
    // Put back at the end, or later tests in the same process would inherit the locale and the
    // time zone.
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST_F(MoneyScreenTest, InvoiceDetailRetriesTheAccountingOfAPaymentNotYetBooked) {
    // The amounts are in cents, and with no currency given they are shown in CAD: 150 becomes
    // $1.50.
    app.server->onData("GET", invoicePath,
                       R"({"invoice": {"_id": "inv1", "status": "paid_pending_accounting", "platform_fee_cents": 150,
                           "helper_payout_cents": 850}})");
    show(DirectInvoiceDetailView("inv1"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("$1.50 CAD")));
    EXPECT_TRUE(ui->exists(withText("$8.50 CAD")));
    app.server->onError("POST", "/api/direct-invoices/inv1/retry-accounting", 502, "sync_failed", "Ledger down", 1);
    ui->tap(withKey("direct_invoice_detail.retry_accounting"));
    EXPECT_TRUE(ui->exists(withText("Ledger down")));
    // After a failure the explanation stays along with the button, so the retry can be repeated.
    EXPECT_TRUE(ui->exists(withKey("direct_invoice_detail.paid_pending_accounting_help")));

    // The GET answer still has the old status. If the card goes away, the page must have taken the
    // invoice from this reply and not from a reload.
    app.server->onData("POST", "/api/direct-invoices/inv1/retry-accounting", R"({"invoice": {"_id": "inv1", "status": "paid"}})");
    app.server->hold("POST", "/api/direct-invoices/inv1/retry-accounting");
    ui->tap(withKey("direct_invoice_detail.retry_accounting"));
    // Seen while the answer is held; without the hold the request would be over before this check.
    EXPECT_FALSE(ui->find(withKey("direct_invoice_detail.retry_accounting")).isEnabled());
    app.server->release("POST", "/api/direct-invoices/inv1/retry-accounting");
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("direct_invoice_detail.retry_accounting")));
    EXPECT_FALSE(ui->exists(withText("Ledger down")));
}

TEST_F(MoneyScreenTest, InvoiceDetailShowsTheAccountingCardForTheExactStatusOnly) {
    // The same status in capitals does not match, so the comparison is case-sensitive.
    app.server->onData("GET", invoicePath, R"({"invoice": {"_id": "inv1", "status": "PAID_PENDING_ACCOUNTING"}})");
    show(DirectInvoiceDetailView("inv1"));
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("direct_invoice_detail.retry_accounting")));
}

TEST_F(MoneyScreenTest, InvoiceDetailKeepsTheRecordThroughAFailedRefreshAndRetriesAFailedFirstFetch) {
    app.server->onError("GET", invoicePath, 404, "not_found", "Gone", 1);
    show(DirectInvoiceDetailView("inv1"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Gone")));
    // A different text from the first failure, so the checks can tell the second error from a
    // leftover of the first.
    app.server->onError("GET", invoicePath, 500, "server_error", "Still gone", 1);
    app.server->hold("GET", invoicePath);
    ui->tap(withText("Retry"));
    // While the retry runs, the spinner takes the place of the error.
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withText("Gone")));
    app.server->release("GET", invoicePath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Still gone")));

    // This answer stays in force. The single error registered after it covers the first pull, and
    // the second pull gets the record again.
    app.server->onData("GET", invoicePath, R"({"invoice": {"_id": "inv1", "description": "Lawn"}})");
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("Lawn")));
    app.server->onError("GET", invoicePath, 503, "server_error", "Try later", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Lawn")));
    // With a record on screen, a failed refresh is reported as a line in the error colour and not
    // as a full error state.
    EXPECT_EQ(ui->find(withText("Try later")).foregroundStyle(), ShapeStyle(tundoError()));
    ui->pullToRefresh();
    // A successful refresh clears the line.
    EXPECT_FALSE(ui->exists(withText("Try later")));
}

TEST_F(MoneyScreenTest, InvoicesListShowsCardsThatOpenTheQrPage) {
    // One complete invoice and two with gaps: "b" has no description and no currency, "c" has an
    // empty description and no amount. They cover the dash, the CAD default and $0.
    app.server->onData("GET", "/api/direct-invoices/mine", R"({"invoices": [
        {"_id": "a", "description": "Window wash", "amount_cents": 4000, "currency": "USD", "status": "paid"},
        {"_id": "b", "amount_cents": 1999},
        {"_id": "c", "description": ""}]})");
    show(DirectInvoicesView{});
    ui->settle();
    const auto& request = app.server->last("GET", "/api/direct-invoices/mine");
    // Compares the whole query, so an additional parameter would fail as well.
    EXPECT_EQ(request.query, (std::map<std::string, std::string>{{"limit", "50"}}));
    EXPECT_TRUE(ui->exists(withText("Window wash")));
    EXPECT_TRUE(ui->exists(withText("$40 USD")));
    const auto paid = ui->find(withText(StatusFormatting::label(std::string_view("paid"))));
    EXPECT_EQ(paid.foregroundStyle(), ShapeStyle(StatusFormatting::color(std::string_view("paid"))));
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_TRUE(ui->exists(withText("$19.99 CAD")));
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));
    // One symbol for each of the three cards, including the incomplete ones.
    EXPECT_EQ(ui->count(withSystemImage("qrcode")), 3u);

    ui->tap(withText("Window wash"));
    EXPECT_EQ(path(), std::vector<Route>{Route::directInvoiceQr("a")});
    popToRoot();
    ui->tap(withLabel("Create invoice"));
    EXPECT_EQ(path(), std::vector<Route>{Route::createDirectInvoice()});
    popToRoot();
    // The first load plus one for each of the two returns: the list fetches again whenever it
    // reappears.
    EXPECT_EQ(count("GET", "/api/direct-invoices/mine"), 3);
}

TEST_F(MoneyScreenTest, InvoicesListWithoutInvoicesLinksToTheForm) {
    // An answer without the "invoices" key is treated as an empty list and not as an error.
    app.server->onData("GET", "/api/direct-invoices/mine", "{}");
    show(DirectInvoicesView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("No invoices yet.")));
    ui->tap(withText("Create one"));
    EXPECT_EQ(path(), std::vector<Route>{Route::createDirectInvoice()});
}

TEST_F(MoneyScreenTest, InvoicesListFailuresShowTheErrorStateOrALineUnderTheCards) {
    // Nothing has been loaded yet, so this failure takes over the page as an error state with a
    // Retry button.
    app.server->onError("GET", "/api/direct-invoices/mine", 500, "server_error", "List failed", 1);
    show(DirectInvoicesView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("List failed")));
    app.server->onError("GET", "/api/direct-invoices/mine", 500, "server_error", "Failed again", 1);
    // Held so that the spinner can be seen before the second failure arrives.
    app.server->hold("GET", "/api/direct-invoices/mine");
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/direct-invoices/mine");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Failed again")));

    app.server->onData("GET", "/api/direct-invoices/mine", R"({"invoices": [{"_id": "a", "description": "Kept"}]})");
    ui->tap(withText("Retry"));
    // Registered after the retry has loaded the card, so it hits the pull to refresh. The card
    // must survive, with the message added to it.
    app.server->onError("GET", "/api/direct-invoices/mine", 503, "server_error", "Refresh failed", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Kept")));
    EXPECT_TRUE(ui->exists(withText("Refresh failed")));
}
