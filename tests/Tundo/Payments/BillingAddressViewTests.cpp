// The billing address screen: what it reads, what it sends, and how it
// fails.

#include "Tundo/Payments/BillingAddressView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* savePath = "/api/users/me/billing-address";

// A save that works goes back to the first screen, so the tests read the navigation depth: 1 while
// the form is open, 0 after it has left.
class BillingAddressViewTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    // Saving succeeds unless a test scripts otherwise. The user answer is left to each test and
    // must be set before show(), which loads it.
    void SetUp() override { app.server->onData("POST", savePath, R"({"ok": true})"); }
    void user(const std::string& userJson) { app.server->onData("GET", "/api/users/me", R"({"user": )" + userJson + "}"); }
    // Pushed, so that leaving it can be seen.
    void show() {
        ui = app.show(NavigationStack(VStack({NavigationLink(1, Text("Open"))})
                                          .navigationDestination<int>([](const int&) { return View(BillingAddressView{}); })));
        ui->tap(withText("Open"));
    }
    std::string value(const char* key) { return ui->find(withKey(key)).value(); }
    bool saveEnabled() { return ui->find(withKey("common.save")).isEnabled(); }
    void fill(const char* key, const char* text) { ui->replaceText(withKey(key), text); }
};

} // namespace

TEST_F(BillingAddressViewTest, TheStoredAddressFillsTheFieldsAsItComes) {
    // line2 and state are missing and country is null, and the test checks that a missing line2
    // and a null country both give an empty field. The spaces around line1 stay, since trimming
    // belongs to saving.
    user(R"({"id": "u1", "billing_address": {"line1": " 1 Main St ", "city": "Halifax", "postal_code": "B3H", "country": null}})");
    show();
    EXPECT_EQ(value("billing.line1"), " 1 Main St ");
    EXPECT_EQ(value("billing.line2"), "");
    EXPECT_EQ(value("billing.city"), "Halifax");
    EXPECT_EQ(value("billing.postal_code"), "B3H");
    EXPECT_EQ(value("billing.country"), "");
    // Save is enabled although the country is empty. Completeness is checked when Save is tapped,
    // not by disabling the button.
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(ui->find(withKey("billing.postal_code")).textContentType(), TextContentType::postalCode);
}

TEST_F(BillingAddressViewTest, AUserWithoutAnAddressGetsAnEmptyEditableForm) {
    user(R"({"id": "u1"})");
    show();
    EXPECT_EQ(value("billing.line1"), "");
    // Having no address yet is a normal state and must not be mistaken for a failed load.
    EXPECT_FALSE(ui->exists(withKey("billing.load_error")));
    EXPECT_TRUE(saveEnabled());
}

TEST_F(BillingAddressViewTest, ASaveSendsTheTrimmedAddressAndLeaves) {
    user(R"({"id": "u1"})");
    show();
    fill("billing.line1", "  1 Main St ");
    // Only spaces, so nothing is left after trimming and the line2 key is missing from the body
    // below.
    fill("billing.line2", "   ");
    fill("billing.city", "Halifax\n");
    fill("billing.state", "NS");
    fill("billing.postal_code", "B3H 1A1");
    fill("billing.country", " Canada");
    ui->tap(withKey("common.save"));
    // Each value is trimmed at both ends, line breaks included: "Halifax\n" is sent as "Halifax".
    // The space inside "B3H 1A1" stays.
    EXPECT_EQ(*app.server->last("POST", savePath).body,
              R"({"line1":"1 Main St","city":"Halifax","state":"NS","postal_code":"B3H 1A1","country":"Canada"})");
    EXPECT_EQ(ui->navigation().depth, 0u);
}

TEST_F(BillingAddressViewTest, AMissingRequiredPartIsRefusedWithoutARequest) {
    // The city holds only spaces, which count as missing once trimmed, so the save is refused.
    user(R"({"billing_address": {"line1": "1 Main St", "city": "   ", "state": "NS", "postal_code": "B3H", "country": "CA"}})");
    show();
    fill("billing.line2", " Unit 4 ");
    ui->tap(withKey("common.save"));
    EXPECT_TRUE(ui->exists(withText("All fields except Line 2 are required.")));
    EXPECT_EQ(app.server->count("POST", savePath), 0);
    EXPECT_EQ(value("billing.line2"), " Unit 4 ");  // the fields keep what was typed

    // A valid save that fails replaces the message; one that succeeds leaves.
    fill("billing.city", "Halifax");
    // The error serves one request. The save after it gets the success scripted in SetUp.
    app.server->onError("POST", savePath, 400, "invalid", "Unknown province", 1);
    ui->tap(withKey("common.save"));
    EXPECT_FALSE(ui->exists(withText("All fields except Line 2 are required.")));
    EXPECT_TRUE(ui->exists(withText("Unknown province")));
    // A refused save keeps the form open, so the user can correct it and try again.
    EXPECT_EQ(ui->navigation().depth, 1u);
    // line2 is part of the body this time, trimmed to "Unit 4" although the field still shows the
    // typed spaces.
    EXPECT_EQ(*app.server->last("POST", savePath).body,
              R"({"line1":"1 Main St","line2":"Unit 4","city":"Halifax","state":"NS","postal_code":"B3H","country":"CA"})");
    ui->tap(withKey("common.save"));
    EXPECT_EQ(ui->navigation().depth, 0u);
}

TEST_F(BillingAddressViewTest, WhileSavingTheFieldsAndSaveAreDisabled) {
    user(R"({"billing_address": {"line1": "1 Main St", "city": "Halifax", "state": "NS", "postal_code": "B3H", "country": "CA"}})");
    show();
    // The hold comes after show() and before the tap, so the disabled state can be seen while the
    // request is pending.
    app.server->hold("POST", savePath);
    ui->tap(withKey("common.save"));
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(ui->find(withKey("billing.city")).isEnabled());
    app.server->release("POST", savePath);
    // The screen leaves only after it has handled the released answer, so the depth is checked
    // after settling.
    ui->settle();
    EXPECT_EQ(ui->navigation().depth, 0u);
}

TEST_F(BillingAddressViewTest, AFailedLoadOffersRetryAndNeverTheForm) {
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    // A form shown here would be blank even for a user who has a stored address, so neither the
    // fields nor an enabled Save may appear.
    EXPECT_FALSE(ui->exists(withKey("billing.line1")));
    EXPECT_FALSE(saveEnabled());
    // The single error is used up by now, so the retry receives this user.
    user(R"({"id": "u1"})");
    // Holding the second load makes the state in between visible: the spinner is up and the old
    // message is already gone.
    app.server->hold("GET", "/api/users/me");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withText("Profile unavailable")));
    app.server->release("GET", "/api/users/me");
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("billing.line1")));
}
