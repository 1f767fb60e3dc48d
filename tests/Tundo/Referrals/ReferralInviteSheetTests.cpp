// The referral invite sheet: when Send is possible, the hint, the body per
// channel and what a failure leaves.

#include "Tundo/Referrals/ReferralInviteSheet.h"

#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Mounts the sheet with a callback that counts finished sends, then works its picker, text field
// and Send button against a scripted server. The rule for enabling Send is first checked as a
// plain function, then through the button itself. The body posted to this path shows what the
// sheet made of the typed contact.
constexpr const char* invitePath = "/api/referrals/invite";

class ReferralInviteSheetTest : public MoneyScreenTest {
protected:
    // Counts runs of the sheet's callback, which is expected after a successful send and not after
    // a failure.
    int sent = 0;
    void SetUp() override {
        MoneyScreenTest::SetUp();
        show(ReferralInviteSheet([this] { ++sent; }));
        ui->settle();
    }
    bool canSend() { return ui->find(withKey("common.send")).isEnabled(); }
    bool hint() { return ui->exists(withKey("auth.email_invalid")); }
    Element field() { return ui->find(ofKind(ViewKind::textField)); }
    // Replaces the whole text, so one call's input never adds to that of the call before.
    void type(const std::string& text) { ui->replaceText(ofKind(ViewKind::textField), text); }
    void channel(const char* option) { ui->pick(ofKind(ViewKind::picker), option); }
};

} // namespace

TEST(ReferralInviteSheet, SendNeedsAValidAddressAContactOrTheLinkChannel) {
    struct Case {
        bool saving;
        const char* channel;
        const char* contact;
        bool enabled;
    };
    // Outer spaces and line breaks don't spoil an e-mail address, but a last part of one letter
    // does, as in "example.c". SMS takes anything that isn't blank, and the link channel needs no
    // contact. A save in progress turns Send off in both channels tried, even where the contact
    // would do.
    const std::vector<Case> cases = {
        {false, "email", "", false},           {false, "email", "a", false},       {false, "email", " mia@example.com\n", true},
        {false, "email", "mia@example.c", false}, {false, "sms", "   ", false},      {false, "sms", "555", true},
        {false, "link", "", true},             {true, "link", "", false},           {true, "email", "mia@example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReferralInviteSheet::canSend(c.saving, c.channel, c.contact), c.enabled) << c.channel << "|" << c.contact;
}

TEST_F(ReferralInviteSheetTest, EmailIsCheckedWithAHintAndSentAsTheCheckReadIt) {
    EXPECT_EQ(ui->navigation().title, "Invite");
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "Email");
    EXPECT_FALSE(canSend());
    // An empty field turns Send off without the hint; the hint waits for text that isn't an
    // address.
    EXPECT_FALSE(hint());
    EXPECT_EQ(field().keyboardType(), KeyboardType::emailAddress);
    EXPECT_TRUE(field().autocorrectionDisabled());
    ui->typeText(ofKind(ViewKind::textField), "a");
    EXPECT_TRUE(hint());
    EXPECT_FALSE(canSend());
    // The typed spaces and line break pass the check and must be gone from the body below, so the
    // address sent is the one that was checked.
    type("  mia@example.com \n");
    EXPECT_FALSE(hint());
    ASSERT_TRUE(canSend());
    app.server->onData("POST", invitePath, "{}");
    ui->tap(withKey("common.send"));
    EXPECT_EQ(body("POST", invitePath), R"({"channel":"email","invitee_contact":"mia@example.com"})");
    EXPECT_EQ(sent, 1);
}

TEST_F(ReferralInviteSheetTest, SmsNeedsAnyTextAndTheLinkChannelSendsNoContact) {
    channel("SMS");
    EXPECT_TRUE(ui->exists(withKey("referral_invite.phone")));
    EXPECT_EQ(field().keyboardType(), KeyboardType::phonePad);
    EXPECT_TRUE(ui->exists(withKey("+1 555 1234")));
    type("   ");
    EXPECT_FALSE(canSend());
    EXPECT_FALSE(hint());
    // One letter is enough: the sheet checks for blank text, not for the form of a phone number.
    type("x");
    EXPECT_TRUE(canSend());
    EXPECT_FALSE(hint());

    channel("Share link");
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::textField)));
    EXPECT_TRUE(canSend());
    app.server->onData("POST", invitePath, "{}");
    ui->tap(withKey("common.send"));
    // The "x" typed under SMS is still the last input, but it must not travel with the link
    // channel.
    EXPECT_EQ(body("POST", invitePath), R"({"channel":"link"})");
    EXPECT_EQ(sent, 1);
}

TEST_F(ReferralInviteSheetTest, AFailureStaysOpenWithItsMessageUntilTheNext) {
    channel("SMS");
    type("+1 555 0100");
    app.server->onError("POST", invitePath, 429, "rate_limited", "Too many invites", 1);
    // The hold keeps the request in flight, so the button can be checked before the error arrives.
    app.server->hold("POST", invitePath);
    ui->tap(withKey("common.send"));
    EXPECT_FALSE(canSend());
    app.server->release("POST", invitePath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Too many invites")));
    // The failed send gives the button back with the contact still in place, so trying again needs
    // no typing.
    EXPECT_TRUE(canSend());
    EXPECT_EQ(field().value(), "+1 555 0100");
    app.server->onError("POST", invitePath, 400, "bad_phone", "Not a phone number", 1);
    ui->tap(withKey("common.send"));
    // The new attempt removes the old message; the two are never shown side by side.
    EXPECT_FALSE(ui->exists(withText("Too many invites")));
    EXPECT_TRUE(ui->exists(withText("Not a phone number")));
    EXPECT_EQ(sent, 0);
    // For SMS the inner spaces stay as typed.
    EXPECT_EQ(body("POST", invitePath), R"({"channel":"sms","invitee_contact":"+1 555 0100"})");
}
