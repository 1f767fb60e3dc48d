#pragma once

// The client of the server's agreements domain: the signed-in user's
// agreements, their life-cycle actions, spending cap, extensions, schedule
// slots, shared address, live location, refunds, disputes, vouches, reviews,
// payment status and PayPal tips.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/AgreementActionRecords.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoAgreementsApi final {
public:
    explicit TundoAgreementsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Agreements.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
