#pragma once

// The helper's jobs in flight: every agreement in which the signed-in user is
// the helper and which waits for payment, is scheduled, under way or waits
// for the completion payment. Each job is a card that opens the task page.
// Only reads.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ActiveJobsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<AgreementDocument>> jobs;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;
    // Never throws but for cancellation; a failure keeps the jobs shown.
    platform::Task<void> load();

    // "Next: <start> – <end>" of the earliest chosen slot, the count of chosen
    // slots when none can be shown, nothing without chosen slots.
    static std::optional<std::string> nextScheduledSlot(const std::optional<AgreementSchedule>& schedule);
    static std::string compText(const AgreementDocument& agreement);

private:
    platform::ui::View content();
    platform::ui::View jobCard(const AgreementDocument& agreement);
};

} // namespace tundo
