#pragma once

// Starts the conversation with another user (optionally about a task), opens
// it in the assistant hub and leaves the navigation stack, so the user stays
// where they were with the hub open on the thread. Pushed for
// Route::conversationBootstrap(otherUserId, taskId); a failure stays on
// screen with a button back.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;
class AssistantController;

struct ConversationBootstrapView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<AssistantController> controller;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string otherUserId;
    std::optional<std::string> taskId;
    platform::ui::State<std::optional<std::string>> errorMessage;

    ConversationBootstrapView(std::string otherUserId, std::optional<std::string> taskId)
        : otherUserId(std::move(otherUserId)), taskId(std::move(taskId)) {}

    platform::ui::View body() override;

private:
    platform::Task<void> start();
};

} // namespace tundo
