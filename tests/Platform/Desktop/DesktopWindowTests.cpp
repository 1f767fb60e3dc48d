#include "Offscreen.h"

#include "Platform/Desktop/DesktopWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

// Opens a real window: runs only where there is a display (CI starts Xvfb).
TEST(DesktopWindow, ShowsTheScreenAndWakesForWorkPostedFromAnotherThread) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RealRuntime runtime;
    auto label = std::make_shared<std::string>("before");
    ViewHost host(VStack({.spacing = 0}, {Rectangle().fill(Color::rgb(1, 0, 0)).frame({.height = 60}), Text("Tundo")})
                      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top}),
                  {200, 120});
    std::unique_ptr<DesktopWindow> window;
    try {
        window = std::make_unique<DesktopWindow>(host, "Tundo test", Size{200, 120}, sharedMeasurer());
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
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
    auto guard = runtime.loop().postAfter(60s, [&] { window->close(); });
    auto started = std::chrono::steady_clock::now();
    window->run(runtime.loop());
    guard.cancel();
    if (poster.joinable()) poster.join();
    EXPECT_TRUE(ranPostedWork);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << "woken by the post, not by the guard";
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
