#include "TundoCoreNetwork/TundoClaimsApi.h"

#include "TundoCoreNetwork/NetworkClient.h"

namespace tundo {

platform::Task<MutationStatus> TundoClaimsApiImpl::fileClaim(std::map<std::string, std::string> body) {
    return client->postEnvelope<MutationStatus>("/api/claims", std::move(body));
}

}  // namespace tundo
