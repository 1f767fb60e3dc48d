#include "TundoCoreNetwork/TundoTipsApi.h"

#include "TundoCoreNetwork/NetworkClient.h"

namespace tundo {

platform::Task<MutationStatus> TundoTipsApiImpl::randomTip() {
    return client->getEnvelope<MutationStatus>("/api/tips/random");
}

}  // namespace tundo
