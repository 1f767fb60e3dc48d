/*
 * Turns an optional photo address into a view, settling absent or malformed addresses before any
 * request.
 */
#include "Tundo/Settings/AccountAvatarImage.h"

#include "Platform/Http/Url.h"

namespace tundo {

using namespace platform::ui;

bool isLoadableImageURL(const std::string& text) { return platform::parseAbsoluteUrl(text).has_value(); }

View accountAvatarImage(const std::optional<std::string>& url, double side, View placeholder) {
    if (!url || !isLoadableImageURL(*url)) return placeholder;
    // The callback outlives this call, so placeholder is captured by value; it covers loading and
    // failure alike.
    return AsyncImage(
        *url,
        [placeholder](const ImagePhase& phase) -> View {
            if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable().scaledToFill();
            return placeholder;
        },
        Size{side, side});
}

} // namespace tundo
