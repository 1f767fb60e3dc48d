#include "Platform/Desktop/WindowInput.h"

#include "Platform/UI/KeyTable.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tundo::platform::desktop {

using ui::Point;

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
} // namespace

WindowInput::WindowInput(ui::ViewHost& host, MainLoop& loop) : host_(host), loop_(loop), input_(host) {}

WindowInput::~WindowInput() { longPressTimer_.cancel(); }

void WindowInput::cancelLongPress() { longPressTimer_.cancel(); }

void WindowInput::press(Point p) {
    cancelLongPress();
    pressed_ = true;
    start_ = p;
    moved_ = false;
    drag_.reset();
    dragActed_ = false;
    longPressFired_ = false;
    if (auto target = input_.longPressTargetAt(p)) {
        longPressSlop_ = target->maximumDistance;
        double held = target->minimumDuration;
        auto delay = std::chrono::duration_cast<MainLoop::Duration>(std::chrono::duration<double>(held));
        longPressTimer_ = loop_.postAfter(delay, [this, held] {
            if (!pressed_ || dragActed_) return;
            longPressFired_ = input_.longPressAt(start_, held);
        });
    }
}

void WindowInput::move(Point p) {
    if (!pressed_) return;
    if (distance(p, start_) >= tapSlop) moved_ = true;
    if (distance(p, start_) > longPressSlop_) cancelLongPress();
    if (longPressFired_) return;
    if (!drag_) drag_ = std::make_unique<ui::DragSession>(host_, start_);
    if (drag_->moveTo(p)) dragActed_ = true;
}

void WindowInput::release(Point p) {
    if (!pressed_) return;
    pressed_ = false;
    cancelLongPress();
    if (longPressFired_) {
        drag_.reset();
        return;
    }
    if (drag_ && (dragActed_ || moved_)) {
        drag_->end(p);
    } else if (!moved_) {
        input_.tapAt(start_);
    }
    drag_.reset();
}

WindowInput::Outcome WindowInput::handle(const SDL_Event& e) {
    try {
        switch (e.type) {
        case SDL_QUIT: return Outcome::quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::quit;
            if (e.window.event == SDL_WINDOWEVENT_LEAVE || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelLongPress();
            // The release may go to another window: a selection drag ends here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && selecting_) {
                selecting_ = false;
                input_.endDragSelection();
            }
            return Outcome::ignored;
        case SDL_MOUSEBUTTONDOWN: {
            // The mouse's back button, as the desktop's browsers and file managers take it.
            if (e.button.button == SDL_BUTTON_X1 && e.button.which != SDL_TOUCH_MOUSEID) {
                input_.pressKey(ui::HostInput::Key::back);
                return Outcome::handled;
            }
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return Outcome::ignored;
            Point p = at(e.button.x, e.button.y);
            bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
            // A press in a text field places the caret there; dragging selects.
            if (input_.pressInField(p, std::max<int>(1, e.button.clicks), shift)) {
                cancelLongPress();
                pressed_ = false;
                selecting_ = true;
                return Outcome::handled;
            }
            press(p);
            return Outcome::handled;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Outcome::ignored;
            pointer_ = at(e.motion.x, e.motion.y);
            if (selecting_) {
                input_.dragSelection(*pointer_);
                return Outcome::handled;
            }
            if (!pressed_) return Outcome::ignored;
            move(*pointer_);
            return Outcome::handled;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return Outcome::ignored;
            if (selecting_) {
                selecting_ = false;
                input_.endDragSelection();
                return Outcome::handled;
            }
            release(at(e.button.x, e.button.y));
            return Outcome::handled;
        case SDL_MOUSEWHEEL: {
            double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Positive y is a turn away from the user: the content moves down.
            double dx = double(e.wheel.preciseX) * wheelStep * flip;
            double dy = -double(e.wheel.preciseY) * wheelStep * flip;
            // Shift turns the wheel sideways, for rows that scroll across
            // on a mouse without a horizontal wheel.
            if ((SDL_GetModState() & KMOD_SHIFT) && dx == 0) std::swap(dx, dy);
            pointer_ = at(e.wheel.mouseX, e.wheel.mouseY);
            dx = wholeUnits(wheelLeft_.x, dx);
            dy = wholeUnits(wheelLeft_.y, dy);
            if (dx != 0 || dy != 0) input_.scrollAt(*pointer_, dx, dy);
            return Outcome::handled;
        }
        case SDL_TEXTEDITING:
            input_.setComposition(e.edit.text);
            return Outcome::handled;
        case SDL_TEXTINPUT:
            input_.insertText(e.text.text);
            return Outcome::handled;
        case SDL_KEYDOWN:
            return key(e);
        default:
            return Outcome::ignored;
        }
    } catch (const ui::InputError& error) {
        // A screen built wrongly must not take the window down with it.
        std::fprintf(stderr, "tundo: %s\n", error.what());
        return Outcome::handled;
    }
}

// A scroll moves by whole units of the window (its pixels on X11), as the
// desktop's own views do: the frame painter moves what is shown instead of
// painting it again at another fraction of a pixel. A touchpad's fine steps
// add up in `left` until they make a unit; turning back starts afresh.
double WindowInput::wholeUnits(double& left, double points) const {
    if (!std::isfinite(points)) return 0;
    if (points * left < 0) left = 0;
    const double units = left + points * unitsPerPoint_;
    const double whole = std::trunc(units + (units < 0 ? -1e-9 : 1e-9));
    left = units - whole;
    return whole / unitsPerPoint_;
}

void WindowInput::scrollByKey(double dy) {
    if (dy == 0) return;
    // The scroll view under the pointer, else the screen's own.
    if (pointer_ && input_.scrollAt(*pointer_, 0, dy)) return;
    ui::Size size = host_.viewport();
    input_.scrollAt({size.width / 2, size.height / 2}, 0, dy);
}

namespace {

// The keys the shared table knows.
std::optional<ui::KeyChord::Name> chordName(SDL_Keycode key) {
    using N = ui::KeyChord::Name;
    switch (key) {
    case SDLK_TAB: return N::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return N::returnKey;
    case SDLK_SPACE: return N::space;
    case SDLK_ESCAPE: return N::escape;
    case SDLK_BACKSPACE: return N::backspace;
    case SDLK_LEFT: return N::left;
    case SDLK_F5: return N::f5;
    case SDLK_r: return N::r;
    case SDLK_AC_BACK: return N::back;
    case SDLK_AC_REFRESH: return N::refresh;
    default: return std::nullopt;
    }
}

} // namespace

WindowInput::Outcome WindowInput::key(const SDL_Event& e) {
    using Move = ui::HostInput::CaretMove;
    const Uint16 mod = e.key.keysym.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    using Key = ui::HostInput::Key;
    const bool alt = (mod & KMOD_ALT) != 0;
    // The keys of the table shared with the tests: back, refresh, Tab,
    // Return, Space and Escape.
    if (const auto name = chordName(e.key.keysym.sym)) {
        const bool editing = input_.editingState().has_value();
        if (const auto key = ui::keyFor({*name, shift, ctrl, alt}, editing)) {
            input_.pressKey(*key);
            return Outcome::handled;
        }
    }
    // Without a field to edit, a plain arrow moves the focused control's
    // value or the focus within its list; else the arrows, Page Up / Down
    // and Home / End scroll, as the wheel would.
    auto moved = [&](Move m, double scroll, std::optional<Key> arrow = std::nullopt) {
        if (input_.moveCaret(m, shift)) return Outcome::handled;
        if (arrow && !shift && !ctrl && input_.pressKey(*arrow)) return Outcome::handled;
        scrollByKey(scroll);
        return Outcome::handled;
    };
    const double page = std::max(wheelStep, host_.viewport().height - wheelStep);
    constexpr double whole = 1e7;  // the layout keeps the offset within the content
    switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE: input_.deleteBackward(ctrl); return Outcome::handled;
    case SDLK_DELETE:
        if (shift && !ctrl) input_.cut();
        else input_.deleteForward(ctrl);
        return Outcome::handled;
    case SDLK_LEFT: return moved(ctrl ? Move::wordLeft : Move::left, 0, Key::left);
    case SDLK_RIGHT: return moved(ctrl ? Move::wordRight : Move::right, 0, Key::right);
    case SDLK_UP: return moved(Move::up, -wheelStep, Key::up);
    case SDLK_DOWN: return moved(Move::down, wheelStep, Key::down);
    case SDLK_HOME: return moved(ctrl ? Move::textStart : Move::lineStart, -whole);
    case SDLK_END: return moved(ctrl ? Move::textEnd : Move::lineEnd, whole);
    case SDLK_PAGEUP:
        if (!input_.editingState()) scrollByKey(-page);
        return Outcome::handled;
    case SDLK_PAGEDOWN:
        if (!input_.editingState()) scrollByKey(page);
        return Outcome::handled;
    case SDLK_INSERT:
        if (shift) input_.paste();
        else if (ctrl) input_.copy();
        return Outcome::handled;
    case SDLK_a:
    case SDLK_c:
    case SDLK_x:
    case SDLK_v:
        if (!ctrl || shift) return Outcome::ignored;
        switch (e.key.keysym.sym) {
        case SDLK_a: input_.selectAll(); break;
        case SDLK_c: input_.copy(); break;
        case SDLK_x: input_.cut(); break;
        default: input_.paste(); break;
        }
        return Outcome::handled;
    case SDLK_z:
        if (!ctrl) return Outcome::ignored;
        if (shift) input_.redo();
        else input_.undo();
        return Outcome::handled;
    case SDLK_y:
        if (!ctrl || shift) return Outcome::ignored;
        input_.redo();
        return Outcome::handled;
    default: return Outcome::ignored;
    }
}

} // namespace tundo::platform::desktop
