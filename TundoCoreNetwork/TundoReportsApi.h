#pragma once

// The client of the server's reports domain: a person or content reported
// for review by the service.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoReportsApi {
public:
    virtual ~TundoReportsApi() = default;

    // A flat JSON object of the caller's texts, keys as given; the report
    // sheet sends "target_type", "target_id", "reason" and "details".
    virtual platform::Task<CommunityReportEnvelope> createReport(StringMapBody body) = 0;
};

class TundoReportsApiImpl final : public TundoReportsApi {
public:
    explicit TundoReportsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<CommunityReportEnvelope> createReport(StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
