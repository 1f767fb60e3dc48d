// Two-factor settings: what the status shows, the set-up with its QR code,
// the recovery codes, turning it off, and how typed codes are tidied.

#include "Tundo/Security/TwoFactorView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* statusPath = "/api/auth/2fa/status";

std::unique_ptr<ScreenDriver> showTwoFactor(AppHarness& app, const std::string& status) {
    app.signIn();
    app.server->onData("GET", statusPath, status);
    auto ui = app.showInStack(TwoFactorView{}, {390, 3000});
    ui->settle();
    return ui;
}

} // namespace

TEST(TwoFactorView, TypedCodesAreTidiedByTheirOwnRules) {
    EXPECT_EQ(TwoFactorView::setupCodeDigits(" 12 34-56\n"), "123456");
    EXPECT_EQ(TwoFactorView::setupCodeDigits("١٢٣abc"), "١٢٣");
    EXPECT_EQ(TwoFactorView::regenerateCodeTrimmed(" \t123 456\u00a0 "), "123 456");
    EXPECT_EQ(TwoFactorView::regenerateCodeTrimmed("123\n"), "123\n");
    EXPECT_EQ(TwoFactorView::disableCodeCompacted(" abcd-\n efgh\t\u2028"), "ABCD-EFGH");
    EXPECT_EQ(TwoFactorView::disableCodeCompacted("  \n"), "");
}

TEST(TwoFactorView, TheStatusDecidesWhichSectionsShow) {
    struct Case {
        std::string status;
        std::vector<std::string> shownKeys;
        std::vector<std::string> hiddenKeys;
    };
    const std::vector<Case> cases = {
        {R"({"enabled": true, "globally_disabled": true})", {"two_factor.unavailable_title"},
         {"two_factor.disable_section", "two_factor.setup"}},
        {R"({"enabled": true})", {"two_factor.enabled_label", "two_factor.recovery_codes_section", "two_factor.disable_section"},
         {"two_factor.new_codes_section", "two_factor.setup"}},
        {R"({"enabled": false, "recovery_codes_remaining": 3})", {"two_factor.setup_intro", "two_factor.setup"},
         {"two_factor.status_section"}},
    };
    for (const auto& c : cases) {
        AppHarness app;
        auto ui = showTwoFactor(app, c.status);
        for (const auto& key : c.shownKeys) EXPECT_TRUE(ui->exists(withKey(key))) << c.status << " " << key;
        for (const auto& key : c.hiddenKeys) EXPECT_FALSE(ui->exists(withKey(key))) << c.status << " " << key;
    }
    AppHarness app;
    auto ui = showTwoFactor(app, R"({"enabled": true})");
    EXPECT_TRUE(ui->exists(withText("Recovery codes remaining: 0")));
}

TEST(TwoFactorView, SettingUpShowsTheQRCodeAndEnablesWithTheCodesDigits) {
    AppHarness app;
    auto ui = showTwoFactor(app, R"({"enabled": false})");
    app.server->onData("POST", "/api/auth/2fa/setup",
                       R"({"secret": "JBSWY3DPEHPK3PXP", "otpauth_url": "otpauth://totp/Tundo:mia?secret=JBSWY3DPEHPK3PXP",
                           "issuer": "Tundo Issuer", "account": "mia@example.com"})");
    ui->tap(withText("Set up two-factor"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("otpauth://totp/Tundo:mia?secret=JBSWY3DPEHPK3PXP")));
    EXPECT_TRUE(ui->exists(withText("JBSWY3DPEHPK3PXP")));
    EXPECT_TRUE(ui->exists(withLabel("QR code to scan with your authenticator app")));
    // Scaled up without smoothing, so the modules stay sharp.
    std::vector<ImageInterpolation> scaling;
    for (const auto& c : ui->drawList())
        if (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::bitmap) scaling.push_back(c.interpolation);
    EXPECT_EQ(scaling, std::vector<ImageInterpolation>{ImageInterpolation::none});
    EXPECT_FALSE(ui->exists(containingText("Tundo Issuer")));
    EXPECT_FALSE(ui->exists(containingText("mia@example.com")));

    ui->typeText(withKey("two_factor.current_password"), "   ");
    ui->typeText(withKey("123 456"), "12 345");
    EXPECT_FALSE(ui->find(withText("Verify & enable")).isEnabled());
    ui->typeText(withKey("123 456"), "-6");
    EXPECT_TRUE(ui->find(withText("Verify & enable")).isEnabled());

    app.server->onData("POST", "/api/auth/2fa/verify", R"({"enabled": true, "recovery_codes": ["AAAA-1111", "BBBB-2222"]})");
    ui->tap(withText("Verify & enable"));
    ui->settle();
    EXPECT_EQ(app.server->last("POST", "/api/auth/2fa/verify").body, R"({"code":"123456","password":"   "})");
    EXPECT_TRUE(ui->exists(withText("AAAA-1111")));
    EXPECT_TRUE(ui->exists(withText("Recovery codes remaining: 2")));
    EXPECT_TRUE(ui->exists(withText("Two-factor authentication is now active.")));
    EXPECT_FALSE(ui->exists(withText("JBSWY3DPEHPK3PXP")));
    EXPECT_EQ(ui->announcements().back(), "Two-factor authentication is now active.");
    // The code field went with the set-up; what is typed next must not land
    // in a field of the recovery-codes section the user never chose.
    EXPECT_FALSE(ui->find(withKey("two_factor.code_label")).isFocused());
}

TEST(TwoFactorView, AFailedStatusLoadHidesTheSetUpUntilRetrySucceeds) {
    AppHarness app;
    auto ui = showTwoFactor(app, R"({"enabled": false})");
    app.server->onData("POST", "/api/auth/2fa/setup", R"({"secret": "S3CRET", "otpauth_url": "otpauth://totp/x"})");
    ui->tap(withText("Set up two-factor"));
    ui->settle();
    app.server->onError("GET", statusPath, 503, "server_error", "Status is down", 1);
    ui->host().setRoot(View());  // leave and come back
    ui->settle();
    ui->host().setRoot(NavigationStack(View(TwoFactorView{})));
    ui->settle();
    // A new screen starts afresh, so only the failure shows.
    EXPECT_TRUE(ui->exists(withText("Couldn't load your two-factor status")));
    EXPECT_TRUE(ui->exists(withText("Status is down")));
    EXPECT_FALSE(ui->exists(withText("S3CRET")));
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Set up two-factor")));
    EXPECT_FALSE(ui->exists(withText("Status is down")));
}

TEST(TwoFactorView, RegeneratingAndTurningOffSendTheirTidiedCodes) {
    AppHarness app;
    auto ui = showTwoFactor(app, R"({"enabled": true, "recovery_codes_remaining": 5})");
    ui->typeText(withKey("two_factor.current_password_label").nth(0), "pw");
    ui->typeText(withKey("two_factor.code_label"), "   ");
    EXPECT_FALSE(ui->find(withText("Generate new recovery codes")).isEnabled());
    ui->typeText(withKey("two_factor.code_label"), "123456 ");

    app.server->onError("POST", "/api/auth/2fa/regenerate-recovery-codes", 400, "invalid_code", "That code is not valid", 1);
    ui->tap(withText("Generate new recovery codes"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("That code is not valid")));
    EXPECT_EQ(ui->find(withKey("two_factor.code_label")).value(), "   123456 ");

    app.server->onData("POST", "/api/auth/2fa/regenerate-recovery-codes",
                       R"({"recovery_codes": ["C1", "C2", "C3"], "recovery_codes_remaining": 10})");
    ui->tap(withText("Generate new recovery codes"));
    ui->settle();
    EXPECT_EQ(app.server->last("POST", "/api/auth/2fa/regenerate-recovery-codes").body, R"({"password":"pw","code":"123456"})");
    EXPECT_TRUE(ui->exists(withText("C3")));
    EXPECT_TRUE(ui->exists(withText("Recovery codes remaining: 10")));
    EXPECT_TRUE(ui->exists(withText("New recovery codes issued.")));
    EXPECT_FALSE(ui->exists(withText("That code is not valid")));

    ui->typeText(withKey("two_factor.current_password_label").nth(1), "pw");
    ui->typeText(withKey("two_factor.disable_code_label"), " abcd-efgh\n");
    app.server->onData("POST", "/api/auth/2fa/disable", R"({"enabled": false})");
    ui->tap(withText("Disable two-factor"));
    ui->settle();
    EXPECT_EQ(app.server->last("POST", "/api/auth/2fa/disable").body, R"({"password":"pw","code":"ABCD-EFGH"})");
    EXPECT_TRUE(ui->exists(withText("Set up two-factor")));
    EXPECT_TRUE(ui->exists(withText("Two-factor authentication disabled.")));
    EXPECT_FALSE(ui->exists(withText("C3")));
}
