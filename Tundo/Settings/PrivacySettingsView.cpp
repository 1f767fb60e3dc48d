/*
 * Loads the person's privacy settings, lets the form edit them and sends them back as a whole. The
 * controls bind straight to the working copy in settings, while savedSettings keeps the last
 * values the server gave or accepted. Edits stay local until Save is pressed; a successful save
 * moves the saved copy forward, and a failed one puts the working copy back. A load has to succeed
 * before the form appears and saving is enabled.
 */
#include "Tundo/Settings/PrivacySettingsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

using Toggles = PrivacySettingsView::PrivacyToggles;

// Every field starts at its default in Toggles and is replaced only when the server sent a value,
// so each value_or falls back to the default still held in t. With no settings at all, the plain
// defaults come back.
Toggles Toggles::from(const std::optional<UserPrivacySettings>& s) {
    Toggles t;
    if (!s) return t;
    // The one field whose name differs between the two types.
    t.searchable = s->showInSearch.value_or(t.searchable);
    t.showFullName = s->showFullName.value_or(t.showFullName);
    t.showNeighborhood = s->showNeighborhood.value_or(t.showNeighborhood);
    t.showOnline = s->showOnline.value_or(t.showOnline);
    t.showLastActive = s->showLastActive.value_or(t.showLastActive);
    t.showEmail = s->showEmail.value_or(t.showEmail);
    t.showPhone = s->showPhone.value_or(t.showPhone);
    t.requireVerified = s->requireVerified.value_or(t.requireVerified);
    t.requireVouches = s->requireVouches.value_or(t.requireVouches);
    t.shareLocationActive = s->shareLocationActive.value_or(t.shareLocationActive);
    t.activityVisible = s->activityVisible.value_or(t.activityVisible);
    t.allowAnalytics = s->allowAnalytics.value_or(t.allowAnalytics);
    t.allowFriendRequests = s->allowFriendRequests.value_or(t.allowFriendRequests);
    t.profileVisibility = s->profileVisibility.value_or(t.profileVisibility);
    t.messagePermission = s->messagePermission.value_or(t.messagePermission);
    t.addressSharing = s->addressSharing.value_or(t.addressSharing);
    t.locationPrecision = s->locationPrecision.value_or(t.locationPrecision);
    return t;
}

// The values are matched to the fields of UserPrivacySettings by position, not by name. Several
// neighbours share a type, such as the three texts addressSharing, locationPrecision and
// profileVisibility, so swapping two of them would still compile and store each under the other's
// setting. The first and tenth positions are left without a value because Toggles has nothing for
// them. When a field is added, this list, from() and the form need to change together.
UserPrivacySettings Toggles::toSettings() const {
    return UserPrivacySettings{std::nullopt,      showFullName,     showNeighborhood,  showOnline,          showLastActive,
                               addressSharing,    locationPrecision, profileVisibility, searchable,          std::nullopt,
                               messagePermission, showEmail,         showPhone,         requireVerified,     requireVouches,
                               shareLocationActive, activityVisible, allowAnalytics,    allowFriendRequests};
}

// Runs when the form's task starts and again from the Retry button.
Task<void> PrivacySettingsView::load() {
    successMessage = std::nullopt;
    auto answer = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    // A failed load leaves settings, savedSettings and loaded alone. After a first failure body()
    // offers Retry; after an earlier success the form returns with the values it had.
    if (!answer) co_return;
    // Replaces the working copy, so edits not yet saved are lost when a reload succeeds.
    settings = Toggles::from(answer->user.privacySettings);
    loaded = true;
    errorMessage = std::nullopt;
    // Both copies start out equal, which gives a later failed save something to go back to.
    savedSettings = *settings;
}


// Sends every setting, not just the changed ones, and then brings the two copies back in line
// whichever way the request ends.
Task<void> PrivacySettingsView::save() {
    successMessage = std::nullopt;
    if (co_await screenCall(services->usersApi->updatePrivacy(settings->toSettings()),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        errorMessage = std::nullopt;
        // Reads settings again after the await, so it relies on the form being disabled while
        // isSaving is on; an edit made in between would be recorded as saved without having been
        // sent.
        savedSettings = *settings;
        successMessage = L("privacy.saved_confirm", "Privacy settings saved.").resolve();
    } else {
        // All edits since the last load or save are dropped, not only the latest. If the saved
        // visibility is "public" and the person picks "private", a failed save shows "public"
        // again.
        settings = *savedSettings;  // back to what the server holds
        successMessage = std::nullopt;
        // The alert needs both this flag and an error text, so the flag alone does not show it.
        showSaveError = true;
    }
}


std::vector<View> PrivacySettingsView::settingsSections() {
    // One binding covers the whole struct, and member() narrows it to a field. Each control
    // therefore writes directly into settings, with no copying step before save().
    auto b = settings.binding();
    // Takes b by reference, which is fine as long as the helper is used only inside this function;
    // the same holds for picker below.
    auto toggle = [&](LocalizedString label, bool Toggles::*field) { return Toggle(std::move(label), b.member(field)); };
    auto picker = [&](LocalizedString label, std::string Toggles::*field,
                      std::vector<std::pair<std::string, LocalizedString>> options) {
        std::vector<View> rows;
        // The tag is the value stored and later sent to the server, while the text is only what
        // the person sees. Choosing "Logged-in users only" stores "members", so rewording a label
        // is harmless but changing a tag changes the data. A stored value outside the options has
        // no row of its own.
        for (auto& [value, text] : options) rows.push_back(Text(text).tag(value));
        return Picker(std::move(label), b.member(field), std::move(rows));
    };
    auto note = [](LocalizedString text) { return Text(std::move(text)).font(Font::caption).foregroundColor(tundoInkMuted()); };
    // The order here is the order on screen. A new setting needs a field in Toggles and its place
    // in both conversions before a control can bind to it.
    std::vector<View> sections{
        Section(Text(L("privacy.section_discoverability", "Discoverability")),
                {picker(L("privacy.who_see_profile", "Who can see your profile"), &Toggles::profileVisibility,
                        {{"public", L("privacy.visibility_public", "Everyone")},
                         {"members", L("privacy.visibility_members", "Logged-in users only")},
                         {"neighborhood", L("privacy.visibility_neighborhood", "Neighborhood only")},
                         {"private", L("privacy.visibility_private", "Private")}}),
                 toggle(L("privacy.searchable", "Searchable"), &Toggles::searchable),
                 toggle(L("privacy.show_full_name", "Show full name"), &Toggles::showFullName),
                 toggle(L("privacy.show_neighborhood", "Show neighborhood"), &Toggles::showNeighborhood)}),
        Section(Text(L("privacy.section_presence", "Presence")),
                {toggle(L("privacy.show_online", "Show online status"), &Toggles::showOnline),
                 toggle(L("privacy.show_last_active", "Show last active"), &Toggles::showLastActive),
                 toggle(L("privacy.activity_visible", "Activity visible"), &Toggles::activityVisible)}),
        Section(Text(L("privacy.section_contact", "Contact")),
                {picker(L("privacy.who_message", "Who can message you"), &Toggles::messagePermission,
                        {{"anyone", L("privacy.message_anyone", "Anyone")},
                         {"neighbors", L("privacy.message_neighbors", "Neighbors only")},
                         {"connections", L("privacy.message_connections", "Connections only")}}),
                 toggle(L("privacy.show_email", "Show email"), &Toggles::showEmail),
                 toggle(L("privacy.show_phone", "Show phone"), &Toggles::showPhone),
                 toggle(L("privacy.allow_friend_requests", "Allow friend requests"), &Toggles::allowFriendRequests)}),
        Section(Text(L("privacy.section_trust", "Trust filters")),
                {toggle(L("privacy.require_verified", "Require verified"), &Toggles::requireVerified),
                 toggle(L("privacy.require_vouches", "Require vouches"), &Toggles::requireVouches)}),
        Section(Text(L("privacy.section_location", "Location")),
                {picker(L("privacy.address_sharing", "Address sharing"), &Toggles::addressSharing,
                        {{"agreement", L("privacy.address_after_agreement", "After agreement")},
                         {"verified", L("privacy.address_verified_neighbors", "Verified neighbors")},
                         {"never", L("privacy.address_never", "Never")}}),
                 picker(L("privacy.location_precision", "Location precision"), &Toggles::locationPrecision,
                        {{"neighborhood", L("privacy.precision_neighborhood", "Neighborhood")},
                         {"approximate", L("privacy.precision_approximate", "Approximate")}}),
                 note(L("privacy.precision_note", "How precisely to show your location on tasks")),
                 toggle(L("privacy.share_location_active", "Share live location when on a job"), &Toggles::shareLocationActive),
                 note(L("privacy.share_location_note",
                        "Your live location will be shared with the other party during in-progress jobs when enabled."))},
                Text(L("privacy.location_note", "Controls how much of your address and job location others can see."))),
        Section(Text(L("privacy.section_data", "Data")),
                {toggle(L("privacy.allow_analytics", "Allow anonymized analytics"), &Toggles::allowAnalytics)}),
        Section({NavigationLink(L("settings.blocked_users", "Blocked users"), Route::blockedUsers())})};
    // The messages come after the fixed sections. load() and save() clear the success text as they
    // start, so it does not outlast the next attempt.
    if (successMessage->has_value())
        sections.push_back(Section({Label(Text(**successMessage), SystemImage("checkmark.circle.fill"))
                                        .foregroundColor(tundoSuccess())
                                        .accessibilityElement(AccessibilityChildBehavior::combine)}));
    // After a failed save the same text appears here and in the alert. Dismissing the alert resets
    // only its flag, so this section stays.
    if (errorMessage->has_value()) sections.push_back(Section({Text(**errorMessage).foregroundColor(tundoError())}));
    return sections;
}

View PrivacySettingsView::body() {
    std::vector<View> sections;
    // Loading is tested first, so a reload replaces the form with the progress view. Once loaded
    // is set nothing here resets it, so a failed reload goes back to the form, with the error in
    // its last section, and not to the Retry view.
    if (*isLoading) {
        sections.push_back(Section({ProgressView()}));
    } else if (*loaded) {
        sections = settingsSections();
    } else {
        // The fallback text covers the case where nothing is loaded or loading and no error text
        // has been stored.
        sections.push_back(Section({Text(errorMessage->has_value() ? **errorMessage
                                                                    : L("privacy.load_failed", "Couldn't load your privacy settings.").resolve())
                                        .foregroundColor(tundoError()),
                                    Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })}));
    }
    // The loaded condition keeps the defaults in Toggles from being sent over the person's real
    // settings before those have arrived.
    const bool saveEnabled = !*isSaving && !*isLoading && *loaded;
    View form = Form(std::move(sections))
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
                    .listRowBackground(Color::clear)
                    .disabled(*isSaving)
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); })
                    .alert(Text(L("privacy.save_failed_title", "Couldn't save privacy settings")),
                           Binding<bool>([this] { return *showSaveError && errorMessage->has_value(); },
                                         [this](bool shown) {
                                             // Only closing is acted on; the alert is opened by
                                             // save() setting the flag.
                                             if (!shown) showSaveError = false;
                                         }),
                           {Button(L("common.ok", "OK"), [] {}, ButtonRole::cancel)},
                           Text(errorMessage->value_or("")));
    // The Save button sits in the toolbar, not among the form's sections, so it gets its own
    // disabled state from saveEnabled.
    return tundoToolbar(form, L("privacy.title", "Privacy"),
                        {Button(L("common.save", "Save"), [this] { runTask([this] { return save(); }); }).disabled(!saveEnabled)});
}

} // namespace tundo
