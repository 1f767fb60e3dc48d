#include "Tundo/Trust/RemoteImage.h"

#include "Platform/Http/Url.h"

namespace tundo {

using namespace platform::ui;

bool isLoadableImageURL(const std::optional<std::string>& text) {
    return text && !text->empty() && platform::parseAbsoluteUrl(*text).has_value();
}

View remoteImage(const std::string& url, Size targetSize, std::function<View()> placeholder) {
    return AsyncImage(
        url,
        [placeholder](const ImagePhase& phase) {
            if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable().scaledToFill();
            return placeholder();
        },
        targetSize);
}

} // namespace tundo
