#pragma once

// The file system side of our own file chooser: the user's folders, what a
// folder offers, the checks a chosen file must pass, reading it, and saving
// under a name the user typed. No UI here (FileChooserView.h draws it).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform::files {

enum class ChooserMode { open, save };

// What a caller asks of the chooser.
struct ChooserRequest {
    ChooserMode mode = ChooserMode::open;
    // Only pictures are offered (the image filter, "public.image").
    bool imagesOnly = false;
    // How many files may be chosen at once; 0 or less: no limit.
    int maxSelectionCount = 1;
    // Larger files are refused in the chooser, before they are read.
    std::optional<std::uintmax_t> maxBytes{};
    // Save mode: the name offered, and the file whose copy is saved.
    std::string suggestedName{};
    // Where the chooser opens; empty: Pictures for pictures, Downloads for
    // saving, else the home folder.
    std::filesystem::path startFolder{};
};

// Where the folder a file was last chosen in or saved to is kept (the app's
// state, not a preference); the next chooser opens there.
inline constexpr const char* lastFolderKey = "files.lastFolder";

// Every file the chooser reads is bounded by this when the caller gives no
// smaller limit: a picker hands whole files over in memory.
inline constexpr std::uintmax_t kMaxChosenFileBytes = 64u * 1024 * 1024;

// A folder of the sidebar (Home, Desktop, Documents, Downloads, Pictures).
struct Place {
    std::string key;  // localisation key of its name
    std::string english;
    std::filesystem::path path;
};

struct FolderEntry {
    std::string name;
    std::filesystem::path path;
    bool isFolder = false;
    std::uintmax_t size = 0;
};

// A folder's listing: the folders, then the files the request offers, each
// sorted by name; hidden entries left out. `error` is set when the folder
// cannot be read.
struct FolderListing {
    std::vector<FolderEntry> entries;
    std::optional<std::string> error;
};

struct ChosenFile {
    std::filesystem::path path;
    std::string name;
    std::string bytes;
    // "public.jpeg", "public.png", ... for a picture; empty otherwise.
    std::string contentType;
};

class FileChooser {
public:
    // The user's folders that exist: home, then the XDG user folders
    // (UserFolders).
    static std::vector<Place> places();
    static std::filesystem::path home();
    static std::filesystem::path startFolder(const ChooserRequest& request);

    static FolderListing list(const std::filesystem::path& folder, const ChooserRequest& request);

    // Why `path` cannot be chosen under `request` (not a regular file, too
    // large, not a picture), or nothing when it can. Reads at most a few
    // bytes to tell a picture.
    static std::optional<std::string> refusal(const std::filesystem::path& path, const ChooserRequest& request);

    // Reads a chosen file whole, with the same checks; the error text when
    // it cannot. Never blocks on a pipe or device, and stops at the limit
    // even when the file grows while it is read.
    enum class Failure { none, unreadable, notAFile, tooLarge, notAPicture };
    struct ReadResult {
        std::optional<ChosenFile> file;
        std::string error;
        Failure failure = Failure::none;
    };
    static ReadResult read(const std::filesystem::path& path, const ChooserRequest& request);

    // The picture type of these first bytes ("public.jpeg", "public.png",
    // "com.compuserve.gif", "org.webmproject.webp", "public.heic",
    // "public.heif", "public.tiff", "com.microsoft.bmp"), or empty.
    static std::string imageContentType(std::string_view head);
    // Whether a name's extension is one of a picture's.
    static bool hasImageExtension(const std::filesystem::path& name);
    // Whether these content types (type identifiers or MIME types) ask for
    // pictures only.
    static bool asksForImagesOnly(const std::vector<std::string>& contentTypes);

    // Save mode: why a typed name cannot be used as a file name in the
    // folder (empty, ".", "..", a slash, a control character, too long), or
    // nothing. The name is never taken as a path.
    static std::optional<std::string> nameRefusal(const std::string& name);
    // Copies `source` into `folder` as `name`. An existing file is replaced
    // only when `replace` is set (the user agreed), through a new file
    // renamed over it, so a failure leaves the old one whole and a link in
    // its place is replaced, not followed. Throws std::system_error
    // (`file_exists` when it exists and `replace` is not set).
    static std::filesystem::path saveCopy(const std::filesystem::path& source, const std::filesystem::path& folder,
                                          const std::string& name, bool replace);

    // "6.2 MB": a size in the user's language.
    static std::string sizeText(std::uintmax_t bytes);
};

} // namespace tundo::platform::files
