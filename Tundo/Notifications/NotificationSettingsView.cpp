/*
 * Loads the user's notification preferences into screen state, draws them as a form and sends the
 * whole set back on Save. One table ties each switch to its record field and label, and loading,
 * saving and drawing all read it. Opening the view runs load and then reads the system's push
 * permission, which is read again whenever the app becomes active. Rows write only to screen state
 * through bindings; requests for the preferences go out from load, save and reset alone. These
 * three drive the messages and busy flags that decide what the form shows.
 */
#include "Tundo/Notifications/NotificationSettingsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <array>

namespace tundo {

using namespace platform;
using namespace platform::ui;

using Toggles = NotificationSettingsView::NotificationToggles;

namespace {

// Pointers to members let one loop copy a value between the two structs without naming the field.
// The record's side is optional because a field may be absent there, while a switch on screen is
// either on or off.
struct ToggleField {
    bool Toggles::*toggle;
    std::optional<bool> UserNotificationSettings::*setting;
    const char* labelKey;
};

// The 34 switches in screen order, each with its record field and label.
constexpr std::array<ToggleField, 34> toggleFields{{
    {&Toggles::newBid, &UserNotificationSettings::newBid, "notif.new_bid"},
    {&Toggles::bidAccepted, &UserNotificationSettings::bidAccepted, "notif.bid_accepted"},
    {&Toggles::taskAssigned, &UserNotificationSettings::taskAssigned, "notif.task_assigned"},
    {&Toggles::taskCompleted, &UserNotificationSettings::taskCompleted, "notif.task_completed"},
    {&Toggles::taskCancelled, &UserNotificationSettings::taskCancelled, "notif.task_cancelled"},
    {&Toggles::matchingTasks, &UserNotificationSettings::matchingTasks, "notif.matching_tasks"},
    {&Toggles::newMessage, &UserNotificationSettings::newMessage, "notif.new_message"},
    {&Toggles::messageRequest, &UserNotificationSettings::messageRequest, "notif.message_request"},
    {&Toggles::newReview, &UserNotificationSettings::newReview, "notif.new_review"},
    {&Toggles::newVouch, &UserNotificationSettings::newVouch, "notif.new_vouch"},
    {&Toggles::vouchRequest, &UserNotificationSettings::vouchRequest, "notif.vouch_request"},
    {&Toggles::paymentReceived, &UserNotificationSettings::paymentReceived, "notif.payment_received"},
    {&Toggles::payoutProcessed, &UserNotificationSettings::payoutProcessed, "notif.payout_processed"},
    {&Toggles::creditsEarned, &UserNotificationSettings::creditsEarned, "notif.credits_earned"},
    {&Toggles::neighborJoined, &UserNotificationSettings::neighborJoined, "notif.neighbor_joined"},
    {&Toggles::circleActivity, &UserNotificationSettings::circleActivity, "notif.circle_activity"},
    {&Toggles::communityMention, &UserNotificationSettings::communityMention, "notif.mentions"},
    {&Toggles::communityComment, &UserNotificationSettings::communityComment, "notif.comments_on_posts"},
    {&Toggles::communityReactionMilestone, &UserNotificationSettings::communityReactionMilestone, "notif.reaction_milestones"},
    {&Toggles::communityRsvp, &UserNotificationSettings::communityRsvp, "notif.event_rsvps"},
    {&Toggles::communityEventReminder24h, &UserNotificationSettings::communityEventReminder24h, "notif.event_reminders"},
    {&Toggles::communityEventStarting, &UserNotificationSettings::communityEventStarting, "notif.event_starting_now"},
    {&Toggles::communityPollClosing, &UserNotificationSettings::communityPollClosing, "notif.polls_about_to_close"},
    {&Toggles::communityPostPinned, &UserNotificationSettings::communityPostPinned, "notif.pinned_community_posts"},
    {&Toggles::emailMessages, &UserNotificationSettings::emailMessages, "notif.email_messages"},
    {&Toggles::emailQuotes, &UserNotificationSettings::emailQuotes, "notif.email_quotes"},
    {&Toggles::emailQuoteAccepted, &UserNotificationSettings::emailQuoteAccepted, "notif.email_quote_accepted"},
    {&Toggles::emailReminders, &UserNotificationSettings::emailReminders, "notif.email_reminders"},
    {&Toggles::emailPayments, &UserNotificationSettings::emailPayments, "notif.email_payments"},
    {&Toggles::emailDigest, &UserNotificationSettings::emailDigest, "notif.email_digest"},
    {&Toggles::pushEnabled, &UserNotificationSettings::pushEnabled, "notif.push_enabled"},
    {&Toggles::pushNewTasks, &UserNotificationSettings::pushNewTasks, "notif.push_new_tasks"},
    {&Toggles::smsEnabled, &UserNotificationSettings::smsEnabled, "notif.sms_enabled"},
    {&Toggles::quietHoursEnabled, &UserNotificationSettings::quietHoursEnabled, "notif.enable_quiet_hours"},
}};

// The sections of plain switches: title key and the range of `toggleFields`.
struct ToggleSection {
    const char* titleKey;
    // Index of the section's first row in the table, followed by the number of rows: first 8 and
    // count 3 cover indices 8, 9 and 10.
    std::size_t first;
    std::size_t count;
};
// The ranges run without a gap from 0 to 23, and 14 + 10 = 24 is where the e-mail switches begin.
// They count positions in the table, so inserting or moving a row there means shifting the later
// ranges and the index constants below; otherwise switches appear under the wrong title.
constexpr std::array<ToggleSection, 5> plainSections{{
    {"notif.section.task_job", 0, 6},
    {"notif.section.messages", 6, 2},
    {"notif.section.reviews_vouches", 8, 3},
    {"notif.section.payments", 11, 3},
    {"notif.section.community", 14, 10},
}};
constexpr std::size_t emailChannelsFirst = 24;  // six switches, then the frequency
// The last four rows are picked one by one instead of through a range, since they need a disabled
// state, a hint or dependent fields. They follow the e-mail block directly: 24 + 6 = 30.
constexpr std::size_t pushEnabledIndex = 30;
constexpr std::size_t pushNewTasksIndex = 31;
constexpr std::size_t smsIndex = 32;
constexpr std::size_t quietHoursIndex = 33;

// The first string is the tag held in the frequency state and sent on save, the second the label
// key. A stored value outside these four matches no tag, but it stays in the state and goes back
// unchanged unless the user picks another.
const std::array<std::pair<const char*, const char*>, 4> frequencyOptions{{
    {"instant", "notif.frequency_instant"},
    {"daily", "notif.frequency_daily"},
    {"weekly", "notif.frequency_weekly"},
    {"never", "notif.frequency_never"},
}};

// A base-10 integer with at most one leading sign, ASCII digits only.
std::optional<int> integerValue(std::string_view text) {
    bool negative = false;
    // Only one sign is taken off, so a second one meets the digit test below and fails: "+-5"
    // gives no value.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches both empty text and a lone sign, which would otherwise come out as 0.
    if (text.empty()) return std::nullopt;
    int value = 0;
    // One character that is not a digit, a space included, rejects the whole text. The sum is not
    // checked for overflow, so callers must keep the text short; the two characters passed by
    // isValidQuietTime reach 99 at most.
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Combining the children lets a screen reader speak icon and text as one element, and the trait
// marks it as content that changes while on screen.
View messageRow(const std::string& text, const char* symbol, Color color) {
    return Label(Text(text), SystemImage(symbol).foregroundColor(color))
        .accessibilityElement(AccessibilityChildBehavior::combine)
        .accessibilityAddTraits(AccessibilityTraits::updatesFrequently);
}

} // namespace

// Starts from the struct's initial values and overrides only what the record holds. A record with
// newBid false and no neighborJoined gives false for both, the second from its default; with no
// record at all, each switch keeps its default.
Toggles Toggles::from(const std::optional<UserNotificationSettings>& settings) {
    Toggles t;
    if (!settings) return t;
    for (const auto& field : toggleFields) t.*field.toggle = ((*settings).*field.setting).value_or(t.*field.toggle);
    return t;
}

// Writes every switch, also those the loaded record lacked, so a default that was only shown
// becomes an explicit value at the first save. An absent pushNewTasks, for instance, shows as off
// and is sent as false. The times are not checked here; save does that first.
UserNotificationSettings NotificationSettingsView::settingsBody(const Toggles& toggles, const std::string& frequency,
                                                                const std::string& quietStart, const std::string& quietEnd) {
    UserNotificationSettings body;
    for (const auto& field : toggleFields) body.*field.setting = toggles.*field.toggle;
    body.emailFrequency = frequency;
    body.quietStart = quietStart;
    body.quietEnd = quietEnd;
    return body;
}

// The picker has a tag for "instant" but none for "realtime", so without this mapping such a
// record would show no choice. A missing value becomes "daily". The result goes into the state, so
// the next save sends the new name.
std::string NotificationSettingsView::shownFrequency(const std::optional<std::string>& stored) {
    std::string value = stored.value_or(defaultFrequency);
    return value == "realtime" ? std::string("instant") : value;
}

bool NotificationSettingsView::isValidQuietTime(std::string_view text) {
    auto colon = text.find(':');
    // The second search starts just past the first colon, so text with two of them, such as
    // "10:30:00", is refused here.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return false;
    std::string_view hours = text.substr(0, colon);
    std::string_view minutes = text.substr(colon + 1);
    // Demands the leading zero: "7:30" fails and "07:30" passes. It also bounds what integerValue
    // has to read.
    if (characterCount(hours) != 2 || characterCount(minutes) != 2) return false;
    auto h = integerValue(hours);
    auto m = integerValue(minutes);
    // The lower bounds matter because a sign is accepted: "-1" has two characters and reads as -1.
    // At the upper end "23:59" passes and "24:00" fails.
    return h && m && *h >= 0 && *h <= 23 && *m >= 0 && *m <= 59;
}

// Used by the Save button, and by save itself. While quiet hours are off the two time fields are
// not on screen, so a bad time left in them must not block a save the user could not correct.
bool NotificationSettingsView::quietHoursAreValid() const {
    if (!toggles->quietHoursEnabled) return true;
    return isValidQuietTime(*quietStart) && isValidQuietTime(*quietEnd);
}

// Full authorization alone counts. Any other status, the initial notDetermined included, disables
// the push rows and shows the notice at the top of the form.
bool NotificationSettingsView::pushAllowed() const { return *osAuthStatus == NotificationAuthorizationStatus::authorized; }

// Failure path of save and reset. It clears the confirmation so that an old success does not stand
// beside the new error, and it speaks the text because the message row is near the end of a long
// form and may be out of view.
void NotificationSettingsView::fail(std::optional<std::string> text) {
    if (!text) return;  // a cancelled call has nothing to tell
    successMessage = std::nullopt;
    errorMessage = text;
    postAccessibilityAnnouncement(*text);
}

// Nothing is replaced until an answer is there, so a failed load leaves the values as they were.
// Missing fields are filled one by one: a record with quietStart "23:00" and no quietEnd gives
// 23:00 to 08:00.
Task<void> NotificationSettingsView::load() {
    auto answer = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    const auto& settings = answer->user.notificationSettings;
    toggles = Toggles::from(settings);
    quietStart = settings && settings->quietStart ? *settings->quietStart : std::string(defaultQuietStart);
    quietEnd = settings && settings->quietEnd ? *settings->quietEnd : std::string(defaultQuietEnd);
    frequency = shownFrequency(settings ? settings->emailFrequency : std::nullopt);
    // Opens the switches and allows Save. Setting it without an answer would let Save send the
    // built-in defaults over the user's stored choices.
    loaded = true;
    errorMessage = std::nullopt;
}


// The permission can change outside the app, so the stored status is only a snapshot and has to be
// read again.
Task<void> NotificationSettingsView::refreshOSAuthStatus() {
    osAuthStatus = co_await PushNotificationCenter::current().authorizationStatus();
}

Task<void> NotificationSettingsView::save() {
    // Repeats the Save button's check, because the button reflects the last drawing while this
    // runs later, as a task, on the state as it is then.
    if (!quietHoursAreValid()) {
        errorMessage = L("notif.time_format_hint", "Use 24-hour time, for example 22:00.").resolve();
        co_return;
    }
    successMessage = std::nullopt;
    // The body is built from the state before the request starts. With no answer the method stops
    // here: fail has dealt with the message, and the edits stay on screen for another try.
    if (!co_await screenCall(services->usersApi->updateNotifications(settingsBody(*toggles, *frequency, *quietStart, *quietEnd)),
                             {.busy = isSaving, .onFailure = [this](std::exception_ptr error) { fail(failureMessage(error)); }}))
        co_return;
    errorMessage = std::nullopt;
    std::string text = L("notif.saved_confirm", "Notification settings saved.").resolve();
    successMessage = text;
    postAccessibilityAnnouncement(text);
}


// The answer is only tested for success and its contents are not read; the form is then filled
// from the built-in defaults. Those have to match what the server restores, or the form shows
// other values until the next load and a Save would send them. Unsaved edits are dropped too, but
// only after the call succeeds.
Task<void> NotificationSettingsView::resetToDefaults() {
    successMessage = std::nullopt;
    if (!co_await screenCall(services->usersApi->resetNotifications(),
                             {.busy = isSaving, .onFailure = [this](std::exception_ptr error) { fail(failureMessage(error)); }}))
        co_return;
    toggles = Toggles{};
    frequency = std::string(defaultFrequency);
    quietStart = std::string(defaultQuietStart);
    quietEnd = std::string(defaultQuietEnd);
    errorMessage = std::nullopt;
    std::string text = L("notif.reset_confirm", "Notification settings reset to defaults.").resolve();
    successMessage = text;
    postAccessibilityAnnouncement(text);
}


void NotificationSettingsView::openAppSettings() { openURL(appSettingsURL); }

// The binding reaches a single member of the shared toggles state, so a flip changes the screen
// and sends nothing. A disabled row keeps its value, which is still part of the next save.
View NotificationSettingsView::toggleRow(const char* labelKey, bool Toggles::*field, bool enabled) {
    return Toggle(LKey(labelKey), toggles.binding().member(field)).disabled(!enabled);
}

std::vector<View> NotificationSettingsView::loadedSections() {
    // Read once, so that the notice, the disabled rows and the footer agree within one drawing.
    const bool allowed = pushAllowed();
    auto rowsFor = [this](std::size_t first, std::size_t count) {
        std::vector<View> rows;
        for (std::size_t i = first; i < first + count; ++i) rows.push_back(toggleRow(toggleFields[i].labelKey, toggleFields[i].toggle));
        return rows;
    };
    std::vector<View> sections;
    if (!allowed) {
        sections.push_back(Section({VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                                           {Label(L("notif.os_disabled.title", "Notifications are turned off"), "bell.slash")
                                                .font(Font::headline),
                                            Text(L("notif.os_disabled.body",
                                                   "Tundo can't send push notifications until you turn them on for Tundo in the iOS "
                                                   "Settings app. The choices below won't be delivered until then."))
                                                .font(Font::subheadline)
                                                .foregroundColor(tundoInkMuted()),
                                            Button(L("notif.os_disabled.open_settings", "Open iOS Settings"), [this] { openAppSettings(); })
                                                .buttonStyle(ButtonStyle::borderedProminent)})
                                        .padding(Edges::vertical, 4)}));
    }
    for (const auto& section : plainSections)
        sections.push_back(Section(Text(LKey(section.titleKey)), rowsFor(section.first, section.count)));

    std::vector<View> email = rowsFor(emailChannelsFirst, 6);
    std::vector<View> options;
    // The tag is made a std::string so that it has the same type as the frequency selection it is
    // matched with.
    for (const auto& [tag, labelKey] : frequencyOptions) options.push_back(Text(LKey(labelKey)).tag(std::string(tag)));
    email.push_back(Picker(L("notif.email_frequency", "Email frequency"), frequency.binding(), std::move(options)));
    sections.push_back(Section(Text(LKey("notif.section.email_channels")), std::move(email)));

    const auto& push = toggleFields[pushEnabledIndex];
    const auto& pushNew = toggleFields[pushNewTasksIndex];
    const auto& sms = toggleFields[smsIndex];
    // SMS does not depend on the push permission, so its row keeps the default enabled state while
    // the two push rows are switched off.
    sections.push_back(Section(
        Text(LKey("notif.section.delivery")),
        {toggleRow(push.labelKey, push.toggle, allowed), toggleRow(pushNew.labelKey, pushNew.toggle, allowed),
         VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                {toggleRow(sms.labelKey, sms.toggle),
                 Text(L("notif.sms_hint", "SMS will only be sent for time-sensitive items like accepted bids or confirmed jobs."))
                     .font(Font::caption)
                     .foregroundColor(tundoInkMuted())})},
        when(!allowed, [] {
            return Text(L("notif.push_blocked_footer", "Push is turned off for Tundo in iOS Settings, so this preference won't take effect."))
                .foregroundColor(tundoError());
        })));

    const auto& quiet = toggleFields[quietHoursIndex];
    std::vector<View> quietRows{toggleRow(quiet.labelKey, quiet.toggle)};
    // The time rows exist only while the switch is on. Turning it off leaves the typed times in
    // the state, so they come back when it is turned on again.
    if (toggles->quietHoursEnabled) {
        auto hint = [] {
            return Text(L("notif.time_format_hint", "Use 24-hour time, for example 22:00.")).font(Font::caption).foregroundColor(tundoError());
        };
        auto timeField = [](LocalizedString label, Binding<std::string> text) {
            return TextField(std::move(label), std::move(text))
                .keyboardType(KeyboardType::numbersAndPunctuation)
                .autocorrectionDisabled()
                .textInputAutocapitalization(TextInputAutocapitalization::never);
        };
        quietRows.push_back(timeField(L("notif.from_hhmm", "From (HH:MM)"), quietStart.binding()));
        // Each field is judged alone, which puts the hint under the wrong one: From "25:00" with
        // To "08:00" shows a single hint, below From.
        if (!isValidQuietTime(*quietStart)) quietRows.push_back(hint());
        quietRows.push_back(timeField(L("notif.to_hhmm", "To (HH:MM)"), quietEnd.binding()));
        if (!isValidQuietTime(*quietEnd)) quietRows.push_back(hint());
    }
    sections.push_back(Section(Text(LKey("notif.section.quiet_hours")), std::move(quietRows)));

    // The first star reads the state and the second the optional inside it, so the has_value test
    // has to come first.
    if (successMessage->has_value()) sections.push_back(Section({messageRow(**successMessage, "checkmark.circle.fill", tundoSuccess())}));
    if (errorMessage->has_value()) sections.push_back(Section({messageRow(**errorMessage, "exclamationmark.triangle.fill", tundoError())}));
    // Only raises the flag that opens the confirmation dialog in body; the reset itself starts
    // from the dialog's button.
    sections.push_back(Section({Button(LKey("notif_reset_defaults"), [this] { confirmReset = true; }, ButtonRole::destructive)
                                    .disabled(*isSaving || *isLoading)}));
    return sections;
}

View NotificationSettingsView::body() {
    std::vector<View> sections;
    // Loading is tested first, so a retry replaces the error row with the spinner. The first
    // drawing shows the spinner as well, since isLoading starts out true.
    if (*isLoading) {
        sections.push_back(Section({ProgressView()}));
    } else if (!*loaded) {
        // A load can end without leaving a text, so the general wording keeps the row from being
        // blank.
        std::string text = errorMessage->has_value()
                               ? **errorMessage
                               : L("notif.load_failed", "Couldn't load your notification settings.").resolve();
        sections.push_back(Section({messageRow(text, "exclamationmark.triangle.fill", tundoError()),
                                    Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })}));
    } else {
        sections = loadedSections();
    }
    // Worked out again at each drawing: with quiet hours on, changing "08:00" to "8:00" turns Save
    // off until the zero is back.
    const bool saveEnabled = !*isSaving && !*isLoading && *loaded && quietHoursAreValid();
    View form = Form(std::move(sections))
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
                    .listRowBackground(Color::clear)
                    .disabled(*isSaving)
                    .background(tundoSurfaceVariant())
                    .ignoresSafeArea()
                    .task([this]() -> Task<void> {
                        co_await load();
                        co_await refreshOSAuthStatus();
                    })
                    .onChange(scenePhase.get(),
                              [this](const ScenePhase&, const ScenePhase& phase) {
                                  // This phase is also reached on return from the system's
                                  // settings page, where the permission may just have changed.
                                  // Only the permission is read again, because a full load would
                                  // overwrite switches not yet saved.
                                  if (phase == ScenePhase::active) runTask([this] { return refreshOSAuthStatus(); });
                              })
                    .confirmationDialog(Text(L("notif.reset_confirm_title", "Reset notification settings?")), confirmReset.binding(),
                                        Visibility::visible,
                                        {Button(LKey("notif_reset_defaults"), [this] { runTask([this] { return resetToDefaults(); }); },
                                                ButtonRole::destructive),
                                         Button(L("common_cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                                        Text(L("notif.reset_confirm_message",
                                               "This restores all notification preferences to their defaults. This can't be undone.")));
    return tundoToolbar(form, L("notif.title", "Notifications"),
                        {Button(L("common.save", "Save"), [this] { runTask([this] { return save(); }); }).disabled(!saveEnabled)});
}

} // namespace tundo
