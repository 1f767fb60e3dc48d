#pragma once

// Remote pictures of the reputation screens (avatars, review photos),
// decoded at the size shown through the shared image caches: the loaded
// picture filling its frame, else the caller's placeholder while it loads or
// after a failure.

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
