#pragma once

// The client of the server's payouts domain: a helper's withdrawals of
// earned money to one of their payout methods.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/PayoutRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoPayoutsApi {
public:
    virtual ~TundoPayoutsApi() = default;

    virtual platform::Task<PayoutsEnvelope> listPayouts(std::int64_t page, std::int64_t limit) = 0;
    // The payout request screen sends "amount", "payout_method_id" and "currency".
    virtual platform::Task<MutationStatus> requestPayout(StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> cancelPayout(std::string payoutId) = 0;

    // The first page of 50, through whichever implementation this is.
    platform::Task<PayoutsEnvelope> listPayouts() { return listPayouts(1, 50); }
};

class TundoPayoutsApiImpl final : public TundoPayoutsApi {
public:
    explicit TundoPayoutsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    using TundoPayoutsApi::listPayouts;
    platform::Task<PayoutsEnvelope> listPayouts(std::int64_t page, std::int64_t limit) override;
    platform::Task<MutationStatus> requestPayout(StringMapBody body) override;
    platform::Task<MutationStatus> cancelPayout(std::string payoutId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
