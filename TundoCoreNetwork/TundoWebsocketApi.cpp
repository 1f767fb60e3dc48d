/*
 * Both methods pass a fixed path to the client and return its result unawaited, handling no
 * failure themselves.
 */
#include "TundoCoreNetwork/TundoWebsocketApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;

Task<MutationStatus> TundoWebsocketApiImpl::onlineUsers() {
    return client->getEnvelope<MutationStatus>("/api/ws/online");
}

Task<MutationStatus> TundoWebsocketApiImpl::status() { return client->getEnvelope<MutationStatus>("/api/ws/status"); }

}  // namespace tundo
