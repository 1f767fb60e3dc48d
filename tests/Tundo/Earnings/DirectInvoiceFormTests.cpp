// The direct invoice form: the amount filter, when Create is possible, the
// body it sends and what a failure leaves on screen.

#include "Tundo/Earnings/CreateDirectInvoiceView.h"

#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

TEST(CreateDirectInvoiceView, TheAmountFilterKeepsNumeralsAndSeparatorsUpToTenCharacters) {
    // The filter drops characters but does not check that the rest is a number, so "1.2.3" passes.
    // Numerals outside ASCII count too, even "½", while the Arabic decimal separator is dropped.
    // The cut comes after the filter and can leave a trailing separator: the first ten characters
    // of "1,234,567.891" are "1,234,567.".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12a.5", "12.5"},
        {"1 234,56 $", "1234,56"},
        {"-5", "5"},
        {"1.2.3", "1.2.3"},
        {"١٢٣٫", "١٢٣"},
        {"½", "½"},
        {"12345678901", "1234567890"},
        {"1,234,567.891", "1,234,567."},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(CreateDirectInvoiceView::filteredAmount(typed), kept) << typed;
}

TEST(CreateDirectInvoiceView, CreateNeedsADescriptionAndAnAmountAboveZero) {
    struct Case {
        const char* description;
        const char* amount;
        bool enabled;
    };
    // A description of white space counts as missing. The amount must come out above zero: a lone
    // comma does not, while "0,5" does, with the comma read as a decimal separator.
    const std::vector<Case> cases = {
        {"Lawn", "12", true}, {" \n ", "12", false}, {"", "12", false},  {"Lawn", "0", false},
        {"Lawn", "0.00", false}, {"Lawn", ",", false}, {"Lawn", "", false}, {" Lawn ", "0,5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateDirectInvoiceView::canSubmit(c.description, c.amount), c.enabled) << c.description << "|" << c.amount;
}

namespace {

class CreateDirectInvoiceTest : public MoneyScreenTest {
protected:
    // The base class has to be set up first, since show() and the screen behind ui come from it.
    void SetUp() override {
        MoneyScreenTest::SetUp();
        show(CreateDirectInvoiceView{});
        ui->settle();
    }
    platform::ui::testing::Query create() { return withKey("common.create"); }
    platform::ui::testing::Query descriptionField() { return withKey("direct_invoice.description"); }
    platform::ui::testing::Query amountField() { return withKey("direct_invoice.amount"); }
};

} // namespace

TEST_F(CreateDirectInvoiceTest, TypingIsFilteredAndCutAsItGoes) {
    ui->typeText(amountField(), "12a.5$");
    EXPECT_EQ(ui->find(amountField()).value(), "12.5");
    // Cleared first, or the "12.5" left in the field would use up four of the ten characters.
    ui->replaceText(amountField(), "");
    ui->typeText(amountField(), "12345678901");
    EXPECT_EQ(ui->find(amountField()).value(), "1234567890");
    ui->typeText(descriptionField(), std::string(201, 'x'));
    EXPECT_EQ(ui->find(descriptionField()).value(), std::string(200, 'x'));
    // The description has a limit of 200 but shows no counter for it.
    EXPECT_FALSE(ui->exists(containingText("/200")));
}

TEST_F(CreateDirectInvoiceTest, CreatesInCadByDefaultWithTheDescriptionAsTypedAndOpensTheQrPage) {
    EXPECT_FALSE(ui->find(create()).isEnabled());
    ui->typeText(descriptionField(), "  Hedge trim ");
    ui->typeText(amountField(), "0.125");
    ASSERT_TRUE(ui->find(create()).isEnabled());
    app.server->onData("POST", "/api/direct-invoices", R"({"invoice": {"_id": "inv7"}, "pay_url": "https://pay/x"})");
    // Holding the answer keeps the request in flight, so the disabled button can be observed. It
    // must be set before the tap.
    app.server->hold("POST", "/api/direct-invoices");
    ui->tap(create());
    EXPECT_FALSE(ui->find(create()).isEnabled());
    // A second tap while the first request is running; the count of 1 below proves that it sends
    // nothing.
    ui->tap(create());
    app.server->release("POST", "/api/direct-invoices");
    ui->settle();
    EXPECT_EQ(count("POST", "/api/direct-invoices"), 1);
    // The description goes out with its spaces, although the check for Create ignores them. 0.125
    // is 12.5 cents and is rounded up to 13.
    EXPECT_EQ(body("POST", "/api/direct-invoices"),
              R"({"description":"  Hedge trim ","amount_cents":13,"currency":"CAD"})");
    // The id comes from the server's answer, not from anything typed.
    EXPECT_EQ(path(), std::vector<Route>{Route::directInvoiceQr("inv7")});
}

TEST_F(CreateDirectInvoiceTest, TheChosenCurrencyIsSentAndAFailureStaysAfterALaterSuccess) {
    ui->typeText(descriptionField(), "Tutoring");
    ui->typeText(amountField(), "10");
    ui->pick(withKey("direct_invoice.currency"), "EUR");
    // The last argument makes the error answer a single request; the next one gets the answer
    // registered for success.
    app.server->onError("POST", "/api/direct-invoices", 422, "payouts_missing", "Set up payouts first", 1);
    ui->tap(create());
    EXPECT_TRUE(ui->exists(withText("Set up payouts first")));
    EXPECT_TRUE(ui->find(create()).isEnabled());
    EXPECT_TRUE(path().empty());

    // There is no pay link in this answer: the invoice id is enough to open the QR page.
    app.server->onData("POST", "/api/direct-invoices", R"({"invoice": {"_id": "inv8"}})");
    ui->tap(create());
    EXPECT_EQ(body("POST", "/api/direct-invoices"), R"({"description":"Tutoring","amount_cents":1000,"currency":"EUR"})");
    EXPECT_EQ(path(), std::vector<Route>{Route::directInvoiceQr("inv8")});
    // The form was kept underneath the QR page, so its state is still there on return.
    popToRoot();
    EXPECT_TRUE(ui->exists(withText("Set up payouts first")));
    EXPECT_EQ(ui->find(descriptionField()).value(), "Tutoring");
}
