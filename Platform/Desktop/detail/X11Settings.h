#pragma once

// The desktop's scale settings as an X server holds them (the resource
// database, the XSETTINGS manager's property), read over the connection SDL
// opened for a window, and whether one of SDL's window-system events changed
// them. Only the desktop front-end's sources include this.

#include "Platform/Desktop/DesktopScale.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Window;
struct _XDisplay;

namespace tundo::platform::desktop::detail {

// The X connection and window SDL shows `window` through; false where it
// is no X11 window. (SDL makes the X window anew for its first surface:
// asked again, not kept.)
bool x11WindowOf(SDL_Window* window, _XDisplay*& display, unsigned long& xWindow);

// Whether `window` is on an X server without the GLX extension, where none
// of SDL's GPU renderers can start (unless EGL is asked for): trying them
// only loads the GL libraries, which then stay. False off X11.
bool x11LacksGLX(SDL_Window* window);

// How the desktop's portals name the window as a dialog's parent
// ("x11:<hex id>"); empty where it is no X11 window.
std::string portalWindowHandle(SDL_Window* window);

// A key as the X server told it: pressed or released, its keysym, the
// server's keycode and modifier state, its text (the character, else the
// keysym's name, as toolkits tell screen readers) and time.
struct X11Key {
    bool pressed = true;
    unsigned keysym = 0, keycode = 0, state = 0;
    std::string text;
    std::uint32_t time = 0;
};
// The key an SDL_SYSWMEVENT carries, if it is a key's press or release. SDL
// posts it before the key and text events it makes of the same press.
std::optional<X11Key> keyOf(const SDL_Event& event);

class X11Settings {
public:
    // Nothing when the window is not on X11. Asks SDL for its window-system
    // events, and the server for the changes of both properties.
    static std::unique_ptr<X11Settings> forWindow(SDL_Window* window);
    ~X11Settings();
    X11Settings(const X11Settings&) = delete;
    X11Settings& operator=(const X11Settings&) = delete;

    // Asks for the changes again: SDL selects its own events on the root
    // window in place of ours (showing a window does).
    void watch();
    // $GDK_SCALE and what the server holds now.
    DesktopScaleSettings read();
    // Whether `event` (an SDL_SYSWMEVENT) says the resources or the
    // XSETTINGS changed, or another manager took over.
    bool changedBy(const SDL_Event& event);

private:
    struct Impl;
    explicit X11Settings(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::platform::desktop::detail
