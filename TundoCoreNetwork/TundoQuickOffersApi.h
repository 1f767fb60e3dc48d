#pragma once

// The client of the server's quick-offers domain: offers that go straight to
// a person, and the lists of those received and sent.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoQuickOffersApi final {
public:
    explicit TundoQuickOffersApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/QuickOffers.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
