/*
 * Sends each quick-offer call through the shared NetworkClient as one request and hands back the
 * decoded envelope data. Creating, accepting and declining post, cancelling deletes, and the two
 * lists are reads. Nothing is cached or checked here.
 */
#include "TundoCoreNetwork/TundoQuickOffersApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoQuickOffersApiImpl;

// The key travels as a header, not in the body. By that header's usual meaning, a retry of the
// same offer must repeat its key and a new offer needs a fresh one.
Task<MutationStatus> Impl::createQuickOffer(CreateOfferRequest request, std::string idempotencyKey) {
    return client->postEnvelope<MutationStatus>("/api/quick-offers", std::move(request),
                                                {{"Idempotency-Key", std::move(idempotencyKey)}});
}

Task<MutationStatus> Impl::acceptQuickOffer(std::string offerId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/quick-offers/{}/accept", offerId));
}

Task<MutationStatus> Impl::declineQuickOffer(std::string offerId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/quick-offers/{}/decline", offerId));
}

Task<MutationStatus> Impl::cancelQuickOffer(std::string offerId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/quick-offers/{}", offerId));
}

Task<OffersEnvelope> Impl::listIncoming(std::optional<std::string> status) {
    return client->getEnvelope<OffersEnvelope>("/api/quick-offers/incoming",
                                               makeQuery({{"status", std::move(status)}}));
}

Task<OffersEnvelope> Impl::listOutgoing(std::optional<std::string> status) {
    return client->getEnvelope<OffersEnvelope>("/api/quick-offers/outgoing",
                                               makeQuery({{"status", std::move(status)}}));
}

}  // namespace tundo
