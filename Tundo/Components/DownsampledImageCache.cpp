/*
 * Keeps finished pictures in memory, prepares and trims the folder that holds their files, and
 * hands out the transport that downloads them. The memory part pairs a map with a recency list
 * under one mutex; each map entry stores its own position in the list, so the two must change
 * together. The disk part neither reads nor writes picture bytes: the loader does that at the
 * paths given out here. Folder and transport are each chosen on first use and kept in a
 * function-local static with its own mutex.
 */
#include "Tundo/Components/DownsampledImageCache.h"

#include "Platform/Http/CurlTransport.h"
#include "Platform/Preferences/UserFolders.h"
#include "Platform/Security/Digests.h"
#include "Platform/Runtime/MainLoop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tundo {

namespace fs = std::filesystem;
using platform::ui::Bitmap;

// ---- memory ------------------------------------------------------------------

DownsampledImageCache& DownsampledImageCache::shared() {
    static DownsampledImageCache cache;
    return cache;
}

// A hit also moves the key to the front of the list, so even a lookup needs the exclusive lock.
// Splicing relinks the node in place, which keeps the iterator stored in the entry valid.
std::optional<Bitmap> DownsampledImageCache::object(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    recent_.splice(recent_.begin(), recent_, it->second.recent);
    return it->second.image;
}

// Any old entry goes first, so its cost is not counted twice; a replacement over the limit
// therefore leaves the key absent instead of keeping the old picture.
void DownsampledImageCache::setObject(const std::string& key, Bitmap image, std::int64_t cost) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) {
        totalCost_ -= it->second.cost;
        recent_.erase(it->second.recent);
        entries_.erase(it);
    }
    cost = std::max<std::int64_t>(cost, 0);
    if (cost > totalCostLimit) return;
    recent_.push_front(key);
    entries_.emplace(key, Entry{std::move(image), cost, recent_.begin()});
    totalCost_ += cost;
    evictLocked();
}

// Call with mutex_ held; it is not recursive, so locking here again would deadlock. With a limit
// of 33554432, a total of 34000000 whose last entry costs 600000 drops to 33400000 and the loop
// stops. The entry just added sits at the front and fits the limit by itself, so it survives.
void DownsampledImageCache::evictLocked() {
    while (totalCost_ > totalCostLimit && !recent_.empty()) {
        auto it = entries_.find(recent_.back());
        totalCost_ -= it->second.cost;
        entries_.erase(it);
        recent_.pop_back();
    }
}

void DownsampledImageCache::removeAllObjects() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    recent_.clear();
    totalCost_ = 0;
}

std::int64_t DownsampledImageCache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

std::size_t DownsampledImageCache::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// ---- disk ----------------------------------------------------------------------

namespace {

struct DiskState {
    std::mutex mutex;
    std::optional<fs::path> directory;
};

DiskState& diskState() {
    static DiskState state;
    return state;
}

fs::path defaultDirectory() {
    return platform::UserFolders::current().cache / "DownsampledImages";
}

// The cache holds pictures of what the user looked at: only they may read
// it. Missing folders are made 0700 and the cache's own is kept so.
void createPrivately(const fs::path& directory) {
    fs::path partial;
    // For /a/b this tries /, /a and /a/b in turn. A folder already there is passed over; any other
    // error ends the attempt quietly.
    for (const fs::path& part : directory) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
    std::error_code ec;
    // mkdir leaves an existing folder's mode alone, so the mode is set here as well.
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, ec);
}

} // namespace

// The lock is held until the folder has been made, so a second caller cannot get the path earlier.
// A directory set beforehand wins over the default.
fs::path DownsampledImageDiskCache::directory() {
    DiskState& s = diskState();
    std::lock_guard lock(s.mutex);
    if (!s.directory) {
        s.directory = defaultDirectory();
        createPrivately(*s.directory);
    }
    return *s.directory;
}

void DownsampledImageDiskCache::setDirectory(fs::path directory) {
    DiskState& s = diskState();
    std::lock_guard lock(s.mutex);
    s.directory = std::move(directory);
    createPrivately(*s.directory);
}

fs::path DownsampledImageDiskCache::fileURL(const std::string& key) {
    return directory() / platform::sha256Hex(key);
}

void DownsampledImageDiskCache::trimIfNeeded() {
    platform::backgroundExecutor().post([] { trim(); });
}

void DownsampledImageDiskCache::trim() {
    struct File {
        fs::path path;
        std::uintmax_t size;
        fs::file_time_type modified;
    };
    std::vector<File> files;
    std::error_code ec;
    fs::directory_iterator it(directory(), ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        // Two codes, because a successful second call would clear the error of the first.
        std::error_code sizeError, dateError;
        auto size = fs::file_size(it->path(), sizeError);
        auto modified = fs::last_write_time(it->path(), dateError);
        if (sizeError || dateError) continue;
        files.push_back({it->path(), size, modified});
    }
    std::uintmax_t total = 0;
    for (const auto& f : files) total += f.size;
    if (total <= sizeLimit) return;
    // Reading a file does not change its write time, so a picture shown often still goes by its
    // age. With files of 3, 4 and 60 MiB, oldest first, the total of 67 falls to 64 after the
    // first removal and the rest stay.
    std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.modified < b.modified; });
    for (const auto& f : files) {
        if (total <= sizeLimit) break;
        std::error_code removeError;
        fs::remove(f.path, removeError);
        total -= f.size;
    }
}

// ---- session --------------------------------------------------------------------

namespace {
struct SessionState {
    std::mutex mutex;
    std::shared_ptr<platform::HttpTransport> transport;
};
SessionState& sessionState() {
    static SessionState state;
    return state;
}
} // namespace

// The caller gets its own shared pointer, so a download under way keeps its transport alive when
// setShared replaces it.
std::shared_ptr<platform::HttpTransport> DownsampledImageSession::shared() {
    SessionState& s = sessionState();
    std::lock_guard lock(s.mutex);
    if (!s.transport) s.transport = std::make_shared<platform::CurlTransport>(platform::CurlTransport::Options{});
    return s.transport;
}

// Passing null makes the next shared() build a fresh default transport.
void DownsampledImageSession::setShared(std::shared_ptr<platform::HttpTransport> transport) {
    SessionState& s = sessionState();
    std::lock_guard lock(s.mutex);
    s.transport = std::move(transport);
}

} // namespace tundo
