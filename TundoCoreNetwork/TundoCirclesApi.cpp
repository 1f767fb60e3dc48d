#include "TundoCoreNetwork/TundoCirclesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CircleInviteDocument::CircleRef, CircleInviteDocument, CircleInvitesEnvelope)

using platform::Task;
using Impl = TundoCirclesApiImpl;

Task<CirclesEnvelope> Impl::listCircles() { return client->getEnvelope<CirclesEnvelope>("/api/circles"); }

Task<CirclesEnvelope> Impl::listCirclesByNeighborhood(std::string neighborhoodId) {
    return client->getEnvelope<CirclesEnvelope>(apiPath("/api/circles/neighborhood/{}", neighborhoodId));
}

Task<CircleInvitesEnvelope> Impl::listInvites() {
    return client->getEnvelope<CircleInvitesEnvelope>("/api/circles/invites");
}

Task<CircleEnvelope> Impl::getCircle(std::string circleId) {
    return client->getEnvelope<CircleEnvelope>(apiPath("/api/circles/{}", circleId));
}

Task<CreateCircleResponse> Impl::createCircle(CreateCircleRequest request) {
    return client->postEnvelope<CreateCircleResponse>("/api/circles", std::move(request));
}

Task<CreateCircleResponse> Impl::joinCircle(JoinCircleRequest request) {
    return client->postEnvelope<CreateCircleResponse>("/api/circles/join", std::move(request));
}

Task<CircleInviteLinkResponse> Impl::createInviteLink(std::string circleId, CircleInviteLinkRequest body) {
    return client->postEnvelope<CircleInviteLinkResponse>(apiPath("/api/circles/{}/invite-link", circleId),
                                                          std::move(body));
}

Task<CircleMembersEnvelope> Impl::listCircleMembers(std::string circleId) {
    return client->getEnvelope<CircleMembersEnvelope>(apiPath("/api/circles/{}/members", circleId));
}

Task<MutationStatus> Impl::addMember(std::string circleId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/circles/{}/members", circleId), std::move(body));
}

Task<MutationStatus> Impl::removeMember(std::string circleId, std::string userId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/circles/{}/members/{}", circleId, userId));
}

Task<MutationStatus> Impl::updateCircle(std::string circleId, StringMapBody body) {
    return client->patchEnvelope<MutationStatus>(apiPath("/api/circles/{}", circleId), std::move(body));
}

Task<MutationStatus> Impl::deleteCircle(std::string circleId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/circles/{}", circleId));
}

}  // namespace tundo
