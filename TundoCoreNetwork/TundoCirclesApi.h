#pragma once

// The client of the server's circles domain: circles, their members and their
// invite links, with the invite link records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoCirclesApi final {
public:
    explicit TundoCirclesApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Circles.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
