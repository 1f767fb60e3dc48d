#pragma once

// The client of the server's friends domain: the friends list, friend
// requests, the family mark and the relationship with any user.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/FriendRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoFriendsApi final {
public:
    explicit TundoFriendsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Friends.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
