#pragma once

// The bell of the top bars: the unread count of the notification centre as a
// badge ("99+" from 100 on), redrawn whenever the model changes, and an
// action run on every tap. It asks the server for nothing.

#include "Platform/UI/UI.h"

#include <functional>
#include <memory>

namespace tundo {

class NotificationCenterViewModel;

struct NotificationBell : platform::ui::Component {
    NotificationBell(std::shared_ptr<NotificationCenterViewModel> viewModel, std::function<void()> onTap);

    platform::ui::ObservedObject<NotificationCenterViewModel> viewModel;
    std::function<void()> onTap;

    platform::ui::View body() override;

    // The badge's text for a count of 1 or more.
    static std::string badgeText(std::int64_t count);
};

} // namespace tundo
