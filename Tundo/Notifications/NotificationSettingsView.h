#pragma once

// The user's notification preferences: 34 switches in eight sections, the
// e-mail frequency and quiet hours (two 24-hour HH:MM times). Read from the
// profile, changed only on screen until Save sends the whole set; Reset,
// after a confirmation, restores the server's defaults. Shows whether the
// system lets the app send push notifications, with a way to its settings
// page when it does not.

#include "Platform/Push/PushNotificationCenter.h"
#include "Platform/UI/UI.h"
#include "TundoCoreModel/UserRecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

class AppServices;

struct NotificationSettingsView : platform::ui::Component {
    // The switches as shown, under the server record's own field names.
    struct NotificationToggles {
        bool newBid = true;
        bool bidAccepted = true;
        bool taskAssigned = true;
        bool taskCompleted = true;
        bool taskCancelled = true;
        bool matchingTasks = true;
        bool newMessage = true;
        bool messageRequest = true;
        bool newReview = true;
        bool newVouch = true;
        bool vouchRequest = true;
        bool paymentReceived = true;
        bool payoutProcessed = true;
        bool creditsEarned = true;
        bool neighborJoined = false;
        bool circleActivity = false;
        bool communityMention = true;
        bool communityComment = true;
        bool communityReactionMilestone = false;
        bool communityRsvp = true;
        bool communityEventReminder24h = true;
        bool communityEventStarting = true;
        bool communityPollClosing = false;
        bool communityPostPinned = false;
        bool emailMessages = true;
        bool emailQuotes = true;
        bool emailQuoteAccepted = true;
        bool emailReminders = true;
        bool emailPayments = true;
        bool emailDigest = true;
        bool pushEnabled = true;
        bool pushNewTasks = false;
        bool smsEnabled = false;
        bool quietHoursEnabled = false;
        friend bool operator==(const NotificationToggles&, const NotificationToggles&) = default;

        // Each switch from its field; absent fields (or no record) take the defaults.
        static NotificationToggles from(const std::optional<UserNotificationSettings>& settings);
    };

    static constexpr const char* defaultFrequency = "daily";
    static constexpr const char* defaultQuietStart = "22:00";
    static constexpr const char* defaultQuietEnd = "08:00";
    static constexpr const char* appSettingsURL = "app-settings:";

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::ScenePhaseKey> scenePhase;
    platform::ui::Environment<platform::ui::OpenURLKey> openURL;
    platform::ui::State<NotificationToggles> toggles;
    platform::ui::State<platform::NotificationAuthorizationStatus> osAuthStatus{
        platform::NotificationAuthorizationStatus::notDetermined};
    platform::ui::State<std::string> frequency{defaultFrequency};
    platform::ui::State<std::string> quietStart{defaultQuietStart};
    platform::ui::State<std::string> quietEnd{defaultQuietEnd};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<bool> loaded{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> successMessage;
    platform::ui::State<bool> confirmReset{false};

    platform::ui::View body() override;

    // Exactly "HH:MM": two parts of two characters each, read as integers
    // (a leading sign allowed), hours 0-23 and minutes 0-59.
    static bool isValidQuietTime(std::string_view text);
    // The body of a save: all 34 switches, the frequency and both times as
    // typed; `emailReceived` left out.
    static UserNotificationSettings settingsBody(const NotificationToggles& toggles, const std::string& frequency,
                                                 const std::string& quietStart, const std::string& quietEnd);
    // "realtime" is the old name of "instant"; any other value is kept.
    static std::string shownFrequency(const std::optional<std::string>& stored);

private:
    bool quietHoursAreValid() const;
    bool pushAllowed() const;
    platform::Task<void> load();
    platform::Task<void> refreshOSAuthStatus();
    platform::Task<void> save();
    platform::Task<void> resetToDefaults();
    void openAppSettings();
    void fail(std::optional<std::string> text);

    platform::ui::View toggleRow(const char* labelKey, bool NotificationToggles::*field, bool enabled = true);
    std::vector<platform::ui::View> loadedSections();
};

} // namespace tundo
