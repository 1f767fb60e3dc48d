#pragma once

// The helper menu: the work-side screens in five fixed groups, the same for
// every user. Choosing a link closes the drawer and pushes its route on top
// of whatever the stack shows.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/DrawerMenu.h"

#include <vector>

namespace tundo {

class DrawerController;
class NavigationPathHolder;

struct RightDrawer : platform::ui::Component {
    RightDrawer();

    platform::ui::EnvironmentObject<DrawerController> drawerController;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    std::vector<DrawerGroup> groups;

    platform::ui::View body() override;
    // Its menu is its one input: a push or a drawer moving beside it keeps
    // its body.
    bool operator==(const RightDrawer& other) const { return groups == other.groups; }

    static std::vector<DrawerGroup> menu();
};

} // namespace tundo
