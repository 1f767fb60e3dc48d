#pragma once

// The dispute of one agreement, read-only: its status, when and by whom it
// was opened, the reason, the resolution with its outcome, and a note that
// an administrator decides.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct DisputeDetailView : platform::ui::Component {
    struct LoadStatus {
        enum class Kind { loading, loaded, noDispute, error } kind = Kind::loading;
        std::string agreementStatus;             // loaded: the agreement's status, "" when absent
        std::optional<AgreementDispute> dispute;  // loaded
        std::string message;                      // error
    };

    explicit DisputeDetailView(std::string agreementId) : agreementId(std::move(agreementId)) {}

    std::string agreementId;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<LoadStatus> status;

    platform::ui::View body() override;

    // "May 1, 2024, 2:30 PM" in the device's locale and zone; text that is not
    // a timestamp comes back unchanged.
    static std::string formatTimestamp(const std::string& text);

private:
    platform::Task<void> load();
    platform::ui::View loadedList(const LoadStatus& loaded);
    static platform::ui::View emptyState(const platform::ui::LocalizedString& title, const std::string& systemImage,
                                         const std::string& message);
};

} // namespace tundo
