/*
 * Loads the mail account, its unread count and the notification switches, and writes the switches
 * back on request. load() works in two stages with separate errors: account trouble goes to
 * errorMessage, while trouble with the switches goes to settingsError, which brings a Retry
 * button. settingsLoaded links loading and saving: until the stored switches have arrived, the
 * toggles are disabled and save() returns at once.
 */
#include "Tundo/Email/EmailSettingsView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Email/EmailViewModel.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::AsyncLet;
using platform::Task;

namespace {

View valueRow(const LocalizedString& label, const std::string& value) {
    return HStack({Text(label), Spacer(), Text(value).foregroundColor(tundoInkSoft())});
}

} // namespace

// Runs when the screen opens and again from Retry. Clearing settingsLoaded first locks the
// switches, so defaults or old values can't be saved while the stored ones are being fetched.
Task<void> EmailSettingsView::load() {
    auto s = services.shared();
    settingsLoaded = false;
    settingsError = std::nullopt;

    // A load the screen gave up on (it went away) leaves no error behind.
    auto unreadFetch = co_await AsyncLet<EmailUnreadResponse>::start(s->emailApi->getUnreadCount());
    // Shared by the account and unread calls, so at most one message results from the two.
    std::optional<std::string> failure;
    // The unread request was started before this await, so the two can overlap instead of running
    // one after the other.
    auto accountAnswer = co_await screenCall(s->emailApi->getAccount(), {.failure = failure});
    std::optional<EmailUnreadResponse> unreadAnswer;
    if (accountAnswer) {
        unreadAnswer = co_await screenCall(unreadFetch.value(), {.failure = failure});
    } else {
        // Without an account the count is of no use. The request is cancelled and then awaited, so
        // that it does not run on past this point.
        unreadFetch.cancel();
        co_await unreadFetch.finish();
    }
    // Both answers or neither: if the account arrives but the count fails, account and unreadCount
    // keep their earlier values and the failure is shown.
    if (accountAnswer && unreadAnswer) {
        account = accountAnswer->account;
        unreadCount = unreadAnswer->count.value_or(0);
    } else if (failure) {
        errorMessage = L("settings.email.error_load_account", "Could not load email account: %@", *failure).resolve();
    }

    // Asked for even when the account stage failed, so the switches can still be used without an
    // account.
    auto me = co_await screenCall(s->usersApi->getMe(), {.failure = settingsError});
    if (!me) {
        isLoading = false;
        co_return;
    }
    // A flag the server leaves out counts as on. If the whole settings object is missing, the
    // switches keep their current values, which start as on.
    if (const auto& settings = me->user.notificationSettings) {
        pushEnabled = settings->pushEnabled.value_or(true);
        pushNewMessage = settings->emailReceived.value_or(true);
        emailMessages = settings->emailMessages.value_or(true);
        emailDigest = settings->emailDigest.value_or(true);
    }
    // Set after the switches are filled, because it unlocks them and save(). The failure path
    // above leaves it false.
    settingsLoaded = true;
    isLoading = false;
}


Task<void> EmailSettingsView::save() {
    // The Save button is disabled under the same conditions; the test here also stops a save that
    // was queued before the button was redrawn.
    if (!*settingsLoaded || *isSaving) co_return;
    savedAt = std::nullopt;
    // The four switches go out together, whether or not the user changed them.
    UserNotificationSettings changes{};
    changes.emailReceived = *pushNewMessage;
    changes.emailMessages = *emailMessages;
    changes.emailDigest = *emailDigest;
    changes.pushEnabled = *pushEnabled;
    // isSaving is handed over as the call's busy flag; save() does not set it itself. When there
    // is no answer, savedAt stays empty and no "Saved" line appears.
    if (!co_await screenCall(services->usersApi->updateNotifications(changes),
                             {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    // Success also clears an error left by an earlier save or by loading the account.
    savedAt = platform::mainLoop().wallNow();
    errorMessage = std::nullopt;
}


View EmailSettingsView::accountSection() {
    std::vector<View> rows;
    // account is a state holding an optional: the arrow reaches the optional, and the double star
    // below reaches the account inside it.
    if (!account->has_value()) {
        rows.push_back(Text(L("email_settings.no_account", "No email account is connected.")).foregroundColor(tundoInkSoft()));
    } else {
        const auto& shown = **account;
        // A missing address still gets its row, with a dash; a missing display name drops the row.
        rows.push_back(valueRow(L("email_settings.address_label", "Address"), shown.email.value_or("—")));
        if (shown.displayName) rows.push_back(valueRow(L("email_settings.display_name_label", "Display name"), *shown.displayName));
        rows.push_back(valueRow(L("email_settings.unread_label", "Unread"), std::to_string(*unreadCount)));
    }
    return Section(L("email_settings.account_section", "Account"), std::move(rows));
}

View EmailSettingsView::body() {
    View form;
    // isLoading starts true and load() only ever clears it, so a Retry keeps the form on screen
    // instead of going back to the progress view.
    if (*isLoading) {
        form = Form({Section({ProgressView()})});
    } else {
        const bool switchesOff = !*settingsLoaded || *isSaving;
        // Once a switch changes, the "Saved" line no longer describes what is on screen, so it is
        // removed.
        auto hideSaved = [this] { savedAt = std::nullopt; };
        form = Form(
            {accountSection(),
             Section(L("email_settings.push_section", "Push notifications"),
                     {Toggle(L("email_settings.push_enabled", "Push notifications enabled"), pushEnabled.binding())
                          .onChange(*pushEnabled, hideSaved),
                      Toggle(L("email_settings.push_new_message", "New message"), pushNewMessage.binding())
                          .onChange(*pushNewMessage, hideSaved)})
                 .disabled(switchesOff),
             Section(L("email_settings.email_section", "Email notifications"),
                     {Toggle(L("email_settings.email_new_message", "New message"), emailMessages.binding())
                          .onChange(*emailMessages, hideSaved),
                      Toggle(L("email_settings.email_digest", "Daily digest"), emailDigest.binding())
                          .onChange(*emailDigest, hideSaved)})
                 .disabled(switchesOff),
             when(settingsError->has_value(),
                  [&] {
                      // Retry repeats the whole load, account and unread count included, not just
                      // the switches.
                      return Section({Text(**settingsError).foregroundColor(tundoError()),
                                      Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })});
                  }),
             Section({Button(HStack({Spacer(),
                                     *isSaving ? ProgressView() : Text(L("common.save_changes", "Save changes")), Spacer()}),
                             [this] { runTask([this] { return save(); }); })
                          .disabled(*isSaving || !*settingsLoaded)}),
             when(savedAt->has_value(),
                  [&] {
                      return Section({Text(L("common.saved_at", "Saved %@", platform::formatDate(**savedAt, platform::DateStyle::none, platform::DateStyle::shortStyle)))
                                          .font(Font::footnote)
                                          .foregroundColor(tundoSuccess())});
                  }),
             when(errorMessage->has_value(), [&] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); }),
             Section({NavigationLink(Route::email(), Label(L("email_settings.open_inbox", "Open inbox"), "tray"))})});
    }
    return tundoToolbar(Group({form}).task([this] { return load(); }), L("email_settings.title", "Email settings"));
}

} // namespace tundo
