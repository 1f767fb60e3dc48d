#pragma once

// A real window (SDL2) that shows a ViewHost's screen: it paints the draw
// list with the Cairo renderer into an image uploaded as a texture, follows
// the window's size and pixel density, hands mouse and keyboard input to the
// screen, and runs the main loop on the same thread: it waits for window
// events until the loop's next timer is due, and posted work wakes it.

#include "Platform/Desktop/WindowGeometry.h"
#include "Platform/UI/ViewHost.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tundo::platform {
class RealMainLoop;
class UserDefaults;
}

namespace tundo::platform::desktop {

class Canvas;
class PangoTextMeasurer;

// No window can be opened (no display, no video driver).
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DesktopWindow {
public:
    // The screens are drawn for phones: below the smallest of them (320 x
    // 568 points) navigation bars lose their buttons and alerts their
    // edges, so the window opens and is resized to no less.
    static constexpr ui::Size minimumSize{320, 568};

    // Opens the window at `size` points (no less than the minimum, no more
    // than the display), at the desktop's scale, where `position` says (on a
    // display) or where the window manager puts it. A first opening (no size
    // kept from before) also leaves room around it (firstWindowSizeOn). The
    // host gets `text` as its measurer, so layout and painting agree, and
    // the window's size in points, pixel scale and horizontal size class,
    // kept current. The program's start-up work waits for its first frame
    // (FirstFrame.h); a window closed before showing one lets it run at once.
    DesktopWindow(ui::ViewHost& host, const std::string& title, ui::Size size, std::shared_ptr<const PangoTextMeasurer> text,
                  std::optional<ui::Point> position = std::nullopt, bool firstOpening = false);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Runs the window and `loop` on this thread until the window is closed
    // (or the loop stopped). `loop` must be the installed main loop.
    void run(RealMainLoop& loop);
    // Ends run() from any thread.
    void close();
    // Called on the window's thread each time the window gains the focus
    // (the app becoming active).
    void setActivationHandler(std::function<void()> handler);

    // Called on the window's thread after each frame it shows and when it
    // moves; and when it gains (true) or loses the desktop's focus.
    void setFrameObserver(std::function<void()> observer);
    void setFocusObserver(std::function<void(bool)> observer);
    // How long at most a frame that work brought (not a person's input)
    // waits while the app's background pool is busy, a request is on its
    // way (Platform/Runtime/InFlight.h) or more work is due, so what that
    // work brings (pictures, answers) shows in it rather than in a frame
    // each after it: two refreshes unless set. Input ends the wait.
    void setFrameHoldLimit(std::chrono::milliseconds limit);
    // Runs `work` on the window's thread once its first frame is shown, in
    // a turn with nothing else to do, after the work the program held back
    // until then (Platform/Runtime/FirstFrame.h); dropped with the window.
    void afterFirstFrame(std::function<void()> work);
    // Whether it has the desktop's focus now.
    bool hasFocus() const;

    // Each key's press and release as the X server told it, before the
    // screen handles it (a screen reader's key listeners); a snooper that
    // answers true takes the key, and the screen never sees it. X11 only.
    struct Key {
        bool pressed = true;
        unsigned keysym = 0, keycode = 0, modifiers = 0;
        std::string text;
        std::uint32_t time = 0;
    };
    void setKeySnooper(std::function<bool(const Key&)> snooper);

    // On the window's thread.
    void setTitle(const std::string& title);
    // Restored when minimised, raised and given the focus (as far as the
    // window manager lets an app take it), as a second launch asks.
    void raise();

    // Frames put on screen so far, the pixels per point, the window's
    // coordinates per point, the size in points.
    std::uint64_t framesShown() const;
    double pixelScale() const;
    double unitsPerPoint() const;
    ui::Size size() const;
    // The last size and place it had that was not maximised or minimised.
    WindowGeometry geometry() const;
    // Where the window is on the screen, in the screen's units.
    ui::Rect screenFrame() const;
    // What the last frame showed.
    const Canvas* lastFrame() const;
    // Pictures decoded on the window's thread while it painted (none: they
    // are decoded beside it, and a frame that shows one waits for it).
    std::uint64_t picturesDecodedWhilePainting() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Shows `rootView` in a window until it is closed; returns 0, or 1 when no
// window could be opened (the reason goes to stderr). Uses the installed
// real main loop, or sets up a runtime of its own when none is installed.
// The screen's scene phase follows the window: background while minimised
// or hidden, active otherwise; `onActivate` runs whenever it gains the focus.
// The app's badge count shows in the title: "Tundo (3)". With a `state`
// store the window opens where it was when last closed, and its size and
// place are kept there at the end; else, the first time, at `size` with
// room around it on its display.
int runWindow(ui::View rootView, const std::string& title, ui::Size size = firstWindowSize,
              std::function<void()> onActivate = {}, UserDefaults* state = nullptr);
// Begins what runWindow's first frame waits for that needs nothing of the
// app, beside what the program does until then: the fonts (fontconfig's
// configuration, read on a thread of its own) and the window system (SDL's
// video, on this thread, which must be the one that runs the window).
// runWindow does whatever was not begun.
void prepareWindow();
// Raises runWindow's window, if one is shown; on its thread (the main loop).
void raiseShownWindow();

} // namespace tundo::platform::desktop
