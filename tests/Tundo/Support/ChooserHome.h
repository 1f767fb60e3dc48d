#pragma once

// The in-window file chooser over a home folder of the test's own (with
// Pictures and Downloads), as the desktop app shows it; everything is put
// back when it goes.

#include "Platform/Files/FileChooserView.h"
#include "Platform/Preferences/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tundo::testing {

class ChooserHome {
public:
    ChooserHome() {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "Pictures");
        std::filesystem::create_directories(home_ / "Downloads");
        platform::UserFolders::setCurrent(platform::UserFolders::under(home_));
        platform::files::setChooserInWindow(true);
    }
    ~ChooserHome() {
        platform::files::setChooserInWindow(false);
        platform::UserFolders::setCurrent(std::nullopt);
        std::filesystem::remove_all(home_);
    }
    ChooserHome(const ChooserHome&) = delete;
    ChooserHome& operator=(const ChooserHome&) = delete;

    // A picture in Pictures: a JPEG's first bytes, then `size` bytes in all.
    std::filesystem::path picture(const std::string& name, std::size_t size = 64) {
        std::string bytes("\xFF\xD8\xFF\xE0", 4);
        bytes.resize(std::max<std::size_t>(size, bytes.size()), 'j');
        auto path = home_ / "Pictures" / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    const std::filesystem::path& home() const { return home_; }

private:
    std::filesystem::path home_ = std::filesystem::temp_directory_path() / ("tundo-chooser-home-" + std::to_string(::getpid()));
};

} // namespace tundo::testing
