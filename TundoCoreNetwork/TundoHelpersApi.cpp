#include "TundoCoreNetwork/TundoHelpersApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <map>
#include <vector>

namespace tundo {

namespace {

// The data of the captains and mentors answers, read only here.
struct CaptainsWrapper {
    std::optional<std::vector<UserDocument>> captains;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CaptainsWrapper, captains)
};

struct MentorsWrapper {
    std::optional<std::vector<UserDocument>> mentors;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(MentorsWrapper, mentors)
};

TUNDO_DEFINE_RECORDS(CaptainsWrapper, MentorsWrapper)

// The list as the helpers of a HelpersEnvelope, read back through the shared
// coders as every helper list is read.
HelpersEnvelope asHelpersEnvelope(std::optional<std::vector<UserDocument>> users) {
    const std::map<std::string, std::vector<UserDocument>> helpers = {
        {"helpers", std::move(users).value_or(std::vector<UserDocument>{})}};
    return TundoCoders::decode<HelpersEnvelope>(TundoCoders::encode(helpers));
}

platform::Task<HelpersEnvelope> captainsAsHelpers(platform::Task<CaptainsWrapper> answer) {
    co_return asHelpersEnvelope((co_await std::move(answer)).captains);
}

platform::Task<HelpersEnvelope> mentorsAsHelpers(platform::Task<MentorsWrapper> answer) {
    co_return asHelpersEnvelope((co_await std::move(answer)).mentors);
}

}  // namespace

using platform::Task;
using Impl = TundoHelpersApiImpl;

Task<HelpersEnvelope> Impl::listHelpers(std::optional<std::string> category, std::int64_t limit) {
    return client->getEnvelope<HelpersEnvelope>("/api/helpers",
                                                makeQuery({{"category", std::move(category)}, {"limit", limit}}));
}

Task<HelperDetailEnvelope> Impl::getHelper(std::string helperId) {
    return client->getEnvelope<HelperDetailEnvelope>(apiPath("/api/helpers/{}", helperId));
}

Task<MutationStatus> Impl::setAvailability(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/helpers/available", std::move(body));
}

Task<MutationStatus> Impl::setHelperMode(bool enabled) {
    return client->postEnvelope<MutationStatus>("/api/helpers/mode", std::map<std::string, bool>{{"enabled", enabled}});
}

Task<MutationStatus> Impl::updateListingLocation(HelperListingLocationRequest request) {
    return client->postEnvelope<MutationStatus>("/api/helpers/listing-location", std::move(request));
}

Task<MutationStatus> Impl::updateSettings(StringMapBody body) {
    return client->patchEnvelope<MutationStatus>("/api/helpers/settings", std::move(body));
}

Task<HelpersEnvelope> Impl::listAvailable(std::optional<std::string> city, std::optional<double> lat,
                                          std::optional<double> lng, std::optional<std::string> neighborhoodId,
                                          std::optional<std::int64_t> maxDistanceKm, std::int64_t limit) {
    return client->getEnvelope<HelpersEnvelope>("/api/helpers/available",
                                                makeQuery({{"city", std::move(city)},
                                                           {"lat", lat},
                                                           {"lng", lng},
                                                           {"neighborhood_id", std::move(neighborhoodId)},
                                                           {"max_distance_km", maxDistanceKm},
                                                           {"limit", limit}}));
}

Task<HelpersEnvelope> Impl::listPreferred() { return client->getEnvelope<HelpersEnvelope>("/api/helpers/preferred"); }

Task<MutationStatus> Impl::addPreferred(std::string helperId) {
    return client->putEnvelopeNoBody<MutationStatus>(apiPath("/api/helpers/preferred/{}", helperId));
}

Task<MutationStatus> Impl::removePreferred(std::string helperId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/helpers/preferred/{}", helperId));
}

Task<HelpersEnvelope> Impl::suggestPreferred() {
    return client->getEnvelope<HelpersEnvelope>("/api/helpers/preferred/suggestions");
}

Task<MutationStatus> Impl::rebookHelper(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/helpers/rebook", std::move(body));
}

Task<HelperRolesResponse> Impl::getMyRoles() { return client->getEnvelope<HelperRolesResponse>("/api/helpers/roles"); }

Task<MutationStatus> Impl::optInEmergency() {
    return client->postEnvelope<MutationStatus>("/api/helpers/roles/emergency-helper");
}

Task<MutationStatus> Impl::optOutEmergency() {
    return client->postEnvelope<MutationStatus>("/api/helpers/roles/emergency-helper/opt-out");
}

Task<GuaranteeBalanceResponse> Impl::getGuaranteeBalance() {
    return client->getEnvelope<GuaranteeBalanceResponse>("/api/helpers/guarantee/balance");
}

Task<GuaranteeClaimEnvelope> Impl::getGuaranteeClaim() {
    return client->getEnvelope<GuaranteeClaimEnvelope>("/api/helpers/guarantee/claim");
}

Task<GuaranteePoolEnvelope> Impl::getGuaranteePool() {
    return client->getEnvelope<GuaranteePoolEnvelope>("/api/helpers/guarantee/pool");
}

Task<FeeBreakdownResponse> Impl::getFeeBreakdown(double amount, std::string currency) {
    return client->getEnvelope<FeeBreakdownResponse>(
        "/api/helpers/fee-breakdown", makeQuery({{"amount", amount}, {"currency", std::move(currency)}}));
}

Task<HelpersEnvelope> Impl::suggestForTask(std::string taskId) {
    return client->getEnvelope<HelpersEnvelope>(apiPath("/api/helpers/suggest/{}", taskId));
}

Task<HelpersEnvelope> Impl::listCaptains() {
    return captainsAsHelpers(client->getEnvelope<CaptainsWrapper>("/api/helpers/captains"));
}

Task<HelpersEnvelope> Impl::listMentors() {
    return mentorsAsHelpers(client->getEnvelope<MentorsWrapper>("/api/helpers/mentors"));
}

Task<MutationStatus> Impl::applyCaptain() {
    return client->postEnvelope<MutationStatus>("/api/helpers/roles/captain/apply");
}

}  // namespace tundo
