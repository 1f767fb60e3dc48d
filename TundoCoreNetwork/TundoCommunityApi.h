#pragma once

// The client of the server's community domain: the feed, posts and drafts,
// comments, reactions, event RSVPs, polls, tags, saved posts, mutes, post
// images and the moderators' actions on posts.
//
// Lists page by the answer's opaque `nextCursor`: the next page is the same
// call with it as `cursor`. The page size is the caller's `limit`, sent as
// given.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

class TundoCommunityApi final {
public:
    explicit TundoCommunityApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Community.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
