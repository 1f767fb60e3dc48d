/*
 * Binds each subscription operation to its server path and answer type. The methods are plain
 * functions, not coroutines: each hands back the task made by the shared network client, so
 * awaiting it is left to the caller.
 */
#include "TundoCoreNetwork/TundoSubscriptionApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoSubscriptionApiImpl;

Task<SubscriptionTiersEnvelope> Impl::getTiers() {
    return client->getEnvelope<SubscriptionTiersEnvelope>("/api/subscription/tiers");
}

Task<SubscriptionStatusEnvelope> Impl::getStatus() {
    return client->getEnvelope<SubscriptionStatusEnvelope>("/api/subscription/status");
}

// The body is moved on because the parameter does not outlive this call, while the returned task
// may.
Task<SubscriptionUpgradeResponse> Impl::upgrade(StringMapBody body) {
    return client->postEnvelope<SubscriptionUpgradeResponse>("/api/subscription/upgrade", std::move(body));
}

Task<MutationStatus> Impl::paymentSuccess(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/subscription/payment-success", std::move(body));
}

Task<MutationStatus> Impl::cancel() { return client->postEnvelope<MutationStatus>("/api/subscription/cancel"); }

Task<SubscriptionSchemaEnvelope> Impl::getSchema() {
    return client->getEnvelope<SubscriptionSchemaEnvelope>("/api/subscription/schema");
}

}  // namespace tundo
