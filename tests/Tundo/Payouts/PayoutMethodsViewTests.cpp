// The payout methods screen: rows, the default and remove actions with their
// reloads, failures; the automatic payout settings with the minimum's checks;
// and the add sheet's requests.

#include "Tundo/Payouts/PayoutMethodsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The same path answers the GET that loads the list and the POST that adds a method, so tests tell
// the two apart by HTTP verb.
constexpr const char* listPath = "/api/users/me/payout-methods";
// Automatic payout settings are read from the user object at this path but saved to the separate
// settings path below, so counting GETs here counts settings reads.
constexpr const char* mePath = "/api/users/me";
constexpr const char* settingsPath = "/api/users/me/payout-settings";

// The constructor gives the settings read an empty answer, which shows as cadence Off, so a test
// that ignores automatic payouts needs to register just the list. Answers for the first load must
// be in place before show(), and ui stays null until show() has run.
class PayoutMethodsViewTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    PayoutMethodsViewTest() { me(R"({})"); }

    // Takes the bare JSON array and wraps it in the envelope. Calling it again after show()
    // changes what the next reload receives, and tests use that to play a server whose data
    // changed after an action.
    void methods(const std::string& json) { app.server->onData("GET", listPath, R"({"payout_methods": )" + json + "}"); }
    // The argument is the value of payout_settings alone, so a case can pass null as well as an
    // object.
    void me(const std::string& payoutSettings) {
        app.server->onData("GET", mePath, R"({"user": {"id": "u1", "payout_settings": )" + payoutSettings + "}}");
    }
    // Settling lets the first list load and settings read finish, so request counts start at one
    // of each when a test begins to act.
    void show() {
        ui = app.show(NavigationStack(PayoutMethodsView{}), {390, 2000});
        ui->settle();
    }
    // The first load is included: 1 means nothing has reloaded since show(), 2 means one reload.
    int loads() { return app.server->count("GET", listPath); }
};

} // namespace

// A name that is present wins even when it is empty, so the fallback depends on the name being
// absent, not blank. Without a name each word of the type gets a capital and the rest is lowered:
// "PAYPAL account" becomes "Paypal Account". With neither, the title is an em dash.
TEST(PayoutMethodTexts, TitleIsTheNameElseTheCapitalisedTypeElseADash) {
    struct Case {
        const char* json;
        const char* title;
    };
    const Case cases[] = {
        {R"({"name": "RBC chequing", "type": "bank"})", "RBC chequing"},
        {R"({"name": "", "type": "bank"})", ""},
        {R"({"type": "etransfer"})", "Etransfer"},
        {R"({"type": "PAYPAL account"})", "Paypal Account"},
        {R"({})", "\u2014"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PayoutMethodsView::methodTitle(TundoCoders::decode<PayoutMethod>(c.json)), c.title) << c.json;
}

// Outer spaces are ignored, a comma is read as the decimal point, and the whole remaining text
// must be one finite number. So "1,000" becomes 1.000, which is 1, while "1,000.00" would hold two
// points and gives nothing. No range or rounding applies at this stage: -3, 1000 and 10.004 come
// back as they are, and the limits are tested with saving further down.
TEST(PayoutMethodTexts, TheMinimumReadsACommaAsThePointAndNothingElse) {
    struct Case {
        const char* text;
        // Empty stands for text that is refused, which keeps it distinct from any number, zero
        // included.
        std::optional<double> value;
    };
    const Case cases[] = {
        {"25", 25},        {" 25 ", 25},      {"12,5", 12.5},       {"1,000", 1},     {"10,000", 10},
        {"1,000.00", {}},  {"$25", {}},       {"", {}},             {"  ", {}},       {"+12", 12},
        {"-3", -3},        {"1e3", 1000},     {"inf", {}},          {"nan", {}},      {"10.004", 10.004},
    };
    for (const auto& c : cases) EXPECT_EQ(PayoutMethodsView::parseMinimum(c.text), c.value) << "'" << c.text << "'";
}

// An empty array and a missing key must look the same. The missing key is the case to guard,
// because it must not be taken for a failed load, hence the check that no retry button appears.
TEST_F(PayoutMethodsViewTest, AnEmptyOrAbsentListSaysSo) {
    for (const char* data : {R"({"payout_methods": []})", R"({})"}) {
        app.server->onData("GET", listPath, data);
        show();
        EXPECT_TRUE(ui->exists(withKey("payout_no_methods"))) << data;
        EXPECT_FALSE(ui->exists(withKey("common.retry")));
    }
}

TEST_F(PayoutMethodsViewTest, AFailedFirstLoadShowsTheErrorTwiceAndStillReadsTheSettings) {
    // The trailing 1 limits the error to a single answer, so the retry further down reaches the
    // list registered by then.
    app.server->onError("GET", listPath, 500, "server_error", "Could not load", 1);
    me(R"({"auto_payout": "weekly", "auto_payout_min": 50})");
    show();
    // With no rows on screen the text appears in two places. The exact count matters, since a
    // failed action on a filled list shows its text once.
    EXPECT_EQ(ui->count(withText("Could not load")), 2u);
    // The settings read does not depend on the list. The minimum row on the next line proves the
    // answer was also applied, because that row is hidden while the cadence is Off.
    EXPECT_EQ(app.server->count("GET", mePath), 1);
    EXPECT_TRUE(ui->exists(withKey("payout_minimum_amount")));

    // This must be registered before the tap, since the retry sends its request at once.
    methods(R"([{"id": "m1", "type": "bank", "name": "RBC"}])");
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Could not load")));
    EXPECT_TRUE(ui->exists(withText("RBC")));
}

TEST_F(PayoutMethodsViewTest, RowsShowTheKindTheMaskedDetailsAndTheDefaultBadge) {
    // The four rows cover the three known kinds and one unknown type, "interac", which is not the
    // same as "etransfer". Row "a" alone is the default and has masked details.
    methods(R"([{"id": "a", "type": "bank", "name": "RBC", "details_masked": "****1234", "is_default": true},
                {"id": "b", "type": "paypal", "name": "Mia PayPal"},
                {"id": "c", "type": "etransfer", "name": "Interac"},
                {"id": "d", "type": "interac", "name": "Other kind"}])");
    show();
    EXPECT_TRUE(ui->exists(withText("****1234")));
    // Two rows carry the bank symbol: the real bank account and the unknown "interac" type, which
    // falls back to the bank's symbol and label. The label count of 2 below has the same cause.
    EXPECT_EQ(ui->count(withSystemImage("building.columns")), 2u);
    EXPECT_EQ(ui->count(withSystemImage("p.circle.fill")), 1u);
    EXPECT_EQ(ui->count(withSystemImage("envelope.circle.fill")), 1u);
    EXPECT_EQ(ui->count(withLabel("Bank account")), 2u);
    EXPECT_TRUE(ui->exists(withLabel("PayPal")));
    EXPECT_TRUE(ui->exists(withLabel("E-Transfer")));
    EXPECT_EQ(ui->count(withKey("common_default")), 1u);
    // The default row has no Default action, as there is nothing to change. On other rows Delete
    // comes first, and a full swipe is expected to lead to the removal dialog.
    EXPECT_EQ(ui->swipeActions(withText("RBC")), (std::vector<std::string>{"Delete"}));
    EXPECT_EQ(ui->swipeActions(withText("Mia PayPal")), (std::vector<std::string>{"Delete", "Default"}));
}

TEST_F(PayoutMethodsViewTest, MakingADefaultSendsItsIdAndReloadsTheListAndTheSettings) {
    // The slash in the id is deliberate test data: put into the path unescaped it would split into
    // two segments, so the request has to carry b%2F1.
    methods(R"([{"id": "b/1", "type": "bank", "name": "RBC"}])");
    app.server->onData("POST", "/api/users/me/payout-methods/*/default", R"({})");
    show();
    ui->chooseSwipeAction(withText("RBC"), "Default");
    EXPECT_EQ(app.server->count("POST", "/api/users/me/payout-methods/b%2F1/default"), 1);
    EXPECT_EQ(loads(), 2);
    // The settings are read again along with the list, so both counts go from 1 to 2.
    EXPECT_EQ(app.server->count("GET", mePath), 2);
}

TEST_F(PayoutMethodsViewTest, AFailedDefaultChangeKeepsTheRowAndShowsTheMessage) {
    methods(R"([{"id": "b", "type": "bank", "name": "RBC"}])");
    app.server->onError("POST", "/api/users/me/payout-methods/b/default", 409, "conflict", "Not verified");
    show();
    ui->chooseSwipeAction(withText("RBC"), "Default");
    // Once, not twice, because the row is still there and the list is not empty.
    EXPECT_EQ(ui->count(withText("Not verified")), 1u);
    EXPECT_TRUE(ui->exists(withText("RBC")));
    // A refused change leaves the server's data as it was, and no reload follows.
    EXPECT_EQ(loads(), 1);

    // A later successful load removes the text.
    app.server->onData("POST", "/api/users/me/payout-methods/b/default", R"({})");
    // The success answer registered above replaces the 409. The action then reloads the list, and
    // that successful load is what takes the old message away.
    ui->chooseSwipeAction(withText("RBC"), "Default");
    EXPECT_FALSE(ui->exists(withText("Not verified")));
}

TEST_F(PayoutMethodsViewTest, RemovingAsksFirstThenDeletesAndReloads) {
    methods(R"([{"id": "a", "type": "paypal", "name": "Mia PayPal"}])");
    app.server->onData("DELETE", "/api/users/me/payout-methods/a", R"({})");
    show();
    // The full swipe must open the confirmation and send nothing by itself; the DELETE count after
    // Cancel proves it.
    ASSERT_TRUE(ui->fullSwipe(withText("Mia PayPal")));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Remove payout method?");
    EXPECT_EQ(dialog->message, "You'll no longer be able to receive payouts to this destination until you add it again.");
    ui->chooseAlertAction("Cancel");
    EXPECT_FALSE(ui->alert());
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/payout-methods/a"), 0);

    ui->fullSwipe(withText("Mia PayPal"));
    // The list answer changes while the dialog is open, before the confirmation, so the reload
    // after the DELETE finds an empty list. Registered later, it would miss that reload.
    methods("[]");
    ui->chooseAlertAction("Delete");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/payout-methods/a"), 1);
    EXPECT_FALSE(ui->alert());
    EXPECT_TRUE(ui->exists(withKey("payout_no_methods")));
}

TEST_F(PayoutMethodsViewTest, WhileARemovalRunsAnotherCannotStart) {
    methods(R"([{"id": "a", "type": "paypal", "name": "Mia PayPal"}, {"id": "b", "type": "bank", "name": "RBC"}])");
    app.server->onData("DELETE", "/api/users/me/payout-methods/*", R"({})");
    // Holding the answer keeps the first removal in flight for as long as the test needs, so the
    // second attempt surely overlaps it.
    app.server->hold("DELETE", "/api/users/me/payout-methods/*");
    show();
    ui->fullSwipe(withText("Mia PayPal"));
    ui->chooseAlertAction("Delete");
    ui->fullSwipe(withText("RBC"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    // The second row's dialog may still open during a removal; what blocks a parallel DELETE is
    // its disabled first action.
    EXPECT_FALSE(dialog->actions.front().enabled);
    ui->chooseAlertAction("Cancel");
    // After the release the running removal ends and the block is lifted. The list answer still
    // holds both methods, so the RBC row is there for the next swipe.
    app.server->release("DELETE", "/api/users/me/payout-methods/*");
    ui->settle();
    EXPECT_EQ(app.server->requestsTo("DELETE", "/api/users/me/payout-methods/*").size(), 1u);
    // Once it has ended, the next one runs.
    ui->fullSwipe(withText("RBC"));
    ui->chooseAlertAction("Delete");
    ui->settle();
    // Checks the id as well as the count, so the second removal is known to be for "b" and not a
    // repeat of "a".
    EXPECT_EQ(app.server->requestsTo("DELETE", "/api/users/me/payout-methods/b").size(), 1u);
}

TEST_F(PayoutMethodsViewTest, AMethodWithoutAnIdIsNeverSent) {
    // The row is shown although it lacks an id, and both actions can still be chosen, so the guard
    // has to sit where the request would be made.
    methods(R"([{"type": "bank", "name": "RBC"}])");
    show();
    ui->fullSwipe(withText("RBC"));
    ui->chooseAlertAction("Delete");
    ui->chooseSwipeAction(withText("RBC"), "Default");
    EXPECT_TRUE(app.server->requestsTo("DELETE", "/api/users/me/payout-methods/*").empty());
    EXPECT_TRUE(app.server->requestsTo("POST", "/api/users/me/payout-methods/*/default").empty());
    // Since nothing was sent, nothing is reloaded either.
    EXPECT_EQ(loads(), 1);
}

// ---- automatic payouts ---------------------------------------------------------

TEST_F(PayoutMethodsViewTest, StoredSettingsFillTheSection) {
    struct Case {
        const char* settings;
        const char* cadence;
        std::optional<std::string> minimum;  // absent: the row is hidden
    };
    // A missing cadence means Off whether the settings are null or hold just a minimum, and the
    // stored 20 stays hidden. A stored 50 is shown with two decimals, and a cadence without a
    // minimum shows an empty field.
    const Case cases[] = {
        {R"(null)", "Off", std::nullopt},
        {R"({"auto_payout_min": 20})", "Off", std::nullopt},
        {R"({"auto_payout": "weekly", "auto_payout_min": 50})", "Weekly", "50.00"},
        {R"({"auto_payout": "monthly"})", "Monthly", ""},
    };
    // The default method is there so that the warning about a missing destination stays away in
    // every case, including the two with a cadence set.
    methods(R"([{"id": "a", "type": "bank", "name": "RBC", "is_default": true}])");
    for (const auto& c : cases) {
        me(c.settings);
        show();
        EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), c.cadence) << c.settings;
        EXPECT_EQ(ui->exists(withKey("payout_minimum_amount")), c.minimum.has_value()) << c.settings;
        // "50.00" is the key by which the field is found, not its content: the monthly case finds
        // the same field and expects an empty value.
        if (c.minimum) EXPECT_EQ(ui->find(withKey("50.00")).value(), *c.minimum) << c.settings;
        EXPECT_FALSE(ui->exists(withKey("payout_auto_payout_no_destination"))) << c.settings;
        EXPECT_TRUE(ui->exists(withKey("payout_auto_payout_info")));
    }
}

TEST_F(PayoutMethodsViewTest, SavingChecksTheMinimumOnlyWhenTheCadenceIsOn) {
    struct Case {
        const char* cadence;
        const char* typed;
        std::optional<std::string> sent;  // absent: refused with the message
    };
    // Both limits are inclusive: 10 and 100000 pass, 9.99 and 100000.01 do not. The comma rule
    // shows at the edges: "10,000" is read as 10 and goes out as "10.00", while "1,000" is read as
    // 1 and is refused as too small. Amounts are sent as strings with two decimals, so 10.004
    // becomes "10.00".
    const Case cases[] = {
        {"Weekly", "10", R"({"auto_payout":"weekly","auto_payout_min":"10.00"})"},
        {"Weekly", "100000", R"({"auto_payout":"weekly","auto_payout_min":"100000.00"})"},
        {"Weekly", " 25 ", R"({"auto_payout":"weekly","auto_payout_min":"25.00"})"},
        {"Weekly", "12,5", R"({"auto_payout":"weekly","auto_payout_min":"12.50"})"},
        {"Weekly", "10,000", R"({"auto_payout":"weekly","auto_payout_min":"10.00"})"},
        {"Weekly", "10.004", R"({"auto_payout":"weekly","auto_payout_min":"10.00"})"},
        {"Weekly", "9.99", std::nullopt},
        {"Weekly", "100000.01", std::nullopt},
        {"Weekly", "1,000", std::nullopt},
        {"Weekly", "$25", std::nullopt},
        {"Weekly", "", std::nullopt},
        {"Weekly", "nan", std::nullopt},
    };
    app.server->onData("POST", settingsPath, R"({})");
    methods("[]");
    show();
    for (const auto& c : cases) {
        // Clearing per case makes the counts below belong to this case alone; without it a refused
        // case would still see an earlier case's POST.
        app.server->clearRequests();
        ui->pick(withKey("payout_cadence"), c.cadence);
        ui->replaceText(withKey("50.00"), c.typed);
        ui->tap(withIdentifier("payout.save_settings"));
        if (c.sent) {
            // An assertion that stops the test, because the next line dereferences the last
            // request's body and needs one to exist.
            ASSERT_EQ(app.server->count("POST", settingsPath), 1) << c.typed;
            EXPECT_EQ(*app.server->last("POST", settingsPath).body, *c.sent) << c.typed;
            // The colour is checked with the text, as the result of a save is told by both: the
            // success colour here, the error colour for a refusal.
            EXPECT_EQ(ui->find(withText("Auto-payout settings saved.")).foregroundStyle(), ShapeStyle(tundoSuccess()));
        } else {
            EXPECT_EQ(app.server->count("POST", settingsPath), 0) << c.typed;
            EXPECT_EQ(ui->find(withText("Enter a payout minimum between $10 and $100,000.")).foregroundStyle(), ShapeStyle(tundoError())) << c.typed;
        }
    }

    // Off sends the cadence alone, whatever the field held.
    app.server->clearRequests();
    // The field last held "nan", which was refused under Weekly. Off skips the check, so the save
    // goes through and the body has no minimum key at all.
    ui->pick(withKey("payout_cadence"), "Off");
    ui->tap(withIdentifier("payout.save_settings"));
    EXPECT_EQ(*app.server->last("POST", settingsPath).body, R"({"auto_payout":"off"})");
}

TEST_F(PayoutMethodsViewTest, AnUnknownStoredCadenceIsSentBackUnchanged) {
    // "daily" is a stored value that the screen does not offer by that name. It still counts as
    // switched on, so the minimum row shows, and with an empty list so does the destination
    // warning.
    me(R"({"auto_payout": "daily", "auto_payout_min": 30})");
    methods("[]");
    app.server->onData("POST", settingsPath, R"({})");
    show();
    EXPECT_TRUE(ui->exists(withKey("payout_minimum_amount")));
    EXPECT_TRUE(ui->exists(withKey("payout_auto_payout_no_destination")));
    ui->tap(withIdentifier("payout.save_settings"));
    // Saving without touching the picker must not turn the stored cadence into Off or another
    // choice. The minimum still gets its usual form, 30 becoming "30.00".
    EXPECT_EQ(*app.server->last("POST", settingsPath).body, R"({"auto_payout":"daily","auto_payout_min":"30.00"})");
}

TEST_F(PayoutMethodsViewTest, TheNoDestinationWarningFollowsTheDefaultMethod) {
    me(R"({"auto_payout": "weekly", "auto_payout_min": 50})");
    // A method exists but none is the default, which is enough for the warning: it looks for a
    // default, not for a filled list.
    methods(R"([{"id": "a", "type": "bank", "name": "RBC"}])");
    app.server->onData("POST", "/api/users/me/payout-methods/a/default", R"({})");
    show();
    EXPECT_TRUE(ui->exists(withKey("payout_auto_payout_no_destination")));
    // Only the reloaded list says that the method is now the default, so this answer must be ready
    // before the action starts.
    methods(R"([{"id": "a", "type": "bank", "name": "RBC", "is_default": true}])");
    ui->chooseSwipeAction(withText("RBC"), "Default");
    EXPECT_FALSE(ui->exists(withKey("payout_auto_payout_no_destination")));
}

TEST_F(PayoutMethodsViewTest, AFailedSettingsReadDisablesSavingUntilRetrySucceeds) {
    methods("[]");
    // Fails one read, after which the empty settings from the fixture's constructor answer again
    // and let the retry succeed.
    app.server->onError("GET", mePath, 503, "server_error", "Settings unavailable", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Settings unavailable")));
    // Until the stored settings are known, both the button and the picker are disabled, so a save
    // cannot overwrite values that were not read.
    EXPECT_FALSE(ui->find(withIdentifier("payout.save_settings")).isEnabled());
    EXPECT_FALSE(ui->find(ofKind(ViewKind::picker)).isEnabled());
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Settings unavailable")));
    EXPECT_TRUE(ui->find(withIdentifier("payout.save_settings")).isEnabled());
    // The list had loaded, so this retry repeats the settings read and leaves the list alone.
    EXPECT_EQ(loads(), 1);
}

TEST_F(PayoutMethodsViewTest, AFailedSaveShowsItsTextAndTwoQuickTapsSendOnce) {
    methods("[]");
    // With the fixture's empty settings the cadence is Off, so no minimum check stands between the
    // tap and the request.
    app.server->onError("POST", settingsPath, 400, "invalid", "Cadence not allowed");
    // The held answer keeps the first save running while the second tap arrives. Without it the
    // first could finish in between, and two requests would be correct.
    app.server->hold("POST", settingsPath);
    show();
    ui->tap(withIdentifier("payout.save_settings"));
    ui->tap(withIdentifier("payout.save_settings"));
    EXPECT_EQ(app.server->count("POST", settingsPath), 1);
    app.server->release("POST", settingsPath);
    ui->settle();
    EXPECT_EQ(ui->find(withText("Cadence not allowed")).foregroundStyle(), ShapeStyle(tundoError()));
}

// ---- the add sheet ---------------------------------------------------------------

class AddPayoutMethodTest : public PayoutMethodsViewTest {
protected:
    // Runs after the base constructor, so the settings already have an answer. Each test starts
    // with the sheet open over an empty list that was loaded once; a failure test replaces the
    // success answer for the POST.
    void SetUp() override {
        methods("[]");
        app.server->onData("POST", listPath, R"({"payout_method_id": "pm_new", "saved": true})");
        show();
        ui->tap(withLabel("Add payout method"));
    }
    bool addEnabled() { return ui->find(withKey("common_add")).isEnabled(); }
    // Dereferences the body of the last POST, so call it after a request has been sent.
    std::string sentBody() { return *app.server->last("POST", listPath).body; }
    // Replaces whole field contents, so it can be called again in one test with another number.
    void fillBank(const std::string& number) {
        ui->replaceText(withKey("payout_methods.bank_name"), "RBC");
        ui->replaceText(withKey("payout_methods.account_holder"), "Mia Chen");
        ui->replaceText(withKey("payouts.account_number"), number);
    }
};

TEST_F(AddPayoutMethodTest, ABankAccountNeedsANameAHolderAndFourDigits) {
    // The screen beneath has a cadence picker of its own, so the search is limited to the top
    // layer. Bank account is the kind chosen when the sheet opens.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "Bank account");
    EXPECT_FALSE(addEnabled());
    // Name and holder are filled here too, so the three digits alone keep the button disabled; a
    // fourth enables it.
    fillBank("123");
    EXPECT_FALSE(addEnabled());
    fillBank("1234");
    EXPECT_TRUE(addEnabled());
    ui->replaceText(withKey("payout_methods.account_holder"), " ");
    EXPECT_TRUE(addEnabled());  // a space counts as filled
    ui->replaceText(withKey("payout_methods.account_holder"), "");
    EXPECT_FALSE(addEnabled());
}

TEST_F(AddPayoutMethodTest, TheAccountNumberKeepsOnlyNumbersUpToThirtyFour) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // Filtering comes as the user types: dashes, spaces and letters drop out, and 40 digits are
    // cut to 34. The last case rules out a filter for ASCII 0 to 9, which would leave nothing.
    const Case cases[] = {
        {"12-34 56ab", "123456"},
        {std::string(40, '7'), std::string(34, '7')},
        {"\u0661\u0662\u0663\u0664", "\u0661\u0662\u0663\u0664"},  // Arabic-Indic digits are numbers too
    };
    for (const auto& c : cases) {
        ui->replaceText(withKey("payouts.account_number"), c.typed);
        EXPECT_EQ(ui->find(withKey("payouts.account_number")).value(), c.kept) << c.typed;
    }
    EXPECT_EQ(ui->find(withKey("payouts.account_number")).keyboardType(), KeyboardType::numberPad);
}

TEST_F(AddPayoutMethodTest, ABankAccountIsSentAsTypedAndTheScreenReloads) {
    // The leading zeros would be lost if the number were ever handled as an integer, so the body
    // must carry it as a string.
    fillBank("00123456");
    ui->tap(withKey("common_add"));
    EXPECT_EQ(sentBody(), R"({"type":"bank","bank_name":"RBC","account_number":"00123456","account_holder_name":"Mia Chen"})");
    // No presentation left means the sheet has closed itself after the success.
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(loads(), 2);
}

TEST_F(AddPayoutMethodTest, OnlyTheChosenKindIsSentWithTheAddressAsTyped) {
    // The bank fields are filled first on purpose: their values must not leak into the PayPal
    // request after the switch.
    fillBank("1234");
    ui->pick(withKey("payout_methods.type"), "PayPal");
    EXPECT_FALSE(ui->exists(withKey("payout_methods.bank_name")));
    // A one-letter ending after the last dot is not accepted as an address, so the button stays
    // disabled.
    ui->typeText(withKey("payout_methods.paypal_email"), "mia@example.c");
    EXPECT_FALSE(addEnabled());
    // Outer spaces do not block the button, and the body below carries them unchanged.
    ui->replaceText(withKey("payout_methods.paypal_email"), " mia@example.com ");
    EXPECT_TRUE(addEnabled());
    auto field = ui->find(withKey("payout_methods.paypal_email"));
    EXPECT_EQ(field.keyboardType(), KeyboardType::emailAddress);
    EXPECT_TRUE(field.autocorrectionDisabled());
    EXPECT_EQ(field.autocapitalization(), TextInputAutocapitalization::never);
    ui->tap(withKey("common_add"));
    EXPECT_EQ(sentBody(), R"({"type":"paypal","paypal_email":" mia@example.com "})");
}

TEST_F(AddPayoutMethodTest, AnETransferSendsItsAddressUnderEmail) {
    ui->pick(withKey("payout_methods.type"), "E-Transfer");
    ui->typeText(withKey("payout_methods.etransfer_email"), "mia@example.com");
    ui->tap(withKey("common_add"));
    // The key is plain "email", unlike "paypal_email" for PayPal, although the field on screen has
    // its own e-transfer key.
    EXPECT_EQ(sentBody(), R"({"type":"etransfer","email":"mia@example.com"})");
}

TEST_F(AddPayoutMethodTest, AFailureKeepsTheSheetAndItsValues) {
    // Takes the place of the success answer from SetUp, so it must come before the tap.
    app.server->onError("POST", listPath, 400, "invalid", "Bank not supported");
    fillBank("1234");
    ui->tap(withKey("common_add"));
    EXPECT_TRUE(ui->exists(withText("Bank not supported")));
    EXPECT_FALSE(ui->presentations().empty());
    ui->replaceText(withKey("payouts.account_number"), "12345");
    // Editing a field does not clear the message, and the button stays enabled, so the user can
    // correct the value and send again.
    EXPECT_TRUE(ui->exists(withText("Bank not supported")));
    EXPECT_TRUE(addEnabled());
    EXPECT_EQ(loads(), 1);
}

TEST_F(AddPayoutMethodTest, CancelSendsNothing) {
    fillBank("1234");
    ui->tap(withKey("common_cancel"));
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(app.server->count("POST", listPath), 0);
    // A new presentation starts afresh.
    ui->tap(withLabel("Add payout method"));
    // The first presentation held "RBC" here, so an empty value shows that the cancelled input was
    // not kept.
    EXPECT_EQ(ui->find(withKey("payout_methods.bank_name")).value(), "");
}
