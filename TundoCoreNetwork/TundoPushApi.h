#pragma once

// The client of the server's push domain.

#include "Platform/Runtime/Task.h"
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

class TundoPushApi {
public:
    virtual ~TundoPushApi() = default;

    virtual platform::Task<MutationStatus> registerToken(RegisterPushTokenRequest request) = 0;
    virtual platform::Task<MutationStatus> unregisterToken(std::string token) = 0;
    // `bodyText` goes out as "body".
    virtual platform::Task<MutationStatus> sendTest(std::string title, std::string bodyText) = 0;
    virtual platform::Task<PushFlags> getSettings() = 0;
    virtual platform::Task<MutationStatus> updateSettings(PushFlags flags) = 0;
    // The device list and the statistics reach the caller only as far as
    // MutationStatus reads them.
    virtual platform::Task<MutationStatus> listDevices() = 0;
    virtual platform::Task<MutationStatus> getStats() = 0;
};

class TundoPushApiImpl final : public TundoPushApi {
public:
    explicit TundoPushApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> registerToken(RegisterPushTokenRequest request) override;
    platform::Task<MutationStatus> unregisterToken(std::string token) override;
    platform::Task<MutationStatus> sendTest(std::string title, std::string bodyText) override;
    platform::Task<PushFlags> getSettings() override;
    platform::Task<MutationStatus> updateSettings(PushFlags flags) override;
    platform::Task<MutationStatus> listDevices() override;
    platform::Task<MutationStatus> getStats() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
