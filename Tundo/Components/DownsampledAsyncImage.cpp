#include "Tundo/Components/DownsampledAsyncImage.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Http/Url.h"
#include "Platform/Images/ImageCodec.h"
#include "Platform/Runtime/Completion.h"
#include "Tundo/Components/DownsampledImageCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>

namespace tundo {

namespace fs = std::filesystem;
using namespace platform::ui;
using platform::Task;
using Phase = ImagePhase;

namespace {

// Sizes are meant to be finite and within range; anything else counts as 0
// or as the nearest end of the range.
std::int64_t truncatedDimension(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double limit = 9.2e18;
    if (value >= limit) return std::int64_t(limit);
    if (value <= -limit) return -std::int64_t(limit);
    return std::int64_t(std::trunc(value));
}

std::string scaleText(double scale) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, scale);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".eEna") == std::string::npos) text += ".0";
    return text;
}

Phase failurePhase() {
    Phase phase;
    phase.kind = Phase::Kind::failure;
    phase.error = DownsampledAsyncImage::cannotDecodeContentData;
    return phase;
}

Phase successPhase(Bitmap image) {
    Phase phase;
    phase.kind = Phase::Kind::success;
    phase.image = std::move(image);
    return phase;
}

// The initialiser's scale: the explicit one, else the main display's.
double initialScale(std::optional<double> explicitScale) {
    if (explicitScale) return *explicitScale;
    double display = mainDisplayScale();
    return display > 0 ? display : 2;
}

Phase startingPhase(const std::optional<std::string>& url, Size targetSize, std::optional<double> explicitScale) {
    if (!url) return {};
    auto key = DownsampledAsyncImage::cacheKey(url, targetSize, initialScale(explicitScale));
    if (auto hit = DownsampledImageCache::shared().object(key)) return successPhase(std::move(*hit));
    return {};
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The disk cache's own file, checked whole without decoding it: the window
// decodes it, and the codec is not loaded for it.
std::optional<Bitmap> bitmapFromPNG(std::vector<std::uint8_t> bytes, double scale, const std::string& description) {
    auto pixels = platform::wholePNGSize(bytes);
    if (!pixels) return std::nullopt;
    Bitmap image;
    image.width = pixels->width;
    image.height = pixels->height;
    image.scale = scale;
    image.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    image.description = description;
    return image;
}

// Written beside the final name, readable by the user alone, then renamed
// over it: a reader sees the old file or the whole new one. Failures are
// ignored.
void writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::path temporary = path;
    temporary += ".partial";
    std::error_code ec;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // A file left by an earlier run may have other permissions.
    bool written = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) written = false;
    if (!written) {
        fs::remove(temporary, ec);
        return;
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
}

// The loads on their way, by key, with whoever waits for each. A key has at
// most one: a view or a prefetch of a key being loaded waits for that load.
// Any thread.
class LoadsUnderWay {
public:
    using Waiter = platform::Completer<std::optional<Bitmap>>;

    static LoadsUnderWay& shared() {
        static LoadsUnderWay loads;
        return loads;
    }

    // Starts the load of `key`, or joins the one on its way; `waiter`, if
    // any, is told its outcome, at once when the memory cache holds it. A
    // kept load puts its picture in the memory cache when it ends.
    void join(const std::string& url, const std::string& key, double scale, Size targetSize,
              std::optional<Waiter> waiter, bool keep);
    // Ends the load of `key`: the memory cache first when it is kept, so one
    // who finds no load on its way finds the picture there.
    void finish(const std::string& key, std::optional<Bitmap> result);

private:
    struct Load {
        std::vector<Waiter> waiters;
        bool keep = false;
    };
    std::mutex mutex_;
    std::map<std::string, Load> loads_;
};

// Off the main loop: the disk, else the network, then the disk again.
Task<void> fetch(std::string url, std::string key, double scale, Size targetSize) {
    std::optional<Bitmap> result;
    try {
        fs::path file = DownsampledImageDiskCache::fileURL(key);
        if (auto bytes = readFile(file)) result = bitmapFromPNG(std::move(*bytes), scale, url);
        if (!result) {
            platform::HttpRequest request;
            request.url = url;
            std::optional<platform::HttpResponse> response;
            try {
                response = co_await DownsampledImageSession::shared()->perform(std::move(request));
            } catch (const std::exception&) {
            }
            if (response) {
                std::vector<std::uint8_t> body(response->body.begin(), response->body.end());
                result = DownsampledAsyncImage::downsample(body, targetSize, scale);
                if (result) {
                    result->description = url;
                    writeAtomically(file, *result->data);
                    DownsampledImageDiskCache::trimIfNeeded();
                }
            }
        }
    } catch (const std::exception&) {
        result.reset();
    }
    LoadsUnderWay::shared().finish(key, std::move(result));
}

void LoadsUnderWay::join(const std::string& url, const std::string& key, double scale, Size targetSize,
                         std::optional<Waiter> waiter, bool keep) {
    {
        std::lock_guard lock(mutex_);
        // Looked up under the lock: a kept load fills the cache before it
        // leaves the map.
        if (auto hit = DownsampledImageCache::shared().object(key)) {
            if (waiter) waiter->resolve(std::move(hit));
            return;
        }
        auto [load, isNew] = loads_.try_emplace(key);
        if (waiter) load->second.waiters.push_back(std::move(*waiter));
        load->second.keep = load->second.keep || keep;
        if (!isNew) return;
    }
    platform::spawnOn(platform::backgroundExecutor(), fetch(url, key, scale, targetSize));
}

void LoadsUnderWay::finish(const std::string& key, std::optional<Bitmap> result) {
    std::vector<Waiter> waiters;
    {
        std::lock_guard lock(mutex_);
        auto load = loads_.find(key);
        if (load == loads_.end()) return;
        if (load->second.keep && result)
            DownsampledImageCache::shared().setObject(key, *result, DownsampledAsyncImage::cost(*result));
        waiters = std::move(load->second.waiters);
        loads_.erase(load);
    }
    for (const auto& waiter : waiters) waiter.resolve(result);
}

// Not a child of the view's task: leaving the screen does not stop the load,
// so the file is still written.
Task<std::optional<Bitmap>> fetchIndependently(std::string url, std::string key, double scale, Size targetSize) {
    co_return co_await platform::awaitCompletion<std::optional<Bitmap>>(
        [url, key, scale, targetSize](platform::Completer<std::optional<Bitmap>> done) {
            LoadsUnderWay::shared().join(url, key, scale, targetSize, done, false);
        });
}

} // namespace

DownsampledAsyncImage::DownsampledAsyncImage(std::optional<std::string> url, Size targetSize,
                                             std::optional<double> scale, Content content)
    : url(std::move(url)),
      targetSize(targetSize),
      explicitScale(scale),
      content(std::move(content)),
      phase(startingPhase(this->url, targetSize, scale)) {}

DownsampledAsyncImage::DownsampledAsyncImage(std::optional<std::string> url, Size targetSize, Content content)
    : DownsampledAsyncImage(std::move(url), targetSize, std::nullopt, std::move(content)) {}

DownsampledAsyncImage::DownsampledAsyncImage(std::optional<std::string> url, Size targetSize,
                                             std::optional<double> scale, ImageContent imageContent,
                                             Placeholder placeholder)
    : DownsampledAsyncImage(std::move(url), targetSize, scale,
                            [imageContent = std::move(imageContent), placeholder = std::move(placeholder)](
                                const Phase& phase) -> View {
                                if (phase.kind == Phase::Kind::success) return imageContent(phase.image);
                                return placeholder();
                            }) {}

DownsampledAsyncImage::DownsampledAsyncImage(std::optional<std::string> url, Size targetSize,
                                             ImageContent imageContent, Placeholder placeholder)
    : DownsampledAsyncImage(std::move(url), targetSize, std::nullopt, std::move(imageContent),
                            std::move(placeholder)) {}

View DownsampledAsyncImage::body() {
    double scale = explicitScale.value_or(displayScale.get());
    auto keep = keepAlive();
    return View(content(*phase)).task(cacheKey(url, targetSize, scale), [this, keep]() { return load(); });
}

Task<void> DownsampledAsyncImage::load() {
    if (!url) {
        phase = Phase{};
        co_return;
    }
    double scale = explicitScale.value_or(displayScale.get());
    std::string key = cacheKey(url, targetSize, scale);
    if (auto hit = DownsampledImageCache::shared().object(key)) {
        phase = successPhase(std::move(*hit));
        co_return;
    }
    phase = Phase{};
    std::optional<Bitmap> image;
    try {
        image = co_await fetchIndependently(*url, key, scale, targetSize);
    } catch (const platform::CancellationError&) {
        co_return;
    }
    auto context = co_await platform::currentContext();
    if (context.cancellation && context.cancellation->isCancelled()) co_return;
    if (!image) {
        phase = failurePhase();
        co_return;
    }
    DownsampledImageCache::shared().setObject(key, *image, cost(*image));
    phase = successPhase(std::move(*image));
}

void DownsampledAsyncImage::prefetch(const std::optional<std::string>& url, Size targetSize,
                                     std::optional<double> scale) {
    auto loadable = loadableImageURL(url);
    if (!loadable) return;
    const double pixels = initialScale(scale);
    LoadsUnderWay::shared().join(*loadable, cacheKey(loadable, targetSize, pixels), pixels, targetSize, std::nullopt,
                                 true);
}

std::string DownsampledAsyncImage::cacheKey(const std::optional<std::string>& url, Size targetSize, double scale) {
    if (!url) return {};
    return *url + "|" + std::to_string(truncatedDimension(targetSize.width)) + "x" +
           std::to_string(truncatedDimension(targetSize.height)) + "@" + scaleText(scale);
}

std::optional<Bitmap> DownsampledAsyncImage::downsample(const std::vector<std::uint8_t>& data, Size pointSize,
                                                        double scale) {
    double longest = std::max(pointSize.width, pointSize.height);
    double maxPixelSize = scale * longest;
    if (!(maxPixelSize > 1)) maxPixelSize = 1;
    // Shrunk while it decodes: a large photo is never held whole.
    auto small = platform::decodeThumbnail(data, maxPixelSize);
    if (!small) return std::nullopt;
    auto png = platform::encodePNG(*small);
    if (!png) return std::nullopt;
    Bitmap image;
    image.width = small->width;
    image.height = small->height;
    image.scale = scale;
    image.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    return image;
}

std::int64_t DownsampledAsyncImage::cost(const Bitmap& image) {
    double scale = image.scale > 0 ? image.scale : 1;
    double pointWidth = image.width / scale, pointHeight = image.height / scale;
    double bytes = pointWidth * scale * pointHeight * scale * 4;
    if (!std::isfinite(bytes) || bytes <= 0) return 0;
    if (bytes >= double(std::numeric_limits<std::int64_t>::max())) return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(bytes);
}

std::optional<std::string> loadableImageURL(const std::optional<std::string>& text) {
    if (!text || text->empty() || !platform::parseAbsoluteUrl(*text)) return std::nullopt;
    return text;
}

View remoteImageFilling(const std::optional<std::string>& url, Size targetSize, View placeholder) {
    auto loadable = loadableImageURL(url);
    if (!loadable) return placeholder;
    return DownsampledAsyncImage(
        std::move(loadable), targetSize, [](const Bitmap& image) { return BitmapImage(image).resizable().scaledToFill(); },
        [placeholder] { return placeholder; });
}

} // namespace tundo
