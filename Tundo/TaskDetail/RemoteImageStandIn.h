#pragma once

// Remote pictures of the home screen, through the shared downsampled image
// loader; callers can use DownsampledAsyncImage itself instead.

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
