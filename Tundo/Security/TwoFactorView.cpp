/*
 * Draws the two-factor settings screen and runs its server calls. loadStatus() runs when the form
 * appears, and stateSections() turns the stored state into one of five layouts: loading, load
 * failed, feature turned off, enabled, or not yet set up. Set-up needs two calls in order:
 * beginSetup() stores a URL and a secret, then verifyAndEnable() sends a code with the password
 * and moves the screen to the enabled layout, where regenerate() and disable() are offered. Those
 * four operations share isWorking, so one running call holds back all the action buttons. All five
 * operations report failures through errorMessage, which body() shows below the sections.
 */
#include "Tundo/Security/TwoFactorView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/QRCodeBitmap.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

View footnote(LocalizedString text) { return Text(std::move(text)).font(Font::footnote).foregroundColor(tundoInkSoft()); }

// Decodes the text to UTF-16, walks it by code point and keeps those the predicate accepts, in
// their order and unconverted. fromUTF8 puts U+FFFD in place of malformed bytes, so the predicate
// may be asked about that character. Empty input gives an empty result.
template <class Keep>
std::string filterCodePoints(const std::string& typed, Keep keep) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(typed);
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (keep(c)) out.append(c);
        // A code point outside the Basic Multilingual Plane fills two UTF-16 units, so the step is
        // 1 or 2. A fixed step of 1 would meet such a character twice, since char32At returns the
        // whole pair from either half.
        i += U16_LENGTH(c);
    }
    // toUTF8String appends to its target, so the string has to start empty.
    std::string result;
    out.toUTF8String(result);
    return result;
}

} // namespace

// u_getNumericValue answers for more than 0 to 9: digits of other scripts, fractions and Roman
// numeral characters have a value too, and they pass as typed, without being turned into ASCII
// digits. "123 456" gives "123456" and "12a-4" gives "124".
std::string TwoFactorView::setupCodeDigits(const std::string& typed) {
    return filterCodePoints(typed, [](UChar32 c) { return u_getNumericValue(c) != U_NO_NUMERIC_VALUE; });
}

// Inner spaces stay, unlike in the two other tidying methods: " 123 456 " becomes "123 456". A
// field of blanks becomes empty, which keeps the button in stateSections() disabled.
std::string TwoFactorView::regenerateCodeTrimmed(const std::string& typed) { return std::string(trimmingSpacesAndTabs(typed)); }

// White space goes first, then letters are raised: " ab12 cd34 " becomes "AB12CD34". Other marks,
// such as a hyphen, stay in place.
std::string TwoFactorView::disableCodeCompacted(const std::string& typed) {
    std::string compact = filterCodePoints(typed, [](UChar32 c) { return !u_isUWhiteSpace(c); });
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(compact);
    // The root locale keeps the result independent of the device language; under Turkish rules a
    // typed i would become a dotted capital İ instead of I.
    text.toUpper(icu::Locale::getRoot());
    std::string result;
    text.toUTF8String(result);
    return result;
}

// ---- the five operations --------------------------------------------------------------------

Task<void> TwoFactorView::loadStatus() {
    // Also run by the Retry button. isLoading is the busy flag of this call, and stateSections()
    // tests it first, so while it is set the spinner takes the place of the failure section.
    auto status = co_await screenCall(services->authApi->twoFactorStatus(), {.busy = isLoading, .failure = errorMessage});
    if (!status) {
        // isEnabled still holds its default or an older answer here, so the failure needs a flag
        // of its own. Without it, an account with two-factor on would be offered a new set-up,
        // because isEnabled starts as false.
        statusLoadFailed = true;
        co_return;
    }
    isEnabled = status->enabled;
    // An absent count shows as 0 remaining, and an absent globallyDisabled below reads as false.
    recoveryRemaining = int(status->recoveryCodesRemaining.value_or(0));
    globallyDisabled = status->globallyDisabled.value_or(false);
    // Cleared only once an answer has arrived, so a failed retry brings the failure section back.
    statusLoadFailed = false;
    errorMessage = std::nullopt;
}


Task<void> TwoFactorView::beginSetup() {
    // Two-factor is not on after this call: the method stores the URL and the secret and leaves
    // isEnabled alone. Once both are stored, stateSections() swaps the set-up button for the two
    // steps. On failure nothing is stored and the button remains for another try.
    auto setup = co_await screenCall(services->authApi->twoFactorSetup(),
                                     {.busy = isWorking, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!setup) co_return;
    setupOtpAuthUrl = setup->otpauthUrl;
    setupSecret = setup->secret;
    errorMessage = std::nullopt;
}


Task<void> TwoFactorView::verifyAndEnable() {
    // The code goes first and the password second here, while regenerate() and disable() pass the
    // password first. Both are strings, so the compiler accepts a swap without complaint. The code
    // passes through the same filter that decides whether the button is enabled; the password goes
    // out exactly as typed.
    auto answer = co_await screenCall(services->authApi->twoFactorVerify(setupCodeDigits(*verifyCode), *verifyPassword),
                                      {.busy = isWorking, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // A failed call leaves the code, the password and the set-up secret in place, so the user can
    // correct a field and press again without a second scan.
    if (!answer) co_return;
    isEnabled = true;
    // Has to come before the next line, whose fallback counts this stored list: ten codes without
    // a count from the server give 10 remaining. With neither codes nor a count, the list is empty
    // and the count is 0.
    freshlyIssuedCodes = answer->recoveryCodes.value_or(std::vector<std::string>{});
    recoveryRemaining = int(answer->recoveryCodesRemaining.value_or(std::int64_t(freshlyIssuedCodes->size())));
    statusMessage = L("two_factor.status_now_active", "Two-factor authentication is now active.").resolve();
    // disable() brings the screen back to the set-up layout, which shows step one as long as both
    // values are present. Emptying them here makes that layout start again from its button instead
    // of showing the secret of the earlier set-up.
    setupOtpAuthUrl = std::nullopt;
    setupSecret = std::nullopt;
    verifyCode = std::string();
    verifyPassword = std::string();
    errorMessage = std::nullopt;
}


Task<void> TwoFactorView::regenerate() {
    // The fresh codes replace the list shown so far rather than adding to it, so after two runs in
    // a row just the second set is on screen. The two inputs are emptied after a success; a failed
    // call keeps them as typed.
    auto answer = co_await screenCall(
        services->authApi->twoFactorRegenerateRecoveryCodes(*regeneratePassword, regenerateCodeTrimmed(*regenerateCode)),
        {.busy = isWorking, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    freshlyIssuedCodes = answer->recoveryCodes.value_or(std::vector<std::string>{});
    recoveryRemaining = int(answer->recoveryCodesRemaining.value_or(std::int64_t(freshlyIssuedCodes->size())));
    regeneratePassword = std::string();
    regenerateCode = std::string();
    statusMessage = L("two_factor.status_codes_issued", "New recovery codes issued.").resolve();
    errorMessage = std::nullopt;
}


Task<void> TwoFactorView::disable() {
    // The result counts only as success or failure, so the new state is set by hand below instead
    // of being loaded again.
    if (!co_await screenCall(services->authApi->twoFactorDisable(*disablePassword, disableCodeCompacted(*disableCode)),
                             {.busy = isWorking, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    // Flips stateSections() to the set-up layout. The count and the codes are emptied along with
    // it, since they belonged to the set-up that has just ended.
    isEnabled = false;
    recoveryRemaining = 0;
    freshlyIssuedCodes = std::vector<std::string>{};
    disablePassword = std::string();
    disableCode = std::string();
    statusMessage = L("two_factor.status_disabled", "Two-factor authentication disabled.").resolve();
    errorMessage = std::nullopt;
}


// ---- sections ----------------------------------------------------------------------------------

View TwoFactorView::actionButton(LocalizedString title, bool enabled, std::function<Task<void>()> run, ButtonRole role) {
    // Read once, so the spinner and the disabled state agree within one drawing. While it is set,
    // each visible action button shows a spinner instead of its title, and a tap cannot start a
    // second request.
    const bool working = *isWorking;
    View label = HStack({Spacer(), working ? ProgressView() : Text(std::move(title)), Spacer()});
    // run is captured by copy because the click handler outlives this call.
    return Button(label, [this, run] { runTask(run); }, role).disabled(!enabled || working);
}

// Must be called with both optionals filled; stateSections() checks that first. The double star
// goes through the State and then the optional, with no check of its own.
View TwoFactorView::stepOneSection() {
    const std::string url = **setupOtpAuthUrl;
    std::vector<View> rows;
    // Without a bitmap the image and its hint are both left out, since the hint speaks of a QR
    // code. The URL and the secret below are added either way, so set-up can still be done by
    // hand.
    if (auto bitmap = qrCodeBitmap(url)) {
        // With interpolation off, the scaled squares of the code keep hard edges, and the white
        // padding gives it a light margin even on a dark background. Both help a camera to read
        // it.
        rows.push_back(HStack({Spacer(),
                               BitmapImage(*bitmap)
                                   .interpolation(ImageInterpolation::none)
                                   .resizable()
                                   .frame({.width = 200, .height = 200})
                                   .padding(12)
                                   .background(Color::white)
                                   .accessibilityLabel(L("two_factor.qr_accessibility", "QR code to scan with your authenticator app")),
                               Spacer()}));
        rows.push_back(footnote(L("two_factor.qr_hint",
                                  "Scan this QR code with your authenticator app, or enter the URL or secret below manually.")));
    }
    rows.push_back(Text(L("two_factor.otpauth_url_label", "Otpauth URL")).font(Font::caption).foregroundColor(tundoInkSoft()));
    rows.push_back(Text(url)
                       .font(Font::caption.withDesign(FontDesign::monospaced))
                       .lineLimit(3)
                       .truncationMode(TruncationMode::middle)
                       .textSelection(true));
    rows.push_back(Text(L("two_factor.secret_label", "Secret")).font(Font::caption).foregroundColor(tundoInkSoft()));
    rows.push_back(Text(**setupSecret).font(Font::body.withDesign(FontDesign::monospaced)).textSelection(true));
    return Section(Text(L("two_factor.step1_section", "Step 1 — scan or enter this in your authenticator")), std::move(rows))
        .id(std::string("step1"));
}

// Sections with fields carry ids of their own: as the state changes, a field
// of one section must never take over the place (and the keyboard) of
// another's.
std::vector<View> TwoFactorView::stateSections() {
    // The order of these tests is a rule: while loading or after a failed load, globallyDisabled
    // and isEnabled may hold mere defaults, so they are not looked at. isLoading starts as true,
    // which makes the first drawing show the spinner rather than an offer to set up.
    if (*isLoading) return {Section({HStack({Spacer(), ProgressView(), Spacer()})})};
    if (*statusLoadFailed)
        return {Section({Text(L("two_factor.status_unavailable_title", "Couldn't load your two-factor status")).font(Font::headline),
                         footnote(L("two_factor.status_unavailable_body",
                                    "We couldn't confirm whether two-factor authentication is on. To keep your account safe "
                                    "we won't start a new setup until we can. Please retry.")),
                         Button(L("two_factor.status_retry", "Retry"), [this] { runTask([this] { return loadStatus(); }); })})};
    // Comes before isEnabled, so an account with two-factor on also sees just this notice, without
    // the sections for new codes or for turning it off.
    if (*globallyDisabled)
        return {Section({Text(L("two_factor.unavailable_title", "Two-factor authentication is not available")).font(Font::headline),
                         footnote(L("two_factor.unavailable_body", "This feature is currently turned off by the platform."))})};
    const bool working = *isWorking;
    if (*isEnabled) {
        std::vector<View> sections;
        sections.push_back(Section(
            Text(L("two_factor.status_section", "Status")),
            {Label(L("two_factor.enabled_label", "Two-factor authentication is enabled"), "lock.shield.fill").foregroundColor(tundoSuccess()),
             footnote(L("two_factor.recovery_codes_remaining", "Recovery codes remaining: %lld", *recoveryRemaining))}));
        // Filled by verifyAndEnable() and regenerate() but not by loadStatus(), which brings only
        // the count.
        if (!freshlyIssuedCodes->empty()) {
            std::vector<View> rows;
            for (const auto& code : *freshlyIssuedCodes) rows.push_back(Text(code).font(Font::body.withDesign(FontDesign::monospaced)));
            rows.push_back(footnote(L("two_factor.new_codes_warning",
                                      "Save these — they're shown only once. Each works one time if you lose your authenticator.")));
            sections.push_back(
                Section(Text(L("two_factor.new_codes_section", "Your new recovery codes")), std::move(rows)).id(std::string("new_codes")));
        }
        // Tests the code in the form in which regenerate() sends it: two spaces trim to nothing
        // and keep the button disabled. The password is not trimmed, so one made of spaces counts
        // as filled.
        const bool canRegenerate = !working && !regeneratePassword->empty() && !regenerateCodeTrimmed(*regenerateCode).empty();
        sections.push_back(Section(
            Text(L("two_factor.recovery_codes_section", "Recovery codes")),
            {SecureField(L("two_factor.current_password_label", "Current password"), regeneratePassword.binding())
                 .textContentType(TextContentType::password),
             TextField(L("two_factor.code_label", "Authenticator code"), regenerateCode.binding())
                 .textContentType(TextContentType::oneTimeCode)
                 .autocorrectionDisabled()
                 .textInputAutocapitalization(TextInputAutocapitalization::never),
             actionButton(L("two_factor.generate_new_codes", "Generate new recovery codes"), canRegenerate,
                          [this] { return regenerate(); }),
             footnote(L("two_factor.old_codes_note", "Old codes stop working once new ones are generated.")),
             footnote(L("two_factor.regenerate_needs_authenticator",
                        "A recovery code can't be used here — enter a current authenticator code. Recovery codes only work to "
                        "turn two-factor off."))})
                               .id(std::string("recovery_codes")));
        // No minimum length here, unlike in the set-up step, because the field takes recovery
        // codes as well as authenticator codes. White space alone compacts to nothing and does not
        // count.
        const bool canDisable = !working && !disablePassword->empty() && !disableCodeCompacted(*disableCode).empty();
        sections.push_back(Section(
            Text(L("two_factor.disable_section", "Turn off two-factor authentication")),
            {SecureField(L("two_factor.current_password_label", "Current password"), disablePassword.binding())
                 .textContentType(TextContentType::password),
             TextField(L("two_factor.disable_code_label", "Authenticator or recovery code"), disableCode.binding())
                 .textContentType(TextContentType::oneTimeCode)
                 .autocorrectionDisabled()
                 .textInputAutocapitalization(TextInputAutocapitalization::never),
             actionButton(L("two_factor.disable", "Disable two-factor"), canDisable, [this] { return disable(); },
                          ButtonRole::destructive),
             footnote(L("two_factor.disable_missing_inputs",
                        "Enter your current password AND a fresh authenticator code (or recovery code) to turn off two-factor."))})
                               .id(std::string("disable")));
        return sections;
    }
    std::vector<View> sections{Section({footnote(L("two_factor.setup_intro",
                                                   "Add a second sign-in step using a TOTP authenticator app (Google "
                                                   "Authenticator, 1Password, Authy, etc.)."))})};
    // Both values are required because stepOneSection() dereferences both. With either missing,
    // the layout falls back to the button that calls beginSetup().
    if (setupOtpAuthUrl->has_value() && setupSecret->has_value()) {
        sections.push_back(stepOneSection());
        // Counts after filtering: "123 456" has six and can enable the button, "12a 456" has five
        // and cannot. Longer input passes too; the server decides on it.
        const bool canVerify = !working && !verifyPassword->empty() && characterCount(setupCodeDigits(*verifyCode)) >= 6;
        sections.push_back(Section(
            Text(L("two_factor.step2_section", "Step 2 — enter the 6-digit code")),
            {SecureField(L("two_factor.current_password", "Current password"), verifyPassword.binding())
                 .textContentType(TextContentType::password),
             TextField(LKey("123 456"), verifyCode.binding())
                 .keyboardType(KeyboardType::numberPad)
                 .textContentType(TextContentType::oneTimeCode),
             actionButton(L("two_factor.verify_enable", "Verify & enable"), canVerify, [this] { return verifyAndEnable(); })})
                               .id(std::string("step2")));
    } else {
        sections.push_back(Section({actionButton(L("two_factor.setup", "Set up two-factor"), !working, [this] { return beginSetup(); })}));
    }
    return sections;
}

View TwoFactorView::body() {
    std::vector<View> sections = stateSections();
    // Passed as a function, not as a finished section: building the section dereferences the
    // optional, which must not happen while it is empty.
    sections.push_back(when(statusMessage->has_value(), [this] {
        return Section({Label(Text(**statusMessage), SystemImage("checkmark.circle.fill"))
                            .foregroundColor(tundoSuccess())
                            .accessibilityElement(AccessibilityChildBehavior::combine)});
    }));
    sections.push_back(when(errorMessage->has_value(), [this] {
        return Section({Label(Text(**errorMessage), SystemImage("exclamationmark.triangle.fill"))
                            .foregroundColor(tundoError())
                            .accessibilityElement(AccessibilityChildBehavior::combine)});
    }));
    // The status load hangs on the form and not on a section, because the load itself replaces the
    // sections.
    View form = Form(std::move(sections))
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
                    .background(tundoSurfaceVariant())
                    .task([this] { return loadStatus(); })
                    .onChange(*statusMessage,
                              [](const std::optional<std::string>&, const std::optional<std::string>& now) {
                                  if (now) postAccessibilityAnnouncement(*now);
                              })
                    .onChange(*errorMessage, [](const std::optional<std::string>&, const std::optional<std::string>& now) {
                        // Successful calls reset the message to empty; that change is not
                        // announced.
                        if (now) postAccessibilityAnnouncement(*now);
                    });
    return tundoToolbar(tundoDismissKeyboardOnScroll(form), L("two_factor.title", "Two-factor"));
}

} // namespace tundo
