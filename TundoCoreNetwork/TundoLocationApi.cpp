/*
 * Sends the location lookups through the client: resolveLocation posts its request as the body,
 * while the other two put their argument into the path of a GET.
 */
#include "TundoCoreNetwork/TundoLocationApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;

Task<LocationResolveResponse> TundoLocationApiImpl::resolveLocation(LocationResolveRequest request) {
    return client->postEnvelope<LocationResolveResponse>("/api/location/resolve", std::move(request));
}

// The postal code fills the placeholder, so "1011" asks for /api/location/adjacent/1011.
Task<AdjacentCodesResponse> TundoLocationApiImpl::getAdjacentCodes(std::string postalCode) {
    return client->getEnvelope<AdjacentCodesResponse>(apiPath("/api/location/adjacent/{}", postalCode));
}

Task<MutationStatus> TundoLocationApiImpl::lookupLocation(std::string query) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/location/lookup/{}", query));
}

}  // namespace tundo
