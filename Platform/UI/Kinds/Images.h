#pragma once

// Images: a system symbol, an asset or a bitmap; and pictures loaded
// from a URL while in view.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ImageData {
    enum class Source { system, asset, bitmap } source = Source::system;
    std::string name;
    Bitmap bitmap;
};
struct AsyncImageData {
    std::optional<std::string> url;
    std::function<View(const ImagePhase&)> content;
    std::optional<Size> targetSize;
};
// A loaded picture's record: the phase of its picture, the URL asked for,
// and the load under way.
struct AsyncImageState final : KindState {
    ImagePhase phase;
    std::optional<std::string> urlLoaded;
    bool requested = false;
    TaskHandle task;
};

} // namespace tundo::platform::ui::detail
