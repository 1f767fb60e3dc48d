#pragma once

// The top bars of the signed-in screens. Both give the shell from anywhere: a
// menu button for the left drawer, the notification bell, the screen's own
// trailing items and a helper-menu button for the right drawer. The standard
// bar shows the screen's title inline; the branded bar the wordmark.
// (Free functions in place of view extensions.)

#include "Platform/UI/UI.h"

#include <string>
#include <vector>

namespace tundo {

// The title is shown as given (the caller localises it).
platform::ui::View tundoToolbar(const platform::ui::View& content, const platform::ui::LocalizedString& title,
                                std::vector<platform::ui::View> trailing = {});
platform::ui::View tundoToolbar(const platform::ui::View& content, const std::string& verbatimTitle,
                                std::vector<platform::ui::View> trailing = {});
platform::ui::View tundoBrandedToolbar(const platform::ui::View& content, std::vector<platform::ui::View> trailing = {});

} // namespace tundo
