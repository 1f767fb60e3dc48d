#pragma once

// The client of the server's friends domain: the friends list, friend
// requests, the family mark and the relationship with any user.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/FriendRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoFriendsApi {
public:
    virtual ~TundoFriendsApi() = default;

    // Only friends marked as family when `familyOnly`.
    virtual platform::Task<FriendListEnvelope> listFriends(bool familyOnly) = 0;
    virtual platform::Task<FriendRequestsEnvelope> listRequests() = 0;
    virtual platform::Task<FriendRequestCreated> sendRequest(std::string targetUserId,
                                                             std::optional<std::string> message) = 0;
    // Accepts or declines a received request.
    virtual platform::Task<MutationStatus> respond(std::string requestId, bool accept) = 0;
    // Withdraws a sent request.
    virtual platform::Task<MutationStatus> cancel(std::string requestId) = 0;
    virtual platform::Task<MutationStatus> setFamily(std::string userId, bool isFamily) = 0;
    virtual platform::Task<MutationStatus> remove(std::string userId) = 0;
    virtual platform::Task<FriendStatusEnvelope> status(std::string userId) = 0;
};

class TundoFriendsApiImpl final : public TundoFriendsApi {
public:
    explicit TundoFriendsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<FriendListEnvelope> listFriends(bool familyOnly) override;
    platform::Task<FriendRequestsEnvelope> listRequests() override;
    platform::Task<FriendRequestCreated> sendRequest(std::string targetUserId,
                                                     std::optional<std::string> message) override;
    platform::Task<MutationStatus> respond(std::string requestId, bool accept) override;
    platform::Task<MutationStatus> cancel(std::string requestId) override;
    platform::Task<MutationStatus> setFamily(std::string userId, bool isFamily) override;
    platform::Task<MutationStatus> remove(std::string userId) override;
    platform::Task<FriendStatusEnvelope> status(std::string userId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
