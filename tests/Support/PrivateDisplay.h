#pragma once

// An X server of the test's own (Xvfb), made the display while it lives, so
// a test can change the desktop's settings (the resources, an XSETTINGS
// manager) without the windows of tests running beside it seeing them.

#include <cstdint>
#include <memory>
#include <string>

namespace tundo::platform::desktop::testing {

class PrivateDisplay {
public:
    // Starts Xvfb with one screen of this size; started() is false when it
    // cannot (not installed).
    PrivateDisplay(int width = 2560, int height = 1600);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool started() const;

    // The root window's resource database (what xrdb sets).
    void setResources(const std::string& text);
    // Runs an XSETTINGS manager (or updates its settings) saying this DPI
    // and window scale.
    void setXSettings(double dpi, int windowScale);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop::testing
