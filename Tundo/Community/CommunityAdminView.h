#pragma once

// The moderators' queue of pending reports on community posts and comments:
// each with the content's type, the reason, a snapshot of the text and the
// reporter, and Hide, Remove, Warn and Dismiss. A handled report leaves the
// list at once; one action runs at a time. Every load asks the server first
// whether the user may moderate, and shows the queue only then.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct CommunityAdminView : platform::ui::Component {
    static constexpr std::int64_t perPage = 100;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<CommunityReportRow>> reports;
    platform::ui::State<bool> isLoading{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> resolvingReportId;

    platform::ui::View body() override;

    // "Post — Spam": the reported kind and the reason in the reader's words.
    static std::string reportHeading(const CommunityReportRow& report);

private:
    platform::Task<void> load();
    platform::Task<void> resolve(std::string reportId, std::string action);
    platform::ui::View row(const CommunityReportRow& report);
};

} // namespace tundo
