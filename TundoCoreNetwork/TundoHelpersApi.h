#pragma once

// The client of the server's helpers domain: helper lists and one helper,
// helper mode, listing location, availability and settings, preferred
// helpers, rebooking, helper roles, the guarantee fund and the fee breakdown.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/PaymentRecords.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoHelpersApi {
public:
    virtual ~TundoHelpersApi() = default;

    virtual platform::Task<HelpersEnvelope> listHelpers(std::optional<std::string> category, std::int64_t limit) = 0;
    virtual platform::Task<HelperDetailEnvelope> getHelper(std::string helperId) = 0;
    virtual platform::Task<MutationStatus> setAvailability(StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> setHelperMode(bool enabled) = 0;
    virtual platform::Task<MutationStatus> updateListingLocation(HelperListingLocationRequest request) = 0;
    virtual platform::Task<MutationStatus> updateSettings(StringMapBody body) = 0;
    virtual platform::Task<HelpersEnvelope> listAvailable(std::optional<std::string> city, std::optional<double> lat,
                                                          std::optional<double> lng,
                                                          std::optional<std::string> neighborhoodId,
                                                          std::optional<std::int64_t> maxDistanceKm,
                                                          std::int64_t limit) = 0;
    virtual platform::Task<HelpersEnvelope> listPreferred() = 0;
    virtual platform::Task<MutationStatus> addPreferred(std::string helperId) = 0;
    virtual platform::Task<MutationStatus> removePreferred(std::string helperId) = 0;
    virtual platform::Task<HelpersEnvelope> suggestPreferred() = 0;
    // "helper_id" and "task_id".
    virtual platform::Task<MutationStatus> rebookHelper(StringMapBody body) = 0;
    virtual platform::Task<HelperRolesResponse> getMyRoles() = 0;
    virtual platform::Task<MutationStatus> optInEmergency() = 0;
    virtual platform::Task<MutationStatus> optOutEmergency() = 0;
    virtual platform::Task<GuaranteeBalanceResponse> getGuaranteeBalance() = 0;
    virtual platform::Task<GuaranteeClaimEnvelope> getGuaranteeClaim() = 0;
    virtual platform::Task<GuaranteePoolEnvelope> getGuaranteePool() = 0;
    virtual platform::Task<FeeBreakdownResponse> getFeeBreakdown(double amount, std::string currency) = 0;
    virtual platform::Task<HelpersEnvelope> suggestForTask(std::string taskId) = 0;
    // The server's "captains" (or "mentors") list as helpers; empty when it
    // sends none. A failure to re-read the list is the coders' own error.
    virtual platform::Task<HelpersEnvelope> listCaptains() = 0;
    virtual platform::Task<HelpersEnvelope> listMentors() = 0;
    virtual platform::Task<MutationStatus> applyCaptain() = 0;
};

class TundoHelpersApiImpl final : public TundoHelpersApi {
public:
    explicit TundoHelpersApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<HelpersEnvelope> listHelpers(std::optional<std::string> category, std::int64_t limit) override;
    platform::Task<HelperDetailEnvelope> getHelper(std::string helperId) override;
    platform::Task<MutationStatus> setAvailability(StringMapBody body) override;
    platform::Task<MutationStatus> setHelperMode(bool enabled) override;
    platform::Task<MutationStatus> updateListingLocation(HelperListingLocationRequest request) override;
    platform::Task<MutationStatus> updateSettings(StringMapBody body) override;
    platform::Task<HelpersEnvelope> listAvailable(std::optional<std::string> city, std::optional<double> lat,
                                                  std::optional<double> lng, std::optional<std::string> neighborhoodId,
                                                  std::optional<std::int64_t> maxDistanceKm,
                                                  std::int64_t limit) override;
    platform::Task<HelpersEnvelope> listPreferred() override;
    platform::Task<MutationStatus> addPreferred(std::string helperId) override;
    platform::Task<MutationStatus> removePreferred(std::string helperId) override;
    platform::Task<HelpersEnvelope> suggestPreferred() override;
    platform::Task<MutationStatus> rebookHelper(StringMapBody body) override;
    platform::Task<HelperRolesResponse> getMyRoles() override;
    platform::Task<MutationStatus> optInEmergency() override;
    platform::Task<MutationStatus> optOutEmergency() override;
    platform::Task<GuaranteeBalanceResponse> getGuaranteeBalance() override;
    platform::Task<GuaranteeClaimEnvelope> getGuaranteeClaim() override;
    platform::Task<GuaranteePoolEnvelope> getGuaranteePool() override;
    platform::Task<FeeBreakdownResponse> getFeeBreakdown(double amount, std::string currency) override;
    platform::Task<HelpersEnvelope> suggestForTask(std::string taskId) override;
    platform::Task<HelpersEnvelope> listCaptains() override;
    platform::Task<HelpersEnvelope> listMentors() override;
    platform::Task<MutationStatus> applyCaptain() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
