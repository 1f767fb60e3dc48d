#pragma once

// The client of the server's verification domain: ID verification with its
// document upload, background checks, insurance and the provider lists.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoVerificationApi {
public:
    virtual ~TundoVerificationApi() = default;

    virtual platform::Task<MutationStatus> requestIdVerification() = 0;
    // One file part named "document"; the name, type and bytes go as given.
    virtual platform::Task<MutationStatus> uploadIdDocument(std::string filename, std::string mimeType,
                                                            std::string data) = 0;
    // "provider" and "check_type".
    virtual platform::Task<MutationStatus> requestBackgroundCheck(StringMapBody body) = 0;
    // "partner", "policy_number" and "coverage_amount" (a number as text).
    virtual platform::Task<MutationStatus> addInsurance(StringMapBody body) = 0;
    virtual platform::Task<VerificationProvidersResponse> getProviders() = 0;
};

class TundoVerificationApiImpl final : public TundoVerificationApi {
public:
    explicit TundoVerificationApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> requestIdVerification() override;
    platform::Task<MutationStatus> uploadIdDocument(std::string filename, std::string mimeType,
                                                    std::string data) override;
    platform::Task<MutationStatus> requestBackgroundCheck(StringMapBody body) override;
    platform::Task<MutationStatus> addInsurance(StringMapBody body) override;
    platform::Task<VerificationProvidersResponse> getProviders() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
