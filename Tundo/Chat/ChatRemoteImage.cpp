/*
 * Moves the URL and the phase builder straight into AsyncImage, with the target size last.
 */
#include "Tundo/Chat/ChatRemoteImage.h"

namespace tundo {

using namespace platform::ui;

View chatRemoteImage(std::optional<std::string> url, Size targetSize, std::function<View(const ImagePhase&)> content) {
    return AsyncImage(std::move(url), std::move(content), targetSize);
}

} // namespace tundo
