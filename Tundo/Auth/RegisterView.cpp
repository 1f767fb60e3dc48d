/*
 * Builds the registration form and sends it. The section methods bind their fields to the window's
 * stored draft or to the screen's own state, and body() puts them together with the error row and
 * the button. The button runs submit(), which checks the input, sends one request and then asks
 * the session whether the sign-in took hold. Edits of the postal code and the location button
 * start the home-area lookup, whose neighbourhood id submit() includes.
 */
#include "Tundo/Auth/RegisterView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/People/OneShotLocation.h"
#include "Tundo/Components/BrandComponents.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

#include <unicode/ucurr.h>
#include <unicode/ustring.h>

namespace tundo {

using namespace platform::ui;

namespace {

std::string trimmed(const std::string& text) { return std::string(trimmingWhitespaceAndNewlines(text)); }

// A section of the form on the cream rows, under the brand's header.
View brandSection(const LocalizedString& header, std::vector<View> rows) {
    // The rows were passed by value, so their backgrounds are set on this function's own vector
    // before it is moved into the section.
    for (auto& row : rows) row = row.listRowBackground(View(BrandColor::brandCream));
    return Section(brandSectionHeader(header.resolve()), std::move(rows));
}

View hint(const LocalizedString& text) { return Text(text).font(Font::caption).foregroundStyle(BrandColor::brandInk.opacity(0.7)); }

} // namespace

// Gives the picker its choices in this order. "CAD" has to stay in the list: it is the draft's
// default and the value clearDraft() restores, and the picker's selection is matched against these
// codes. The list is built once, so the reference stays valid.
const std::vector<std::string>& RegisterView::supportedCurrencyCodes() {
    static const std::vector<std::string> codes{"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};
    return codes;
}

std::string RegisterView::currencyChoiceLabel(const std::string& code) {
    // The code stands in for the name until a conversion succeeds, so a code that is not three
    // characters long, or a failing ICU call, still gives a usable label: "AB" becomes "AB — AB".
    std::string name = code;
    // Three code units and a terminating zero, as ICU expects a null-terminated ISO code.
    UChar isoCode[4] = {0, 0, 0, 0};
    if (code.size() == 3) {
        u_charsToUChars(code.c_str(), isoCode, 3);
        UErrorCode status = U_ZERO_ERROR;
        UBool isChoiceFormat = false;
        int32_t length = 0;
        const std::string locale = platform::currentLocale();
        // The returned text belongs to ICU and must not be freed; it is copied into a string of
        // our own below.
        const UChar* localized = ucurr_getName(isoCode, locale.c_str(), UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
        // ICU answers with the code itself when the locale has no name.
        if (U_SUCCESS(status) && localized && length > 0) {
            // One UTF-16 unit needs at most three bytes in UTF-8 (a surrogate pair takes four for
            // its two units), so this size always suffices. For "Euro", length 4 gives 13 bytes,
            // including one for the terminator.
            std::string utf8(std::size_t(length) * 3 + 1, '\0');
            int32_t written = 0;
            UErrorCode convert = U_ZERO_ERROR;
            u_strToUTF8(utf8.data(), int32_t(utf8.size()), &written, localized, length, &convert);
            if (U_SUCCESS(convert)) {
                // Cuts the buffer to the bytes really written, 4 of the 13 for "Euro"; otherwise
                // the label would end in null characters.
                utf8.resize(std::size_t(written));
                name = utf8;
            }
        }
    }
    return code + " \u2014 " + name;
}

// An empty address passes so that an untouched form shows no warning. Callers that need an address
// must check for that themselves, as submit() does first.
bool RegisterView::emailValid(const std::string& email) {
    const std::string address = trimmed(email);
    return address.empty() || isValidEmailFormat(address);
}

void RegisterView::clearDraft() {
    // Lists the stored text fields by hand, so a text field newly added to the draft has to be
    // added here too, or it would outlive the registration.
    for (auto* text : {&email, &username, &firstName, &lastName, &city, &region, &country, &referralCode, &hourlyRateText, &postalCode})
        *text = std::string();
    // These two return to the defaults given where they are declared, not to an empty value.
    preferredCurrency = std::string("CAD");
    isHelper = false;
}

// Runs the checks in a fixed order and stops at the first that fails, so one message shows at a
// time: required fields, then the address, then the helper's rate. No request is sent until all of
// them pass.
platform::Task<void> RegisterView::submit() {
    // The trimmed copies are used for both the check and the request, so a name of spaces alone
    // counts as missing and "  Ann " is sent as "Ann". The password is left exactly as typed.
    const std::string mail = trimmed(*email), user = trimmed(*username), first = trimmed(*firstName),
                      last = trimmed(*lastName), town = trimmed(*city), area = trimmed(*region);
    if (mail.empty() || password->empty() || user.empty() || first.empty() || last.empty() || town.empty() || area.empty()) {
        state = FormState::error(L("register.error_required_fields",
                                   "First name, last name, email, password, username, city, and region are required")
                                     .resolve());
        co_return;
    }
    // An empty address has already been turned away above, so only a malformed one is caught here.
    if (!emailValid(*email)) {
        state = FormState::error(L("auth.email_invalid", "Please enter a valid email address").resolve());
        co_return;
    }
    const bool helper = *isHelper;
    // Stays empty for someone who is not a helper, even if the draft still holds a rate typed
    // before the toggle was switched off.
    std::optional<double> rate;
    if (helper) {
        rate = parseAmount(*hourlyRateText);
        // Rejects text that is no amount as well as zero and negative amounts: "0" parses but
        // fails the second test.
        if (!rate || *rate <= 0) {
            state = FormState::error(L("register.error_helper_rate", "Helpers must set an hourly rate").resolve());
            co_return;
        }
    }
    // Replaces any earlier error and shows the button as loading; each way out below sets another
    // state, which ends the loading.
    state = FormState::loading();
    // Country and referral code are optional: empty text is sent as no value, other text as typed,
    // without trimming.
    const std::string countryText = *country, referral = *referralCode;
    RegisterRequest request{mail,
                            *password,
                            user,
                            first,
                            last,
                            town,
                            area,
                            *preferredCurrency,
                            countryText.empty() ? std::nullopt : std::optional<std::string>(countryText),
                            *resolvedNeighborhoodId,
                            referral.empty() ? std::nullopt : std::optional<std::string>(referral),
                            helper,
                            rate};
    auto app = services.shared();
    std::optional<std::string> failure;
    // With carryOn a cancelled call also comes back here without a result, so the state leaves
    // loading in that case too.
    if (!co_await screenCall(app->authApi->register_(std::move(request)), {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        // The draft is kept, so the user can correct the input or try again without typing it all
        // once more.
        state = FormState::failed(failure);
        co_return;
    }
    app->sessionManager->markLoggedIn();
    // The flag is read back rather than assumed: the server may have accepted the request without
    // a session having come of it.
    if (*app->sessionManager->isLoggedIn) {
        // Cleared only once the session exists. In the other branch the draft stays in the form
        // beside the message.
        clearDraft();
        state = FormState::idle();
    } else {
        state = FormState::error(L("register.error_no_session",
                                   "We couldn't start a session. If you already have an account with this email, "
                                   "please sign in or reset your password.")
                                     .resolve());
    }
}

// The bindings write straight to the window's storage, so each edit is part of the draft at once,
// with no separate save.
View RegisterView::nameSection() {
    return brandSection(L("register.name_section", "Name"),
                        {TextField(L("profile.edit.first_name", "First name"), firstName.binding())
                             .textContentType(TextContentType::givenName)
                             .textInputAutocapitalization(TextInputAutocapitalization::words),
                         TextField(L("profile.edit.last_name", "Last name"), lastName.binding())
                             .textContentType(TextContentType::familyName)
                             .textInputAutocapitalization(TextInputAutocapitalization::words)});
}

View RegisterView::accountSection() {
    const bool visible = *passwordVisible;
    // One binding serves both the plain and the secure field, so showing or hiding the password
    // keeps its text. It belongs to the screen's state and not to the stored draft.
    auto passwordText = password.binding();
    View passwordField = (visible ? TextField(L("auth.password", "Password"), passwordText)
                                  : SecureField(L("auth.password", "Password"), passwordText))
                             .textContentType(TextContentType::newPassword)
                             .textInputAutocapitalization(TextInputAutocapitalization::never)
                             .autocorrectionDisabled();
    // The button's action holds this binding instead of the view, and reads the value at the time
    // of the tap.
    auto flip = passwordVisible.binding();
    View toggle = Button(SystemImage(visible ? "eye.slash" : "eye").foregroundStyle(BrandColor::brandInk.opacity(0.6)),
                         [flip] { flip.set(!flip.get()); })
                      .buttonStyle(ButtonStyle::plain)
                      .accessibilityLabel(visible ? L("auth.hide_password_label", "Hide password")
                                                  : L("auth.show_password_label", "Show password"));
    // The address warning uses the same rule as submit() and follows the text while it is typed.
    // The password hint is plain text: submit() itself tests only that the password is not empty.
    return brandSection(
        L("register.account_section", "Account"),
        {TextField(L("auth.email", "Email"), email.binding())
             .keyboardType(KeyboardType::emailAddress)
             .textContentType(TextContentType::emailAddress)
             .textInputAutocapitalization(TextInputAutocapitalization::never)
             .autocorrectionDisabled(),
         when(!emailValid(*email),
              [] {
                  return Text(L("auth.email_invalid", "Please enter a valid email address"))
                      .font(Font::caption)
                      .foregroundStyle(BrandColor::brandRed);
              }),
         HStack({.alignment = VerticalAlignment::center}, {passwordField, toggle}),
         hint(L("auth.password_hint", "At least 8 characters")),
         TextField(L("auth.username", "Username"), username.binding())
             .textContentType(TextContentType::username)
             .textInputAutocapitalization(TextInputAutocapitalization::never)
             .autocorrectionDisabled()});
}

View RegisterView::locationSection() {
    // Only the user's edits reach the lookup, not the draft restored on opening.
    auto stored = postalCode;
    // Stores the edit first and then schedules the lookup, passing on the very text just stored.
    // Using the storage's own binding here would save the code but never start a lookup.
    Binding<std::string> postal([stored] { return stored.get(); },
                                [this, stored](const std::string& text) {
                                    stored.set(text);
                                    scheduleResolveByPostalCode(text);
                                });
    // Drives both the label and the disabled state of the button, in step with the guard in
    // resolveByCurrentLocation().
    const bool locating = *isLocating;
    const auto status = *locationStatus;
    return brandSection(
        L("register.location_section", "Location"),
        {TextField(L("register.postal_code", "Postal / ZIP code"), postal)
             .textInputAutocapitalization(TextInputAutocapitalization::characters)
             .autocorrectionDisabled(),
         Button(Label(locating ? L("register.locating", "Finding your neighborhood…")
                               : L("register.use_my_location", "Use my location"),
                      "location.fill"),
                [this] { runTask([this] { return resolveByCurrentLocation(); }); })
             .tint(BrandColor::brandGreenMid)
             .disabled(locating),
         when(status && !status->empty(),
              [&] { return hint(L("register.resolved_neighborhood", "Neighborhood: %@", *status)); }),
         TextField(L("profile.edit.city", "City"), city.binding()),
         TextField(L("profile.edit.region", "Region / Province"), region.binding()),
         TextField(L("register.country_optional", "Country (optional)"), country.binding())});
}

View RegisterView::currencySection() {
    std::vector<View> choices;
    // The tag is the bare code, so that is what the picker stores and submit() sends; the long
    // label is for display only.
    for (const auto& code : supportedCurrencyCodes()) choices.push_back(Text(currencyChoiceLabel(code)).tag(code));
    return brandSection(
        L("register.currency_section", "Operating currency"),
        {Picker(L("profile.edit.preferred_currency", "Preferred currency"), preferredCurrency.binding(), std::move(choices)),
         hint(L("register.currency_note", "Your operating currency. New tasks default to this. Earnings land in the "
                                          "agreement's currency; switching this later does not move existing balances."))});
}

View RegisterView::helperSection() {
    // Taken from the draft's currency on each build, so the rate's label follows the choice made
    // in the currency section.
    const std::string symbol = TaskDetailFormatting::currencySymbol(*preferredCurrency);
    return brandSection(L("register.helper_section", "Helper"),
                        {Toggle(L("register.offer_help", "I want to offer help to neighbors"), isHelper.binding())
                             .tint(BrandColor::brandGreenMid),
                         when(*isHelper, [&] {
                             // Shown only while the toggle is on. The text is stored apart from
                             // the toggle, so switching it off and on again brings the rate back.
                             return TextField(L("register.hourly_rate_fmt", "Hourly rate (%@/hr)", symbol), hourlyRateText.binding())
                                 .keyboardType(KeyboardType::decimalPad);
                         })});
}

View RegisterView::optionalSection() {
    return brandSection(L("register.optional_section", "Optional"),
                        {TextField(L("register.referral_code", "Referral code"), referralCode.binding())
                             .textInputAutocapitalization(TextInputAutocapitalization::never)});
}

View RegisterView::body() {
    // One copy serves the error row, the button and the change handler, so all three describe the
    // same moment.
    const FormState current = *state;
    View form = Form({nameSection(), accountSection(), locationSection(), currencySection(), helperSection(),
                      optionalSection(),
                      when(current.isError(),
                           [&] {
                               // Sits directly above the button, where the user has just tapped;
                               // combining the children lets a screen reader read icon and message
                               // as one element.
                               return Section({Label(current.message, "exclamationmark.triangle.fill")
                                                   .foregroundStyle(BrandColor::brandRed)
                                                   .accessibilityElement(AccessibilityChildBehavior::combine)
                                                   .listRowBackground(View(BrandColor::brandCream))});
                           }),
                      Section({View(BrandPrimaryButton(L("auth.create_account", "Create account").resolve(), current.isLoading(),
                                                       [this] { runTask([this] { return submit(); }); }))
                                   .listRowInsets(EdgeInsets{})
                                   .listRowBackground(View(Color::clear))})})
                    .scrollContentBackground(Visibility::hidden);
    // The form scrolls below the wordmark, cut at its top edge: neither the
    // bar's title nor the wordmark is drawn over its rows.
    View page = VStack({.spacing = 0}, {View(BrandWordmark(34)).padding(Edges::vertical, 10), tundoDismissKeyboardOnScroll(form)});
    return authBrandChrome(page)
        .navigationTitle(L("register.title", "Register"))
        .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
        .onChange(current, [](const SignInFormState&, const SignInFormState& now) {
            // The error row appears without moving the accessibility focus, so the message is also
            // spoken. Changes to loading or idle are not announced.
            if (now.isError()) postAccessibilityAnnouncement(now.message);
        });
}

} // namespace tundo
