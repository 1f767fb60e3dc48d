#include "TundoCoreNetwork/TundoNotificationsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(NotificationSummary, NotificationsListEnvelope, UnreadCountEnvelope, MarkAllReadRequest)

using platform::Task;

Task<NotificationsListEnvelope> TundoNotificationsApiImpl::listNotifications(bool unreadOnly, std::int64_t limit) {
    return client->getEnvelope<NotificationsListEnvelope>(
        "/api/notifications", makeQuery({{"unread_only", unreadOnly}, {"limit", limit}}));
}

Task<UnreadCountEnvelope> TundoNotificationsApiImpl::unreadCount() {
    return client->getEnvelope<UnreadCountEnvelope>("/api/notifications/unread-count");
}

Task<MutationStatus> TundoNotificationsApiImpl::markRead(std::string notificationId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/notifications/{}/read", notificationId));
}

Task<MutationStatus> TundoNotificationsApiImpl::markAllRead() {
    return client->postEnvelope<MutationStatus>("/api/notifications/mark-read", MarkAllReadRequest{std::nullopt});
}

Task<MutationStatus> TundoNotificationsApiImpl::archive(std::string notificationId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/notifications/{}/archive", notificationId));
}

Task<MutationStatus> TundoNotificationsApiImpl::cleanup() {
    return client->deleteEnvelope<MutationStatus>("/api/notifications/cleanup");
}

Task<MutationStatus> TundoNotificationsApiImpl::getPreferences() {
    return client->getEnvelope<MutationStatus>("/api/notifications/preferences");
}

Task<MutationStatus> TundoNotificationsApiImpl::updatePreferences(std::map<std::string, bool> body) {
    return client->patchEnvelope<MutationStatus>("/api/notifications/preferences", std::move(body));
}

}  // namespace tundo
