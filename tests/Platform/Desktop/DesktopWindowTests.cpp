#include "Offscreen.h"
#include "tests/Support/PrivateDisplay.h"

#include "Platform/Desktop/DesktopWindow.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/FirstFrame.h"
#include "Platform/Runtime/InFlight.h"

#include "Platform/Images/ImageCodec.h"
#include "tests/Platform/Images/TestPictures.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

// A real window on the host, or null with why where none can open.
std::unique_ptr<DesktopWindow> openWindow(ViewHost& host, const std::string& title, Size size, std::string& why) {
    try {
        return std::make_unique<DesktopWindow>(host, title, size, sharedMeasurer());
    } catch (const WindowError& e) {
        why = e.what();
        return nullptr;
    }
}

// Runs the window until it is closed, or for a minute at most: whether
// that guard closed it.
bool runGuarded(DesktopWindow& window, RealRuntime& runtime) {
    bool closedByGuard = false;
    auto guard = runtime.loop().postAfter(60s, [&] {
        closedByGuard = true;
        window.close();
    });
    window.run(runtime.loop());
    guard.cancel();
    return closedByGuard;
}

} // namespace

// Opens a real window: runs only where there is a display (CI starts Xvfb).
TEST(DesktopWindow, ShowsTheScreenAndWakesForWorkPostedFromAnotherThread) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RealRuntime runtime;
    auto label = std::make_shared<std::string>("before");
    ViewHost host(VStack({.spacing = 0}, {Rectangle().fill(Color::rgb(1, 0, 0)).frame({.height = 60}), Text("Tundo")})
                      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top}),
                  {200, 120});
    std::string why;
    auto window = openWindow(host, "Tundo test", Size{200, 120}, why);
    if (!window) GTEST_SKIP() << why;
    EXPECT_EQ(host.viewport().width, window->size().width);
    std::atomic<bool> ranPostedWork{false};
    // Once the first frame is up, a thread posts work while nothing else is
    // pending: the window must wake up for it.
    std::thread poster;
    runtime.loop().post([&] {
        poster = std::thread([&] {
            std::this_thread::sleep_for(100ms);
            runtime.loop().post([&] {
                ranPostedWork = true;
                window->close();
            });
        });
    });
    const bool closedByGuard = runGuarded(*window, runtime);
    if (poster.joinable()) poster.join();
    EXPECT_TRUE(ranPostedWork);
    EXPECT_FALSE(closedByGuard) << "woken by the post, not by the guard";
    EXPECT_GE(window->framesShown(), 1u);
    ASSERT_NE(window->lastFrame(), nullptr);
    double s = window->pixelScale();
    EXPECT_TRUE(near(window->lastFrame()->pixel(int(100 * s), int(30 * s)), Color::rgb(1, 0, 0)));
    EXPECT_FALSE(inkIn(*window->lastFrame(), 0, int(62 * s), -1, -1).empty()) << "the text under the band";
}

// The app's entry runs on the installed loop: a timer set before the call
// fires inside it and closes the window.
TEST(DesktopWindow, RunWindowRunsTheInstalledLoopUntilTheWindowCloses) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RealRuntime runtime;
    bool fired = false;
    runtime.loop().postAfter(200ms, [&] {
        fired = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(runWindow(Text("Tundo"), "Tundo test", {160, 90}), 0);
    EXPECT_TRUE(fired);
}

namespace {
SDL_Window* windowTitled(const std::string& title) {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return w;
    return nullptr;
}
} // namespace

// A screen drawn for a phone has no room below the smallest phone's size:
// the window opens at no less, asks the window manager for no less, and
// where one shrinks it anyway the screen keeps that size, cut off from the
// top left, with taps landing where they are drawn.
TEST(DesktopWindow, KeepsTheScreenAtLeastTheSmallestPhoneSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RealRuntime runtime;
    auto taps = std::make_shared<int>(0);
    View screen = VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                         {Button("Tap", [taps] { ++*taps; }).frame({.width = 100, .height = 60}),
                          Rectangle().fill(Color::rgb(1, 0, 0))})
                      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    ViewHost host(screen, {200, 150});
    std::string why;
    auto window = openWindow(host, "Tundo minimum test", Size{200, 150}, why);
    if (!window) GTEST_SKIP() << why;
    EXPECT_EQ(window->size(), DesktopWindow::minimumSize);
    EXPECT_EQ(host.viewport(), DesktopWindow::minimumSize);
    SDL_Window* sdl = windowTitled("Tundo minimum test");
    ASSERT_NE(sdl, nullptr);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(sdl, &minW, &minH);
    EXPECT_EQ(minW, 320);
    EXPECT_EQ(minH, 568);

    struct Case {
        int width, height;
    };
    for (Case c : {Case{1, 1}, Case{200, 150}, Case{1200, 400}, Case{900, 1000}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // What a window manager that ignores the hint would do.
        SDL_SetWindowMinimumSize(sdl, 1, 1);
        SDL_SetWindowSize(sdl, c.width, c.height);
        SDL_SetWindowMinimumSize(sdl, minW, minH);
        int before = *taps;
        runtime.loop().postAfter(300ms, [&] {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
            e.button.windowID = SDL_GetWindowID(sdl);
            e.button.x = 50;  // the button's label
            e.button.y = 30;
            SDL_PushEvent(&e);
            e.type = SDL_MOUSEBUTTONUP;
            e.button.state = SDL_RELEASED;
            SDL_PushEvent(&e);
        });
        runtime.loop().postAfter(600ms, [&] { window->close(); });
        window->run(runtime.loop());
        Size expected{std::max(double(c.width), DesktopWindow::minimumSize.width),
                      std::max(double(c.height), DesktopWindow::minimumSize.height)};
        EXPECT_EQ(window->size(), expected);
        EXPECT_EQ(host.viewport(), expected);
        EXPECT_EQ(*taps, before + 1) << "the button is where it is drawn";
        ASSERT_NE(window->lastFrame(), nullptr);
        double s = window->pixelScale();
        EXPECT_EQ(window->lastFrame()->width(), int(std::lround(expected.width * s)));
        EXPECT_TRUE(near(window->lastFrame()->pixel(int(200 * s), int(300 * s)), Color::rgb(1, 0, 0)));
    }
}

namespace {

// A red band 60 points high over the top of the window, and what size class
// the screen was last given.
struct BandScreen : Component {
    std::shared_ptr<std::optional<UserInterfaceSizeClass>> seen;
    Environment<HorizontalSizeClassKey> sizeClass;
    View body() override {
        *seen = sizeClass.get();
        return VStack({.spacing = 0}, {Rectangle().fill(Color::rgb(1, 0, 0)).frame({.height = 60}), Text("Tundo")})
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top});
    }
};

View bandScreen(std::shared_ptr<std::optional<UserInterfaceSizeClass>> seen = std::make_shared<std::optional<UserInterfaceSizeClass>>()) {
    BandScreen screen;
    screen.seen = std::move(seen);
    return View(screen);
}

// The band is drawn `scale` pixels a point: as high as 60 points are.
void expectBandAt(const Canvas& frame, double scale) {
    EXPECT_TRUE(near(frame.pixel(int(100 * scale), int(58 * scale)), Color::rgb(1, 0, 0)));
    EXPECT_FALSE(near(frame.pixel(int(100 * scale), int(62 * scale)), Color::rgb(1, 0, 0)));
}

} // namespace

namespace {

// The X server's side of an SDL window: the display opened anew (none
// where the window is no X11 one), and the X window SDL shows it in, which
// it makes anew for the first frame's pixels.
struct XServerSide {
    SDL_Window* sdl;
    SDL_SysWMinfo info{};
    Display* x = nullptr;
    explicit XServerSide(SDL_Window* w) : sdl(w) {
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11) x = XOpenDisplay(nullptr);
    }
    ~XServerSide() {
        if (x) XCloseDisplay(x);
    }
    XServerSide(const XServerSide&) = delete;
    XServerSide& operator=(const XServerSide&) = delete;
    Window window() {
        SDL_GetWindowWMInfo(sdl, &info);
        return info.info.x11.window;
    }
};

// The first pixel of the top left `width` x `height` of what the server
// shows in `window` that is not the frame's, rows [skipTop, skipBottom)
// left out: none when all are.
std::optional<std::string> firstPixelOffTheFrame(Display* x, Window window, const Canvas& frame, int width, int height, int skipTop = 0,
                                                 int skipBottom = 0) {
    XImage* image = XGetImage(x, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return "no image of the window";
    std::optional<std::string> off;
    for (int py = 0; py < height && !off; ++py) {
        if (py >= skipTop && py < skipBottom) continue;
        for (int px = 0; px < width; ++px) {
            const unsigned long v = XGetPixel(image, px, py);
            const auto p = frame.pixel(px, py);
            if (int((v >> 16) & 0xff) != p.r || int((v >> 8) & 0xff) != p.g || int(v & 0xff) != p.b) {
                off = "pixel " + std::to_string(px) + "," + std::to_string(py);
                break;
            }
        }
    }
    XDestroyImage(image);
    return off;
}

} // namespace

// On X11 the window is sized and drawn at the desktop's scale, however the
// desktop says it: the resources' Xft.dpi, an XSETTINGS manager, GDK_SCALE.
// Each case runs on an X server of its own, so no other window sees it.
TEST(DesktopWindow, OpensAtTheDesktopsScale) {
    struct Case {
        const char* what;
        std::function<void(PrivateDisplay&)> set;
        const char* gdkScale;
        double scale;
    };
    const Case cases[] = {
        {"nothing said", [](PrivateDisplay&) {}, nullptr, 1},
        {"Xft.dpi: 192", [](PrivateDisplay& d) { d.setResources("Xft.antialias:\t1\nXft.dpi:\t192\n"); }, nullptr, 2},
        {"XSETTINGS at 144 dpi", [](PrivateDisplay& d) { d.setXSettings(144, 1); }, nullptr, 1.5},
        {"GDK_SCALE=2", [](PrivateDisplay&) {}, "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateDisplay display;
        if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
        c.set(display);
        if (c.gdkScale) ::setenv("GDK_SCALE", c.gdkScale, 1);
        struct Unset {
            ~Unset() { ::unsetenv("GDK_SCALE"); }
        } unset;
        RealRuntime runtime;
        ViewHost host(bandScreen(), {400, 600});
        // Every size the window is given, as SDL tells it.
        struct Sizes {
            std::vector<std::pair<Uint32, Size>> told;
            static int watch(void* self, SDL_Event* e) {
                if (e->type == SDL_WINDOWEVENT &&
                    (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED))
                    static_cast<Sizes*>(self)->told.push_back(
                        {e->window.windowID, Size{double(e->window.data1), double(e->window.data2)}});
                return 1;
            }
        } sizes;
        SDL_AddEventWatch(&Sizes::watch, &sizes);
        struct Unwatch {
            Sizes& sizes;
            ~Unwatch() { SDL_DelEventWatch(&Sizes::watch, &sizes); }
        } unwatch{sizes};
        DesktopWindow window(host, "Tundo scale test", {400, 600}, sharedMeasurer());
        EXPECT_EQ(window.pixelScale(), c.scale);
        EXPECT_EQ(window.unitsPerPoint(), c.scale);
        EXPECT_EQ(window.size(), (Size{400, 600}));
        EXPECT_EQ(host.viewport(), (Size{400, 600}));
        SDL_Window* sdl = windowTitled("Tundo scale test");
        ASSERT_NE(sdl, nullptr);
        int w = 0, h = 0, minW = 0, minH = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        SDL_GetWindowMinimumSize(sdl, &minW, &minH);
        EXPECT_EQ(w, int(400 * c.scale));
        EXPECT_EQ(h, int(600 * c.scale));
        EXPECT_EQ(minW, int(320 * c.scale)) << "the smallest phone, in pixels";
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        EXPECT_EQ(x, (2560 - w) / 2) << "in the middle of the display, at its size in pixels";
        EXPECT_EQ(y, (1600 - h) / 2);
        // Where the server shows it once its first frame is out (what SDL
        // says may not be: a window made anew for a GL try stayed where SDL
        // first centred it, for its size in points, its edge off the display).
        XServerSide server(sdl);
        ASSERT_NE(server.x, nullptr) << "an X11 window";
        int left = -1, top = -1;
        runtime.loop().post([&] {
            Window child;
            XTranslateCoordinates(server.x, server.window(), DefaultRootWindow(server.x), 0, 0, &left, &top, &child);
            window.close();
        });
        window.run(runtime.loop());
        EXPECT_EQ(left, (2560 - w) / 2) << "in the middle of the display on the server too";
        EXPECT_EQ(top, (1600 - h) / 2);
        ASSERT_NE(window.lastFrame(), nullptr);
        EXPECT_EQ(window.lastFrame()->width(), int(400 * c.scale));
        expectBandAt(*window.lastFrame(), c.scale);
        // Straight to its size: one it passed through on the way (the least
        // size at the scale, taller than the window was made) comes back
        // from the server after the first frame, and SDL's window surface
        // is made anew for the second.
        for (const auto& [id, told] : sizes.told)
            if (id == SDL_GetWindowID(sdl)) EXPECT_EQ(told, (Size{400 * c.scale, 600 * c.scale}));
    }
}

// Whether a GL library is mapped into the process.
bool glLibraryLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view library :
                 {"/libGL.so", "/libGLX.so", "/libGLdispatch.so", "/libEGL.so", "/libGLESv2.so"})
                if (name.find(library) != std::string_view::npos) *static_cast<bool*>(found) = true;
            return 0;
        },
        &found);
    return found;
}

// On an X server without GLX no renderer that draws with the GPU can start:
// the window tries none (SDL's try loads the GL libraries, some 1 MB, which
// stay) and shows its frames through its own surface on the server.
TEST(DesktopWindow, LoadsNoGLLibraryOnAServerWithoutGLX) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    if (glLibraryLoaded()) GTEST_SKIP() << "a GL library is in the process already (a window on a display with GLX)";
    RealRuntime runtime;
    ViewHost host(bandScreen(), {400, 600});
    DesktopWindow window(host, "Tundo GL test", {400, 600}, sharedMeasurer());
    SDL_Window* sdl = windowTitled("Tundo GL test");
    ASSERT_NE(sdl, nullptr);
    XServerSide server(sdl);
    ASSERT_NE(server.x, nullptr) << "an X11 window";
    std::optional<std::string> mismatch = "no frame";
    window.setFrameObserver([&] {
        mismatch = firstPixelOffTheFrame(server.x, server.window(), *window.lastFrame(), 400, 600);
        window.close();
    });
    EXPECT_FALSE(runGuarded(window, runtime));
    EXPECT_FALSE(mismatch) << *mismatch;
    EXPECT_FALSE(glLibraryLoaded());
}

// The first time, the window opens at a desktop window's size with room
// around it on its display; after that at the size the person left it.
TEST(DesktopWindow, OpensAtADesktopSizeTheFirstTimeThenAsItWasLeft) {
    PrivateDisplay display(1366, 768);
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    RealRuntime runtime;
    auto runOnce = [&](UserDefaults& state) {
        runtime.loop().postAfter(300ms, [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        EXPECT_EQ(runWindow(Text("Tundo"), "Tundo first size test", firstWindowSize, {}, &state), 0);
        return loadWindowGeometry(state);
    };
    UserDefaults state;
    auto first = runOnce(state);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, (Size{1120, 691})) << "a tenth of the display's height left around it";
    saveWindowGeometry(state, {{1300, 740}, Point{10, 10}});
    auto again = runOnce(state);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size, (Size{1300, 740})) << "as it was left, larger than a first window would open";
}

// The desktop's scale changes while the window is open (a new Xft.dpi, then
// an XSETTINGS manager starting): the window keeps its size in points and
// is laid out and drawn again at the new scale, without a restart.
TEST(DesktopWindow, FollowsAChangeOfTheDesktopsScaleWhileItRuns) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    display.setResources("Xft.dpi:\t192\n");
    RealRuntime runtime;
    ViewHost host(bandScreen(), {400, 600});
    DesktopWindow window(host, "Tundo rescale test", {400, 600}, sharedMeasurer());
    ASSERT_EQ(window.pixelScale(), 2);
    SDL_Window* sdl = windowTitled("Tundo rescale test");
    ASSERT_NE(sdl, nullptr);

    struct Step {
        std::function<void()> change;
        double scale;
    };
    const std::vector<Step> steps = {
        {[&] { display.setResources("Xft.dpi:\t96\n"); }, 1},
        {[&] { display.setXSettings(144, 1); }, 1.5},
        {[&] { display.setXSettings(240, 2); }, 2.5},
    };
    std::size_t step = 0;
    std::vector<double> seen;
    std::function<void()> check;
    TimerHandle poll;
    check = [&] {
        const Canvas* frame = window.lastFrame();
        if (frame && window.pixelScale() == steps[step].scale && frame->width() == int(400 * steps[step].scale)) {
            seen.push_back(window.pixelScale());
            EXPECT_EQ(window.size(), (Size{400, 600}));
            int w = 0, h = 0;
            SDL_GetWindowSize(sdl, &w, &h);
            EXPECT_EQ(w, int(400 * steps[step].scale));
            expectBandAt(*frame, steps[step].scale);
            if (++step == steps.size()) {
                window.close();
                return;
            }
            steps[step].change();
        }
        poll = runtime.loop().postAfter(20ms, check);
    };
    runtime.loop().post([&] {
        steps[0].change();
        check();
    });
    auto guard = runtime.loop().postAfter(20s, [&] { window.close(); });
    window.run(runtime.loop());
    guard.cancel();
    poll.cancel();
    EXPECT_EQ(seen, (std::vector<double>{1, 1.5, 2.5}));
}

// Resized across the regular width, the screen is told its new size class
// at once. (On a display of its own: a wide window would cover others.)
TEST(DesktopWindow, TellsTheScreenItsSizeClassAsItIsResized) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    RealRuntime runtime;
    auto seen = std::make_shared<std::optional<UserInterfaceSizeClass>>();
    ViewHost host(bandScreen(seen), {390, 700});
    auto window = std::make_unique<DesktopWindow>(host, "Tundo size class test", Size{390, 700}, sharedMeasurer());
    SDL_Window* sdl = windowTitled("Tundo size class test");
    ASSERT_NE(sdl, nullptr);
    const double u = window->unitsPerPoint();
    std::vector<std::optional<UserInterfaceSizeClass>> classes;
    const std::vector<int> widths{1000, 500, 900};
    std::size_t next = 0;
    std::function<void()> step = [&] {
        classes.push_back(*seen);
        if (next == widths.size()) {
            window->close();
            return;
        }
        SDL_SetWindowSize(sdl, int(widths[next++] * u), int(700 * u));
        runtime.loop().postAfter(300ms, step);
    };
    runtime.loop().postAfter(100ms, step);
    window->run(runtime.loop());
    using C = UserInterfaceSizeClass;
    EXPECT_EQ(classes, (std::vector<std::optional<C>>{C::compact, C::regular, C::compact, C::regular}));
}

// With TUNDO_FRAME_LOG naming a file, each frame shown writes one line of
// where its time went: the first frame, then a frame for each render the
// tap brought about.
TEST(DesktopWindow, TheFrameLogTellsWhereEachFrameWent) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    const auto path = std::filesystem::temp_directory_path() / ("tundo-frame-log-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    ::setenv("TUNDO_FRAME_LOG", path.c_str(), 1);
    struct Unset {
        ~Unset() { ::unsetenv("TUNDO_FRAME_LOG"); }
    } unset;
    RealRuntime runtime;
    // The tap's render changes the screen again (as a screen's task that
    // starts on a change does): a render of its own, in a frame of its own.
    struct Screen : Component {
        State<bool> red{false};
        State<int> changes{0};
        View body() override {
            return Button(Text(*red ? "Red" : "Blue") + Text(" " + std::to_string(*changes)), [this] { red = !*red; })
                .frame({.maxWidth = infinity, .maxHeight = infinity})
                .background(*red ? Color::rgb(1, 0, 0) : Color::rgb(0, 0, 1))
                .onChange(*red, [this] { changes = *changes + 1; });
        }
    };
    ViewHost host(Screen(), {320, 568});
    std::string why;
    auto window = openWindow(host, "Tundo frame log test", Size{320, 568}, why);
    if (!window) GTEST_SKIP() << why;
    SDL_Window* sdl = windowTitled("Tundo frame log test");
    ASSERT_NE(sdl, nullptr);
    runtime.loop().postAfter(300ms, [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.windowID = SDL_GetWindowID(sdl);
        e.button.x = 160;
        e.button.y = 284;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    });
    runtime.loop().postAfter(700ms, [&] { window->close(); });
    auto monotonic = [] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    const double ran = monotonic();
    window->run(runtime.loop());
    const double ended = monotonic();
    window.reset();

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A render that changed no pixel is said apart: it shows nothing.
        double total, events, rebuild, layout, list, paint;
        int commands = 0;
        if (line.starts_with("no frame:")) {
            EXPECT_EQ(std::sscanf(line.c_str(),
                                  "no frame: %lf ms = events %lf + rebuild %lf + layout %lf + draw list %lf + paint %lf; "
                                  "%d commands, no pixel changed",
                                  &total, &events, &rebuild, &layout, &list, &paint, &commands),
                      7)
                << line;
            EXPECT_EQ(line.find("presented at"), std::string::npos) << line;
        } else {
            lines.push_back(line);
        }
    }
    std::filesystem::remove(path);
    ASSERT_GE(lines.size(), 2u) << "the first frame and the tap's";
    ASSERT_LE(lines.size(), 6u) << "a turn that shows nothing is no frame";
    double presentedBefore = ran;
    int inputsSeen = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        unsigned long long frame = 0;
        double total, events, rebuild, layout, list, paint, upload, present, painted, moved, processor = -1, at;
        int commands = 0, inputs = -1, wakeUps = -1, pictures = -1;
        long faults = -1;
        unsigned long long passes = 0;
        ASSERT_EQ(
            std::sscanf(
                line.c_str(),
                "frame %llu: %lf ms = events %lf + rebuild %lf + layout %lf + draw list %lf + paint %lf + "
                "upload %lf + present %lf; %d commands, %lf%% painted, %lf%% moved, %llu passes; "
                "after %d inputs, %d wake-ups, %d pictures decoded; %lf ms on the processor, %ld page faults; "
                "presented at %lf ms",
                &frame, &total, &events, &rebuild, &layout, &list, &paint, &upload, &present, &commands, &painted,
                &moved, &passes, &inputs, &wakeUps, &pictures, &processor, &faults, &at),
            19);
        inputsSeen += inputs;
        EXPECT_GE(wakeUps, 0);
        EXPECT_GE(pictures, 0);
        // Each frame shows one render, none left unshown.
        EXPECT_LE(passes, 1u);
        for (double phase : {events, rebuild, layout, list, paint, upload, present}) EXPECT_GE(phase, 0);
        EXPECT_LE(events + rebuild + layout + list + paint + upload + present, total + 0.1);
        // The window thread's own time over the same span.
        EXPECT_GE(processor, 0);
        EXPECT_LE(processor, total + 0.1);
        EXPECT_GE(faults, 0);
        EXPECT_GT(commands, 0);
        // On the monotonic clock another process reads, in the order shown.
        EXPECT_GE(at, presentedBefore);
        EXPECT_LE(at, ended);
        presentedBefore = at;
    }
    EXPECT_EQ(inputsSeen, 2) << "the tap's press and release, in the frame that showed them";
    EXPECT_NE(lines.back().find("frame " + std::to_string(lines.size()) + ":"), std::string::npos);
}

// What the program left until the first frame runs once the window has
// shown it, before the window's own such work; work posted before the
// window runs (as the tasks a screen's first render begins) runs after the
// first frame too; a window closed before it showed any frame lets the
// program's run at once.
TEST(DesktopWindow, StartUpWorkWaitsForTheFirstFrame) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    RealRuntime runtime;
    ViewHost host(Text("Start"), {320, 568});
    std::string why;
    auto window = openWindow(host, "Tundo start-up test", Size{320, 568}, why);
    if (!window) GTEST_SKIP() << why;
    std::vector<std::pair<std::string, std::uint64_t>> ran;
    window->afterFirstFrame([&] { ran.emplace_back("window", window->framesShown()); });
    afterFirstFrame([&] { ran.emplace_back("program", window->framesShown()); });
    std::optional<std::uint64_t> framesBeforePostedWork;
    runtime.loop().post([&] { framesBeforePostedWork = window->framesShown(); });
    EXPECT_TRUE(ran.empty());
    runtime.loop().postAfter(500ms, [&] { window->close(); });
    window->run(runtime.loop());
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].first, "program");
    EXPECT_EQ(ran[1].first, "window");
    for (const auto& [who, frames] : ran) EXPECT_GE(frames, 1u) << who;
    EXPECT_EQ(framesBeforePostedWork, 1u) << "the first frame waits for no posted work";
    window.reset();

    auto unshown = openWindow(host, "Tundo start-up test", Size{320, 568}, why);
    ASSERT_TRUE(unshown) << why;
    bool done = false;
    afterFirstFrame([&] { done = true; });
    EXPECT_FALSE(done);
    unshown.reset();
    EXPECT_TRUE(done);
}

bool moduleLoaded(const char* module) {
    std::pair<const char*, bool> search{module, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<std::pair<const char*, bool>*>(data);
            if (info->dlpi_name && std::string_view(info->dlpi_name).ends_with(s->first)) s->second = true;
            return 0;
        },
        &search);
    return search.second;
}

// ICU's formatting half is loaded, in a turn with nothing else to do, while
// a request is on its way: the frame that shows its data does not wait for
// it. A window that sends nothing (Welcome's) never loads it.
TEST(DesktopWindow, LoadsTheFormattingModuleWhileDataIsOnItsWayOnly) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    if (moduleLoaded("/tundo-formatting.so")) GTEST_SKIP() << "the formatting module is in the process already";
    RealRuntime runtime;
    ViewHost host(Text("Start"), {320, 568});
    std::string why;
    for (const bool requesting : {false, true}) {
        SCOPED_TRACE(requesting ? "a request on its way" : "no request");
        auto window = openWindow(host, "Tundo formatting test", Size{320, 568}, why);
        if (!window) GTEST_SKIP() << why;
        std::optional<InFlightRequest> request;
        if (requesting) request.emplace();
        // Until it is loaded, or long enough for the window's idle work.
        const auto until = std::chrono::steady_clock::now() + (requesting ? 10s : 1500ms);
        std::function<void()> check = [&] {
            if (moduleLoaded("/tundo-formatting.so") || std::chrono::steady_clock::now() > until) return window->close();
            runtime.loop().postAfter(50ms, check);
        };
        runtime.loop().postAfter(50ms, check);
        window->run(runtime.loop());
        EXPECT_EQ(moduleLoaded("/tundo-formatting.so"), requesting);
    }
}

namespace {

// A left tap at (x, y) in the window's coordinates.
// The press and the release go into the queue together, as one click from
// the server does: a window that wakes between two pushes (a loaded machine)
// would otherwise meet the press alone, in a turn of its own.
void pushTap(SDL_Window* sdl, int x, int y) {
    SDL_Event e[2]{};
    e[0].type = SDL_MOUSEBUTTONDOWN;
    e[0].button.timestamp = SDL_GetTicks();
    e[0].button.button = SDL_BUTTON_LEFT;
    e[0].button.state = SDL_PRESSED;
    e[0].button.windowID = SDL_GetWindowID(sdl);
    e[0].button.x = x;
    e[0].button.y = y;
    e[1] = e[0];
    e[1].type = SDL_MOUSEBUTTONUP;
    e[1].button.state = SDL_RELEASED;
    SDL_PeepEvents(e, 2, SDL_ADDEVENT, 0, 0);
}

} // namespace

// Pictures are decoded beside the window's thread, never on it while it
// paints, and the frame that first lays a picture out waits for it: no frame
// shows its place empty or as a placeholder.
TEST(DesktopWindow, PicturesAreDecodedBesideItAndShownInTheFrameThatNamesThem) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    RealRuntime runtime;
    auto png = encodePNG(tundo::testing::filled(32, 32, {0, 0, 255, 255}));
    ASSERT_TRUE(png);
    struct Screen : Component {
        Bitmap picture;
        State<bool> shown{false};
        explicit Screen(Bitmap p) : picture(std::move(p)) {}
        View body() override {
            View top = *shown ? BitmapImage(picture).resizable().frame({.width = 40, .height = 40})
                              : Rectangle().fill(Color::white).frame({.width = 40, .height = 40});
            return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {top, AssetImage("TundoMascot").resizable().frame({.width = 40, .height = 40}),
                                           Button(Text("Show"), [this] { shown = true; }).frame({.maxWidth = infinity, .maxHeight = infinity})})
                .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
                .background(Color::white);
        }
    };
    ViewHost host(Screen(Bitmap{32, 32, 1, std::make_shared<const std::vector<std::uint8_t>>(*png), "blue"}), {320, 568});
    std::string why;
    auto window = openWindow(host, "Tundo pictures test", Size{320, 568}, why);
    if (!window) GTEST_SKIP() << why;
    SDL_Window* sdl = windowTitled("Tundo pictures test");
    ASSERT_NE(sdl, nullptr);
    const double s = window->pixelScale();
    std::uint64_t seen = 0;
    std::vector<std::string> wrong;
    bool pictureShown = false;
    window->setFrameObserver([&] {
        if (window->framesShown() == seen) return;
        seen = window->framesShown();
        const Canvas& frame = *window->lastFrame();
        const auto at = frame.pixel(int(20 * s), int(20 * s));
        if (near(at, Color::rgb(0, 0, 1))) pictureShown = true;
        else if (!near(at, Color::white)) wrong.push_back("frame " + std::to_string(seen) + ": the picture's place is neither white nor it");
        if (!isInk(frame.pixel(int(20 * s), int(60 * s))) && inkIn(frame, 0, int(40 * s), int(40 * s), int(80 * s)).empty())
            wrong.push_back("frame " + std::to_string(seen) + ": no mascot");
    });
    runtime.loop().postAfter(300ms, [&] { pushTap(sdl, int(160 * window->unitsPerPoint()), int(324 * window->unitsPerPoint())); });
    runtime.loop().postAfter(900ms, [&] { window->close(); });
    window->run(runtime.loop());
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_EQ(window->picturesDecodedWhilePainting(), 0u);
}

// A frame that work brought (an answer whose rows ask for pictures) waits
// while the background pool is busy (fetching them), or while another
// request is on its way: it shows with what they bring once it comes, or
// without it at its limit; a click during the wait is handled at once and
// ends it.
TEST(DesktopWindow, AFrameThatWorkBroughtWaitsForTheBackgroundWorkUnderWay) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    // What the fetch on the pool does once the answer's rows are built; or
    // (the last two) what another request, on its way beside the answer and
    // counted as a transport counts it, does.
    enum class Fetch { bringsThePictures, neverEnds, isInterruptedByAClick, otherRequestAnswers, otherRequestNeverAnswers };
    struct Shared {
        std::atomic<bool> answerBuilt{false};
        std::function<void(int)> setStage;
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        void end() {
            std::lock_guard lock(mutex);
            ended = true;
            changed.notify_all();
        }
        void waitForEnd() {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ended; });
        }
    };
    // Stages: 0 before the answer, 1 its rows, 2 with their pictures.
    struct Screen : Component {
        std::shared_ptr<Shared> shared;
        State<int> stage{0};
        State<bool> clicked{false};
        explicit Screen(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
        View body() override {
            shared->setStage = [this](int s) { stage = s; };
            if (*stage == 1) shared->answerBuilt = true;
            const Color colour = *stage == 0 ? Color::rgb(0, 0, 1) : *stage == 1 ? Color::rgb(0, 1, 0) : Color::rgb(1, 0, 0);
            return VStack({.spacing = 0}, {View(*clicked ? Color::black : Color::white)
                                               .frame({.height = 100, .maxWidth = infinity})
                                               .onTapGesture([this] { clicked = true; }),
                                           View(colour).frame({.maxWidth = infinity, .maxHeight = infinity})});
        }
    };
    struct Shown {
        int stage;
        bool clicked;
        bool operator==(const Shown&) const = default;
    };
    struct Case {
        const char* name;
        Fetch fetch;
        std::chrono::milliseconds limit;
        std::vector<Shown> frames;
    };
    const Case cases[] = {
        {"the pictures come within the limit", Fetch::bringsThePictures, 60s, {{0, false}, {2, false}}},
        {"the limit passes first", Fetch::neverEnds, 50ms, {{0, false}, {1, false}}},
        {"a click comes while it waits", Fetch::isInterruptedByAClick, 60s, {{0, false}, {1, true}}},
        {"the other request's answer comes within the limit", Fetch::otherRequestAnswers, 60s, {{0, false}, {2, false}}},
        {"the other request outlasts the limit", Fetch::otherRequestNeverAnswers, 50ms, {{0, false}, {1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealRuntime runtime;
        auto shared = std::make_shared<Shared>();
        ViewHost host(Screen(shared), {320, 568});
        std::string why;
        auto window = openWindow(host, "Tundo held frame test", Size{320, 568}, why);
        if (!window) GTEST_SKIP() << why;
        window->setFrameHoldLimit(c.limit);
        SDL_Window* sdl = windowTitled("Tundo held frame test");
        ASSERT_NE(sdl, nullptr);
        const double s = window->pixelScale(), u = window->unitsPerPoint();
        const auto fetch = [&, shared, fetchKind = c.fetch] {
            while (!shared->answerBuilt) std::this_thread::sleep_for(1ms);
            if (fetchKind == Fetch::bringsThePictures) {
                runtime.loop().post([shared] { shared->setStage(2); });
                return;
            }
            if (fetchKind == Fetch::isInterruptedByAClick) pushTap(sdl, int(160 * u), int(50 * u));
            shared->waitForEnd();
        };
        // As a transport does: the answer is handed over, then the request settles.
        const bool otherRequest = c.fetch == Fetch::otherRequestAnswers || c.fetch == Fetch::otherRequestNeverAnswers;
        const auto answerOtherRequest = [&, shared, answers = c.fetch == Fetch::otherRequestAnswers](std::shared_ptr<InFlightRequest> request) {
            while (!shared->answerBuilt) std::this_thread::sleep_for(1ms);
            if (answers) runtime.loop().post([shared] { shared->setStage(2); });
            else shared->waitForEnd();
            request->settle();
        };
        std::thread requestThread;
        std::vector<Shown> frames;
        std::uint64_t seen = 0;
        window->setFrameObserver([&] {
            if (window->framesShown() == seen) return;
            seen = window->framesShown();
            const Canvas& frame = *window->lastFrame();
            const auto at = frame.pixel(int(160 * s), int(300 * s));
            const int stage = near(at, Color::rgb(0, 0, 1)) ? 0 : near(at, Color::rgb(0, 1, 0)) ? 1 : near(at, Color::rgb(1, 0, 0)) ? 2 : -1;
            // A frame that repaints what the last one showed (the window
            // exposed) is no other stage.
            const Shown shown{stage, near(frame.pixel(int(160 * s), int(50 * s)), Color::black)};
            if (frames.empty() || frames.back() != shown) frames.push_back(shown);
            // The answer comes once the window has settled, and begins the fetch.
            if (seen == 1)
                runtime.loop().postAfter(300ms, [&, shared, fetch] {
                    if (otherRequest) requestThread = std::thread(answerOtherRequest, std::make_shared<InFlightRequest>());
                    else runtime.pool().post(fetch);
                    shared->setStage(1);
                });
            if (shown == c.frames.back()) window->close();
        });
        const bool closedByGuard = runGuarded(*window, runtime);
        shared->end();
        if (requestThread.joinable()) requestThread.join();
        EXPECT_FALSE(closedByGuard);
        EXPECT_EQ(requestsInFlight(), 0u);
        ASSERT_EQ(frames.size(), c.frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].stage, c.frames[i].stage) << "frame " << i + 1;
            EXPECT_EQ(frames[i].clicked, c.frames[i].clicked) << "frame " << i + 1;
        }
    }
}

// A scroll moves what the window shows on the X server and puts only the
// band that comes into view: what the server shows is the last frame pixel
// for pixel, also where the pixels moved came from under another window.
TEST(DesktopWindow, AScrollShowsOnTheServerWhatItPainted) {
    PrivateDisplay display;
    if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    RealRuntime runtime;
    std::vector<View> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back(Text("Row " + std::to_string(i))
                           .frame({.height = 30, .maxWidth = infinity})
                           .background(Color::rgb(i % 3 == 0 ? 1 : 0.2, i % 3 == 1 ? 1 : 0.3, i % 3 == 2 ? 1 : 0.4)));
    ViewHost host(ScrollView(VStack({.spacing = 2}, std::move(rows))), {320, 568});
    std::string why;
    auto window = openWindow(host, "Tundo scroll test", Size{320, 568}, why);
    if (!window) GTEST_SKIP() << why;
    SDL_Window* sdl = windowTitled("Tundo scroll test");
    ASSERT_NE(sdl, nullptr);
    XServerSide server(sdl);
    ASSERT_NE(server.x, nullptr) << "an X11 window";
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    // Another window over a band of rows that a scroll down moves up.
    const int coverTop = height * 3 / 4, coverBottom = coverTop + height / 8;
    runtime.loop().postAfter(200ms, [&] {
        int left = 0, top = 0;
        Window child;
        XTranslateCoordinates(server.x, server.window(), DefaultRootWindow(server.x), 0, 0, &left, &top, &child);
        XSetWindowAttributes plain{};
        plain.override_redirect = True;
        plain.background_pixel = 0x808080;
        Window cover = XCreateWindow(server.x, DefaultRootWindow(server.x), left, top + coverTop, unsigned(width), unsigned(coverBottom - coverTop), 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &plain);
        XMapRaised(server.x, cover);
        XSync(server.x, False);
    });
    for (int i = 0; i < 6; ++i)
        runtime.loop().postAfter(std::chrono::milliseconds(400 + 120 * i), [&, i] {
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = SDL_GetWindowID(sdl);
            e.wheel.y = i < 4 ? -2 : 1;
            e.wheel.preciseY = float(e.wheel.y);
            e.wheel.mouseX = width / 2;
            e.wheel.mouseY = height / 3;
            SDL_PushEvent(&e);
        });
    std::optional<std::string> mismatch;
    runtime.loop().postAfter(1500ms, [&] {
        mismatch = firstPixelOffTheFrame(server.x, server.window(), *window->lastFrame(), width, height, coverTop, coverBottom);
        window->close();
    });
    window->run(runtime.loop());
    EXPECT_FALSE(mismatch) << *mismatch;
    const double s = window->pixelScale();
    EXPECT_FALSE(near(window->lastFrame()->pixel(int(5 * s), int(5 * s)), Color::rgb(1, 0.3, 0.4))) << "scrolled off the first row";
}

// A change of the window's size that leaves its screen as it was, or an
// exposure, puts the window's pixels again, though nothing was painted
// anew: on the surface made for its new size when a window manager that
// ignores the screen's smallest size makes it smaller, and over whatever
// the server shows when the window is only told its size changed (no
// exposure comes with it) or that it was exposed.
TEST(DesktopWindow, AResizeThatLeavesTheScreenAsItWasShowsItOnTheServer) {
    for (auto told : {SDL_WINDOWEVENT_NONE, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED}) {
        const bool shrunk = told == SDL_WINDOWEVENT_NONE;
        SCOPED_TRACE(shrunk ? "made smaller than the screen" : told == SDL_WINDOWEVENT_EXPOSED ? "told it was exposed" : "told its size changed");
        PrivateDisplay display;
        if (!display.started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
        RealRuntime runtime;
        ViewHost host(bandScreen(), {320, 568});
        std::string why;
        auto window = openWindow(host, "Tundo resize test", Size{320, 568}, why);
        if (!window) GTEST_SKIP() << why;
        SDL_Window* sdl = windowTitled("Tundo resize test");
        ASSERT_NE(sdl, nullptr);
        XServerSide server(sdl);
        ASSERT_NE(server.x, nullptr) << "an X11 window";
        int width = 0, height = 0;
        SDL_GetWindowSize(sdl, &width, &height);
        if (shrunk) width -= width / 8, height -= height / 4;
        runtime.loop().postAfter(300ms, [&] {
            if (shrunk) {
                int minW = 0, minH = 0;
                SDL_GetWindowMinimumSize(sdl, &minW, &minH);
                SDL_SetWindowMinimumSize(sdl, 1, 1);
                SDL_SetWindowSize(sdl, width, height);
                SDL_SetWindowMinimumSize(sdl, minW, minH);
                return;
            }
            GC gc = XCreateGC(server.x, server.window(), 0, nullptr);
            XSetForeground(server.x, gc, 0x00ff00);
            XFillRectangle(server.x, server.window(), gc, 0, 0, unsigned(width), unsigned(height));
            XFreeGC(server.x, gc);
            XSync(server.x, False);
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = Uint8(told);
            e.window.windowID = SDL_GetWindowID(sdl);
            if (told == SDL_WINDOWEVENT_SIZE_CHANGED) e.window.data1 = width, e.window.data2 = height;
            SDL_PushEvent(&e);
        });
        std::optional<std::string> mismatch;
        runtime.loop().postAfter(1200ms, [&] {
            mismatch = firstPixelOffTheFrame(server.x, server.window(), *window->lastFrame(), width, height);
            window->close();
        });
        window->run(runtime.loop());
            EXPECT_EQ(window->size(), DesktopWindow::minimumSize) << "the screen kept its size";
        EXPECT_FALSE(mismatch) << *mismatch;
    }
}

// Ctrl+Q quits and Ctrl+W closes the window (the app ends with it), as
// desktop apps do; with another modifier the keys stay the screen's.
TEST(DesktopWindow, CtrlQAndCtrlWCloseIt) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RealRuntime runtime;
    ViewHost host(Text("Tundo"), {320, 568});
    std::string why;
    auto window = openWindow(host, "Tundo keys test", Size{320, 568}, why);
    if (!window) GTEST_SKIP() << why;
    SDL_Window* sdl = windowTitled("Tundo keys test");
    ASSERT_NE(sdl, nullptr);
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        bool closes;
    };
    const Case cases[] = {
        {SDLK_q, KMOD_LCTRL, true},
        {SDLK_w, KMOD_RCTRL, true},
        {SDLK_q, KMOD_LCTRL | KMOD_LSHIFT, false},
        {SDLK_w, KMOD_LCTRL | KMOD_LALT, false},
        {SDLK_q, KMOD_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " with modifiers " + std::to_string(c.modifiers));
        // The key, then a close: the close is left unread when the key ended the window.
        runtime.loop().post([&] {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.windowID = SDL_GetWindowID(sdl);
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = c.key;
            e.key.keysym.mod = c.modifiers;
            SDL_PushEvent(&e);
            window->close();
        });
        window->run(runtime.loop());
        SDL_PumpEvents();
        SDL_Event left{};
        EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1, c.closes);
    }
}
