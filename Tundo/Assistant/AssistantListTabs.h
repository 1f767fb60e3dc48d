#pragma once

// Four tabs of the assistant sheet, each a list the hub's view model loaded:
//
//   ChatsTab     the conversations, paged; a tap opens one inside the hub
//   JobsTab      the helper's scheduled and running agreements
//   BidListTab   the user's own requests to do tasks
//   TaskListTab  the user's own open tasks (kind `requests`)
//
// They never call the server themselves: they read the view model (from the
// environment) and ask it to reload on retry and pull to refresh; the sheet
// starts the loads when a tab is shown. A tab shows, in this order: a
// spinner while loading with nothing listed, the empty block, the list
// (with an error line above it when a later load failed), else the error
// block with a retry.

#include "Platform/UI/UI.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AssistantViewModel;

struct ChatsTab : platform::ui::Component {
    platform::ui::EnvironmentObject<AssistantViewModel> viewModel;

    // The tab's own relative time: fixed "EEE" and "MMM d" patterns for older messages.
    static std::optional<std::string> formatRelative(const std::optional<std::string>& iso);

    platform::ui::View body() override;
};

struct JobsTab : platform::ui::Component {
    platform::ui::EnvironmentObject<AssistantViewModel> viewModel;
    std::function<void(const std::string&)> onAgreementTap;

    explicit JobsTab(std::function<void(const std::string&)> onAgreementTap) : onAgreementTap(std::move(onAgreementTap)) {}

    platform::ui::View body() override;
};

struct BidListTab : platform::ui::Component {
    platform::ui::EnvironmentObject<AssistantViewModel> viewModel;
    std::function<void(const std::string&)> onTaskTap;

    explicit BidListTab(std::function<void(const std::string&)> onTaskTap) : onTaskTap(std::move(onTaskTap)) {}

    platform::ui::View body() override;
};

struct TaskListTab : platform::ui::Component {
    enum class Kind { requests };

    platform::ui::EnvironmentObject<AssistantViewModel> viewModel;
    Kind kind;
    std::function<void(const std::string&)> onTaskTap;

    TaskListTab(Kind kind, std::function<void(const std::string&)> onTaskTap) : kind(kind), onTaskTap(std::move(onTaskTap)) {}

    platform::ui::View body() override;
};

} // namespace tundo
