#pragma once
// The announcements that the service publishes to its users. (The user's
// local context, which the same answers' user records carry, is declared
// with the user record.)

#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// One announcement. `type`: "update", "alert", "event", "maintenance" (any
// other value shows as an update); `priority`: "urgent", "high", "medium"
// compared without regard to case, kept as sent. Without an `id` it cannot
// be dismissed.
struct AnnouncementDoc {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> type;
    std::optional<std::string> priority;
    std::optional<std::string> link;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(AnnouncementDoc, id, title, content, type, priority, link, createdAt)
};

struct AnnouncementsEnvelope {
    std::optional<std::vector<AnnouncementDoc>> announcements;

    TUNDO_RECORD(AnnouncementsEnvelope, announcements)
};

}  // namespace tundo
