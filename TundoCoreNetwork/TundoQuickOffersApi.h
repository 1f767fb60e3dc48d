#pragma once

// The client of the server's quick-offers domain: offers that go straight to
// a person, and the lists of those received and sent.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoQuickOffersApi {
public:
    virtual ~TundoQuickOffersApi() = default;

    virtual platform::Task<MutationStatus> createQuickOffer(CreateOfferRequest request,
                                                            std::string idempotencyKey) = 0;
    virtual platform::Task<MutationStatus> acceptQuickOffer(std::string offerId) = 0;
    virtual platform::Task<MutationStatus> declineQuickOffer(std::string offerId) = 0;
    // Withdraws a quick offer the caller sent.
    virtual platform::Task<MutationStatus> cancelQuickOffer(std::string offerId) = 0;
    // No status: all of them.
    virtual platform::Task<OffersEnvelope> listIncoming(std::optional<std::string> status) = 0;
    virtual platform::Task<OffersEnvelope> listOutgoing(std::optional<std::string> status) = 0;
};

class TundoQuickOffersApiImpl final : public TundoQuickOffersApi {
public:
    explicit TundoQuickOffersApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> createQuickOffer(CreateOfferRequest request, std::string idempotencyKey) override;
    platform::Task<MutationStatus> acceptQuickOffer(std::string offerId) override;
    platform::Task<MutationStatus> declineQuickOffer(std::string offerId) override;
    platform::Task<MutationStatus> cancelQuickOffer(std::string offerId) override;
    platform::Task<OffersEnvelope> listIncoming(std::optional<std::string> status) override;
    platform::Task<OffersEnvelope> listOutgoing(std::optional<std::string> status) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
