#pragma once

// Wraps the signed-in stack: the content, a dimming scrim while a drawer is
// open (a tap closes it), and the two 300-point drawer panels, moved in and
// out of sight by the drawer controller's state, sliding as they go. Both panels stay in the
// tree while closed, so their state lives as long as the host. A swipe of
// more than 40 points towards a panel's own edge closes it; nothing but the
// top bar's buttons opens one. Home and the drawer read the profile and its
// neighbourhood once between them as the host appears (ShellFirstLooks).

#include "Platform/UI/UI.h"
#include "Tundo/Shell/ShellFirstLooks.h"

namespace tundo {

class DrawerController;

struct TundoRootDrawerHost : platform::ui::Component {
    static constexpr double drawerWidth = 300;
    static constexpr double scrimOpacity = 0.35;
    static constexpr double closingSwipe = 40;
    // A panel slides in and out over this many seconds (ease-in-out) however
    // its drawer was opened or closed; the scrim's tap and the swipe close in
    // closeDuration, and the scrim fades with whichever change moved it.
    static constexpr double slideDuration = 0.22;
    static constexpr double closeDuration = 0.2;

    explicit TundoRootDrawerHost(platform::ui::View content) : content(std::move(content)) {}

    platform::ui::EnvironmentObject<DrawerController> drawerController;
    platform::ui::View content;
    platform::ui::State<std::shared_ptr<ShellFirstLooks>> firstLooks{std::make_shared<ShellFirstLooks>()};

    platform::ui::View body() override;
};

} // namespace tundo
