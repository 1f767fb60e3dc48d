#pragma once

// Moves a window's shown pixels within it on the X server, so a scroll puts
// only the band that comes into view instead of the whole moved area (at
// twice the scale a window's worth of pixels takes milliseconds to send).
// Only the desktop front-end's sources include this.

#include <memory>
#include <vector>

struct SDL_Window;

namespace tundo::platform::desktop::detail {

class X11WindowCopy {
public:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Nothing when the window is not on X11.
    static std::unique_ptr<X11WindowCopy> forWindow(SDL_Window* window);
    ~X11WindowCopy();
    X11WindowCopy(const X11WindowCopy&) = delete;
    X11WindowCopy& operator=(const X11WindowCopy&) = delete;

    // The window's pixels of `area` move `dy` rows within it, as
    // Canvas::moveRows moves a canvas's: asked now, done by the server before
    // what is put on the window after it. False when it cannot (the
    // window is gone).
    bool moveRows(const Area& area, int dy);
    // After what follows the moves was put: where they copied pixels the
    // window did not show (covered by another window), which must be put
    // again; empty when every move copied what was shown. Waits for the
    // server's answer.
    std::vector<Area> takeUnshownCopies();

private:
    struct Impl;
    explicit X11WindowCopy(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop::detail
