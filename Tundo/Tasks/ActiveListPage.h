#pragma once

// What the active jobs, active requests and buyer's in-progress lists share:
// the page around the content.

#include "Platform/UI/UI.h"
#include "Tundo/Tasks/TaskListText.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

// The scrolling page: the stale-data banner (when a reload failed while rows
// are shown) over the content, pull to refresh, the first load, and the bar
// with the title. `keep` holds the screen while a refresh runs.
platform::ui::View activeListPage(platform::ui::View content, double spacing, std::optional<std::string> staleError,
                                  std::function<platform::Task<void>()> load, std::shared_ptr<void> keep,
                                  const platform::ui::LocalizedString& title);

} // namespace tundo
