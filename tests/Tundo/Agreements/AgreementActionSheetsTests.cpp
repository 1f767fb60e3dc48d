// The sheets of the agreement actions: extension, tip, refund, no-show,
// live location, shared address and damage claim.

#include "Tundo/Agreements/ClaimSheet.h"
#include "Tundo/Agreements/ExtensionRequestSheet.h"
#include "Tundo/Agreements/LiveLocationSheet.h"
#include "Tundo/Agreements/NoShowSheet.h"
#include "Tundo/Agreements/RefundSheet.h"
#include "Tundo/Agreements/ShareAddressSheet.h"
#include "Tundo/Agreements/TipSheet.h"

#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/FakePaymentService.h"
#include "tests/Tundo/Support/SheetHost.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

struct SheetScreen {
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    explicit SheetScreen(std::function<View()> make, const std::function<void(AppHarness&)>& prepare = {}) {
        app.signIn();
        if (prepare) prepare(app);
        ui = app.show(SheetHost(std::move(make)), {390, 3000});
        ui->settle();
    }
    bool isOpen() { return ui->exists(withText("sheet open")); }
    std::string lastBody(const std::string& method, const std::string& path) { return app.server->last(method, path).body.value_or(""); }
};

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

} // namespace

// ---- extension request ---------------------------------------------------------

TEST(ExtensionRequestSheet, RequestNeedsFifteenWholeMinutesAndAPositiveAmountUnlessHourly) {
    struct Case {
        bool hourly;
        std::string minutes, amount;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {false, "15", "10", true},  {false, "14", "10", false},  {false, " 15", "10", false}, {false, "15 ", "10", false},
        {false, "1 5", "10", false}, {false, "+15", "10", true},  {false, "015", "10", true},  {false, "-20", "10", false},
        {false, "99999999999999999999", "10", false}, {false, "15", "0", false}, {false, "15", "-5", false},
        {false, "15", "abc", false}, {true, "30", "", true},      {true, "", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensionRequestSheet::canRequest(false, c.hourly, c.minutes, c.amount), c.enabled)
            << c.hourly << "|" << c.minutes << "|" << c.amount;
    EXPECT_FALSE(ExtensionRequestSheet::canRequest(true, true, "30", ""));
}

TEST(ExtensionRequestSheet, SendsTheRequestAndClosesOrKeepsTheInputOnRefusal) {
    SheetScreen s([] { return View(ExtensionRequestSheet("a1", false)); });
    const std::string path = "/api/agreements/a1/extension/request";
    s.ui->typeText(withKey("agreement_ext.added_minutes"), "+15");
    s.ui->typeText(withKey("agreement_ext.added_amount"), "12,50");
    s.app.server->onError("POST", path, 409, "conflict", "An extension is already pending", 1);
    s.ui->tap(withText("Request"));
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("An extension is already pending")));
    EXPECT_TRUE(s.ui->find(withText("Request")).isEnabled());
    EXPECT_EQ(s.lastBody("POST", path), R"({"added_minutes":15,"added_amount":12.5})");

    s.ui->typeText(withKey("agreement_ext.why"), "  ");
    s.app.server->onData("POST", path, "{}");
    s.ui->tap(withText("Request"));
    s.ui->settle();
    EXPECT_EQ(s.lastBody("POST", path), R"({"added_minutes":15,"added_amount":12.5,"note":"  "})");
    EXPECT_FALSE(s.isOpen());
}

TEST(ExtensionRequestSheet, HourlyWorkAsksNoAmountAndSendsZero) {
    SheetScreen s([] { return View(ExtensionRequestSheet("a1", true)); });
    EXPECT_FALSE(s.ui->exists(withKey("agreement_ext.added_amount")));
    s.ui->typeText(withKey("agreement_ext.added_minutes"), "30");
    s.ui->replaceText(withKey("agreement_ext.why"), repeated("x", 2100));
    EXPECT_EQ(s.ui->find(withKey("agreement_ext.why")).value().size(), 2000u);
    s.app.server->onData("POST", "/api/agreements/a1/extension/request", "{}");
    s.ui->tap(withText("Request"));
    s.ui->settle();
    EXPECT_EQ(s.lastBody("POST", "/api/agreements/a1/extension/request"),
              R"({"added_minutes":30,"added_amount":0,"note":")" + repeated("x", 2000) + "\"}");
    EXPECT_FALSE(s.isOpen());
}

// ---- tip -------------------------------------------------------------------------

class TipSheetTest : public ::testing::Test {
protected:
    PaymentServiceScope payments;
    std::unique_ptr<SheetScreen> s;
    const std::string intentPath = "/api/payments/agreement/a1/tip/intent";

    void SetUp() override {
        s = std::make_unique<SheetScreen>([] { return View(TipSheet("a1", "EUR")); });
        s->app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})");
    }
    void pay() {
        s->ui->typeText(withKey("payment_sheet.card_number"), "4242424242424242");
        s->ui->typeText(withKey("payment_sheet.expiry"), "12/30");
        s->ui->typeText(withKey("payment_sheet.cvc"), "123");
        s->ui->tap(withKey("payment_sheet.pay"));
    }
};

TEST_F(TipSheetTest, TipNeedsAPositiveAmount) {
    auto tip = withText("Tip");
    EXPECT_TRUE(s->ui->exists(withText("EUR")));
    for (const char* amount : {"", "0", "-3", "abc"}) {
        s->ui->replaceText(withKey("direct_invoice.amount"), amount);
        EXPECT_FALSE(s->ui->find(tip).isEnabled()) << amount;
    }
    s->ui->replaceText(withKey("direct_invoice.amount"), "5");
    EXPECT_TRUE(s->ui->find(tip).isEnabled());
}

TEST_F(TipSheetTest, AnIntentWithoutClientSecretCannotBePaid) {
    s->app.server->onData("POST", intentPath, R"({"payment_intent_id": "pi_1"})");
    s->ui->typeText(withKey("direct_invoice.amount"), "2,5");
    s->ui->tap(withText("Tip"));
    s->ui->settle();
    EXPECT_EQ(s->lastBody("POST", intentPath), R"({"amount":2.5,"currency":"EUR"})");
    EXPECT_TRUE(s->ui->exists(withText("Stripe is not available right now.")));
    EXPECT_FALSE(s->ui->exists(withKey("payment_sheet.card_number")));

    s->app.server->onError("POST", intentPath, 500, "server_error", "Tips are paused");
    s->ui->tap(withText("Tip"));
    s->ui->settle();
    EXPECT_TRUE(s->ui->exists(withText("Tips are paused")));
    EXPECT_FALSE(s->ui->exists(withText("Stripe is not available right now.")));
}

TEST_F(TipSheetTest, TheCardPaymentDecidesWhetherTheSheetCloses) {
    s->app.server->onData("POST", intentPath, R"({"client_secret": "pi_1_secret", "payment_intent_id": "pi_1", "total": 500})");
    s->ui->typeText(withKey("direct_invoice.amount"), "5");
    s->ui->tap(withText("Tip"));
    s->ui->settle();
    ASSERT_TRUE(s->ui->exists(withKey("payment_sheet.card_number")));
    s->ui->tap(withKey("payment_sheet.cancel"));
    EXPECT_TRUE(s->isOpen());
    EXPECT_FALSE(s->ui->exists(withKey("agreement.error_stripe_unavailable")));
    EXPECT_EQ(s->ui->find(withKey("direct_invoice.amount")).value(), "5");

    payments->nextResult = platform::PaymentSheetResult::failed("Your card was declined.");
    s->ui->tap(withText("Tip"));
    s->ui->settle();
    pay();
    EXPECT_TRUE(s->ui->exists(withText("Your card was declined.")));
    EXPECT_TRUE(s->isOpen());
    EXPECT_EQ(s->ui->find(withKey("direct_invoice.amount")).value(), "5");

    payments->nextResult = platform::PaymentSheetResult::completed();
    s->ui->tap(withText("Tip"));
    s->ui->settle();
    pay();
    EXPECT_FALSE(s->isOpen());
    EXPECT_EQ(s->app.server->count("POST", intentPath), 3);
}

// ---- refund and no-show ------------------------------------------------------------

TEST(RefundSheet, TheReasonCountsTrimmedButTravelsAsTyped) {
    SheetScreen s([] { return View(RefundSheet("a1")); });
    auto submit = withText("Submit");
    const std::string path = "/api/agreements/a1/request-refund";
    for (const std::string& reason : {std::string("123456789"), repeated(" ", 12) + "123456789"}) {
        s.ui->replaceText(withKey("refund.reason_placeholder"), reason);
        EXPECT_FALSE(s.ui->find(submit).isEnabled()) << reason;
    }
    s.ui->replaceText(withKey("refund.reason_placeholder"), repeated("y", 2100));
    EXPECT_EQ(s.ui->find(withKey("refund.reason_placeholder")).value().size(), 2000u);
    s.ui->replaceText(withKey("refund.reason_placeholder"), "  0123456789  ");
    s.app.server->onError("POST", path, 400, "refund_window", "The refund window has closed", 1);
    s.ui->tap(submit);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("The refund window has closed")));
    EXPECT_EQ(s.lastBody("POST", path), R"({"reason":"  0123456789  "})");

    s.app.server->onData("POST", path, R"({"error": "Already refunded"})");
    s.ui->tap(submit);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Already refunded")));
    EXPECT_TRUE(s.ui->exists(withText("The refund window has closed"))) << "a failure's text stays in the result state";
    EXPECT_FALSE(s.ui->exists(withKey("refund.reason_placeholder")));
    EXPECT_FALSE(s.ui->exists(submit));
    s.ui->tap(withText("Close"));
    EXPECT_FALSE(s.isOpen());
}

TEST(RefundSheet, TheResultLineReadsTheAnswer) {
    struct Case {
        std::string answer, text;
    };
    for (const Case& c : std::vector<Case>{{R"({"dispute_status": "open", "error": "ignored"})", "Dispute opened."},
                                           {R"({"error": "Not eligible"})", "Not eligible"},
                                           {R"({})", "Refund request received."}}) {
        SheetScreen s([] { return View(RefundSheet("a1")); });
        s.app.server->onData("POST", "/api/agreements/a1/request-refund", c.answer);
        s.ui->typeText(withKey("refund.reason_placeholder"), "The job was never done");
        s.ui->tap(withText("Submit"));
        s.ui->settle();
        EXPECT_TRUE(s.ui->exists(withText(c.text))) << c.answer;
        EXPECT_TRUE(s.isOpen());
    }
}

TEST(NoShowSheet, ReportsTheChosenPartyAndCloses) {
    for (const char* choice : {"", "The client"}) {
        SheetScreen s([] { return View(NoShowSheet("a1")); });
        const std::string path = "/api/agreements/a1/no_show";
        if (*choice) s.ui->pick(withKey("no_show.who"), choice);
        s.app.server->onError("POST", path, 409, "too_early", "Too early to report", 1);
        s.ui->tap(withText("Report"));
        s.ui->settle();
        EXPECT_TRUE(s.ui->exists(withText("Too early to report")));
        EXPECT_TRUE(s.isOpen());
        s.app.server->onData("POST", path, "{}");
        s.ui->tap(withText("Report"));
        s.ui->settle();
        EXPECT_EQ(s.lastBody("POST", path), *choice ? R"({"who":"requester"})" : R"({"who":"helper"})");
        EXPECT_FALSE(s.isOpen());
    }
}

// ---- live location ------------------------------------------------------------------

TEST(LiveLocationSheet, TheMapLinkCarriesFullPrecision) {
    EXPECT_EQ(LiveLocationSheet::mapsLink(45.5017, -73.5673), "https://maps.apple.com/?ll=45.5017,-73.5673");
    EXPECT_EQ(LiveLocationSheet::mapsLink(45, 0.1234567891), "https://maps.apple.com/?ll=45.0,0.1234567891");
}

TEST(LiveLocationSheet, ShowsThePositionOrWhyThereIsNone) {
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    const std::string path = "/api/agreements/a1/live-location";
    SheetScreen s([] { return View(LiveLocationSheet("a1")); },
                  [&](AppHarness& app) {
                      app.server->hold("GET", path);
                      app.server->onData("GET", path,
                                         R"({"available": true, "lat": 45.5017, "lng": -73.5673, "display_name": "Sam",
                                             "updated_at": "2026-06-15T11:58:00.250Z"})");
                  });
    EXPECT_TRUE(s.ui->exists(ofKind(ViewKind::progress)));
    s.app.server->release("GET", path);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Sam")));
    EXPECT_TRUE(s.ui->exists(withText("Lat: 45.50170")));
    EXPECT_TRUE(s.ui->exists(withText("Lng: -73.56730")));
    EXPECT_EQ(s.ui->find(withKey("live_location.updated")).text(),
              "Updated: " + platform::formatDate(platform::localDateTime(2026, 6, 15, 11, 58, 0), platform::DateStyle::shortStyle,
                                                 platform::DateStyle::shortStyle));
    EXPECT_TRUE(s.ui->exists(containingText("Updated: 6/15/26, 11:58")));
    s.ui->tap(withText("Open in Maps"));
    EXPECT_EQ(s.ui->openedURLs(), (std::vector<std::string>{"https://maps.apple.com/?ll=45.5017,-73.5673"}));

    // A failed refresh keeps the position and adds the error below it.
    s.app.server->onError("GET", path, 503, "server_error", "Location service down", 1);
    s.ui->tap(withLabel("Refresh location"));
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Lat: 45.50170")));
    EXPECT_TRUE(s.ui->exists(withText("Location service down")));

    // A later answer replaces the position; the old error stays.
    s.app.server->onData("GET", path, R"({"available": false, "reason": "Sharing is off"})");
    s.app.server->hold("GET", path);
    s.ui->tap(withLabel("Refresh location"));
    EXPECT_TRUE(s.ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(s.ui->exists(withText("Lat: 45.50170")));
    s.app.server->release("GET", path);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Sharing is off")));
    EXPECT_TRUE(s.ui->exists(withText("Location service down")));

    s.app.server->onData("GET", path, R"({"available": true, "display_name": "Sam", "updated_at": "yesterday"})");
    s.ui->tap(withLabel("Refresh location"));
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Updated: yesterday")));
    EXPECT_FALSE(s.ui->exists(containingText("Lat:")));
    EXPECT_FALSE(s.ui->exists(withText("Open in Maps")));

    s.app.server->onData("GET", path, R"({})");
    s.ui->tap(withLabel("Refresh location"));
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Live location not available.")));
    s.ui->tap(withText("Close"));
    EXPECT_FALSE(s.isOpen());
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST(LiveLocationSheet, ARefreshDuringALoadShowsOnlyTheNewerOutcome) {
    const std::string path = "/api/agreements/a1/live-location";
    SheetScreen s([] { return View(LiveLocationSheet("a1")); },
                  [&](AppHarness& app) {
                      app.server->onData("GET", path, R"({"available": true, "display_name": "Sam"})");
                      app.server->hold("GET", path);
                  });
    s.ui->tap(withLabel("Refresh location"));
    EXPECT_TRUE(s.ui->exists(ofKind(ViewKind::progress)));
    s.app.server->release("GET", path);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Sam")));
    EXPECT_FALSE(s.ui->exists(containingText("cancel")));
}

// ---- shared address -------------------------------------------------------------------

TEST(ShareAddressSheet, FiveTypedCharactersAreEnoughAndNothingIsTrimmed) {
    SheetScreen s([] { return View(ShareAddressSheet("a1")); });
    const std::string path = "/api/agreements/a1/share-address";
    auto share = withText("Share");
    s.ui->typeText(withKey("share_address.placeholder"), "    ");
    EXPECT_FALSE(s.ui->find(share).isEnabled());
    s.ui->typeText(withKey("share_address.placeholder"), " ");
    EXPECT_TRUE(s.ui->find(share).isEnabled());

    s.ui->replaceText(withKey("share_address.placeholder"), repeated("a", 250));
    EXPECT_EQ(s.ui->find(withKey("share_address.placeholder")).value(), repeated("a", 200));
    s.app.server->onError("POST", path, 422, "invalid", "Address not recognised", 1);
    s.ui->tap(share);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("Address not recognised")));
    EXPECT_TRUE(s.isOpen());
    s.app.server->onData("POST", path, "{}");
    s.ui->tap(share);
    s.ui->settle();
    EXPECT_EQ(s.lastBody("POST", path), R"({"exact_address":")" + repeated("a", 200) + "\"}");
    EXPECT_EQ(s.app.server->count("POST", path), 2);
    EXPECT_FALSE(s.isOpen());
}

// ---- damage claim -----------------------------------------------------------------------

TEST(ClaimSheet, TheAmountTravelsInCentsRoundedHalfAwayFromZero) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> cents;
    };
    for (const Case& c : std::vector<Case>{{"12.345", 1235},
                                           {"12.344", 1234},
                                           {"0.005", 1},
                                           {"1.005", 100},
                                           {"1 234,50", 123450},
                                           {"0", std::nullopt},
                                           {"-4", std::nullopt},
                                           {"abc", std::nullopt},
                                           {"99999999999999999999", std::nullopt}})
        EXPECT_EQ(ClaimSheet::claimCents(c.text), c.cents) << c.text;
}

TEST(ClaimSheet, FilingNeedsAnAmountAndTenCharactersThenConfirmsBeforeClosing) {
    SheetScreen s([] { return View(ClaimSheet("a1", "CAD")); });
    auto file = withText("File claim");
    EXPECT_TRUE(s.ui->exists(withText("CAD")));
    s.ui->typeText(withKey("agreement.claim_amount_placeholder"), "12.345");
    auto editor = ofKind(ViewKind::textField).nth(1);
    s.ui->typeText(editor, "   123456789   ");
    EXPECT_FALSE(s.ui->find(file).isEnabled());
    s.ui->replaceText(editor, "\n123456789");
    EXPECT_TRUE(s.ui->find(file).isEnabled()) << "a line break counts";
    s.ui->replaceText(editor, repeated("z", 2100));
    EXPECT_EQ(s.ui->find(editor).value().size(), 2000u);
    s.ui->replaceText(editor, "  The fence was damaged  ");

    s.app.server->onError("POST", "/api/claims", 409, "duplicate", "A claim is already open", 1);
    s.ui->tap(file);
    s.ui->settle();
    EXPECT_TRUE(s.ui->exists(withText("A claim is already open")));

    s.app.server->onData("POST", "/api/claims", "{}");
    s.ui->tap(file);
    s.ui->settle();
    EXPECT_EQ(s.lastBody("POST", "/api/claims"),
              R"({"agreement_id":"a1","amount_cents":"1235","description":"The fence was damaged"})");
    EXPECT_TRUE(s.ui->exists(withText("Claim filed. Our team will review it shortly.")));
    EXPECT_FALSE(s.ui->find(file).isEnabled());
    s.ui->advance(799ms);
    EXPECT_TRUE(s.isOpen());
    s.ui->advance(1ms);
    EXPECT_FALSE(s.isOpen());
}
