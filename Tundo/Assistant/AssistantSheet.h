#pragma once

// The assistant hub's sheet: a tab bar over the five tabs, an optional
// one-line notice and the active tab's content, or, while the hub is drilled
// into a conversation, that conversation's pane in place of both. It owns the
// hub's view model while it is shown and loads the active tab whenever the
// tab or the drill changes. Every way out of the hub closes it first, then
// asks the presenter (the floating button) through one of the callbacks.

#include "Platform/UI/UI.h"

#include <functional>
#include <memory>
#include <string>

namespace tundo {

class AppServices;
class AssistantController;
class AssistantViewModel;

struct AssistantSheet : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<AssistantController> controller;
    platform::ui::StateObject<AssistantViewModel> viewModel;
    std::function<void(const std::string&)> onNavigateToTask;
    std::function<void(const std::string&)> onNavigateToAgreement;
    std::function<void()> onNavigateToAvailability;

    AssistantSheet(std::shared_ptr<AppServices> services, std::function<void(const std::string&)> onNavigateToTask,
                   std::function<void(const std::string&)> onNavigateToAgreement, std::function<void()> onNavigateToAvailability);

    platform::ui::View body() override;

private:
    platform::ui::View tabBar();
    platform::ui::View content(const std::shared_ptr<AssistantViewModel>& vm);
};

} // namespace tundo
