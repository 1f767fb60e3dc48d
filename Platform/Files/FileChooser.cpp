/*
 * Lists folders for a chooser, checks and reads the file picked there, and saves copies. list()
 * judges entries by name and type, while refusal() and read() open the file through openRegular
 * and judge its size and first bytes. Nothing is kept between calls, so read() repeats the checks
 * of refusal() in case the file changed. These report failures as localized text; saveCopy throws
 * std::system_error instead.
 */
#include "Platform/Files/FileChooser.h"

#include "Platform/Preferences/UserFolders.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/View.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tundo::platform::files {

namespace fs = std::filesystem;
using ui::L;

namespace {

std::string lowercased(std::string text) {
    // Works byte by byte; the cast is needed because std::tolower is undefined for negative
    // values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string displayName(const fs::path& path) { return path.filename().string(); }

bool isDirectory(const fs::path& path) {
    // The overload with an error code does not throw: a path that is missing or cannot be examined
    // counts as no directory.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string tooLarge(const fs::path& path, std::uintmax_t size, std::uintmax_t limit) {
    return L("files.error_too_large", "\u201C%@\u201D is too large (%@). The limit is %@.", displayName(path),
             FileChooser::sizeText(size), FileChooser::sizeText(limit))
        .resolve();
}
std::string unreadable(const fs::path& path) {
    return L("files.error_unreadable", "\u201C%@\u201D couldn\u2019t be read.", displayName(path)).resolve();
}
std::string notAPicture(const fs::path& path) {
    return L("files.error_not_image", "\u201C%@\u201D isn\u2019t a picture (JPEG, PNG, GIF, WebP, HEIC, TIFF or BMP).",
             displayName(path))
        .resolve();
}
std::string notAFile(const fs::path& path) {
    return L("files.error_not_file", "\u201C%@\u201D isn\u2019t a file that can be chosen.", displayName(path)).resolve();
}

std::uintmax_t limitOf(const ChooserRequest& request) {
    // A request can lower the limit but not raise it: without maxBytes, or with a larger one,
    // kMaxChosenFileBytes holds.
    return std::min(request.maxBytes.value_or(kMaxChosenFileBytes), kMaxChosenFileBytes);
}

// Closes on every path out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens for reading without blocking on a pipe or a device, and only when
// it is a regular file; the descriptor and its size, or the error text.
std::optional<std::string> openRegular(const fs::path& path, Descriptor& d, std::uintmax_t& size,
                                       FileChooser::Failure* failure = nullptr) {
    // Sets the kind for a caller that wants it; refusal() passes no pointer and needs the text
    // alone.
    auto failed = [&](FileChooser::Failure kind, std::string text) {
        if (failure) *failure = kind;
        return std::optional<std::string>(std::move(text));
    };
    // Without O_NONBLOCK, opening a pipe that has no writer would hang. O_NOCTTY keeps a terminal
    // device from becoming the process's controlling terminal.
    d.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0) return failed(FileChooser::Failure::unreadable, unreadable(path));
    struct stat st {};
    // Type and size are taken from the open descriptor, not the path, so they describe the file
    // that will be read even if the path is renamed or replaced meanwhile.
    if (::fstat(d.fd, &st) != 0) return failed(FileChooser::Failure::unreadable, unreadable(path));
    if (!S_ISREG(st.st_mode)) return failed(FileChooser::Failure::notAFile, notAFile(path));
    size = std::uintmax_t(st.st_size);
    return std::nullopt;
}

std::string readHead(int fd, std::size_t count) {
    // pread leaves the descriptor's offset alone. A short file gives a shorter string, and an
    // error an empty one, which matches no image signature.
    std::string head(count, '\0');
    ssize_t n = ::pread(fd, head.data(), count, 0);
    head.resize(n > 0 ? std::size_t(n) : 0);
    return head;
}

} // namespace

fs::path FileChooser::home() { return UserFolders::current().home; }

std::vector<Place> FileChooser::places() {
    const UserFolders folders = UserFolders::current();
    // Home must stay first: the loop finds folders that fall back to it by comparing with the
    // first place shown.
    std::vector<Place> all{
        {"files.place.home", "Home", folders.home},
        {"files.place.desktop", "Desktop", folders.desktop},
        {"files.place.documents", "Documents", folders.documents},
        {"files.place.downloads", "Downloads", folders.downloads},
        {"files.place.pictures", "Pictures", folders.pictures},
    };
    std::vector<Place> shown;
    for (auto& place : all) {
        // The XDG folders fall back to home itself when unset: shown once.
        if (!isDirectory(place.path)) continue;
        if (!shown.empty() && place.path == shown.front().path) continue;
        shown.push_back(std::move(place));
    }
    return shown;
}

fs::path FileChooser::startFolder(const ChooserRequest& request) {
    // A requested folder that is gone falls through to the default: downloads when saving,
    // pictures for images, else home. If that is missing too, home is returned unchecked.
    if (!request.startFolder.empty() && isDirectory(request.startFolder)) return request.startFolder;
    const UserFolders folders = UserFolders::current();
    fs::path wanted = request.mode == ChooserMode::save ? folders.downloads
                      : request.imagesOnly               ? folders.pictures
                                                         : folders.home;
    return isDirectory(wanted) ? wanted : home();
}

FolderListing FileChooser::list(const fs::path& folder, const ChooserRequest& request) {
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
        listing.error = L("files.error_folder_unreadable", "The folder \u201C%@\u201D couldn\u2019t be opened.",
                          folder.filename().empty() ? folder.string() : displayName(folder))
                            .resolve();
        return listing;
    }
    std::vector<FolderEntry> folders, files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // An error midway ends the listing but keeps the entries found so far.
        if (error) break;
        const fs::path& path = it->path();
        std::string name = path.filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code statError;
        // Links are followed for what they name; the user chose to go there.
        auto status = fs::status(path, statError);
        if (statError) continue;
        // Links are sorted by their target, so a link to a folder is listed among the folders.
        // Dangling links, sockets, pipes and devices end up in neither list.
        if (fs::is_directory(status)) {
            folders.push_back({name, path, true, 0});
        } else if (fs::is_regular_file(status)) {
            if (request.imagesOnly && !hasImageExtension(path)) continue;
            std::uintmax_t size = fs::file_size(path, statError);
            // A file whose size cannot be told is still listed, with size 0.
            files.push_back({name, path, false, statError ? 0 : size});
        }
    }
    auto byName = [](const FolderEntry& a, const FolderEntry& b) {
        std::string x = lowercased(a.name), y = lowercased(b.name);
        // Names equal but for case are ordered by their raw bytes, "A.txt" before "a.txt", so the
        // order does not depend on how the directory returned them.
        return x != y ? x < y : a.name < b.name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    listing.entries = std::move(folders);
    listing.entries.insert(listing.entries.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return listing;
}

// Nothing returned means the file is acceptable. Only the first 16 bytes are read, so a large file
// can be checked without loading it.
std::optional<std::string> FileChooser::refusal(const fs::path& path, const ChooserRequest& request) {
    Descriptor d;
    std::uintmax_t size = 0;
    if (auto error = openRegular(path, d, size)) return error;
    if (size > limitOf(request)) return tooLarge(path, size, limitOf(request));
    if (request.imagesOnly && imageContentType(readHead(d.fd, 16)).empty()) return notAPicture(path);
    return std::nullopt;
}

FileChooser::ReadResult FileChooser::read(const fs::path& path, const ChooserRequest& request) {
    Descriptor d;
    std::uintmax_t size = 0;
    Failure failure = Failure::none;
    if (auto error = openRegular(path, d, size, &failure)) return {std::nullopt, *error, failure};
    const std::uintmax_t limit = limitOf(request);
    if (size > limit) return {std::nullopt, tooLarge(path, size, limit), Failure::tooLarge};
    std::string bytes;
    // The size was checked against the limit first, which bounds what is reserved here.
    bytes.reserve(std::size_t(size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, unreadable(path), Failure::unreadable};
        if (n == 0) break;
        bytes.append(buffer, std::size_t(n));
        // The file may grow while it is read, so the size told earlier is not relied on. At most
        // one buffer, 64 KiB, is held beyond the limit before this stops.
        if (bytes.size() > limit) return {std::nullopt, tooLarge(path, bytes.size(), limit), Failure::tooLarge};
    }
    ChosenFile file{path, displayName(path), std::move(bytes), {}};
    // 16 bytes are enough, since the furthest signature tested ends at byte 12. For a file that is
    // no known picture the type stays empty, which is refused only when images are asked for.
    file.contentType = imageContentType(std::string_view(file.bytes).substr(0, 16));
    if (request.imagesOnly && file.contentType.empty()) return {std::nullopt, notAPicture(path), Failure::notAPicture};
    return {std::move(file), {}, Failure::none};
}

std::string FileChooser::imageContentType(std::string_view h) {
    // The length is tested first, so a short or empty head simply fails to match.
    auto at = [&](std::size_t offset, std::string_view magic) { return h.size() >= offset + magic.size() && h.substr(offset, magic.size()) == magic; };
    if (at(0, "\xFF\xD8\xFF")) return "public.jpeg";
    if (at(0, "\x89PNG\r\n\x1A\n")) return "public.png";
    if (at(0, "GIF87a") || at(0, "GIF89a")) return "com.compuserve.gif";
    // RIFF is a container for other formats too, so the form name at byte 8 decides. With "ftyp"
    // below, the brand at byte 8 does the same.
    if (at(0, "RIFF") && at(8, "WEBP")) return "org.webmproject.webp";
    if (at(4, "ftyp")) {
        if (at(8, "heic") || at(8, "heix") || at(8, "hevc") || at(8, "hevx")) return "public.heic";
        if (at(8, "mif1") || at(8, "msf1") || at(8, "heif")) return "public.heif";
    }
    // The lengths are given because these signatures hold a zero byte, at which a plain literal
    // would be cut off.
    if (at(0, std::string_view("II*\0", 4)) || at(0, std::string_view("MM\0*", 4))) return "public.tiff";
    if (at(0, "BM")) return "com.microsoft.bmp";
    return {};
}

bool FileChooser::hasImageExtension(const fs::path& name) {
    static const char* const extensions[] = {".jpg", ".jpeg", ".png", ".gif", ".webp", ".heic", ".heif", ".tif", ".tiff", ".bmp"};
    // Only the last extension counts, in any case: "a.b.JPG" passes. A file named just ".jpg" has
    // no extension for std::filesystem and does not.
    const std::string extension = lowercased(name.extension().string());
    return std::any_of(std::begin(extensions), std::end(extensions), [&](const char* e) { return extension == e; });
}

bool FileChooser::asksForImagesOnly(const std::vector<std::string>& contentTypes) {
    // all_of is true for an empty list, so without this a request naming no types would be limited
    // to images.
    if (contentTypes.empty()) return false;
    return std::all_of(contentTypes.begin(), contentTypes.end(), [](const std::string& type) {
        // Each type is tried on a made-up item, so the photo picker's own filter decides what
        // counts as an image.
        ui::PhotoPickerItem probe;
        probe.contentType = type;
        return ui::photosPickerOffers(ui::PhotosPickerFilter::images, probe);
    });
}

std::optional<std::string> FileChooser::nameRefusal(const std::string& name) {
    // True for an empty name as well as for one of spaces alone.
    const bool blank = name.find_first_not_of(' ') == std::string::npos;
    bool control = false;
    // Read as unsigned, so the bytes of UTF-8 letters, 0x80 and up, do not count as control
    // characters.
    for (unsigned char c : name) control = control || c < 0x20 || c == 0x7F;
    if (blank || name == "." || name == ".." || name.find('/') != std::string::npos || control)
        return L("files.error_bad_name", "Choose a file name without \u201C/\u201D.").resolve();
    // Counted in bytes, as Linux file systems commonly do: 128 two-byte letters make 256 and are
    // refused.
    if (name.size() > 255) return L("files.error_long_name", "The file name is too long.").resolve();
    return std::nullopt;
}

// Checks the name and the source, copies into a temporary file in the target's folder, then gives
// it the final name. Returns the path saved to.
fs::path FileChooser::saveCopy(const fs::path& source, const fs::path& folder, const std::string& name, bool replace) {
    if (nameRefusal(name)) throw std::system_error(std::make_error_code(std::errc::invalid_argument), "file name");
    const fs::path target = folder / fs::path(name);
    Descriptor in;
    std::uintmax_t size = 0;
    if (openRegular(source, in, size)) throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "source");
    struct stat st {};
    // lstat looks at the link itself, so even a dangling link counts as a taken name. When
    // replacing, rename then swaps out the link and leaves what it pointed to alone.
    if (::lstat(target.c_str(), &st) == 0) {
        if (!replace) throw std::system_error(std::make_error_code(std::errc::file_exists), target.string());
        if (S_ISDIR(st.st_mode)) throw std::system_error(std::make_error_code(std::errc::is_a_directory), target.string());
    }
    // A new file of our own (never an existing one or a link), renamed into
    // place only once it is whole.
    fs::path temporary;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        // Kept in the same folder because rename and link do not work across file systems. Cutting
        // the name to 200 bytes leaves room for the dot and suffix within 255, and the leading dot
        // hides the file from list().
        temporary = folder / ("." + name.substr(0, 200) + ".part" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another attempt; any other error, such as a folder without
        // write permission, would come back each time.
        if (out.fd < 0 && errno != EEXIST) throw std::system_error(errno, std::generic_category(), folder.string());
    }
    if (out.fd < 0) throw std::system_error(std::make_error_code(std::errc::file_exists), temporary.string());
    // The code arrives by value, so the unlink cannot overwrite the errno that is reported.
    auto fail = [&](int code) {
        ::unlink(temporary.c_str());
        throw std::system_error(code, std::generic_category(), target.string());
    };
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) fail(errno);
        if (n == 0) break;
        // write may take fewer bytes than given, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out.fd, buffer + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) fail(errno);
            done += w;
        }
    }
    // The data must reach the disk before the file gets its final name; otherwise a crash could
    // leave that name on an incomplete file.
    if (::fsync(out.fd) != 0) fail(errno);
    if (replace) {
        // rename replaces the old file in one step, so a reader finds either the old file or the
        // whole new one.
        if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);
    } else {
        // link() fails when the name was taken meanwhile: still no overwrite.
        if (::link(temporary.c_str(), target.c_str()) != 0) fail(errno);
        ::unlink(temporary.c_str());
    }
    return target;
}

std::string FileChooser::sizeText(std::uintmax_t bytes) {
    // Units are steps of 1024: 1023 is shown in bytes, 1536 as 1.5 KB, 1048576 as 1.0 MB. The
    // conversion to double comes before the division, which would otherwise drop the fraction.
    if (bytes < 1024) return L("files.size_bytes", ui::Plural{"%lld byte", "%lld bytes"}, std::int64_t(bytes)).resolve();
    if (bytes < 1024 * 1024) return L("files.size_kb", "%.1f KB", double(bytes) / 1024).resolve();
    return L("files.size_mb", "%.1f MB", double(bytes) / (1024 * 1024)).resolve();
}

} // namespace tundo::platform::files
