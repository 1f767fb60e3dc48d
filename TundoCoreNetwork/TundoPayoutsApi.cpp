/*
 * Lists, requests and cancels payouts through the client; a cancel is a POST to the payout's own
 * path, without a body.
 */
#include "TundoCoreNetwork/TundoPayoutsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoPayoutsApiImpl;

// Pages count from 1: the header's overload without arguments sends page 1 and limit 50.
Task<PayoutsEnvelope> Impl::listPayouts(std::int64_t page, std::int64_t limit) {
    return client->getEnvelope<PayoutsEnvelope>("/api/payouts", makeQuery({{"page", page}, {"limit", limit}}));
}

Task<MutationStatus> Impl::requestPayout(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/payouts", std::move(body));
}

Task<MutationStatus> Impl::cancelPayout(std::string payoutId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/payouts/{}/cancel", payoutId));
}

}  // namespace tundo
