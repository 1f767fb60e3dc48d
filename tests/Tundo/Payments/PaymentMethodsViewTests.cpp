// The payment methods list: rows as the server sends them, the default and
// remove actions with their reloads, failures, and the add sheet's requests.

#include "Tundo/Payments/PaymentMethodsView.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The same path lists the methods with GET and adds one with POST. The default and remove actions
// append an id to it.
constexpr const char* listPath = "/api/users/me/payment-methods";

// Methods are decoded from JSON, not filled in by hand, so the tests also cover the server's field
// names and what an absent field turns into.
PaymentMethod method(const std::string& json) { return TundoCoders::decode<PaymentMethod>(json); }

// Answers must be registered before show(), because show() settles the screen and with it the
// first load. A test that wants to look at the loading state holds the request first.
class PaymentMethodsViewTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    // A later call replaces the earlier answer, which lets a test change what the next reload will
    // find.
    void answer(const std::string& methodsJson) {
        app.server->onData("GET", listPath, R"({"payment_methods": )" + methodsJson + "}");
    }
    // Each call builds a new screen and a new driver, so a loop can show the view again from its
    // first load.
    void show() {
        ui = app.show(NavigationStack(PaymentMethodsView{}));
        ui->settle();
    }
    // The first load is counted too: 1 means nothing was reloaded, 2 means exactly one reload.
    int loads() { return app.server->count("GET", listPath); }
};

} // namespace

TEST(PaymentMethodTexts, TitlesPreferTheBrandAndTheLastDigits) {
    struct Case {
        const char* json;
        const char* title;
    };
    // The name comes from the brand, then the type, then "Card"; after it come the last digits or,
    // without them, the email. The fourth case has all four fields and shows that brand beats
    // type, digits beat email, and each word is capitalised on its own.
    const Case cases[] = {
        {R"({"brand": "visa", "last4": "4242"})", "Visa \u00B7\u00B7\u00B7\u00B7 4242"},
        {R"({"type": "bank", "last4": "6789"})", "Bank \u00B7\u00B7\u00B7\u00B7 6789"},
        {R"({"type": "etransfer", "email": "mia@example.com"})", "Etransfer \u2014 mia@example.com"},
        {R"({"brand": "AMERICAN EXPRESS", "type": "card", "last4": "1000", "email": "x@y.zz"})",
         "American Express \u00B7\u00B7\u00B7\u00B7 1000"},
        {R"({"brand": "visa", "last4": ""})", "Visa \u00B7\u00B7\u00B7\u00B7 "},
        {R"({})", "Card"},
    };
    for (const auto& c : cases) EXPECT_EQ(PaymentMethodsView::cardTitle(method(c.json)), c.title) << c.json;
}

// The month is padded to two digits and the year is printed as sent, so 3 and 2027 give "03/2027"
// while 11 and 27 give "11/27". With either number absent there is no text at all, not half of
// one.
TEST(PaymentMethodTexts, ExpiryNeedsBothNumbers) {
    EXPECT_EQ(PaymentMethodsView::expiryText(method(R"({"exp_month": 3, "exp_year": 2027})")), "Expires 03/2027");
    EXPECT_EQ(PaymentMethodsView::expiryText(method(R"({"exp_month": 11, "exp_year": 27})")), "Expires 11/27");
    EXPECT_FALSE(PaymentMethodsView::expiryText(method(R"({"exp_month": 3})")));
    EXPECT_FALSE(PaymentMethodsView::expiryText(method(R"({"exp_year": 2027})")));
}

TEST_F(PaymentMethodsViewTest, AnEmptyOrAbsentListSaysSo) {
    // A missing list counts as an empty one and not as a failure, hence the check that no Retry is
    // offered.
    for (const char* data : {R"({"payment_methods": []})", R"({})"}) {
        app.server->onData("GET", listPath, data);
        show();
        EXPECT_TRUE(ui->exists(withKey("payment_methods.empty"))) << data;
        EXPECT_FALSE(ui->exists(withKey("common.retry")));
    }
}

TEST_F(PaymentMethodsViewTest, ProgressFromTheFirstFrameUntilTheFirstLoadEnds) {
    // Without the hold, show() would settle past the load and the progress view would be gone
    // before the test could look.
    app.server->hold("GET", listPath);
    answer("[]");
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(PaymentMethodsViewTest, AFailedFirstLoadShowsTheErrorTwiceAndRetryClearsIt) {
    app.server->onError("GET", listPath, 500, "server_error", "Could not load", 1);
    show();
    // The message appears in two places. Starting a retry replaces one of them with the progress
    // view; the other stays until a load succeeds.
    EXPECT_EQ(ui->count(withText("Could not load")), 2u);
    answer(R"([{"id": "pm1", "brand": "visa", "last4": "4242"}])");
    // The retry is held so that the state between the tap and the answer can be checked: progress
    // is visible and one copy of the message is left.
    app.server->hold("GET", listPath);
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(ui->count(withText("Could not load")), 1u);
    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Could not load")));
    EXPECT_TRUE(ui->exists(withText("Visa \u00B7\u00B7\u00B7\u00B7 4242")));
}

TEST_F(PaymentMethodsViewTest, RowsShowIconExpiryVerificationAndTheDefaultBadge) {
    // Four rows differ on purpose: a default card with an expiry, a card that is not chargeable,
    // an unverified bank account, and an e-Transfer with none of these fields.
    answer(R"([{"id": "a", "brand": "VISA", "last4": "4242", "exp_month": 3, "exp_year": 2027, "is_default": true},
               {"id": "b", "brand": "discover", "last4": "1111", "chargeable": false},
               {"id": "c", "type": "bank", "last4": "6789", "unverified": true},
               {"id": "d", "type": "etransfer", "email": "mia@example.com"}])");
    show();
    EXPECT_EQ(ui->count(withSystemImage("creditcard.fill")), 1u);
    EXPECT_EQ(ui->count(withSystemImage("creditcard")), 3u);
    // The icon's label uses the brand as the server wrote it, "VISA", although the title says
    // "Visa". Rows without a brand are labelled "Card icon".
    EXPECT_TRUE(ui->exists(withLabel("VISA icon")));
    EXPECT_TRUE(ui->exists(withLabel("Card icon")));
    EXPECT_TRUE(ui->exists(withText("Expires 03/2027")));
    // Two rows carry the mark: b through chargeable false and c through unverified true. Leaving
    // both fields out, as a and d do, does not mark a row.
    EXPECT_EQ(ui->count(withKey("payment_methods.unverified")), 2u);
    EXPECT_EQ(ui->count(withText("Default")), 1u);
    // The row that is already the default offers only Delete; the others can also be made the
    // default.
    EXPECT_EQ(ui->swipeActions(withText("Visa \u00B7\u00B7\u00B7\u00B7 4242")), (std::vector<std::string>{"Delete"}));
    EXPECT_EQ(ui->swipeActions(withText("Etransfer \u2014 mia@example.com")), (std::vector<std::string>{"Delete", "Default"}));
}

TEST_F(PaymentMethodsViewTest, MakingADefaultSendsItsIdAndReloads) {
    // The second id contains a slash. It must be sent as b%2F1 to remain one segment of the path;
    // unescaped, it would address another route.
    answer(R"([{"id": "a", "brand": "visa", "last4": "4242", "is_default": true}, {"id": "b/1", "type": "bank", "last4": "6789"}])");
    app.server->onData("POST", "/api/users/me/payment-methods/*/default", R"({"ok": true})");
    show();
    ui->chooseSwipeAction(withText("Bank \u00B7\u00B7\u00B7\u00B7 6789"), "Default");
    EXPECT_EQ(app.server->count("POST", "/api/users/me/payment-methods/b%2F1/default"), 1);
    // One load for the first showing and one after the change, so the badge moves because the
    // server's new list says so.
    EXPECT_EQ(loads(), 2);
}

TEST_F(PaymentMethodsViewTest, AFailedLoadOrDefaultKeepsTheRowsAndAddsTheMessage) {
    answer(R"([{"id": "b", "type": "bank", "last4": "6789"}])");
    show();
    app.server->onError("POST", "/api/users/me/payment-methods/b/default", 409, "conflict", "Not chargeable");
    ui->chooseSwipeAction(withText("Bank \u00B7\u00B7\u00B7\u00B7 6789"), "Default");
    EXPECT_EQ(ui->count(withText("Not chargeable")), 1u);
    EXPECT_TRUE(ui->exists(withText("Bank \u00B7\u00B7\u00B7\u00B7 6789")));
    // A refused change does not reload. The row is still there from the first load, with the
    // server's message added to the screen.
    EXPECT_EQ(loads(), 1);
}

TEST_F(PaymentMethodsViewTest, RemovingAsksFirstThenDeletesAndReloads) {
    answer(R"([{"id": "a", "brand": "visa", "last4": "4242"}])");
    app.server->onData("DELETE", "/api/users/me/payment-methods/a", R"({"ok": true})");
    show();
    // Even a full swipe only opens the question; the DELETE count below is still 0 while the
    // dialog is up.
    ASSERT_TRUE(ui->fullSwipe(withText("Visa \u00B7\u00B7\u00B7\u00B7 4242")));
    auto dialog = ui->alert();
    // Asserted, not expected, because the following lines dereference the dialog.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Remove payment method?");
    EXPECT_EQ(dialog->message,
              "Removing Visa \u00B7\u00B7\u00B7\u00B7 4242 will require reauthorization for any active agreements that use it.");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/payment-methods/a"), 0);
    // The new list has to be in place before the button is chosen: the removal and its reload both
    // run within that one step.
    answer("[]");
    ui->chooseAlertAction("Remove card");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/payment-methods/a"), 1);
    EXPECT_FALSE(ui->alert());
    EXPECT_TRUE(ui->exists(withKey("payment_methods.empty")));
}

TEST_F(PaymentMethodsViewTest, WhileARemovalRunsAnotherCannotStart) {
    answer(R"([{"id": "a", "brand": "visa", "last4": "4242"}, {"id": "b", "type": "bank", "last4": "6789"}])");
    app.server->onData("DELETE", "/api/users/me/payment-methods/*", R"({"ok": true})");
    // Holding every DELETE keeps the first removal unfinished while the second row is swiped.
    app.server->hold("DELETE", "/api/users/me/payment-methods/*");
    show();
    ui->fullSwipe(withText("Visa \u00B7\u00B7\u00B7\u00B7 4242"));
    ui->chooseAlertAction("Remove card");
    ui->fullSwipe(withText("Bank \u00B7\u00B7\u00B7\u00B7 6789"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    // The second dialog may open, but its first action is disabled for as long as a removal is
    // running. Cancel still works.
    EXPECT_FALSE(dialog->actions.front().enabled);
    ui->chooseAlertAction("Cancel");
    app.server->release("DELETE", "/api/users/me/payment-methods/*");
    ui->settle();
    // The pattern matches any id, so a single request proves that nothing was sent for b, not even
    // after the first removal finished.
    EXPECT_EQ(app.server->requestsTo("DELETE", "/api/users/me/payment-methods/*").size(), 1u);
}

TEST_F(PaymentMethodsViewTest, AFailedRemovalClosesTheDialogAndKeepsTheRow) {
    answer(R"([{"id": "a", "brand": "visa", "last4": "4242"}])");
    app.server->onError("DELETE", "/api/users/me/payment-methods/a", 409, "in_use", "Used by an agreement");
    show();
    ui->fullSwipe(withText("Visa \u00B7\u00B7\u00B7\u00B7 4242"));
    ui->chooseAlertAction("Remove card");
    // The dialog closes on failure as well. The message therefore appears on the list, where the
    // row is still present because nothing was removed.
    EXPECT_FALSE(ui->alert());
    EXPECT_TRUE(ui->exists(withText("Visa \u00B7\u00B7\u00B7\u00B7 4242")));
    EXPECT_TRUE(ui->exists(withText("Used by an agreement")));
}

TEST_F(PaymentMethodsViewTest, AnEntryWithoutAnIdIsNeverSent) {
    // Without an id there is no path to send to. Both actions can still be chosen on the row, but
    // they must end without a request or a reload.
    answer(R"([{"type": "bank", "last4": "6789"}])");
    show();
    ui->fullSwipe(withText("Bank \u00B7\u00B7\u00B7\u00B7 6789"));
    ui->chooseAlertAction("Remove card");
    ui->chooseSwipeAction(withText("Bank \u00B7\u00B7\u00B7\u00B7 6789"), "Default");
    // The patterns take any id, so a request built from a made-up one would be noticed too.
    EXPECT_TRUE(app.server->requestsTo("DELETE", "/api/users/me/payment-methods/*").empty());
    EXPECT_TRUE(app.server->requestsTo("POST", "/api/users/me/payment-methods/*/default").empty());
    EXPECT_EQ(loads(), 1);
}

// ---- the add sheet ---------------------------------------------------------------

class AddPaymentMethodTest : public PaymentMethodsViewTest {
protected:
    // Every test starts with the add sheet open over an empty list that has been loaded once, so
    // loads() is already 1. Tests that need the save to fail register an error over the answer
    // given here.
    void SetUp() override {
        answer("[]");
        app.server->onData("POST", listPath, R"({"payment_method_id": "pm_new", "saved": true})");
        show();
        ui->tap(withLabel("Add payment method"));
    }
    bool addEnabled() { return ui->find(withKey("common_add")).isEnabled(); }
    // Valid only after an entry was sent, since it dereferences the last POST and its body.
    std::string sentBody() { return *app.server->last("POST", listPath).body; }
};

TEST_F(AddPaymentMethodTest, BankEntriesNeedANameAndFourCharacters) {
    struct Case {
        const char* bankName;
        const char* last4;
        bool enabled;
    };
    // Both fields are judged without their outer spaces: "  123  " is seven characters long but
    // counts as three. Four is a minimum and not an exact length, and letters are accepted, as
    // "12345" and "abcd" show.
    const Case cases[] = {
        {"   ", "1234", false}, {"RBC", "123", false}, {"RBC", "1234", true},
        {"RBC", "abcd", true},  {"RBC", "12345", true}, {"RBC", "  123  ", false},
    };
    for (const auto& c : cases) {
        // The sheet stays open across the cases, so the text is replaced; typing would add to what
        // the previous case left.
        ui->replaceText(withKey("payment_methods.bank_name"), c.bankName);
        ui->replaceText(withKey("payment_methods.last4"), c.last4);
        EXPECT_EQ(addEnabled(), c.enabled) << c.bankName << "/" << c.last4;
    }
}

TEST_F(AddPaymentMethodTest, ABankEntryIsSentAsTypedAndTheListReloadsOnce) {
    ui->typeText(withKey("payment_methods.bank_name"), "RBC");
    ui->typeText(withKey("payment_methods.last4"), " 6789 ");
    ui->tap(withKey("common_add"));
    // Trimming is used only to decide whether Add is enabled. The body carries the text as typed,
    // spaces included, so any tidying is left to the server.
    EXPECT_EQ(sentBody(), R"({"type":"bank","last4":" 6789 ","bank_name":"RBC"})");
    EXPECT_TRUE(ui->presentations().empty());
    // The first load plus one: closing the sheet and the successful save together must not cause
    // two reloads.
    EXPECT_EQ(loads(), 2);
}

TEST_F(AddPaymentMethodTest, AnETransferEntrySendsOnlyTheAddress) {
    // The name is typed before the type is switched, to prove that a hidden field's text does not
    // end up in the body.
    ui->typeText(withKey("payment_methods.bank_name"), "Left behind");
    ui->pick(withKey("payment_methods.type"), "e-Transfer");
    EXPECT_FALSE(ui->exists(withKey("payment_methods.bank_name")));
    // A single letter after the last dot is not enough for an address; with ".com" the entry is
    // accepted, and the spaces around it do not matter.
    ui->typeText(withKey("payment_methods.etransfer_email"), "mia@example.c");
    EXPECT_FALSE(addEnabled());
    ui->replaceText(withKey("payment_methods.etransfer_email"), " mia@example.com ");
    EXPECT_TRUE(addEnabled());
    auto field = ui->find(withKey("payment_methods.etransfer_email"));
    EXPECT_EQ(field.keyboardType(), KeyboardType::emailAddress);
    EXPECT_TRUE(field.autocorrectionDisabled());
    ui->tap(withKey("common_add"));
    EXPECT_EQ(sentBody(), R"({"type":"etransfer","email":" mia@example.com "})");
}

TEST_F(AddPaymentMethodTest, AFailureStaysUntilAnotherReplacesIt) {
    app.server->onError("POST", listPath, 400, "invalid", "Bank not supported");
    ui->typeText(withKey("payment_methods.bank_name"), "RBC");
    ui->typeText(withKey("payment_methods.last4"), "6789");
    ui->tap(withKey("common_add"));
    EXPECT_TRUE(ui->exists(withText("Bank not supported")));
    // Editing a field does not clear the message. Only the next failure replaces it, so the user
    // can still read what was wrong while correcting it.
    ui->replaceText(withKey("payment_methods.last4"), "67890");
    EXPECT_TRUE(ui->exists(withText("Bank not supported")));
    app.server->onError("POST", listPath, 400, "invalid", "Try again later");
    ui->tap(withKey("common_add"));
    EXPECT_FALSE(ui->exists(withText("Bank not supported")));
    EXPECT_TRUE(ui->exists(withText("Try again later")));
    // Failed saves leave the list alone: still only the first load.
    EXPECT_EQ(loads(), 1);
}

TEST_F(AddPaymentMethodTest, CancelDuringASaveClosesAtOnceAndALaterSuccessStillReloads) {
    // With the save held, Add is disabled against a second tap, but Cancel remains usable.
    app.server->hold("POST", listPath);
    ui->typeText(withKey("payment_methods.bank_name"), "RBC");
    ui->typeText(withKey("payment_methods.last4"), "6789");
    ui->tap(withKey("common_add"));
    EXPECT_FALSE(addEnabled());
    ui->tap(withKey("common_cancel"));
    EXPECT_TRUE(ui->presentations().empty());
    // Closing the sheet does not reload by itself, nor does it undo the request already sent. When
    // that request succeeds later the list must still be fetched again, or the new method would be
    // missing from it.
    EXPECT_EQ(loads(), 1);
    app.server->release("POST", listPath);
    ui->settle();
    EXPECT_EQ(loads(), 2);
}

TEST_F(AddPaymentMethodTest, ClosingWithoutAddingDoesNotReload) {
    ui->tap(withKey("common_cancel"));
    // Still the first load: only a successful add leads to a reload, not the closing of the sheet.
    EXPECT_EQ(loads(), 1);
}
