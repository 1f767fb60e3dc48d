/*
 * Fetches the server's locales with a parameterless GET, read as a MutationStatus.
 */
#include "TundoCoreNetwork/TundoMetaApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

platform::Task<MutationStatus> TundoMetaApiImpl::listLocales() {
    return client->getEnvelope<MutationStatus>("/api/meta/locales");
}

}  // namespace tundo
