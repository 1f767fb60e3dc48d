#include "TundoCoreNetwork/TundoAdminReportsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"
#include "TundoCoreNetwork/StringMapBody.h"

namespace tundo {

using platform::Task;
using Impl = TundoAdminReportsApiImpl;

namespace {

// The actions post an empty JSON object, not an empty body.
using NoFields = StringMapBody;

}  // namespace

Task<CommunityReportsList> Impl::listReports(std::optional<std::string> status, std::optional<std::string> targetType,
                                             std::optional<std::string> riskLevel,
                                             std::optional<std::string> category,
                                             std::optional<std::string> autoActioned,
                                             std::optional<std::string> analysisFailed,
                                             std::int64_t minDistinctReporters, std::int64_t page,
                                             std::int64_t perPage) {
    return client->getEnvelope<CommunityReportsList>(
        "/api/admin/reports",
        makeQuery({{"status", std::move(status)},
                   {"target_type", std::move(targetType)},
                   {"risk_level", std::move(riskLevel)},
                   {"category", std::move(category)},
                   {"auto_actioned", std::move(autoActioned)},
                   {"analysis_failed", std::move(analysisFailed)},
                   {"min_distinct_reporters", minDistinctReporters},
                   {"page", page},
                   {"per_page", perPage}}));
}

Task<MutationStatus> Impl::dismiss(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/dismiss", reportId), NoFields{});
}

Task<MutationStatus> Impl::warn(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/warn", reportId), NoFields{});
}

Task<MutationStatus> Impl::hide(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/hide", reportId), NoFields{});
}

Task<MutationStatus> Impl::restore(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/restore", reportId), NoFields{});
}

Task<MutationStatus> Impl::restrict(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/restrict", reportId), NoFields{});
}

Task<MutationStatus> Impl::liftRestriction(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/lift_restriction", reportId),
                                                NoFields{});
}

Task<MutationStatus> Impl::escalate(std::string reportId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/reports/{}/escalate", reportId), NoFields{});
}

}  // namespace tundo
