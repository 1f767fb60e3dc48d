#include "Platform/Config/AppResources.h"

#include "Platform/Config/ResourceLocations.h"

#include <cstdlib>
#include <system_error>

namespace tundo::platform {

namespace fs = std::filesystem;

namespace {

bool isWithin(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f) return f->empty();  // a trailing separator ends the folder
    return true;
}

} // namespace

fs::path AppResources::directoryFor(const fs::path& program) {
    const fs::path installed = (program.parent_path() / TUNDO_RESOURCES_FROM_PROGRAM).lexically_normal();
    std::error_code error;
    if (fs::is_directory(installed, error)) return installed;
    if (isWithin(program.lexically_normal(), fs::path(TUNDO_BUILD_TREE_DIR).lexically_normal()))
        return TUNDO_SOURCE_RESOURCES_DIR;
    return installed;
}

fs::path AppResources::directory() {
    if (const char* dir = std::getenv("TUNDO_RESOURCES_DIR"); dir && *dir) return dir;
    // The program does not move while it runs; screens ask while rendering.
    static const fs::path found = [] {
        std::error_code error;
        const fs::path program = fs::read_symlink("/proc/self/exe", error);
        return directoryFor(error ? fs::path() : program);
    }();
    return found;
}

} // namespace tundo::platform
