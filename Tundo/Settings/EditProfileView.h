#pragma once

// Editing the own profile: text fields and currency saved together, the
// photo replaced or removed at once, verification state, and a discard check
// before leaving with unsaved edits.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct EditProfileView : platform::ui::Component {
    struct ProfileSnapshot {
        std::string firstName, lastName, bio, phone, city, region, address, website, linkedin;
        std::string preferredCurrency = "CAD";
        friend bool operator==(const ProfileSnapshot&, const ProfileSnapshot&) = default;
    };

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<ProfileSnapshot> fields;
    platform::ui::State<std::string> usernameDisplay;
    platform::ui::State<std::string> recoveryEmailDisplay;
    platform::ui::State<std::optional<std::string>> photoUrl;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<bool> isUploadingPhoto{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<platform::ui::PhotoPickerItem>> pickerItem;
    platform::ui::State<bool> emailVerified{false};
    platform::ui::State<bool> phoneVerified{false};
    platform::ui::State<bool> idVerified{false};
    platform::ui::State<std::optional<std::string>> verifyEmailStatus;
    platform::ui::State<bool> isSendingVerifyEmail{false};
    platform::ui::State<ProfileSnapshot> original;
    platform::ui::State<bool> showDiscardDialog{false};

    platform::ui::View body() override;

    // The first letters of the trimmed first and last names, upper-cased.
    static std::string avatarInitials(const std::string& firstName, const std::string& lastName);

private:
    bool hasUnsavedChanges() const;
    platform::Task<void> load();
    platform::Task<void> save();
    platform::Task<void> uploadPhoto(platform::ui::PhotoPickerItem item);
    platform::Task<void> refreshPhoto();
    platform::Task<void> deletePhoto();
    platform::Task<void> resendEmailVerification();
};

} // namespace tundo
