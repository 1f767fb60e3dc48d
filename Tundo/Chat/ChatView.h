#pragma once

// One conversation as a screen of its own, pushed for Route::chat(id): the
// messages, a line while the other participant types, and the composer.
// It follows the thread rules of ChatThreadModel in their full-screen form:
// polling that backs off after failures, and a sent text shown at once and
// withdrawn when the server refuses it. No photos here (the assistant's
// pane sends those).

#include "Platform/UI/UI.h"

#include <string>

namespace tundo {

struct ChatView : platform::ui::Component {
    std::string conversationId;

    explicit ChatView(std::string conversationId) : conversationId(std::move(conversationId)) {}

    platform::ui::View body() override;
};

} // namespace tundo
