#pragma once

// Remote pictures of the reputation screens (avatars, review photos): the
// loaded picture filling its frame, else the caller's placeholder while it
// loads or after a failure. The one place these screens load pictures.

#include "Platform/UI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

// Whether `text` can be loaded as a picture: an absolute URL without spaces
// or control characters.
bool isLoadableImageURL(const std::optional<std::string>& text);

platform::ui::View remoteImage(const std::string& url, platform::ui::Size targetSize,
                               std::function<platform::ui::View()> placeholder);

} // namespace tundo
