#pragma once

// The remote pictures of the chat screens (attachments, avatars) go through
// this one function, so that they can move to the app's downsampling image
// view in one place. For now the UI layer's AsyncImage loads them.

#include "Platform/UI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

platform::ui::View chatRemoteImage(std::optional<std::string> url, platform::ui::Size targetSize,
                                   std::function<platform::ui::View(const platform::ui::ImagePhase&)> content);

} // namespace tundo
