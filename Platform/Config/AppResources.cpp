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

// The installed folder where it is, else the build tree's for a program of
// the build tree.
fs::path foundFrom(const fs::path& program, const char* fromProgram, const char* buildTreeFolder) {
    const fs::path installed = (program.parent_path() / fromProgram).lexically_normal();
    std::error_code error;
    if (fs::is_directory(installed, error)) return installed;
    if (isWithin(program.lexically_normal(), fs::path(TUNDO_BUILD_TREE_DIR).lexically_normal())) return buildTreeFolder;
    return installed;
}

fs::path runningProgram() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program;
}

} // namespace

fs::path AppResources::directoryFor(const fs::path& program) {
    return foundFrom(program, TUNDO_RESOURCES_FROM_PROGRAM, TUNDO_SOURCE_RESOURCES_DIR);
}

fs::path AppResources::modulesDirectoryFor(const fs::path& program) {
    return foundFrom(program, TUNDO_MODULES_FROM_PROGRAM, TUNDO_BUILD_MODULES_DIR);
}

fs::path AppResources::modulesDirectory() {
    static const fs::path found = modulesDirectoryFor(runningProgram());
    return found;
}

fs::path AppResources::directory() {
    if (const char* dir = std::getenv("TUNDO_RESOURCES_DIR"); dir && *dir) return dir;
    // The program does not move while it runs; screens ask while rendering.
    static const fs::path found = directoryFor(runningProgram());
    return found;
}

} // namespace tundo::platform
