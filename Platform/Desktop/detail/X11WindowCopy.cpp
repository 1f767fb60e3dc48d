#include "Platform/Desktop/detail/X11WindowCopy.h"

#include "Platform/Desktop/detail/X11Settings.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace tundo::platform::desktop::detail {

struct X11WindowCopy::Impl {
    SDL_Window* sdl = nullptr;
    Display* display = nullptr;
    // SDL makes the X window anew when it first gives the window's surface:
    // asked again for each move.
    Window window = 0;
    GC gc = nullptr;
    // Moves asked for whose NoExpose or last GraphicsExpose has not come.
    int pending = 0;

    ~Impl() {
        if (gc) XFreeGC(display, gc);
    }
};

X11WindowCopy::X11WindowCopy(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11WindowCopy::~X11WindowCopy() = default;

std::unique_ptr<X11WindowCopy> X11WindowCopy::forWindow(SDL_Window* window) {
    auto impl = std::make_unique<Impl>();
    impl->sdl = window;
    if (!x11WindowOf(window, impl->display, impl->window)) return nullptr;
    // The server says where a copy's source was not shown (GraphicsExpose),
    // else that all of it was (NoExpose).
    XGCValues values{};
    values.graphics_exposures = True;
    impl->gc = XCreateGC(impl->display, impl->window, GCGraphicsExposures, &values);
    if (!impl->gc) return nullptr;
    return std::unique_ptr<X11WindowCopy>(new X11WindowCopy(std::move(impl)));
}

bool X11WindowCopy::moveRows(const Area& a, int dy) {
    if (a.width <= 0 || a.height <= 0 || dy == 0 || std::abs(dy) >= a.height) return true;
    if (!x11WindowOf(impl_->sdl, impl_->display, impl_->window)) return false;
    const int rows = a.height - std::abs(dy);
    const int from = dy < 0 ? a.y - dy : a.y, to = dy < 0 ? a.y : a.y + dy;
    XCopyArea(impl_->display, impl_->window, impl_->window, impl_->gc, a.x, from, unsigned(a.width), unsigned(rows), a.x, to);
    ++impl_->pending;
    return true;
}

std::vector<X11WindowCopy::Area> X11WindowCopy::takeUnshownCopies() {
    Impl& im = *impl_;
    std::vector<Area> unshown;
    if (im.pending == 0) return unshown;
    // Every answer to the moves is here once the server has answered this.
    XSync(im.display, False);
    // SDL takes the window's other events; these two are the copies' alone.
    XEvent e;
    while (XCheckTypedWindowEvent(im.display, im.window, NoExpose, &e)) --im.pending;
    while (XCheckTypedWindowEvent(im.display, im.window, GraphicsExpose, &e)) {
        const XGraphicsExposeEvent& g = e.xgraphicsexpose;
        unshown.push_back({g.x, g.y, g.width, g.height});
        if (g.count == 0) --im.pending;
    }
    // Some answer missing: the whole window is put again to be sure.
    if (im.pending != 0) unshown.push_back({0, 0, 1 << 15, 1 << 15});
    im.pending = 0;
    return unshown;
}

} // namespace tundo::platform::desktop::detail
