#pragma once

// The two caches of downsampled pictures shared by the whole process, and the
// session pictures are downloaded through.
//
// - Memory: decoded thumbnails by key, bounded by their decoded size (4 bytes
//   a pixel, 32 MiB in all); the least recently used go first. Any thread.
// - Disk: one PNG file per key under the cache directory's
//   "DownsampledImages", named by the SHA-256 of the key; kept at or under
//   64 MiB by removing the oldest-written files. Survives launches and logout.
// - Session: a plain transport with no cookie, no language header and no pin
//   check, apart from the app's HTTP client.

#include "Platform/UI/View.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tundo::platform {
class HttpTransport;
}

namespace tundo {

class DownsampledImageCache {
public:
    static constexpr std::int64_t totalCostLimit = 0x2000000;  // 32 MiB

    static DownsampledImageCache& shared();

    std::optional<platform::ui::Bitmap> object(const std::string& key);
    // An entry costing more than the whole limit is not kept.
    void setObject(const std::string& key, platform::ui::Bitmap image, std::int64_t cost);
    void removeAllObjects();
    std::int64_t totalCost() const;
    std::size_t count() const;

private:
    struct Entry {
        platform::ui::Bitmap image;
        std::int64_t cost = 0;
        std::list<std::string>::iterator recent;
    };
    void evictLocked();

    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::list<std::string> recent_;  // most recently used first
    std::int64_t totalCost_ = 0;
};

class DownsampledImageDiskCache {
public:
    DownsampledImageDiskCache() = delete;

    static constexpr std::uintmax_t sizeLimit = 0x4000000;  // 64 MiB

    // DownsampledImages in the app's cache folder (UserFolders), created on
    // first use; a failure to create it is ignored.
    static std::filesystem::path directory();
    // Another place (tests); created at once, failures ignored.
    static void setDirectory(std::filesystem::path directory);
    // The directory plus the 64 lower-case hex digits of the key's SHA-256.
    static std::filesystem::path fileURL(const std::string& key);
    // Schedules trim() on the background executor and returns at once.
    static void trimIfNeeded();
    // Removes the oldest-written files until the directory holds at most
    // sizeLimit bytes; entries whose size or date cannot be read are left.
    static void trim();
};

class DownsampledImageSession {
public:
    DownsampledImageSession() = delete;

    // Made on first use: libcurl's transport with ordinary verification.
    static std::shared_ptr<platform::HttpTransport> shared();
    static void setShared(std::shared_ptr<platform::HttpTransport> transport);
};

} // namespace tundo
