#pragma once

// The desktop's clipboard (SDL's, over the display's selection) as the
// general pasteboard's store: what the app copies can be pasted in other
// programs, and what they copied can be pasted here. Needs SDL's video
// subsystem; the window installs it while it is open.

#include "Platform/Pasteboard/Pasteboard.h"

#include <memory>

namespace tundo::platform::desktop {

class DesktopClipboard final : public Pasteboard::Store {
public:
    void setString(const std::string& text) override;
    std::optional<std::string> string() const override;
    void clear() override;

    // Makes the general pasteboard use the desktop clipboard until the
    // returned guard is dropped, which puts the previous store back.
    class Installation {
    public:
        Installation();
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        std::shared_ptr<Pasteboard::Store> previous_;
    };
};

} // namespace tundo::platform::desktop
