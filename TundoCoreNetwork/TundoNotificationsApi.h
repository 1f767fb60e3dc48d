#pragma once

// The client of the server's notifications domain and its transfer records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoNotificationsApi final {
public:
    explicit TundoNotificationsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Notifications.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
