#pragma once

// Where the app's resources are (the localisation tables, the locale
// catalogue, images, fonts) and its modules (parts of the program loaded
// when first needed): found from where the program is, so an installed
// program reads its own prefix's and a program of the build tree reads the
// source tree's resources and the build tree's modules.

#include <filesystem>

namespace tundo::platform {

struct AppResources {
    AppResources() = delete;
    // $TUNDO_RESOURCES_DIR when set; else share/tundo beside the program's
    // bin folder (the install layout), wherever the prefix was installed or
    // unpacked; else, for a program inside the build tree, the source tree's
    // resources.
    static std::filesystem::path directory();
    // The same rule for a program at `program` (no variable consulted).
    static std::filesystem::path directoryFor(const std::filesystem::path& program);
    // lib/tundo beside the program's bin folder (the install layout); for a
    // program inside the build tree, the build tree's modules.
    static std::filesystem::path modulesDirectory();
    static std::filesystem::path modulesDirectoryFor(const std::filesystem::path& program);
};

} // namespace tundo::platform
