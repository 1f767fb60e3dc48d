#pragma once

// The menu items of both side drawers: a titled group of links, each link a
// label and the route it opens. Ids are the labels' keys, the same each time
// a drawer makes its menu (with each render of the host around it), so its
// rows keep their identity, and the keyboard's focus, across renders. Also
// the pieces both drawers draw alike.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"

#include <functional>
#include <string>
#include <vector>

namespace tundo {

struct DrawerLink {
    DrawerLink(platform::ui::LocalizedString label, Route route);

    std::string id;
    platform::ui::LocalizedString label;
    Route route;
    friend bool operator==(const DrawerLink&, const DrawerLink&) = default;
};

struct DrawerGroup {
    DrawerGroup(platform::ui::LocalizedString title, std::string icon, std::vector<DrawerLink> links);

    std::string id;
    platform::ui::LocalizedString title;
    std::string icon;
    std::vector<DrawerLink> links;
    friend bool operator==(const DrawerGroup&, const DrawerGroup&) = default;
};

// A menu text whose key is its English text.
platform::ui::LocalizedString menuText(const std::string& english);

// The heading (symbol and title in capitals) and one full-width button per
// link in `labelColor`; `choose` runs with the link's route.
platform::ui::View drawerGroupSection(const DrawerGroup& group, platform::ui::Color labelColor,
                                      std::function<void(const Route&)> choose);

// The platform's background and primary text roles: white and black, or in
// the dark scheme black and white, and the theme's own where it gives its
// colours for the roles (as the app's root does).
platform::ui::Color systemBackground();
platform::ui::Color systemPrimary();

} // namespace tundo
