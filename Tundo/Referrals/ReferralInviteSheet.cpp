/*
 * Shows the invitation form, checks it and sends it. canSend() decides from the same state that
 * body() draws whether the Send button is enabled, and send() relies on that check without
 * repeating it. A failure leaves the sheet open with its input and a message; a success calls
 * onSent and then closes.
 */
#include "Tundo/Referrals/ReferralInviteSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoReferralsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// A running send blocks every channel. A link needs no contact, an e-mail address must pass the
// format check, and any other channel only needs text that is not blank: three spaces keep Send
// disabled for sms.
bool ReferralInviteSheet::canSend(bool isSaving, const std::string& channel, const std::string& contact) {
    if (isSaving) return false;
    if (channel == "link") return true;
    if (channel == "email") return isValidEmailFormat(contact);
    return !trimmingWhitespaceAndNewlines(contact).empty();
}

Task<void> ReferralInviteSheet::send() {
    // Set before the first wait, so that the button is already disabled while the request runs and
    // a second tap cannot send again.
    isSaving = true;
    // The contact goes as the check read it, without the spaces or a line
    // break pasted around it; a share-link invitation carries none.
    const std::string typed(trimmingWhitespaceAndNewlines(*contact));
    // Text typed before switching to the link channel stays in the contact state, but is left out
    // of the request.
    ReferralInviteRequest body{*channel, *channel == "link" ? std::nullopt : std::optional<std::string>(typed)};
    if (!co_await screenCall(services->referralsApi->invite(std::move(body)),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    // An empty std::function throws when called, hence the test. The presenter is told before the
    // sheet is asked to close.
    if (onSent) onSent();
    dismiss();
    isSaving = false;
}

View ReferralInviteSheet::body() {
    const bool email = *channel == "email";
    std::vector<View> sections{Section(
        L("referral_invite.channel_section", "Channel"),
        {Picker(L("referral_invite.channel_section", "Channel"), channel.binding(),
                {Text(L("referral_invite.channel_email", "Email")).tag(std::string("email")),
                 Text(L("referral_invite.channel_sms", "SMS")).tag(std::string("sms")),
                 Text(L("referral_invite.channel_link", "Share link")).tag(std::string("link"))})
             .pickerStyle(PickerStyle::segmented)})};

    sections.push_back(when(*channel != "link", [&] {
        // The hint waits for something other than blanks, so an untouched field shows no error
        // although Send is already disabled.
        const bool showHint = email && !trimmingWhitespaceAndNewlines(*contact).empty() && !isValidEmailFormat(*contact);
        return Section(email ? L("referral_invite.channel_email", "Email") : L("referral_invite.phone", "Phone"),
                       {TextField(email ? L("referral_invite.email_placeholder", "friend@example.com")
                                        : L("+1 555 1234", "+1 555 1234"),
                                  contact.binding())
                            .keyboardType(email ? KeyboardType::emailAddress : KeyboardType::phonePad)
                            .textInputAutocapitalization(TextInputAutocapitalization::never)
                            .autocorrectionDisabled(),
                        when(showHint, [] {
                            return Text(L("auth.email_invalid", "Please enter a valid email address"))
                                .font(Font::caption)
                                .foregroundColor(tundoError());
                        })});
    }));
    sections.push_back(when(errorMessage->has_value(),
                            [&] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); }));

    View form = Form(std::move(sections))
                    .navigationTitle(L("referral_invite.title", "Invite"))
                    .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                    .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading,
                                          Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                              ToolbarItem{ToolbarPlacement::topBarTrailing,
                                          Button(L("common.send", "Send"), [this] { runTask([this] { return send(); }); })
                                              .disabled(!canSend(*isSaving, *channel, *contact))}});
    return NavigationStack(form);
}

} // namespace tundo
