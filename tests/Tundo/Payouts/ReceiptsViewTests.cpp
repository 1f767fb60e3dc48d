// Receipts: the texts both screens write from a receipt, the list with its
// cards and blocks, and the detail with its amounts, void mark and resend.

#include "Tundo/Payouts/ReceiptsView.h"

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
using namespace std::chrono_literals;

namespace {

// Runs the JSON through the app's own decoder, so the text tests work on a receipt as a server
// answer would produce it. Keys left out of the JSON become absent fields, which the "{}" cases
// below depend on.
ReceiptDoc receipt(const std::string& json) { return TundoCoders::decode<ReceiptDoc>(json); }

} // namespace

// Runs one kind through five text functions at once. The match is exact and case-sensitive:
// "Refund" with a capital gets the same texts as no kind at all, so it is listed as "Receipt" and
// reads "Total paid". "subscription" and "extension_payment" have their own list names but share
// the remaining texts with "payment".
TEST(ReceiptTexts, KindsPickTheirTextsExactly) {
    struct Case {
        std::optional<std::string> kind;
        const char* listed;
        const char* title;
        const char* total;
        const char* provider;
        const char* thanks;
    };
    // The two full stops are expected: the shortened name "Sam L." ends in one and the sentence
    // adds its own. The refund and tip sentences end the same way.
    const char* serviceThanks = "Thank you. This confirms payment for services provided by Sam L..";
    const Case cases[] = {
        {"payment", "Service", "Service Receipt", "Total paid", "Service provided by", serviceThanks},
        {"refund", "Refund", "Refund Receipt", "Total refunded", "Original service provider",
         "This confirms a refund of a prior payment for services by Sam L.."},
        {"tip", "Tip", "Tip Receipt", "Total tipped", "Tipped to", "Thank you for tipping Sam L.."},
        {"subscription", "Subscription", "Service Receipt", "Total paid", "Service provided by", serviceThanks},
        {"extension_payment", "Extension payment", "Service Receipt", "Total paid", "Service provided by", serviceThanks},
        {"Refund", "Receipt", "Service Receipt", "Total paid", "Service provided by", serviceThanks},
        {std::nullopt, "Receipt", "Service Receipt", "Total paid", "Service provided by", serviceThanks},
    };
    for (const auto& c : cases) {
        // Gives the absent kind a printable name for the failure message; the functions under test
        // still receive the optional itself.
        const std::string name = c.kind.value_or("(none)");
        EXPECT_EQ(ReceiptsView::localizedKind(c.kind), c.listed) << name;
        EXPECT_EQ(ReceiptsView::receiptKindLabel(c.kind), c.title) << name;
        EXPECT_EQ(ReceiptsView::receiptTotalLabel(c.kind), c.total) << name;
        EXPECT_EQ(ReceiptsView::receiptProviderLabel(c.kind), c.provider) << name;
        EXPECT_EQ(ReceiptsView::receiptThankYou(c.kind, "Sam L."), c.thanks) << name;
    }
}

// The seller is chosen by whether a display name is present, not by whether it has content. An
// empty seller object falls through to the other user and gives "Sam L.", while a seller whose
// name is "" stops the search and gives no name, even with Sam Lee beside it.
TEST(ReceiptTexts, ThePartyIsTheSellerElseTheOtherUserAsFirstNameAndInitial) {
    struct Case {
        const char* json;
        std::optional<std::string> name;
    };
    // The initial comes from the last word and the words between are dropped: "Ana Maria Lopez"
    // gives "Ana L.", not "Ana M.". Repeated and outer spaces don't count as words, and a single
    // word stands alone without an initial. The accented case needs the initial cut as a whole
    // character, since É takes more than one byte in UTF-8.
    const Case cases[] = {
        {R"({"seller": {"display_name": "Ana Maria Lopez"}})", "Ana L."},
        {R"({"seller": {"display_name": "  Jane  "}})", "Jane"},
        {R"({"seller": {"display_name": "Mary-Jo   Smith"}})", "Mary-Jo S."},
        {R"({"seller": {"display_name": "Zo\u00eb \u00c9lan"}})", "Zo\u00eb \u00c9."},
        {R"({"seller": {"display_name": " \t "}})", std::nullopt},
        {R"({"seller": {}, "other_user": {"display_name": "Sam Lee"}})", "Sam L."},
        {R"({"seller": {"display_name": ""}, "other_user": {"display_name": "Sam Lee"}})", std::nullopt},
        {R"({"other_user": {"display_name": "Sam"}})", "Sam"},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReceiptsView::receiptPrivacyName(receipt(c.json)), c.name) << c.json;
}

TEST(ReceiptTexts, IssueDatesAndLineItemLabels) {
    // The expected "Mar 4, 2026" and "6:30" hold for this locale and time zone; elsewhere 18:30Z
    // could fall on another hour or be written differently.
    LocaleScope locale{"en_US", "UTC"};
    EXPECT_EQ(ReceiptsView::receiptIssuedDisplay(receipt("{}")), "\u2014");
    // A date without a time is not reformatted but comes back as it was sent. Only the full
    // timestamp in the next case, here with fractional seconds, turns into a localized date and
    // time.
    EXPECT_EQ(ReceiptsView::receiptIssuedDisplay(receipt(R"({"issued_at": "2026-03-04"})")), "2026-03-04");
    const std::string shown = ReceiptsView::receiptIssuedDisplay(receipt(R"({"issued_at": "2026-03-04T18:30:00.250Z"})"));
    // rfind with position 0 can match only at the start, so this is a prefix test. The time is
    // looked for separately, which leaves the characters between date and time, and the day period
    // after it, open.
    EXPECT_EQ(shown.rfind("Mar 4, 2026", 0), 0u) << shown;
    EXPECT_NE(shown.find("6:30"), std::string::npos) << shown;

    EXPECT_EQ(ReceiptsView::localizedLineItemLabel(std::string("Platform fee")), "Platform fee");
    EXPECT_EQ(ReceiptsView::localizedLineItemLabel(std::string("platform fee")), "platform fee");
    EXPECT_EQ(ReceiptsView::localizedLineItemLabel(std::string("Cleaning, 2 hours")), "Cleaning, 2 hours");
    EXPECT_EQ(ReceiptsView::localizedLineItemLabel(std::nullopt), "\u2014");
    // The replacement differs from the label on purpose: "Tax" coming back as "Sales tax" proves
    // that the label is looked up under receipts.line_tax and not merely passed through.
    platform::ui::Localizer::shared().setTable("en", {{"receipts.line_tax", "Sales tax"}});
    EXPECT_EQ(ReceiptsView::localizedLineItemLabel(std::string("Tax")), "Sales tax");
    // The localizer is shared by the whole process, so a table left in place would change the
    // texts later tests see. The check above is an EXPECT, which does not leave the test, so this
    // line runs even when it fails.
    platform::ui::Localizer::shared().reset();
}

// Two formatters write negative amounts differently: -1500 cents is "-$15 CAD" from lineItemMoney
// and "$-15 CAD" from signedMoney. Both drop the decimals of a whole amount and read an absent
// amount as zero.
TEST(ReceiptTexts, AmountsKeepTheirSignWhereEachRowPutsIt) {
    EXPECT_EQ(ReceiptDetailView::lineItemMoney(-1500, "CAD"), "-$15 CAD");
    EXPECT_EQ(ReceiptDetailView::lineItemMoney(1234, "EUR"), "\u20AC12.34 EUR");
    EXPECT_EQ(ReceiptDetailView::lineItemMoney(std::nullopt, "CAD"), "$0 CAD");
    // The smallest 64-bit value has no positive counterpart, so taking its magnitude by plain
    // negation would overflow. Only the leading minus is checked here, not the digits.
    EXPECT_EQ(ReceiptDetailView::lineItemMoney(INT64_MIN, "CAD").front(), '-');
    EXPECT_EQ(ReceiptDetailView::signedMoney(-1500, "CAD"), "$-15 CAD");
    EXPECT_EQ(ReceiptDetailView::signedMoney(std::nullopt, "USD"), "$0 USD");
}

// ---- the list -----------------------------------------------------------------------

class ReceiptsViewTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the locale is set before the app
    // starts, and the screen goes away before the app and server it uses.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    // Takes the bare array and wraps it in the envelope the endpoint returns. Calling it again
    // replaces the earlier answer or error for later requests, which the retry test uses.
    void answer(const std::string& json) { app.server->onData("GET", "/api/receipts", R"({"receipts": )" + json + "}"); }
    // The answer has to be registered before this call, because showing the screen starts the
    // load. The route stack gives the cards somewhere to navigate to. A second call replaces the
    // screen with a fresh one.
    void show() {
        ui = app.show(inRouteStack(ReceiptsView{}), {390, 2000});
        ui->settle();
    }
};

TEST_F(ReceiptsViewTest, CardsShowNumberTitleSubtitleAndTotal) {
    // The first receipt has every part a card shows. The second lacks number, title, party and
    // currency and has a date that cannot be parsed, so one answer covers both the full card and
    // its fallbacks.
    answer(R"([{"id": "r1", "receipt_number": "R-001", "kind": "tip", "task_title_snapshot": "Fix fence",
                "seller": {"display_name": "Sam Lee"}, "issued_at": "2026-03-04T18:30:00Z", "total_cents": 1250,
                "currency": "USD"},
               {"id": "r2", "kind": "payment", "issued_at": "yesterday", "total_cents": 99999}])");
    show();
    EXPECT_TRUE(app.server->last("GET", "/api/receipts").query.empty());
    EXPECT_TRUE(ui->exists(withText("R-001")));
    EXPECT_TRUE(ui->exists(withText("Fix fence")));
    // The subtitle joins the kind, the party with the label for that kind, and the date without
    // its time, with middle dots between them.
    EXPECT_TRUE(ui->exists(withText("Tip \u00B7 Tipped to Sam L. \u00B7 Mar 4, 2026")));
    EXPECT_EQ(ui->find(withText("$12.50 USD")).foregroundStyle(), ShapeStyle(tundoSuccess()));
    // Without a title the kind stands in; an unreadable date and no party leave only the kind.
    EXPECT_EQ(ui->count(withText("Service")), 2u);
    // The dash stands in for the missing receipt number.
    EXPECT_TRUE(ui->exists(withText("\u2014")));
    // With no currency in the JSON the total is written as CAD: 99999 cents becomes "$999.99 CAD".
    EXPECT_TRUE(ui->exists(withText("$999.99 CAD")));
    EXPECT_FALSE(ui->exists(withKey("receipts.voided_badge")));

    ui->tap(withText("Fix fence"));
    // The test route stack shows a pushed route as its description, so finding that text proves
    // both the destination and the id it carries.
    EXPECT_TRUE(ui->exists(withText(describe(Route::receiptDetail("r1")))));
}

// Voiding changes the card in several places: the number takes the error color, the badge appears,
// and the total is muted and struck through instead of using the success color.
TEST_F(ReceiptsViewTest, AVoidedReceiptIsMarked) {
    answer(R"([{"id": "r1", "receipt_number": "R-9", "kind": "payment", "voided": true, "total_cents": 500}])");
    show();
    EXPECT_EQ(ui->find(withText("R-9")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_TRUE(ui->exists(withKey("receipts.voided_badge")));
    EXPECT_EQ(ui->find(withText("$5 CAD")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    EXPECT_TRUE(ui->exists(withIdentifier("receipts.strikethrough")));
}

// A missing id does not disable the card. It still navigates, passing an empty string as the id.
TEST_F(ReceiptsViewTest, AReceiptWithoutAnIdOpensWithTheEmptyId) {
    answer(R"([{"kind": "payment", "task_title_snapshot": "Yard"}])");
    show();
    ui->tap(withText("Yard"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::receiptDetail("")))));
}

TEST_F(ReceiptsViewTest, EmptyErrorAndStaleStates) {
    // An empty array and an answer without the "receipts" key must both end in the empty state
    // rather than in an error.
    for (const char* data : {R"({"receipts": []})", R"({})"}) {
        app.server->onData("GET", "/api/receipts", data);
        show();
        EXPECT_TRUE(ui->exists(withKey("receipts.empty"))) << data;
    }

    app.server->onError("GET", "/api/receipts", 500, "server_error", "Receipts unavailable");
    show();
    // With nothing loaded yet, the message is on screen twice. After a failed refresh over
    // existing cards, further down, it appears once.
    EXPECT_EQ(ui->count(withText("Receipts unavailable")), 2u);
    // The good answer is put in place before the tap, since the retry sends its request at once.
    answer(R"([{"id": "r1", "task_title_snapshot": "Fix fence"}])");
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Receipts unavailable")));

    // A failed refresh keeps the cards and shows the caption under them.
    app.server->onError("GET", "/api/receipts", 500, "server_error", "Receipts unavailable");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Fix fence")));
    EXPECT_EQ(ui->count(withText("Receipts unavailable")), 1u);
}

// ---- the detail -------------------------------------------------------------------

constexpr const char* detailPath = "/api/receipts/r%2F1";

class ReceiptDetailViewTest : public ::testing::Test {
protected:
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    // The wildcard saves repeating the escaped id here; the tests that care about the exact path
    // count requests against detailPath.
    void answer(const std::string& json) { app.server->onData("GET", "/api/receipts/*", R"({"receipt": )" + json + "}"); }
    void show() {
        // The id contains a slash on purpose. It must be sent as "r%2F1", or it would split into
        // two path segments and address something else.
        ui = app.show(inRouteStack(ReceiptDetailView("r/1")), {390, 3000});
        ui->settle();
    }
};

TEST_F(ReceiptDetailViewTest, TheDocumentShowsPartiesAmountsAndTheTaskLink) {
    // The id inside the document differs from the one the view was given. Fees of -500 appear both
    // as a line item and as the fees row, so both ways of writing a negative amount are on screen
    // together.
    answer(R"({"id": "other", "receipt_number": "R-77", "kind": "refund", "seller": {"display_name": "Sam Lee"},
               "task_title_snapshot": "Fix fence", "stripe_reference": "ch_123", "payment_method": "Visa 4242",
               "issued_at": "not a date", "currency": "USD", "task_id": "t1",
               "line_items": [{"label": "Cleaning", "amount_cents": 5000}, {"label": "Platform fee", "amount_cents": -500}],
               "subtotal_cents": 5000, "fees_cents": -500, "total_cents": 4500})");
    show();
    // One load, addressed by the id passed to the view.
    EXPECT_EQ(app.server->count("GET", detailPath), 1);
    EXPECT_TRUE(ui->exists(withText("Refund Receipt")));
    EXPECT_TRUE(ui->exists(withText("Receipt #R-77")));
    EXPECT_TRUE(ui->exists(withText("This confirms a refund of a prior payment for services by Sam L..")));
    EXPECT_TRUE(ui->exists(withText("Original service provider")));
    EXPECT_TRUE(ui->exists(withText("Sam L.")));
    EXPECT_TRUE(ui->exists(withText("Tundo (marketplace platform)")));
    // The detail shows an unreadable date as it came, whereas the list card leaves it out.
    EXPECT_TRUE(ui->exists(withText("not a date")));
    EXPECT_TRUE(ui->exists(withText("ch_123")));
    EXPECT_TRUE(ui->exists(withText("Visa 4242")));
    EXPECT_TRUE(ui->exists(withText("-$5 USD")));    // the line item: minus before the symbol
    EXPECT_TRUE(ui->exists(withText("$-5 USD")));    // the fees: as the money text writes it
    EXPECT_EQ(ui->count(withText("$50 USD")), 2u);  // line and subtotal
    EXPECT_EQ(ui->find(withText("$45 USD")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_TRUE(ui->exists(withText("Total refunded")));
    EXPECT_TRUE(ui->exists(withKey("receipts.legal_disclaimer")));
    EXPECT_FALSE(ui->exists(withKey("receipts.voided")));

    ui->tap(withKey("receipts.view_task"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
}

TEST_F(ReceiptDetailViewTest, OptionalRowsAndTheFallbackName) {
    // Empty strings hide the service, reference and method rows just as absent values would, but
    // not the task link. The blank seller name leads to the fallback name.
    answer(R"({"kind": "payment", "task_title_snapshot": "", "stripe_reference": "", "payment_method": "", "task_id": "",
               "seller": {"display_name": "  "}})");
    show();
    EXPECT_FALSE(ui->exists(withKey("receipts.service")));
    EXPECT_FALSE(ui->exists(withKey("receipts.payment_reference")));
    EXPECT_FALSE(ui->exists(withKey("receipts.payment_method")));
    EXPECT_TRUE(ui->exists(withText("Receipt #\u2014")));
    EXPECT_TRUE(ui->exists(withText("\u2014")));  // no issue date
    // withText compares the whole text, so the thank-you sentence, which contains the same words,
    // is not counted.
    EXPECT_EQ(ui->count(withText("Independent helper")), 1u);
    EXPECT_TRUE(ui->exists(
        withText("Thank you. This confirms payment for services provided by Independent helper.")));
    // Subtotal, fees and total are all absent, and each row is still shown as zero in the default
    // currency.
    EXPECT_EQ(ui->count(withText("$0 CAD")), 3u);
    // An empty task id still links.
    EXPECT_TRUE(ui->exists(withKey("receipts.view_task")));
}

TEST_F(ReceiptDetailViewTest, AVoidedReceiptStrikesTheTotalAndShowsTheReason) {
    answer(R"({"kind": "payment", "voided": true, "void_reason": "Duplicate charge", "total_cents": 2000})");
    show();
    // Label and reason form a single text joined by a space. Without a reason the space remains,
    // hence "VOIDED " at the end of this test.
    EXPECT_TRUE(ui->exists(withText("VOIDED Duplicate charge")));
    EXPECT_EQ(ui->find(withText("$20 CAD")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    EXPECT_TRUE(ui->exists(withIdentifier("receipts.strikethrough")));
    // This receipt has no task_id at all, which removes the link; an empty one would keep it.
    EXPECT_FALSE(ui->exists(withKey("receipts.view_task")));
    EXPECT_TRUE(ui->find(withKey("receipts.resend_email")).isEnabled());

    // The new answer reaches the screen through the refresh, so this also shows that a reload
    // replaces the earlier receipt and drops its reason.
    answer(R"({"kind": "payment", "voided": true})");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("VOIDED ")));
}

TEST_F(ReceiptDetailViewTest, ResendShowsTheSentMarkForFourSeconds) {
    answer(R"({"kind": "payment"})");
    app.server->onData("POST", "/api/receipts/*/resend", R"({})");
    // Holding the reply keeps the request in flight, so the waiting state can be checked before
    // release. It has to be set before the tap that sends the request.
    app.server->hold("POST", "/api/receipts/*/resend");
    show();
    ui->tap(withKey("receipts.resend_email"));
    EXPECT_FALSE(ui->exists(withKey("receipts.resend_email")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("POST", "/api/receipts/*/resend");
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/receipts/r%2F1/resend"), 1);
    EXPECT_TRUE(ui->exists(withKey("receipts.resend_email_sent")));
    EXPECT_EQ(app.server->count("GET", detailPath), 1);  // not reloaded
    // 3999 ms plus the 1 ms below make exactly four seconds, testing both sides of the moment when
    // the sent mark gives way to the button.
    ui->advance(3999ms);
    EXPECT_TRUE(ui->exists(withKey("receipts.resend_email_sent")));
    ui->advance(1ms);
    EXPECT_TRUE(ui->exists(withKey("receipts.resend_email")));
}

TEST_F(ReceiptDetailViewTest, FailuresOfTheLoadAndOfTheResend) {
    answer(R"({"kind": "tip"})");
    // The final 1 limits the error to one request. The first load fails, and the retry then gets
    // the answer registered above.
    app.server->onError("GET", "/api/receipts/*", 404, "not_found", "No such receipt", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("No such receipt")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Tip Receipt")));

    app.server->onError("POST", "/api/receipts/*/resend", 429, "rate_limited", "Try again later");
    ui->tap(withKey("receipts.resend_email"));
    EXPECT_TRUE(ui->exists(withText("Try again later")));
    // A refused resend must leave the button usable, so the user can try again.
    EXPECT_TRUE(ui->find(withKey("receipts.resend_email")).isEnabled());

    // A later failed reload keeps the receipt and shows the text under it.
    app.server->onError("GET", "/api/receipts/*", 500, "server_error", "Reload failed");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Tip Receipt")));
    EXPECT_TRUE(ui->exists(withText("Reload failed")));
}
