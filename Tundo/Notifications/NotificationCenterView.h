#pragma once

// The notification centre, shown by the signed-in shell as a sheet while the
// shared model's `isPresented` holds. It keeps no state of its own: the rows,
// the unread dots, the states and the "Mark all read" button all follow the
// model, and every action goes to it. A tapped row opens what it is about
// (an app route, else a web link outside the app) and is marked read; a
// swipe archives it; pulling the list down reloads it and the count.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
class NotificationCenterViewModel;

struct NotificationCenterView : platform::ui::Component {
    // `services` absent: the container of the environment.
    NotificationCenterView(std::shared_ptr<AppServices> services, std::shared_ptr<NotificationCenterViewModel> viewModel,
                           std::function<void(const Route&)> onRoute);
    NotificationCenterView(std::shared_ptr<NotificationCenterViewModel> viewModel, std::function<void(const Route&)> onRoute);

    std::shared_ptr<AppServices> givenServices;
    platform::ui::EnvironmentObject<AppServices> environmentServices;
    platform::ui::ObservedObject<NotificationCenterViewModel> viewModel;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::Environment<platform::ui::OpenURLKey> openURL;
    std::function<void(const Route&)> onRoute;

    platform::ui::View body() override;

    // Where a tapped notification leads inside the app: its kind first
    // ("agreement_cancelled", "task_cancelled" in any letter case), else its
    // action URL as an app link.
    static std::optional<Route> route(const NotificationSummary& item);
    // An action URL as a web link to open outside the app: trimmed, a bare
    // path taken on the service's website, and only http or https.
    static std::optional<std::string> externalURL(const std::optional<std::string>& actionURL);

private:
    std::shared_ptr<AppServices> services() const;
    platform::ui::View content();
    platform::ui::View list();
    void open(const NotificationSummary& item);
};

} // namespace tundo
