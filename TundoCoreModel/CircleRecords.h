#pragma once
// Circles: small groups of neighbours joined with an invite token, their
// members, and the bodies of creating, joining and inviting.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// One circle. `role` is the caller's: "admin" and "moderator" are told
// apart, any other value is an ordinary member.
struct CircleDocument {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> privacy;  // the app creates "private" or "public"
    std::optional<std::string> icon;
    std::optional<std::string> role;
    std::optional<bool> isMember;
    std::optional<bool> canInvite;
    std::optional<std::int64_t> memberCount;
    std::optional<std::string> createdBy;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(CircleDocument, id, name, description, privacy, icon, role, isMember, canInvite, memberCount,
                 createdBy, createdAt)
};

struct CirclesEnvelope {
    std::optional<std::vector<CircleDocument>> circles;

    TUNDO_RECORD(CirclesEnvelope, circles)
};

struct CircleEnvelope {
    CircleDocument circle;

    TUNDO_RECORD(CircleEnvelope, circle)
};

struct CreateCircleRequest {
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> privacy;

    TUNDO_RECORD(CreateCircleRequest, name, description, privacy)
};

// The answer of creating a circle and of joining one.
struct CreateCircleResponse {
    std::string circleId;

    TUNDO_RECORD(CreateCircleResponse, circleId)
};

struct JoinCircleRequest {
    std::string token;

    TUNDO_RECORD(JoinCircleRequest, token)
};

// Both absent: the server chooses the lifetime and the use limit.
struct CircleInviteLinkRequest {
    std::optional<std::int64_t> ttlDays;
    std::optional<std::int64_t> maxUses;

    TUNDO_RECORD(CircleInviteLinkRequest, ttlDays, maxUses)
};

// The invite token, shared as the web link "circles/join/<token>".
struct CircleInviteLinkResponse {
    std::string token;
    std::optional<std::string> expiresAt;
    std::optional<std::int64_t> maxUses;

    TUNDO_RECORD(CircleInviteLinkResponse, token, expiresAt, maxUses)
};

// One member of a circle; `id` is the member's user id.
struct CircleMemberDoc {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<std::string> role;

    TUNDO_RECORD(CircleMemberDoc, id, displayName, username, photoUrl, role)
};

struct CircleMembersEnvelope {
    std::optional<std::vector<CircleMemberDoc>> members;

    TUNDO_RECORD(CircleMembersEnvelope, members)
};

}  // namespace tundo
