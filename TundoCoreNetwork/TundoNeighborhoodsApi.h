#pragma once

// The client of the server's neighbourhoods domain: the catalogue (listed,
// searched by text, around a position, by postal code), its cities, and one
// neighbourhood with its statistics and leaders. Choosing the user's own
// neighbourhood belongs to the users domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoNeighborhoodsApi {
public:
    virtual ~TundoNeighborhoodsApi() = default;

    virtual platform::Task<NeighborhoodsEnvelope> listNeighborhoods(std::int64_t limit) = 0;
    // Every key is sent, an empty text as an empty value ("city=").
    virtual platform::Task<NeighborhoodsEnvelope> searchNeighborhoods(std::string q, std::string city,
                                                                      std::int64_t limit) = 0;
    // Degrees.
    virtual platform::Task<NeighborhoodsEnvelope> nearbyNeighborhoods(double lat, double lng, std::int64_t limit) = 0;
    virtual platform::Task<CitiesEnvelope> listCities() = 0;
    virtual platform::Task<NeighborhoodEnvelope> getNeighborhood(std::string id) = 0;
    virtual platform::Task<NeighborhoodStatsDoc> getNeighborhoodStats(std::string id) = 0;
    virtual platform::Task<NeighborhoodLeadersEnvelope> getNeighborhoodLeaders(std::string id) = 0;
    // The postal code as given, spaces included.
    virtual platform::Task<MutationStatus> byPostalCode(std::string postalCode) = 0;
};

class TundoNeighborhoodsApiImpl final : public TundoNeighborhoodsApi {
public:
    explicit TundoNeighborhoodsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<NeighborhoodsEnvelope> listNeighborhoods(std::int64_t limit) override;
    platform::Task<NeighborhoodsEnvelope> searchNeighborhoods(std::string q, std::string city,
                                                              std::int64_t limit) override;
    platform::Task<NeighborhoodsEnvelope> nearbyNeighborhoods(double lat, double lng, std::int64_t limit) override;
    platform::Task<CitiesEnvelope> listCities() override;
    platform::Task<NeighborhoodEnvelope> getNeighborhood(std::string id) override;
    platform::Task<NeighborhoodStatsDoc> getNeighborhoodStats(std::string id) override;
    platform::Task<NeighborhoodLeadersEnvelope> getNeighborhoodLeaders(std::string id) override;
    platform::Task<MutationStatus> byPostalCode(std::string postalCode) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
