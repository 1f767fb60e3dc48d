/*
 * Forwards remote pictures to DownsampledAsyncImage and tells whether an optional text can serve
 * as an image address.
 */
#include "Tundo/TaskDetail/RemoteImageStandIn.h"

#include "Platform/Http/Url.h"
#include "Tundo/Components/DownsampledAsyncImage.h"

namespace tundo {

using namespace platform::ui;

View downsampledAsyncImageStandIn(const std::string& url, Size targetSize, std::function<View(const ImagePhase&)> content) {
    return DownsampledAsyncImage(url, targetSize, std::move(content));
}

// The presence test comes first because the later ones dereference text.
bool hasLoadableImageURL(const std::optional<std::string>& text) {
    return text && !text->empty() && platform::parseAbsoluteUrl(*text).has_value();
}

} // namespace tundo
