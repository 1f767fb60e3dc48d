/*
 * Builds the settings list from fixed rows that each open a route, and runs the sign-out that its
 * last row leads to. One row depends on state: the two-factor entry shows while twoFactorAvailable
 * is true, and a status request started with the list may turn it off. Logging out takes two
 * steps, since the row sets confirmingLogout and the dialog bound to it calls signOut. That method
 * is static and works only on the services handed to it, so it needs nothing from the view.
 */
#include "Tundo/Settings/SettingsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/App/PushRegistration.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The title is also the whole tappable label of the link.
View row(LocalizedString title, Route route) { return NavigationLink(std::move(route), Text(std::move(title))); }

} // namespace

// Takes the services by shared pointer and by value, so the coroutine keeps them alive through
// both suspensions even if the view that started it is gone.
Task<void> SettingsView::signOut(std::shared_ptr<AppServices> services) {
    co_await PushLogout::unregisterCurrentDevice(services);
    // Signing out always succeeds on the device.
    co_await screenCall(services->authApi->logout(), {.whenCancelled = WhenCancelled::carryOn});
    // Reached whatever the server answered, because the result above is not examined. It comes
    // last so that the two calls before it run while the local session still exists.
    services->sessionManager->clearSession();
}


// Only an explicit globallyDisabled of true hides the row. False or an absent value keeps it, and
// a failed request leaves the flag at its earlier value, which starts as true.
Task<void> SettingsView::loadTwoFactorAvailability() {
    // Unknown availability keeps the row as it is.
    if (auto status = co_await screenCall(services->authApi->twoFactorStatus()))
        twoFactorAvailable = !(status->globallyDisabled && *status->globallyDisabled);
}


View SettingsView::body() {
    // A handle of its own for the dialog's button, whose task captures this pointer and not the
    // view.
    auto shared = services.shared();
    // The account rows are gathered in a vector because one of them is conditional; the other
    // sections can be written out in place.
    std::vector<View> account{row(L("settings.security", "Security"), Route::security())};
    if (*twoFactorAvailable) account.push_back(row(L("settings.two_factor", "Two-factor authentication"), Route::twoFactor()));
    // The loop runs over a temporary vector, which lives until the loop ends. Its elements can be
    // changed, so each row is moved out and not copied.
    for (auto& r : std::vector<View>{
             row(L("settings.payment_methods", "Payment methods"), Route::paymentMethods()),
             row(L("settings.payout_methods", "Payout methods"), Route::payoutMethods()),
             row(L("settings.subscription", "Subscription"), Route::subscription()),
             row(L("settings.verification", "Verification"), Route::verification()),
             row(L("settings.helper_roles", "Helper roles"), Route::helperRoles()),
             row(L("settings.quick_offers", "Quick offers"), Route::quickOffers()),
             row(L("settings.connected_apps", "Connected apps"), Route::connectedApps())})
        account.push_back(std::move(r));

    // The vector of account rows is moved into its section, so it must not be used after this
    // expression.
    View list =
        List({Section(L("settings.section_profile", "Profile"),
                      {row(L("settings.edit_profile", "Edit profile"), Route::editProfile()),
                       row(L("settings.my_skills", "My skills & rates"), Route::mySkills()),
                       row(L("settings.availability", "Availability"), Route::availability()),
                       row(L("settings.neighborhood", "Neighborhood"), Route::neighborhood()),
                       row(L("settings.billing_address", "Billing address"), Route::billingAddress())}),
              Section(L("settings.section_preferences", "Preferences"),
                      {row(L("settings.privacy", "Privacy"), Route::privacy()),
                       row(L("settings.notifications", "Notifications"), Route::notifications()),
                       row(L("settings.email_settings", "Email settings"), Route::emailSettings()),
                       row(L("settings.language", "Language"), Route::language()),
                       row(L("settings.theme", "Theme"), Route::theme()),
                       row(L("settings.blocked_users", "Blocked users"), Route::blockedUsers()),
                       row(L("settings.saved_searches", "Saved searches"), Route::savedSearches())}),
              Section(L("settings.section_account", "Account"), std::move(account)),
              Section(L("settings.section_support", "Support"),
                      {row(L("settings.support", "Support"), Route::support()),
                       row(L("settings.help", "Help"), Route::help()),
                       row(L("settings.send_feedback", "Send feedback"), Route::feedback()),
                       row(L("settings.terms", "Terms"), Route::terms()),
                       row(L("settings.privacy_policy", "Privacy policy"), Route::privacyPolicy()),
                       row(L("settings.payments_policy", "Payments policy"), Route::paymentsPolicy())}),
              Section({Button(Text(L("settings.log_out", "Log out")).frame({.maxWidth = infinity}),
                              [this] { confirmingLogout = true; }, ButtonRole::destructive)})})
            .task([this] { return loadTwoFactorAvailability(); })
            .confirmationDialog(
                Text(L("settings.log_out_confirm_title", "Log out?")), confirmingLogout.binding(), Visibility::visible,
                {Button(L("settings.log_out", "Log out"), [this, shared] { runTask([shared] { return signOut(shared); }); },
                        ButtonRole::destructive),
                 Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                Text(L("settings.log_out_confirm_message", "You'll need to sign in again to use your account.")));
    return tundoToolbar(list, L("settings.title", "Settings"));
}

} // namespace tundo
