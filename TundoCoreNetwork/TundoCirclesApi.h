#pragma once

// The client of the server's circles domain: circles, their members and their
// invite links, with the invite link records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/CircleRecords.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One invite link of a circle. Its `token` joins the circle (joinCircle);
// the shared link is the web base address + "circles/join/" + the token.
struct CircleInviteDocument {
    // The circle the link opens, as the link names it.
    struct CircleRef {
        std::optional<std::string> id;
        std::optional<std::string> name;

        TUNDO_RECORD(CircleRef, id, name)
    };

    std::optional<std::string> id;
    std::optional<std::string> token;
    std::optional<std::string> circleId;
    std::optional<CircleRef> circle;
    std::optional<std::int64_t> maxUses;
    std::optional<std::int64_t> uses;
    std::optional<std::string> expiresAt;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(CircleInviteDocument, id, token, circleId, circle, maxUses, uses, expiresAt, createdAt)
};

// `count` is the server's, not recomputed from the list.
struct CircleInvitesEnvelope {
    std::optional<std::vector<CircleInviteDocument>> invites;
    std::optional<std::int64_t> count;

    TUNDO_RECORD(CircleInvitesEnvelope, invites, count)
};

class TundoCirclesApi {
public:
    virtual ~TundoCirclesApi() = default;

    virtual platform::Task<CirclesEnvelope> listCircles() = 0;
    virtual platform::Task<CirclesEnvelope> listCirclesByNeighborhood(std::string neighborhoodId) = 0;
    virtual platform::Task<CircleInvitesEnvelope> listInvites() = 0;
    virtual platform::Task<CircleEnvelope> getCircle(std::string circleId) = 0;
    virtual platform::Task<CreateCircleResponse> createCircle(CreateCircleRequest request) = 0;
    // Joining takes the invite token alone; the answer names the circle.
    virtual platform::Task<CreateCircleResponse> joinCircle(JoinCircleRequest request) = 0;
    virtual platform::Task<CircleInviteLinkResponse> createInviteLink(std::string circleId,
                                                                      CircleInviteLinkRequest body) = 0;
    virtual platform::Task<CircleMembersEnvelope> listCircleMembers(std::string circleId) = 0;
    // A flat JSON object of the caller's texts, keys as given.
    virtual platform::Task<MutationStatus> addMember(std::string circleId, StringMapBody body) = 0;
    // Leaving a circle is removing oneself.
    virtual platform::Task<MutationStatus> removeMember(std::string circleId, std::string userId) = 0;
    virtual platform::Task<MutationStatus> updateCircle(std::string circleId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> deleteCircle(std::string circleId) = 0;
};

class TundoCirclesApiImpl final : public TundoCirclesApi {
public:
    explicit TundoCirclesApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<CirclesEnvelope> listCircles() override;
    platform::Task<CirclesEnvelope> listCirclesByNeighborhood(std::string neighborhoodId) override;
    platform::Task<CircleInvitesEnvelope> listInvites() override;
    platform::Task<CircleEnvelope> getCircle(std::string circleId) override;
    platform::Task<CreateCircleResponse> createCircle(CreateCircleRequest request) override;
    platform::Task<CreateCircleResponse> joinCircle(JoinCircleRequest request) override;
    platform::Task<CircleInviteLinkResponse> createInviteLink(std::string circleId,
                                                              CircleInviteLinkRequest body) override;
    platform::Task<CircleMembersEnvelope> listCircleMembers(std::string circleId) override;
    platform::Task<MutationStatus> addMember(std::string circleId, StringMapBody body) override;
    platform::Task<MutationStatus> removeMember(std::string circleId, std::string userId) override;
    platform::Task<MutationStatus> updateCircle(std::string circleId, StringMapBody body) override;
    platform::Task<MutationStatus> deleteCircle(std::string circleId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
