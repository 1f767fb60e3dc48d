#pragma once

// The client of the server's helper profiles: a helper's extended public
// profile, the caller's own profile and its update, the top helpers and the
// verification of one profile field.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

class TundoHelperProfilesApi {
public:
    virtual ~TundoHelperProfilesApi() = default;

    virtual platform::Task<HelperEnhancedProfile> getPublicProfile(std::string userId) = 0;
    virtual platform::Task<HelperEnhancedProfile> getMyProfile() = 0;
    // The completeness the server computed; every field absent when the
    // answer carries none.
    virtual platform::Task<HelperProfileCompleteness> updateMyProfile(UpdateHelperProfileRequest request) = 0;
    // `category`: none for every category.
    virtual platform::Task<std::vector<HelperEnhancedProfile>> getTopHelpers(std::int64_t limit,
                                                                             std::optional<std::string> category) = 0;
    virtual platform::Task<MutationStatus> verifyField(StringMapBody body) = 0;
};

class TundoHelperProfilesApiImpl final : public TundoHelperProfilesApi {
public:
    explicit TundoHelperProfilesApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<HelperEnhancedProfile> getPublicProfile(std::string userId) override;
    platform::Task<HelperEnhancedProfile> getMyProfile() override;
    platform::Task<HelperProfileCompleteness> updateMyProfile(UpdateHelperProfileRequest request) override;
    platform::Task<std::vector<HelperEnhancedProfile>> getTopHelpers(std::int64_t limit,
                                                                     std::optional<std::string> category) override;
    platform::Task<MutationStatus> verifyField(StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
