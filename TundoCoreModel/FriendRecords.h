#pragma once
// Friends: friendships, friend requests, the relationship lookup, and the
// bodies that send and answer a request and mark a friend as family.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The public card of another user; its identity in lists is `id`, which may
// be absent (removing and flagging a friend then do nothing).
struct FriendUserCard {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;

    TUNDO_RECORD(FriendUserCard, id, displayName, username, photoUrl)
};

// One friendship of the signed-in user.
struct FriendRow {
    std::string friendshipId;
    FriendUserCard user;
    bool isFamily = false;
    std::optional<std::string> createdAt;

    // The row's identity in lists: the friendship, not the friend.
    const std::string& id() const noexcept { return friendshipId; }

    TUNDO_RECORD(FriendRow, friendshipId, user, isFamily, createdAt)
};

struct FriendListEnvelope {
    std::vector<FriendRow> friends;
    std::int64_t count = 0;

    TUNDO_RECORD(FriendListEnvelope, friends, count)
};

// One friend request, incoming or outgoing; its identity in lists is `id`.
// `fromUser` is the card that the row shows in either list.
struct FriendRequestRow {
    std::string id;
    std::optional<std::string> requesterId;
    std::optional<std::string> targetUserId;
    std::string status;
    std::optional<std::string> message;
    std::optional<FriendUserCard> fromUser;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(FriendRequestRow, id, requesterId, targetUserId, status, message, fromUser, createdAt)
};

// The counts are taken as sent, whatever the lengths of the lists.
struct FriendRequestsEnvelope {
    std::vector<FriendRequestRow> incoming;
    std::vector<FriendRequestRow> outgoing;
    std::int64_t incomingCount = 0;
    std::int64_t outgoingCount = 0;

    TUNDO_RECORD(FriendRequestsEnvelope, incoming, outgoing, incomingCount, outgoingCount)
};

struct FriendRequestCreate {
    std::string targetUserId;
    std::optional<std::string> message;

    TUNDO_RECORD(FriendRequestCreate, targetUserId, message)
};

struct FriendRequestCreated {
    std::string requestId;
    std::string status;

    TUNDO_RECORD(FriendRequestCreated, requestId, status)
};

// The answer to an incoming request: "accept" or "decline".
struct FriendRequestAction {
    std::string action;

    TUNDO_RECORD(FriendRequestAction, action)
};

// Marks (true) or unmarks (false) a friend as family; written either way.
struct FriendFlagsUpdate {
    bool isFamily = false;

    TUNDO_RECORD(FriendFlagsUpdate, isFamily)
};

// The relationship to one user: "self", "friend", "pending_outgoing",
// "pending_incoming", "blocked", or anything else for none. `requestId` names
// the open request between the two, when there is one.
struct FriendStatusEnvelope {
    std::string status;
    std::optional<bool> isFamily;
    std::optional<std::string> requestId;

    TUNDO_RECORD(FriendStatusEnvelope, status, isFamily, requestId)
};

}  // namespace tundo
