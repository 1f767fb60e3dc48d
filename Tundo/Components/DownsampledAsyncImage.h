#pragma once

// The one view through which screens show remote pictures (avatars, chat and
// post pictures, task photos). It fetches a picture once, decodes only a
// thumbnail no larger than the size it is drawn at, and keeps it in the
// memory and disk caches shared by the whole process
// (DownsampledImageCache.h). The caller draws each stage of the load:
//
//   DownsampledAsyncImage(user.avatarUrl, {44, 44}, [](const ImagePhase& phase) {
//       if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable();
//       return View(Circle()).foregroundColor(tundoSurface());
//   })
//
// Pictures are downloaded apart from the app's HTTP client: no session
// cookie, no language header, no certificate pins. JPEG, PNG, WebP and GIF
// decode (see Platform/Images); any other body ends in the failure phase.

#include "Platform/UI/UI.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

struct DownsampledAsyncImage : platform::ui::Component {
    using Phase = platform::ui::ImagePhase;
    using Content = std::function<platform::ui::View(const Phase&)>;
    using ImageContent = std::function<platform::ui::View(const platform::ui::Bitmap&)>;
    using Placeholder = std::function<platform::ui::View()>;

    // The error of every failed load: the body was no picture we decode, or
    // nothing arrived.
    static constexpr const char* cannotDecodeContentData = "cannotDecodeContentData";

    // `targetSize` in points; `scale` in pixels per point, the display's when
    // absent. `content` is given the phase: empty, success or failure.
    DownsampledAsyncImage(std::optional<std::string> url, platform::ui::Size targetSize, std::optional<double> scale,
                          Content content);
    DownsampledAsyncImage(std::optional<std::string> url, platform::ui::Size targetSize, Content content);
    // Only the finished picture matters: `placeholder` stands for both a load
    // in progress and a failed one.
    DownsampledAsyncImage(std::optional<std::string> url, platform::ui::Size targetSize, std::optional<double> scale,
                          ImageContent content, Placeholder placeholder);
    DownsampledAsyncImage(std::optional<std::string> url, platform::ui::Size targetSize, ImageContent content,
                          Placeholder placeholder);

    std::optional<std::string> url;
    platform::ui::Size targetSize;
    std::optional<double> explicitScale;
    Content content;
    platform::ui::Environment<platform::ui::DisplayScaleKey> displayScale;
    // Starts as success when the memory cache already holds the picture, so
    // it is drawn in the first frame.
    platform::ui::State<Phase> phase;

    platform::ui::View body() override;
    // Publishes every outcome through `phase`; run by the view's task, which
    // is restarted whenever the key changes.
    platform::Task<void> load();

    // Starts loading the picture that a view of these arguments shows, as
    // soon as a record names it, unless the memory cache holds it or its
    // load is on its way: one load per key, whoever asks. Its picture goes
    // to the memory cache, where the view finds it when it is built; a view
    // built before it ends waits for it. Nothing for an address that is not
    // loadable (loadableImageURL).
    static void prefetch(const std::optional<std::string>& url, platform::ui::Size targetSize,
                         std::optional<double> scale = std::nullopt);
    // url|WIDTHxHEIGHT@SCALE: the sizes truncated to integers, the scale as
    // the shortest decimal that reads back, always with a fraction ("3.0");
    // the empty text without a URL.
    static std::string cacheKey(const std::optional<std::string>& url, platform::ui::Size targetSize, double scale);
    // A thumbnail whose longer side is scale × the longer side of
    // `pointSize` pixels (at least 1), as a PNG bitmap at `scale`; nothing
    // when the bytes are no picture we decode.
    static std::optional<platform::ui::Bitmap> downsample(const std::vector<std::uint8_t>& data,
                                                          platform::ui::Size pointSize, double scale);
    // The memory cache's cost of a picture: its pixels × 4.
    static std::int64_t cost(const platform::ui::Bitmap& image);
};

// A record's picture address when it is an absolute URL; nothing for an
// absent, empty or unparsable text, which screens show no picture for.
std::optional<std::string> loadableImageURL(const std::optional<std::string>& text);

// The picture at `url` resizable and filling its frame (aspect fill), with
// `placeholder` while it loads and when it fails; only the placeholder, and
// no request, when `url` is not loadable (loadableImageURL).
platform::ui::View remoteImageFilling(const std::optional<std::string>& url, platform::ui::Size targetSize,
                                      platform::ui::View placeholder);

} // namespace tundo
