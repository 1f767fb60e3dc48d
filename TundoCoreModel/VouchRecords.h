#pragma once
// Vouches: one user's word for another, requests for one, and the body that
// gives a vouch. (A user's trust summary, TrustInfo, lives with the person
// cards that carry it.)

#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

struct VouchDocument {
    std::optional<std::string> id;
    std::optional<std::string> voucherId;
    std::optional<std::string> voucheeId;
    std::optional<std::string> note;
    std::optional<std::string> status;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(VouchDocument, id, voucherId, voucheeId, note, status, createdAt)
};

// A vouch in the caller's lists, with the other user's name; listed by `id`.
struct VouchWithName {
    std::optional<std::string> id;
    std::optional<std::string> voucherId;
    std::optional<std::string> voucheeId;
    std::optional<std::string> note;
    std::optional<std::string> status;
    std::optional<std::string> otherUserName;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(VouchWithName, id, voucherId, voucheeId, note, status, otherUserName, createdAt)
};

struct VouchesEnvelope {
    std::optional<std::vector<VouchWithName>> received;
    std::optional<std::vector<VouchWithName>> given;

    TUNDO_RECORD(VouchesEnvelope, received, given)
};

struct VouchRequestFromUser {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> photoUrl;

    TUNDO_RECORD(VouchRequestFromUser, id, displayName, photoUrl)
};

// One request to vouch for its requester; approving and declining take `id`.
struct VouchRequestSummary {
    std::string id;
    std::optional<std::string> requesterId;
    std::optional<std::string> targetUserId;
    std::optional<std::string> message;
    std::string status;
    std::optional<std::string> createdAt;
    std::optional<VouchRequestFromUser> fromUser;

    TUNDO_RECORD(VouchRequestSummary, id, requesterId, targetUserId, message, status, createdAt, fromUser)
};

struct VouchRequestsEnvelope {
    std::vector<VouchRequestSummary> requests;

    TUNDO_RECORD(VouchRequestsEnvelope, requests)
};

// The body that vouches for a user.
struct CreateVouchRequest {
    std::string userId;
    std::optional<std::string> note;

    TUNDO_RECORD(CreateVouchRequest, userId, note)
};

}  // namespace tundo
