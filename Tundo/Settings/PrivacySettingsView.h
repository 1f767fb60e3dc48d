#pragma once

// The user's privacy settings: a local copy filled from the profile, edited
// freely and sent whole on Save; a failed save rolls the edits back.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/UserRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct PrivacySettingsView : platform::ui::Component {
    struct PrivacyToggles {
        bool searchable = true;
        bool showFullName = true;
        bool showNeighborhood = true;
        bool showOnline = true;
        bool showLastActive = false;
        bool showEmail = false;
        bool showPhone = false;
        bool requireVerified = false;
        bool requireVouches = false;
        bool shareLocationActive = false;
        bool activityVisible = true;
        bool allowAnalytics = true;
        bool allowFriendRequests = true;
        std::string profileVisibility = "public";
        std::string messagePermission = "anyone";
        std::string addressSharing = "agreement";
        std::string locationPrecision = "neighborhood";
        friend bool operator==(const PrivacyToggles&, const PrivacyToggles&) = default;

        // Absent values take the defaults; "searchable" travels as showInSearch.
        static PrivacyToggles from(const std::optional<UserPrivacySettings>& settings);
        // All seventeen values; searchable and showOnlineStatus left absent.
        UserPrivacySettings toSettings() const;
    };

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<PrivacyToggles> settings;
    platform::ui::State<PrivacyToggles> savedSettings;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> showSaveError{false};
    platform::ui::State<std::optional<std::string>> successMessage;
    platform::ui::State<bool> loaded{false};

    platform::ui::View body() override;

private:
    platform::Task<void> load();
    platform::Task<void> save();
    std::vector<platform::ui::View> settingsSections();
};

} // namespace tundo
