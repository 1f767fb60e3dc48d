#pragma once

// The client of the server's moderation domain: the queue of reports on
// community content and the moderator's seven ways of settling one. The
// server decides who may moderate.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoAdminReportsApi {
public:
    virtual ~TundoAdminReportsApi() = default;

    // The six filters travel as given when present (`targetType` may list
    // several kinds, comma-separated; the two flags are texts); the three
    // numbers always. The answer's cursor cannot be sent back: pages go by number.
    virtual platform::Task<CommunityReportsList> listReports(
        std::optional<std::string> status, std::optional<std::string> targetType,
        std::optional<std::string> riskLevel, std::optional<std::string> category,
        std::optional<std::string> autoActioned, std::optional<std::string> analysisFailed,
        std::int64_t minDistinctReporters, std::int64_t page, std::int64_t perPage) = 0;
    virtual platform::Task<MutationStatus> dismiss(std::string reportId) = 0;
    virtual platform::Task<MutationStatus> warn(std::string reportId) = 0;
    virtual platform::Task<MutationStatus> hide(std::string reportId) = 0;
    virtual platform::Task<MutationStatus> restore(std::string reportId) = 0;
    virtual platform::Task<MutationStatus> restrict(std::string reportId) = 0;
    virtual platform::Task<MutationStatus> liftRestriction(std::string reportId) = 0;
    virtual platform::Task<MutationStatus> escalate(std::string reportId) = 0;
};

class TundoAdminReportsApiImpl final : public TundoAdminReportsApi {
public:
    explicit TundoAdminReportsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<CommunityReportsList> listReports(std::optional<std::string> status,
                                                     std::optional<std::string> targetType,
                                                     std::optional<std::string> riskLevel,
                                                     std::optional<std::string> category,
                                                     std::optional<std::string> autoActioned,
                                                     std::optional<std::string> analysisFailed,
                                                     std::int64_t minDistinctReporters, std::int64_t page,
                                                     std::int64_t perPage) override;
    platform::Task<MutationStatus> dismiss(std::string reportId) override;
    platform::Task<MutationStatus> warn(std::string reportId) override;
    platform::Task<MutationStatus> hide(std::string reportId) override;
    platform::Task<MutationStatus> restore(std::string reportId) override;
    platform::Task<MutationStatus> restrict(std::string reportId) override;
    platform::Task<MutationStatus> liftRestriction(std::string reportId) override;
    platform::Task<MutationStatus> escalate(std::string reportId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
