#pragma once

// Account security: change the password, list and end sessions, the sign-in
// history, export the account's data, and deactivate or delete the account.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AccountRecords.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct SecurityView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::ShareKey> share;
    platform::ui::State<std::string> currentPassword;
    platform::ui::State<std::string> newPassword;
    platform::ui::State<std::string> confirmPassword;
    platform::ui::State<bool> passwordVisible{false};
    platform::ui::State<std::vector<SessionDoc>> sessions;
    platform::ui::State<std::vector<LoginHistoryDoc>> history;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> sessionsLoadError;
    platform::ui::State<std::optional<std::string>> historyLoadError;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> message;
    platform::ui::State<std::optional<std::string>> exportedFileURL;
    platform::ui::State<bool> isExporting{false};
    platform::ui::State<bool> confirmDeactivate{false};
    platform::ui::State<bool> confirmDelete{false};
    platform::ui::State<std::string> reauthPassword;
    platform::ui::State<bool> showShare{false};
    platform::ui::State<std::optional<std::string>> sessionToRevoke;
    platform::ui::State<bool> confirmRevokeOthers{false};

    platform::ui::View body() override;

    // "tundo-export-<whole seconds since 1970>.zip" for that moment.
    static std::string exportFileName(std::chrono::system_clock::time_point now);
    // The app's own temporary folder: one in the shared temporary folder that
    // only this user can enter; nothing when it cannot be made so.
    static std::optional<std::filesystem::path> exportFolder();
    // A date of the lists in the abbreviated date and short time style; the
    // raw text when it does not read as a date.
    static std::string dateText(const std::string& raw);

private:
    struct LoadGate {
        bool sessionsApplied = false;
        std::function<void()> pendingHistory;
    };
    platform::Task<void> load();
    static platform::Task<void> loadSessions(SecurityView* self, std::shared_ptr<LoadGate> gate);
    static platform::Task<void> loadHistory(SecurityView* self, std::shared_ptr<LoadGate> gate);
    platform::Task<void> changePassword();
    platform::Task<void> revokeSession(std::string id);
    platform::Task<void> revokeOthers();
    platform::Task<void> exportData();
    platform::Task<void> deactivate();
    platform::Task<void> deleteAccount();
    platform::Task<void> closeAccount(bool deleting);

    platform::ui::View passwordSection();
    platform::ui::View revealablePasswordField(platform::ui::LocalizedString title, platform::ui::Binding<std::string> text,
                                               platform::ui::TextContentType contentType);
    platform::ui::View sessionsSection();
    platform::ui::View historySection();
    platform::ui::View securityLoadFailure(const std::string& message);
    platform::ui::View exportSection();
    platform::ui::View dangerSection();
};

} // namespace tundo
