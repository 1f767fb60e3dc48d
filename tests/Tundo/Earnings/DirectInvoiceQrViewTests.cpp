// The QR pay page: what each status shows, the 5-second follow-up until a
// final status, cancellation and the accounting retry.

#include "Tundo/Earnings/DirectInvoiceQrView.h"

#include "Tundo/Components/StatusFormatting.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* invoicePath = "/api/direct-invoices/inv1";

// Builds the server's answer from raw JSON pieces. The fields are inserted after the id, and
// payUrl is a JSON value with its own quotes. With a status of "paid" and an empty payUrl the
// result is {"invoice": {"_id": "inv1", "status": "paid"}}, with no pay_url key at all.
std::string envelope(const std::string& invoiceFields, const std::string& payUrl = R"("https://pay.tundo.test/i/1")") {
    std::string data = R"({"invoice": {"_id": "inv1")" + (invoiceFields.empty() ? "" : ", " + invoiceFields) + "}";
    if (!payUrl.empty()) data += R"(, "pay_url": )" + payUrl;
    return data + "}";
}

// Tests register an answer, open the page and then move the virtual clock. Polling is judged by
// how many GET requests the server has received, and the sections of the page by whether their
// labels, texts or keys are present.
class DirectInvoiceQrTest : public MoneyScreenTest {
protected:
    void open(const std::string& data) {
        // Registered before the page is shown, because the page fetches as soon as it appears.
        app.server->onData("GET", invoicePath, data);
        show(DirectInvoiceQrView("inv1"));
        ui->settle();
    }
    bool showsQr() { return ui->exists(withLabel("QR code to scan to pay this invoice")); }
    bool showsCancel() { return ui->exists(withText("Cancel invoice")); }
    bool showsAccounting() { return ui->exists(withKey("direct_invoice_detail.retry_accounting")); }
    // Failed requests count as well, so this is the number of attempts and not of successful
    // loads.
    int fetches() { return count("GET", invoicePath); }
};

} // namespace

TEST(DirectInvoiceQrView, ExpiryIsDecidedOnTheDeviceClockFromExpiresAtAlone) {
    platform::VirtualRuntime runtime;  // wall clock at 2026-06-15T12:00:00Z
    // An invoice expires after its moment, not at it: 11:59:59.999 is past, 12:00:00 is not. A
    // value that is not a full timestamp never expires, which is why "2026-06-01" gives false
    // although that day is over.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {"2026-06-15T11:59:59Z", true},  {"2026-06-15T11:59:59.999Z", true}, {"2026-06-15T12:00:00Z", false},
        {"2026-06-16T00:00:00Z", false}, {std::nullopt, false},              {"2026-06-01", false},
        {"soon", false},
    };
    for (const auto& [expiresAt, expired] : cases) {
        DirectInvoice invoice{};
        invoice.id = "x";
        invoice.expiresAt = expiresAt;
        EXPECT_EQ(DirectInvoiceQrView::isExpired(invoice), expired) << expiresAt.value_or("absent");
    }
}

TEST(DirectInvoiceQrView, TheNineFinalStatusesEndPollingInAnyCase) {
    // Case is ignored but white space is not trimmed, so " paid" below is not final. "expired" is
    // not final either, and the page goes on polling for it.
    for (const char* s : {"paid", "PAID_PENDING_ACCOUNTING", "complete", "Completed", "cancelled", "canceled", "void",
                          "refunded", "failed"})
        EXPECT_TRUE(DirectInvoiceQrView::isTerminal(std::string(s))) << s;
    for (const char* s : {"pending", "expired", " paid", ""}) EXPECT_FALSE(DirectInvoiceQrView::isTerminal(std::string(s))) << s;
    EXPECT_FALSE(DirectInvoiceQrView::isTerminal(std::nullopt));
}

TEST_F(DirectInvoiceQrTest, APendingInvoiceShowsItsQrLinkAndShareControlWithTheEnvelopesLink) {
    // The invoice carries a different link from the envelope around it, to show that the
    // envelope's link wins.
    open(envelope(R"("description": "Dog walk", "amount_cents": 2550, "currency": "USD", "status": "PENDING",
                     "pay_url": "https://other/link")"));
    EXPECT_TRUE(ui->exists(withText("Dog walk")));
    EXPECT_TRUE(ui->exists(withText("$25.50 USD")));
    EXPECT_TRUE(showsQr());
    EXPECT_TRUE(ui->exists(withText("https://pay.tundo.test/i/1")));
    EXPECT_FALSE(ui->exists(withText("https://other/link")));
    EXPECT_TRUE(showsCancel());
    ui->tap(withLabel("Share pay link"));
    EXPECT_EQ(ui->shares(), (std::vector<SharedContent>{{{"https://pay.tundo.test/i/1"}, "Tundo invoice"}}));
    // The code's modules stay sharp when it is scaled up.
    std::vector<ImageInterpolation> scaling;
    // Collects every bitmap drawn, so the expected single entry also proves that the code is the
    // one bitmap on the page. Smoothing would blur the borders between modules.
    for (const auto& c : ui->drawList())
        if (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::bitmap) scaling.push_back(c.interpolation);
    EXPECT_EQ(scaling, std::vector<ImageInterpolation>{ImageInterpolation::none});
}

TEST_F(DirectInvoiceQrTest, FallbacksOfAnInvoiceWithoutDescriptionAmountCurrencyOrEnvelopeLink) {
    // The empty second argument leaves out the envelope's link, so the invoice's own link is used.
    open(envelope(R"("status": "pending", "pay_url": "https://own/link")", ""));
    EXPECT_TRUE(ui->exists(withKey("direct_invoice.default_title")));
    // A missing amount counts as 0 and a missing currency as CAD.
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));
    EXPECT_TRUE(ui->exists(withText("https://own/link")));
    EXPECT_TRUE(showsQr());
}

TEST_F(DirectInvoiceQrTest, WhatEachStatusShowsBetweenTheHeaderAndTheEnd) {
    struct Case {
        std::string fields;
        std::string payUrl;
        bool qr, expiredNotice, cancel, accounting;
    };
    // The clock stands at 12:00, so 11:00 has expired and 12:00 has not. An expired invoice loses
    // its code but can still be cancelled. Final statuses are recognized in any case, while the
    // accounting section needs the exact lower-case status, so "Paid_Pending_Accounting" shows
    // neither cancel nor accounting. Without a status there is no code and no cancel button.
    const std::vector<Case> cases = {
        {R"("status": "pending", "expires_at": "2026-06-15T11:00:00Z")", R"("https://p")", false, true, true, false},
        {R"("status": "pending", "expires_at": "2026-06-15T12:00:00Z")", R"("https://p")", true, false, true, false},
        {R"("status": "pending", "expires_at": "whenever")", R"("https://p")", true, false, true, false},
        {R"("status": "pending")", "", false, false, true, false},
        {R"("status": "paid")", R"("https://p")", false, false, false, false},
        {R"("status": "paid_pending_accounting")", R"("https://p")", false, false, false, true},
        {R"("status": "Paid_Pending_Accounting")", R"("https://p")", false, false, false, false},
        {R"("description": "No status")", R"("https://p")", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields + " " + c.payUrl);
        // Takes down the previous case's page before the next answer is registered.
        ui.reset();
        open(envelope(c.fields, c.payUrl));
        EXPECT_EQ(showsQr(), c.qr);
        // The link text appears and disappears together with the code.
        EXPECT_EQ(ui->exists(withText("https://p")), c.qr);
        EXPECT_EQ(ui->exists(withKey("direct_invoice.expired_notice")), c.expiredNotice);
        EXPECT_EQ(showsCancel(), c.cancel);
        EXPECT_EQ(showsAccounting(), c.accounting);
    }
}

TEST_F(DirectInvoiceQrTest, TheStatusPillShowsTheStatusLabel) {
    open(envelope(R"("status": "paid")"));
    // Compared with the formatter's result, so a change of wording there does not break this test.
    EXPECT_TRUE(ui->exists(withText(StatusFormatting::label(std::string_view("paid")))));
}

TEST_F(DirectInvoiceQrTest, PollsEveryFiveSecondsUntilAFinalStatusAndKeepsTheInvoiceThroughFailures) {
    open(envelope(R"("description": "Lawn", "status": "pending")"));
    EXPECT_EQ(fetches(), 1);
    // One millisecond short of the interval; the next step completes the 5000.
    ui->advance(4999ms);
    EXPECT_EQ(fetches(), 1);
    // Fails one request. After it the server goes back to the pending invoice registered by
    // open().
    app.server->onError("GET", invoicePath, 503, "server_error", "Try later", 1);
    ui->advance(1ms);
    EXPECT_EQ(fetches(), 2);
    // A failed poll adds its message next to the invoice and does not replace it, and the loop
    // carries on.
    EXPECT_TRUE(ui->exists(withText("Lawn")));
    EXPECT_TRUE(ui->exists(withText("Try later")));
    ui->advance(5s);
    EXPECT_EQ(fetches(), 3);
    // The next successful poll clears the message.
    EXPECT_FALSE(ui->exists(withText("Try later")));
    app.server->onData("GET", invoicePath, envelope(R"("description": "Lawn", "status": "VOID")"));
    ui->advance(5s);
    EXPECT_EQ(fetches(), 4);
    EXPECT_FALSE(showsQr());
    EXPECT_FALSE(showsCancel());
    // Time for twelve more polls, none of which may happen.
    ui->advance(60s);
    EXPECT_EQ(fetches(), 4);
    // Refreshing by hand still works after the loop has ended.
    ui->pullToRefresh();
    EXPECT_EQ(fetches(), 5);
}

TEST_F(DirectInvoiceQrTest, AnInvoiceWithoutStatusKeepsPollingAndAFinalFirstAnswerNeverPolls) {
    open(envelope(R"("description": "Lawn")"));
    ui->advance(15s);
    // The first fetch plus polls at 5, 10 and 15 seconds.
    EXPECT_EQ(fetches(), 4);
    ui.reset();
    // Sets the request count back to zero. The old page is gone by now, so it cannot add to the
    // new count.
    app.server->clearRequests();
    open(envelope(R"("status": "paid")"));
    ui->advance(30s);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(DirectInvoiceQrTest, LeavingThePageDuringTheSleepEndsTheLoopAndComingBackStartsAfresh) {
    open(envelope(R"("status": "pending")"));
    // Stops in the middle of a 5-second sleep, so leaving has to interrupt a wait and not a
    // request.
    ui->advance(2s);
    push(Route::wallet());
    ui->advance(30s);
    // Six intervals passed while another page was on top, without a single poll.
    EXPECT_EQ(fetches(), 1);
    popToRoot();
    // Coming back fetches at once and does not wait for the rest of the old interval.
    EXPECT_EQ(fetches(), 2);
    // Interrupting the sleep ends it with a cancellation, which must not reach the page as an
    // error message.
    EXPECT_FALSE(ui->exists(withText("the task was cancelled")));
}

TEST_F(DirectInvoiceQrTest, AFailedFirstFetchShowsTheErrorStateWhosePollAndRetryKeepTrying) {
    // Without a count the error stays in force until another answer replaces it.
    app.server->onError("GET", invoicePath, 404, "not_found", "No such invoice");
    app.server->hold("GET", invoicePath);
    show(DirectInvoiceQrView("inv1"));
    ui->settle();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", invoicePath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("No such invoice")));
    // Held again so that the state during the retry can be seen: the old error is gone before the
    // new answer arrives.
    app.server->hold("GET", invoicePath);
    ui->tap(withText("Retry"));
    EXPECT_FALSE(ui->exists(withText("No such invoice")));
    // The answer is changed while the request is held, and the request gets the one in force when
    // it is released.
    app.server->onData("GET", invoicePath, envelope(R"("description": "Found", "status": "pending")"));
    app.server->release("GET", invoicePath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Found")));
}

TEST_F(DirectInvoiceQrTest, CancellingAsksFirstThenSendsTheConfirmationAndReloads) {
    open(envelope(R"("status": "pending")"));
    ui->tap(withText("Cancel invoice"));
    // ASSERT rather than EXPECT, because the next lines dereference the alert.
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Cancel this invoice?");
    EXPECT_EQ(ui->alert()->message, "The pay link stops working and the invoice can no longer be paid.");
    ui->chooseAlertAction("Dismiss");
    // Dismissing the question must not send anything.
    EXPECT_EQ(count("POST", "/api/direct-invoices/inv1/cancel"), 0);

    app.server->onError("POST", "/api/direct-invoices/inv1/cancel", 409, "already_paid", "Already paid", 1);
    ui->tap(withText("Cancel invoice"));
    ui->chooseAlertAction("Cancel invoice");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Already paid")));
    // A refused cancellation shows its message but does not reload, so the first fetch is still
    // the only one.
    EXPECT_EQ(fetches(), 1);

    app.server->onData("POST", "/api/direct-invoices/inv1/cancel", "{}");
    // Changed before confirming, since a successful cancellation reloads the invoice right away
    // and the page takes its new status from that fetch.
    app.server->onData("GET", invoicePath, envelope(R"("status": "cancelled")"));
    ui->tap(withText("Cancel invoice"));
    ui->chooseAlertAction("Cancel invoice");
    ui->settle();
    EXPECT_EQ(body("POST", "/api/direct-invoices/inv1/cancel"), R"({"confirmed":true})");
    EXPECT_EQ(fetches(), 2);
    EXPECT_FALSE(ui->exists(withText("Already paid")));
    EXPECT_FALSE(showsCancel());
    EXPECT_FALSE(showsQr());
}

TEST_F(DirectInvoiceQrTest, TheAccountingRetryTakesTheReturnedInvoiceButKeepsThePagesLink) {
    open(envelope(R"("status": "paid_pending_accounting")", R"("https://pay/envelope")"));
    app.server->onError("POST", "/api/direct-invoices/inv1/retry-accounting", 502, "sync_failed", "Ledger unavailable", 1);
    ui->tap(withKey("direct_invoice_detail.retry_accounting"));
    EXPECT_TRUE(ui->exists(withText("Ledger unavailable")));
    EXPECT_TRUE(showsAccounting());

    // The returned invoice has a link of its own, but there is none in the envelope. Its status is
    // pending because a final status would hide the link, and the last check could not tell which
    // one the page kept.
    app.server->onData("POST", "/api/direct-invoices/inv1/retry-accounting",
                       envelope(R"("status": "pending", "pay_url": "https://pay/returned")", ""));
    app.server->hold("POST", "/api/direct-invoices/inv1/retry-accounting");
    ui->tap(withKey("direct_invoice_detail.retry_accounting"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // Tapped while the request is in flight. The total of 2 is the failed attempt plus this one,
    // so the extra tap sent nothing.
    ui->tap(withKey("direct_invoice_detail.retry_accounting"));
    app.server->release("POST", "/api/direct-invoices/inv1/retry-accounting");
    ui->settle();
    EXPECT_EQ(count("POST", "/api/direct-invoices/inv1/retry-accounting"), 2);
    EXPECT_FALSE(showsAccounting());
    EXPECT_FALSE(ui->exists(withText("Ledger unavailable")));
    // The link from the first load stays, although the rest of the invoice was replaced.
    EXPECT_TRUE(ui->exists(withText("https://pay/envelope")));
}
