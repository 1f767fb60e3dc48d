#pragma once

// The client of the server's helpers domain: helper lists and one helper,
// helper mode, listing location, availability and settings, preferred
// helpers, rebooking, helper roles, the guarantee fund and the fee breakdown.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/PaymentRecords.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoHelpersApi final {
public:
    explicit TundoHelpersApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Helpers.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
