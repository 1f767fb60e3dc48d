#pragma once

// The main menu of the signed-in app: the product word, a button to post a
// task, the user's local context (reloaded when the shell appears and on
// every change of neighbourhood), five fixed groups of links, and logging
// out. Every entry closes the drawers, returns the stack to its root and
// pushes one route. It lives, with its state, as long as the signed-in shell.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/DrawerMenu.h"
#include "Tundo/Shell/ShellFirstLooks.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;
class DrawerController;
class NavigationPathHolder;
class SessionManager;
struct UserDocument;

struct LeftDrawer : platform::ui::Component {
    using LocalContext = std::pair<std::optional<std::string>, bool>;  // label, names a neighbourhood

    LeftDrawer();

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<SessionManager> sessionManager;
    platform::ui::EnvironmentObject<DrawerController> drawerController;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    platform::ui::Environment<ShellFirstLooksKey> firstLooks;
    platform::ui::State<bool> isLoggingOut{false};
    platform::ui::State<std::optional<std::string>> localContextLabel;
    platform::ui::State<bool> localContextIsNeighborhood{false};
    std::vector<DrawerGroup> groups;

    platform::ui::View body() override;
    // Its menu is its one input: a push or a drawer moving beside it keeps
    // its body.
    bool operator==(const LeftDrawer& other) const { return groups == other.groups; }

    platform::Task<void> loadLocalContext();
    // What the local-context button names for this user; may ask for the
    // neighbourhood.
    platform::Task<LocalContext> resolveLocalContext(UserDocument user);
    platform::Task<void> logout();

    static std::vector<DrawerGroup> menu();

private:
    platform::ui::View headerSection();
    platform::ui::View localContextButton();
    platform::ui::View footerSection();
    void navigate(const Route& route);
};

} // namespace tundo
