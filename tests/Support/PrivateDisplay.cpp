/*
 * Starts an Xvfb server of its own, connects to it and points DISPLAY at it until the object goes.
 * The constructor can return early without throwing, so callers check started() before using the
 * setters, which need an open display. setResources() and setXSettings() publish desktop settings
 * as X properties, the second in the binary XSETTINGS layout built by put32() and integer().
 */
#include "tests/Support/PrivateDisplay.h"
#include "tests/Support/ChildLine.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tundo::platform::desktop::testing {

struct PrivateDisplay::Impl {
    pid_t server = -1;
    Display* display = nullptr;
    std::optional<std::string> previous;
    // None until the first setXSettings(); later calls write to the same window, so clients
    // needn't look for a new owner.
    Window manager = None;
};

PrivateDisplay::PrivateDisplay(int width, int height) : impl_(std::make_unique<Impl>()) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        // The pipe was made without close-on-exec, so the write end keeps its number across exec
        // and can be passed to Xvfb as text.
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-extension",
                 "GLX", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return;
    }
    impl_->server = pid;
    // The server writes its display number once it takes connections.
    const std::string number = tundo::testing::readChildLine(fds[0]);
    // Empty when the server ended or stayed silent. display stays null, so started() is false, and
    // the destructor still ends the process through the stored pid.
    if (number.empty()) return;
    const std::string name = ":" + number;
    impl_->display = XOpenDisplay(name.c_str());
    if (!impl_->display) return;
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    if (const char* was = std::getenv("DISPLAY")) impl_->previous = was;
    ::setenv("DISPLAY", name.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
    // Closed while the server still runs, because by default Xlib ends the whole process when it
    // finds the connection lost.
    if (impl_->display) XCloseDisplay(impl_->display);
    if (impl_->previous) ::setenv("DISPLAY", impl_->previous->c_str(), 1);
    else ::unsetenv("DISPLAY");
    if (impl_->server > 0) {
        ::kill(impl_->server, SIGTERM);
        ::waitpid(impl_->server, nullptr, 0);
    }
}

bool PrivateDisplay::started() const { return impl_->display != nullptr; }

void PrivateDisplay::setResources(const std::string& text) {
    Display* d = impl_->display;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    XFlush(d);
}

namespace {
// Least significant byte first whatever the host's order, matching the byte order mark in the
// blob: 98304 (0x18000) becomes 00 80 01 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
// Padding is counted from the start of the blob, so out must have a multiple of 4 bytes on entry,
// and it has again on return. For "Xft/DPI" after the 12-byte header, 12 + 4 + 7 = 23, so one zero
// byte is added.
void integer(std::string& out, const std::string& name, std::int32_t value) {
    out.push_back(0);
    out.push_back(0);
    out.push_back(char(name.size() & 0xff));
    out.push_back(char(name.size() >> 8));
    out += name;
    while (out.size() % 4) out.push_back(0);
    put32(out, 0);
    put32(out, std::uint32_t(value));
}
} // namespace

void PrivateDisplay::setXSettings(double dpi, int windowScale) {
    Display* d = impl_->display;
    const Window root = DefaultRootWindow(d);
    std::string blob;
    blob.push_back(0);  // least significant byte first
    blob += std::string(3, '\0');
    put32(blob, 1);
    // The number of settings that follow; it must match the integer() calls below.
    put32(blob, 2);
    // The setting is in 1024ths of a DPI, so 96 is sent as 98304.
    integer(blob, "Xft/DPI", std::int32_t(dpi * 1024));
    integer(blob, "Gdk/WindowScalingFactor", windowScale);
    const Atom settings = XInternAtom(d, "_XSETTINGS_SETTINGS", False);
    // The property is written before the selection is claimed and the MANAGER message sent, so a
    // client that reacts to the message finds the values in place. Later calls just replace the
    // property.
    const bool announce = impl_->manager == None;
    if (announce) impl_->manager = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XChangeProperty(d, impl_->manager, settings, settings, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(blob.data()),
                    int(blob.size()));
    if (announce) {
        const Atom selection = XInternAtom(d, "_XSETTINGS_S0", False);
        XSetSelectionOwner(d, selection, impl_->manager, CurrentTime);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = root;
        e.xclient.message_type = XInternAtom(d, "MANAGER", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = long(selection);
        e.xclient.data.l[2] = long(impl_->manager);
        XSendEvent(d, root, False, StructureNotifyMask, &e);
    }
    XFlush(d);
}

} // namespace tundo::platform::desktop::testing
