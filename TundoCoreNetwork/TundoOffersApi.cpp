/*
 * Lists offers with a GET and sends each change as a POST. Creating an offer carries a body and a
 * header, whereas the answers to an offer carry only its id, in the path.
 */
#include "TundoCoreNetwork/TundoOffersApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoOffersApiImpl;

Task<OffersEnvelope> Impl::listOffers(std::optional<std::int64_t> limit) {
    return client->getEnvelope<OffersEnvelope>("/api/offers", makeQuery({{"limit", limit}}));
}

// The key travels as a header, outside the request record. By the usual meaning of
// Idempotency-Key, a repeat of the same attempt must reuse its key to be recognised as a repeat.
Task<MutationStatus> Impl::createOffer(CreateOfferRequest request, std::string idempotencyKey) {
    return client->postEnvelope<MutationStatus>("/api/offers", std::move(request),
                                                {{"Idempotency-Key", std::move(idempotencyKey)}});
}

Task<MutationStatus> Impl::acceptOffer(std::string offerId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/offers/{}/accept", offerId));
}

// Differs from acceptOffer only in the final path segment.
Task<MutationStatus> Impl::acceptOfferByHelper(std::string offerId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/offers/{}/accept-by-helper", offerId));
}

Task<MutationStatus> Impl::declineOffer(std::string offerId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/offers/{}/decline", offerId));
}

Task<MutationStatus> Impl::requestRevision(std::string offerId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/offers/{}/request-revision", offerId));
}

}  // namespace tundo
