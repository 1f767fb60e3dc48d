#pragma once

// The app: the shared objects the whole user interface uses for the life of
// the process, and the content of its one window, the app root. The root
// applies the theme (its colour scheme, and a rebuild of everything below on
// a change of theme), runs the login life cycle and the unread-count poll,
// and takes in links, each turned into the pending route.

#include "Platform/UI/UI.h"

#include <memory>
#include <string>
#include <vector>

namespace tundo {

namespace platform {
class UserDefaults;
namespace ui {
class Localizer;
}
} // namespace platform
class AppDelegate;
class AppServices;
class DeepLinkRouter;
class DrawerController;
class NavigationPathHolder;
class NotificationCenterViewModel;
class ThemeManager;

class TundoApp {
public:
    struct SharedObjects {
        std::shared_ptr<AppServices> services;
        std::shared_ptr<ThemeManager> themeManager;
        std::shared_ptr<DeepLinkRouter> deepLinkRouter;
        std::shared_ptr<DrawerController> drawerController;
        std::shared_ptr<NavigationPathHolder> navigationPathHolder;
        std::shared_ptr<NotificationCenterViewModel> notifications;

        // The app's own, made in this order (the container first).
        static SharedObjects make();
    };

    static constexpr auto unreadPollInterval = std::chrono::seconds(30);

    // At launch: the interface language chosen in the settings, then the
    // localisation tables of `directory`, among which it picks. A failure to
    // load is thrown with the choice applied.
    static void loadInterfaceTexts(platform::ui::Localizer& localizer, const platform::UserDefaults& defaults,
                                   const std::string& directory);
    // The user defaults the app keeps for itself rather than as the user's
    // choices (the push keys, the notification answer, the device token,
    // drafts, scene storage), by key prefix: they live in the state folder.
    static std::vector<std::string> stateKeyPrefixes();

    TundoApp(std::shared_ptr<AppDelegate> appDelegate, SharedObjects objects);

    // The window's content with the eight shared objects in its environment.
    platform::ui::View body() const;
    // A link that opens the app (given on the command line here).
    void open(const std::string& url) const;
    // A link a screen opens: one of the app's own scheme comes back to the
    // app, as the system hands it back to the app that owns the scheme; any
    // other goes to the desktop's opener. The window's content opens links
    // with it.
    void openURL(const std::string& url) const;

    const std::shared_ptr<AppDelegate>& appDelegate() const { return appDelegate_; }
    const SharedObjects& objects() const { return objects_; }

private:
    std::shared_ptr<AppDelegate> appDelegate_;
    SharedObjects objects_;
};

} // namespace tundo
