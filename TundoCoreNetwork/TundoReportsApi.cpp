/*
 * Posts a report's string map unchanged to the server and returns the decoded report envelope.
 */
#include "TundoCoreNetwork/TundoReportsApi.h"

#include "TundoCoreNetwork/NetworkClient.h"

namespace tundo {

platform::Task<CommunityReportEnvelope> TundoReportsApiImpl::createReport(StringMapBody body) {
    return client->postEnvelope<CommunityReportEnvelope>("/api/reports", std::move(body));
}

}  // namespace tundo
