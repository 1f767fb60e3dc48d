#include "TundoCoreNetwork/TundoFriendsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoFriendsApiImpl;

Task<FriendListEnvelope> Impl::listFriends(bool familyOnly) {
    return client->getEnvelope<FriendListEnvelope>("/api/friends", makeQuery({{"family", trueOrAbsent(familyOnly)}}));
}

Task<FriendRequestsEnvelope> Impl::listRequests() {
    return client->getEnvelope<FriendRequestsEnvelope>("/api/friends/requests");
}

Task<FriendRequestCreated> Impl::sendRequest(std::string targetUserId, std::optional<std::string> message) {
    return client->postEnvelope<FriendRequestCreated>("/api/friends/requests",
                                                      FriendRequestCreate{std::move(targetUserId), std::move(message)});
}

Task<MutationStatus> Impl::respond(std::string requestId, bool accept) {
    return client->patchEnvelope<MutationStatus>(apiPath("/api/friends/requests/{}", requestId),
                                                 FriendRequestAction{accept ? "accept" : "decline"});
}

Task<MutationStatus> Impl::cancel(std::string requestId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/friends/requests/{}", requestId));
}

Task<MutationStatus> Impl::setFamily(std::string userId, bool isFamily) {
    return client->patchEnvelope<MutationStatus>(apiPath("/api/friends/{}", userId), FriendFlagsUpdate{isFamily});
}

Task<MutationStatus> Impl::remove(std::string userId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/friends/{}", userId));
}

Task<FriendStatusEnvelope> Impl::status(std::string userId) {
    return client->getEnvelope<FriendStatusEnvelope>(apiPath("/api/friends/status/{}", userId));
}

}  // namespace tundo
