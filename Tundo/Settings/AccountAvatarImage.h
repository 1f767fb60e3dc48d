#pragma once

// The remote profile photo of the account screens: the picture at the target
// size, or the placeholder while it loads or when it fails. Stands in for the
// shared DownsampledAsyncImage until that one is in the kit.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

// Fills the frame keeping its aspect ratio. No request when `url` is absent
// or not an absolute URL: the placeholder is shown.
platform::ui::View accountAvatarImage(const std::optional<std::string>& url, double side, platform::ui::View placeholder);

// True when `text` is a URL a picture can be loaded from.
bool isLoadableImageURL(const std::string& text);

} // namespace tundo
