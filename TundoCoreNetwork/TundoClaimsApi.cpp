/*
 * Sends a claim as one POST whose body is the caller's string map.
 */
#include "TundoCoreNetwork/TundoClaimsApi.h"

#include "TundoCoreNetwork/NetworkClient.h"

namespace tundo {

platform::Task<MutationStatus> TundoClaimsApiImpl::fileClaim(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/claims", std::move(body));
}

}  // namespace tundo
