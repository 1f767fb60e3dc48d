#pragma once

// The client of the server's neighbourhoods domain: the catalogue (listed,
// searched by text, around a position, by postal code), its cities, and one
// neighbourhood with its statistics and leaders. Choosing the user's own
// neighbourhood belongs to the users domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoNeighborhoodsApi final {
public:
    explicit TundoNeighborhoodsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Neighborhoods.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
