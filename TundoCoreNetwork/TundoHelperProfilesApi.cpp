#include "TundoCoreNetwork/TundoHelperProfilesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

namespace {

// The data of the update answer.
struct Wrapper {
    std::optional<HelperProfileCompleteness> completeness;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(Wrapper, completeness)
};

TUNDO_DEFINE_RECORDS(Wrapper)

platform::Task<HelperProfileCompleteness> completenessOf(platform::Task<Wrapper> call) {
    auto wrapper = co_await std::move(call);
    co_return wrapper.completeness.value_or(HelperProfileCompleteness{});
}

}  // namespace

using platform::Task;
using Impl = TundoHelperProfilesApiImpl;

Task<HelperEnhancedProfile> Impl::getPublicProfile(std::string userId) {
    return client->getEnvelope<HelperEnhancedProfile>(apiPath("/api/helper-profiles/profile/{}", userId));
}

Task<HelperEnhancedProfile> Impl::getMyProfile() {
    return client->getEnvelope<HelperEnhancedProfile>("/api/helper-profiles/my-profile");
}

Task<HelperProfileCompleteness> Impl::updateMyProfile(UpdateHelperProfileRequest request) {
    return completenessOf(client->patchEnvelope<Wrapper>("/api/helper-profiles/my-profile", std::move(request)));
}

Task<std::vector<HelperEnhancedProfile>> Impl::getTopHelpers(std::int64_t limit, std::optional<std::string> category) {
    return client->getEnvelope<std::vector<HelperEnhancedProfile>>(
        "/api/helper-profiles/top-helpers", makeQuery({{"limit", limit}, {"category", std::move(category)}}));
}

Task<MutationStatus> Impl::verifyField(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/helper-profiles/verify-field", std::move(body));
}

}  // namespace tundo
