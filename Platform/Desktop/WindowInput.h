#pragma once

// Turns a window's mouse, wheel and keyboard events into the user's actions
// on a hosted screen, through the same entry points the test driver uses.
// Positions come in the window's coordinates and are turned into points. A
// press held still long enough is a long press (timed on the main loop), one
// that moves is a drag, otherwise a tap.

#include "Platform/Runtime/MainLoop.h"
#include "Platform/UI/HostInput.h"

#include <memory>
#include <optional>

union SDL_Event;

namespace tundo::platform::desktop {

class WindowInput {
public:
    explicit WindowInput(ui::ViewHost& host, MainLoop& loop = mainLoop());
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    enum class Outcome { ignored, handled, quit };
    // `handled` when the event was input the screen was given (whether or
    // not a view took it); `quit` for a request to close the window.
    Outcome handle(const SDL_Event& event);

    // Where the edited field's caret is, for the input method's window
    // (window points); none when no field has the keyboard.
    std::optional<ui::Rect> caretRect() const { return input_.caretRect(); }

    // The window's coordinates per point (the desktop's scale on X11, where
    // a window is sized in pixels; 1 where the compositor gives points).
    void setUnitsPerPoint(double units) { unitsPerPoint_ = units > 0 ? units : 1; }

    // How far one wheel notch scrolls, in points.
    static constexpr double wheelStep = 40;
    // A press that moves less than this is still a tap.
    static constexpr double tapSlop = 10;

private:
    void press(ui::Point p);
    void move(ui::Point p);
    void release(ui::Point p);
    void cancelLongPress();
    Outcome key(const SDL_Event& event);
    void scrollByKey(double dy);
    double wholeUnits(double& left, double points) const;
    ui::Point at(double x, double y) const { return {x / unitsPerPoint_, y / unitsPerPoint_}; }

    ui::ViewHost& host_;
    MainLoop& loop_;
    ui::HostInput input_;
    bool pressed_ = false;
    ui::Point start_;
    bool moved_ = false;
    std::unique_ptr<ui::DragSession> drag_;
    bool dragActed_ = false;
    TimerHandle longPressTimer_;
    double longPressSlop_ = 10;
    bool longPressFired_ = false;
    // A press that went into a text field: moving selects.
    bool selecting_ = false;
    // Where the mouse last was, for the scrolling keys.
    std::optional<ui::Point> pointer_;
    double unitsPerPoint_ = 1;
    // What the wheel turned short of a whole unit, across and down.
    ui::Point wheelLeft_;
};

} // namespace tundo::platform::desktop
