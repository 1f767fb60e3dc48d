#pragma once

// The client of the server's offers domain: offers made on a task, counter-
// offers included, and the answers to them.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoOffersApi {
public:
    virtual ~TundoOffersApi() = default;

    virtual platform::Task<OffersEnvelope> listOffers(std::optional<std::int64_t> limit) = 0;
    // The caller makes a fresh key for every send.
    virtual platform::Task<MutationStatus> createOffer(CreateOfferRequest request, std::string idempotencyKey) = 0;
    virtual platform::Task<MutationStatus> acceptOffer(std::string offerId) = 0;
    virtual platform::Task<MutationStatus> acceptOfferByHelper(std::string offerId) = 0;
    virtual platform::Task<MutationStatus> declineOffer(std::string offerId) = 0;
    virtual platform::Task<MutationStatus> requestRevision(std::string offerId) = 0;
};

class TundoOffersApiImpl final : public TundoOffersApi {
public:
    explicit TundoOffersApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<OffersEnvelope> listOffers(std::optional<std::int64_t> limit) override;
    platform::Task<MutationStatus> createOffer(CreateOfferRequest request, std::string idempotencyKey) override;
    platform::Task<MutationStatus> acceptOffer(std::string offerId) override;
    platform::Task<MutationStatus> acceptOfferByHelper(std::string offerId) override;
    platform::Task<MutationStatus> declineOffer(std::string offerId) override;
    platform::Task<MutationStatus> requestRevision(std::string offerId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
