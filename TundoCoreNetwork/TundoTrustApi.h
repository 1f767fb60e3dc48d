#pragma once

// The client of the server's trust domain: vouches and requests for them,
// reviews with their replies, helpful votes and photos, and a user's trust
// summary.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/ReviewRecords.h"
#include "TundoCoreModel/TrustRecords.h"
#include "TundoCoreModel/VouchRecords.h"
#include "TundoCoreNetwork/AnyEncodable.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoTrustApi final {
public:
    explicit TundoTrustApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Trust.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
