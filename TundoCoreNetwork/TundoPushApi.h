#pragma once

// The client of the server's push domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

// Registers this device's push token.
struct RegisterPushTokenRequest {
    // Lower-case hexadecimal, two digits per byte.
    std::string token;
    std::string deviceType;
    std::optional<std::string> deviceId;
    std::optional<std::string> deviceName;
    std::optional<std::string> appVersion;

    TUNDO_RECORD(RegisterPushTokenRequest, token, deviceType, deviceId, deviceName, appVersion)
};

// Push flags are the server's names, sent and read as they are.
using PushFlags = std::map<std::string, bool>;

class TundoPushApi final {
public:
    explicit TundoPushApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Push.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
