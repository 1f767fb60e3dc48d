#pragma once

// The client of the server's location lookups.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoLocationApi {
public:
    virtual ~TundoLocationApi() = default;

    // A postal code or a position to a place.
    virtual platform::Task<LocationResolveResponse> resolveLocation(LocationResolveRequest request) = 0;
    virtual platform::Task<AdjacentCodesResponse> getAdjacentCodes(std::string postalCode) = 0;
    // The place found reaches the caller only as far as MutationStatus reads it.
    virtual platform::Task<MutationStatus> lookupLocation(std::string query) = 0;
};

class TundoLocationApiImpl final : public TundoLocationApi {
public:
    explicit TundoLocationApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<LocationResolveResponse> resolveLocation(LocationResolveRequest request) override;
    platform::Task<AdjacentCodesResponse> getAdjacentCodes(std::string postalCode) override;
    platform::Task<MutationStatus> lookupLocation(std::string query) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
