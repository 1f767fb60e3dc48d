#pragma once

// A card that opens a related screen: the screen's symbol and title, then a
// chevron, all in the accent colour, the whole card taking the tap. Screens
// put one where a person looks for what the related screen holds (the
// leaderboard beside the badges, the analytics beside the earnings).

#include "Platform/UI/View.h"
#include "Tundo/Shell/Route.h"

#include <string>

namespace tundo {

platform::ui::View screenLinkCard(Route route, const std::string& symbol, const platform::ui::LocalizedString& title);

} // namespace tundo
