/*
 * Reads the desktop's scale settings from an X11 display and tells which SDL events mean they may
 * have changed. `forWindow` finds the display, root window and atoms behind an SDL window, then
 * `watch` selects the X events that `changedBy` later looks for. `read` gathers the values afresh
 * on each call, so a caller reads again once `changedBy` answers true. The owner window found by
 * `watch` is shared by both, and `changedBy` renews it when the settings manager changes. Beside
 * this stand helpers that describe an SDL window or key event in X11 terms.
 */
#include "Platform/Desktop/detail/X11Settings.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tundo::platform::desktop::detail {

namespace {

// The manager's window may go away between asking who owns the selection and
// reading its property: that error is expected, not fatal to the process.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Xlib reports errors late and its handler is process-wide. The first XSync brings in errors of
// earlier requests while the previous handler still stands; the one in the destructor brings in
// those of the guarded requests before that handler returns.
struct IgnoringErrors {
    Display* display;
    int (*previous)(Display*, XErrorEvent*);
    explicit IgnoringErrors(Display* d) : display(d) {
        XSync(display, False);
        previous = XSetErrorHandler(ignoreErrors);
    }
    ~IgnoringErrors() {
        XSync(display, False);
        XSetErrorHandler(previous);
    }
};

// Gives nothing when the property is absent or has another type or format. The length asked for
// counts 32-bit units, so 1 << 20 of them are 4 MB.
std::optional<std::string> property(Display* display, Window window, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Up to 4 MB, far more than a resource database or settings list holds.
    if (XGetWindowProperty(display, window, name, 0, 1L << 20, False, type, &actualType, &format, &items, &after, &data) !=
            Success ||
        !data)
        return std::nullopt;
    std::optional<std::string> value;
    // At format 8 `items` counts bytes, so the copy keeps any NUL inside binary data such as the
    // settings list.
    if (actualType == type && format == 8) value = std::string(reinterpret_cast<const char*>(data), items);
    XFree(data);
    return value;
}

} // namespace

struct X11Settings::Impl {
    Display* display = nullptr;
    Window root = None;
    Atom resourceManager = None;
    Atom selection = None;
    Atom settings = None;
    Atom manager = None;
    Window owner = None;

    // Follows the current manager's window, and the root's properties and
    // messages: added to what SDL selected on the root, not in its place.
    void watch() {
        IgnoringErrors guard(display);
        XWindowAttributes rootAttributes;
        // XSelectInput replaces this client's whole event mask on a window, so the bits already
        // selected must be passed again or SDL would stop getting its root events.
        if (XGetWindowAttributes(display, root, &rootAttributes) &&
            (rootAttributes.your_event_mask & (PropertyChangeMask | StructureNotifyMask)) != (PropertyChangeMask | StructureNotifyMask))
            XSelectInput(display, root, rootAttributes.your_event_mask | PropertyChangeMask | StructureNotifyMask);
        owner = XGetSelectionOwner(display, selection);
        if (owner != None) XSelectInput(display, owner, PropertyChangeMask | StructureNotifyMask);
    }
};

// The version must be filled in before SDL is asked, since SDL checks it. Both outputs are left
// untouched when the answer is false.
bool x11WindowOf(SDL_Window* window, Display*& display, unsigned long& xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xWindow = info.info.x11.window;
    return true;
}

// True only for an X11 window whose server lacks the GLX extension; false also where the hint
// forces EGL, which needs no GLX.
bool x11LacksGLX(SDL_Window* window) {
    Display* display = nullptr;
    unsigned long xWindow = 0;
    if (!x11WindowOf(window, display, xWindow) || SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return false;
    int opcode = 0, event = 0, error = 0;
    return !XQueryExtension(display, "GLX", &opcode, &event, &error);
}

std::string portalWindowHandle(SDL_Window* window) {
    Display* display = nullptr;
    unsigned long xWindow = 0;
    if (!x11WindowOf(window, display, xWindow)) return {};
    char handle[32];
    // The window id in hexadecimal without a prefix: 0x3a00007 gives "x11:3a00007".
    std::snprintf(handle, sizeof handle, "x11:%lx", xWindow);
    return handle;
}

X11Settings::X11Settings(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Settings::~X11Settings() = default;

std::unique_ptr<X11Settings> X11Settings::forWindow(SDL_Window* window) {
    auto impl = std::make_unique<Impl>();
    unsigned long xWindow = 0;
    if (!x11WindowOf(window, impl->display, xWindow)) return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(impl->display, xWindow, &attributes)) return nullptr;
    impl->root = RootWindowOfScreen(attributes.screen);
    const int screen = XScreenNumberOfScreen(attributes.screen);
    impl->resourceManager = XInternAtom(impl->display, "RESOURCE_MANAGER", False);
    // The selection is per screen: screen 0 gives "_XSETTINGS_S0".
    impl->selection = XInternAtom(impl->display, ("_XSETTINGS_S" + std::to_string(screen)).c_str(), False);
    impl->settings = XInternAtom(impl->display, "_XSETTINGS_SETTINGS", False);
    impl->manager = XInternAtom(impl->display, "MANAGER", False);
    impl->watch();
    // SDL leaves these events off by default; without them `changedBy` would be given nothing to
    // recognise.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return std::unique_ptr<X11Settings>(new X11Settings(std::move(impl)));
}

void X11Settings::watch() { impl_->watch(); }

DesktopScaleSettings X11Settings::read() {
    Impl& im = *impl_;
    DesktopScaleSettings s;
    if (const char* gdk = std::getenv("GDK_SCALE")) s.gdkScale = gdk;
    // The owner may vanish after `watch` found it; its property then reads as absent and the
    // XSETTINGS fields keep their defaults.
    IgnoringErrors guard(im.display);
    if (auto resources = property(im.display, im.root, im.resourceManager, XA_STRING)) s.resourceDpi = xftDpiResource(*resources);
    if (im.owner != None)
        if (auto bytes = property(im.display, im.owner, im.settings, im.settings))
            if (auto parsed = parseXSettings(*bytes)) {
                s.xsettingsDpi = parsed->dpi;
                s.xsettingsWindowScale = parsed->windowScale;
            }
    return s;
}

bool X11Settings::changedBy(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    Impl& im = *impl_;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    switch (x.type) {
    case PropertyNotify:
        return (x.xproperty.window == im.root && x.xproperty.atom == im.resourceManager) ||
               (x.xproperty.window == im.owner && x.xproperty.atom == im.settings);
    case ClientMessage:
        // Managers of other selections announce themselves with the same message type, so the
        // selection atom in l[1] tells them apart.
        if (x.xclient.window != im.root || x.xclient.message_type != im.manager || Atom(x.xclient.data.l[1]) != im.selection)
            return false;
        im.watch();
        return true;
    case DestroyNotify:
        if (x.xdestroywindow.window != im.owner) return false;
        // Asks for the owner again: a successor if one has already taken over, else None until a
        // MANAGER message arrives.
        im.watch();
        return true;
    default: return false;
    }
}

} // namespace tundo::platform::desktop::detail

namespace tundo::platform::desktop::detail {

std::optional<X11Key> keyOf(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    // A copy, because XLookupString takes a pointer to a mutable event.
    XEvent x = event.syswm.msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return std::nullopt;
    X11Key key;
    key.pressed = x.type == KeyPress;
    key.keycode = x.xkey.keycode;
    key.state = x.xkey.state;
    key.time = std::uint32_t(x.xkey.time);
    char text[32] = {};
    KeySym sym = NoSymbol;
    // XLookupString doesn't terminate its text, so one byte of the zeroed buffer is held back.
    const int length = XLookupString(&x.xkey, text, sizeof text - 1, &sym, nullptr);
    key.keysym = unsigned(sym);
    // A character that shows (or any with Ctrl held), else the key's name.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    // "a" stays "a", while Return (0x0d), space (0x20) and Delete (0x7f) go by their names. With
    // Ctrl held, C gives the control character 0x03, which is kept as text.
    if (length > 0 && (first > 0x20 || (x.xkey.state & ControlMask)) && first != 0x7f) key.text.assign(text, std::size_t(length));
    else if (const char* name = XKeysymToString(sym)) key.text = name;
    return key;
}

} // namespace tundo::platform::desktop::detail
