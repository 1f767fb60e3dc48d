#pragma once

// Remote pictures of the task cards and the home screen. The shared
// downsampled image loader is not in the app yet; until it is, these go
// through the UI layer's AsyncImage at the same target size, behind this one
// function, so switching over touches nothing else.

#include "Platform/UI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

platform::ui::View downsampledAsyncImageStandIn(const std::string& url, platform::ui::Size targetSize,
                                                std::function<platform::ui::View(const platform::ui::ImagePhase&)> content);

// A non-empty text that is an absolute URL (what an image can be loaded from).
bool hasLoadableImageURL(const std::optional<std::string>& text);

} // namespace tundo
