#include "TundoCoreNetwork/TundoPushApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(RegisterPushTokenRequest)

namespace {

struct UnregisterBody {
    std::string token;

    TUNDO_RECORD(UnregisterBody, token)
};

struct TestPushBody {
    std::string title;
    std::string body;

    TUNDO_RECORD(TestPushBody, title, body)
};

TUNDO_DEFINE_RECORDS(UnregisterBody, TestPushBody)

}  // namespace

using platform::Task;

Task<MutationStatus> TundoPushApiImpl::registerToken(RegisterPushTokenRequest request) {
    return client->postEnvelope<MutationStatus>("/api/push/register", std::move(request));
}

Task<MutationStatus> TundoPushApiImpl::unregisterToken(std::string token) {
    return client->postEnvelope<MutationStatus>("/api/push/unregister", UnregisterBody{std::move(token)});
}

Task<MutationStatus> TundoPushApiImpl::sendTest(std::string title, std::string bodyText) {
    return client->postEnvelope<MutationStatus>("/api/push/test", TestPushBody{std::move(title), std::move(bodyText)});
}

Task<PushFlags> TundoPushApiImpl::getSettings() { return client->getEnvelope<PushFlags>("/api/push/settings"); }

Task<MutationStatus> TundoPushApiImpl::updateSettings(PushFlags flags) {
    return client->patchEnvelope<MutationStatus>("/api/push/settings", std::move(flags));
}

Task<MutationStatus> TundoPushApiImpl::listDevices() { return client->getEnvelope<MutationStatus>("/api/push/list"); }

Task<MutationStatus> TundoPushApiImpl::getStats() { return client->getEnvelope<MutationStatus>("/api/push/stats"); }

}  // namespace tundo
