#pragma once

// Chooses, from the login state alone, what the window shows: the signed-out
// stack starting at the welcome screen, or the signed-in shell (the drawer
// host around the main stack starting at home, the assistant's button, the
// notification centre as a sheet, and the start of its listener). Opens the
// pending route: appended while signed in, or as the whole path at sign-in.
// Both stacks build every screen through the route dispatcher and keep
// screens to a readable width on wide displays; the signed-in column also
// keeps clear of the assistant's button there.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"

#include <memory>
#include <optional>
#include <vector>

namespace tundo {

class AppServices;
class DeepLinkRouter;
class NavigationPathHolder;
class NotificationCenterViewModel;
class SessionManager;

struct RootView : platform::ui::Component {
    static constexpr double readableWidth = 820;

    platform::ui::EnvironmentObject<SessionManager> sessionManager;
    platform::ui::EnvironmentObject<DeepLinkRouter> deepLinkRouter;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    platform::ui::EnvironmentObject<NotificationCenterViewModel> notifications;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::HorizontalSizeClassKey> horizontalSizeClass;
    platform::ui::State<std::vector<Route>> loggedOutPath;
    platform::ui::State<std::shared_ptr<platform::Subscription>> pendingObservation;

    platform::ui::View body() override;

private:
    platform::ui::View signedIn();
    platform::ui::View signedOut();
    void openWhileSignedIn(const std::optional<Route>& pending);
    void openAtSignIn(bool isLoggedIn);
};

// At most 820 points wide and centred in a regular width; unchanged otherwise.
platform::ui::View tundoReadableContentWidth(const platform::ui::View& content,
                                             std::optional<platform::ui::UserInterfaceSizeClass> sizeClass);

} // namespace tundo
