#pragma once

// One conversation inside the assistant sheet, while the hub is drilled into
// it (the sheet's header names the other party and leads back). It follows
// the thread rules of ChatThreadModel in their pane form: polling every 3 s,
// a text shown once the server took it, the hub's unread count refreshed
// after every mark-read; and it can send a photo from the library.
// Needs the hub's AssistantViewModel in the environment.

#include "Platform/UI/UI.h"

#include <functional>
#include <string>

namespace tundo {

struct ChatsThreadPane : platform::ui::Component {
    std::string conversationId;
    // Called after every mark-read.
    std::function<void()> onUnreadChanged;

    ChatsThreadPane(std::string conversationId, std::function<void()> onUnreadChanged)
        : conversationId(std::move(conversationId)), onUnreadChanged(std::move(onUnreadChanged)) {}

    platform::ui::View body() override;
};

} // namespace tundo
