#pragma once

// The client of the server's notifications domain and its transfer records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One in-app notification; `id` identifies its row in lists.
struct NotificationSummary {
    std::string id;
    std::optional<std::string> type;
    std::optional<std::string> title;
    std::optional<std::string> message;
    // An app link, a path or a web address.
    std::optional<std::string> actionUrl;
    std::optional<bool> read;
    std::optional<bool> archived;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(NotificationSummary, id, type, title, message, actionUrl, read, archived, createdAt)
};

// One page of notifications.
struct NotificationsListEnvelope {
    std::vector<NotificationSummary> notifications;
    std::optional<std::int64_t> total;

    TUNDO_RECORD(NotificationsListEnvelope, notifications, total)
};

struct UnreadCountEnvelope {
    std::int64_t unreadCount = 0;

    TUNDO_RECORD(UnreadCountEnvelope, unreadCount)
};

// Without ids it marks every notification read.
struct MarkAllReadRequest {
    std::optional<std::vector<std::string>> notificationIds;

    TUNDO_RECORD(MarkAllReadRequest, notificationIds)
};

class TundoNotificationsApi {
public:
    virtual ~TundoNotificationsApi() = default;

    virtual platform::Task<NotificationsListEnvelope> listNotifications(bool unreadOnly, std::int64_t limit) = 0;
    virtual platform::Task<UnreadCountEnvelope> unreadCount() = 0;
    virtual platform::Task<MutationStatus> markRead(std::string notificationId) = 0;
    virtual platform::Task<MutationStatus> markAllRead() = 0;
    virtual platform::Task<MutationStatus> archive(std::string notificationId) = 0;
    virtual platform::Task<MutationStatus> cleanup() = 0;
    virtual platform::Task<MutationStatus> getPreferences() = 0;
    // Preference name to on or off; the names travel as given.
    virtual platform::Task<MutationStatus> updatePreferences(std::map<std::string, bool> body) = 0;
};

class TundoNotificationsApiImpl final : public TundoNotificationsApi {
public:
    explicit TundoNotificationsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<NotificationsListEnvelope> listNotifications(bool unreadOnly, std::int64_t limit) override;
    platform::Task<UnreadCountEnvelope> unreadCount() override;
    platform::Task<MutationStatus> markRead(std::string notificationId) override;
    platform::Task<MutationStatus> markAllRead() override;
    platform::Task<MutationStatus> archive(std::string notificationId) override;
    platform::Task<MutationStatus> cleanup() override;
    platform::Task<MutationStatus> getPreferences() override;
    platform::Task<MutationStatus> updatePreferences(std::map<std::string, bool> body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
