/*
 * Decides whether a text can serve as a picture's address and builds the view that loads it,
 * scaled to fill its frame.
 */
#include "Tundo/Trust/RemoteImage.h"

#include "Platform/Http/Url.h"
#include "Tundo/Components/DownsampledAsyncImage.h"

namespace tundo {

using namespace platform::ui;

bool isLoadableImageURL(const std::optional<std::string>& text) {
    // Each test guards the next, so an absent text is not dereferenced.
    return text && !text->empty() && platform::parseAbsoluteUrl(*text).has_value();
}

View remoteImage(const std::string& url, Size targetSize, std::function<View()> placeholder) {
    return View(DownsampledAsyncImage(
        url, targetSize, [](const Bitmap& image) { return BitmapImage(image).resizable().scaledToFill(); },
        std::move(placeholder)));
}

} // namespace tundo
