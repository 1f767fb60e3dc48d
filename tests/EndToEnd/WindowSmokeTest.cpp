// The real tundo program in a window (under Xvfb) against the stand-in: it
// starts, a user signs in with synthesized mouse and keys (xdotool), and Home
// shows. What the window should show is the same screen laid out and painted
// headlessly with the window's own text measurer and renderer; the window is
// read back with ImageMagick's import. On failure its picture is kept.
// Installed (cmake --install) and packaged (cpack, dpkg-deb) into folders of
// the test's own, the program runs from its prefix alone, and a tundo:// link
// opened on the desktop reaches the running one.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/Desktop/WindowGeometry.h"
#include "Platform/Security/SecureStore.h"
#include "tests/Support/PrivateDisplay.h"
#include "tests/Support/PrivateSessionBus.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUNDO_SANITIZED_BUILD 1
#endif
#endif

#ifndef TUNDO_APP_EXECUTABLE
#define TUNDO_APP_EXECUTABLE "tundo"
#endif
#ifndef TUNDO_BUILD_DIR
#define TUNDO_BUILD_DIR "."
#define TUNDO_CMAKE_COMMAND "cmake"
#define TUNDO_CPACK_COMMAND "cpack"
#define TUNDO_PROJECT_VERSION ""
#define TUNDO_INSTALL_MODULES_DIR "lib/tundo"
#endif

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;
namespace desktop = tundo::platform::desktop;
namespace ui = tundo::platform::ui;

namespace {

using Query = tundo::platform::ui::testing::Query;

using Clock = std::chrono::steady_clock;

// Runs a program (no shell) to its end, at most `timeout`; its standard output.
struct Ran {
    int status = -1;
    std::string out;
};
Ran run(const std::vector<std::string>& args, std::chrono::milliseconds timeout = 10s) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Ran ran;
    const auto deadline = Clock::now() + timeout;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0) continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        ran.out.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// How the program is started: which one, with what beside the usual
// settings, and a folder it must not see (hidden behind an empty one in a
// mount namespace of its own, where the system lets a test make one).
struct Launch {
    std::string program = TUNDO_APP_EXECUTABLE;
    std::vector<std::pair<std::string, std::string>> environment;
    std::optional<std::filesystem::path> hidden;
};

bool canHideFolders() {
    static const bool can = run({"unshare", "--user", "--map-current-user", "--mount", "true"}).status == 0;
    return can;
}

// The program in its window, ended (and waited for) with the object.
class AppProcess {
public:
    AppProcess(const std::string& baseURL, const std::filesystem::path& home, const Launch& launch = {}) {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) ::dup2(devNull, STDOUT_FILENO);
        ::setenv("TundoApiBaseURL", baseURL.c_str(), 1);
        ::setenv("TundoWebBaseURL", baseURL.c_str(), 1);
        ::setenv("TundoPaymentServiceURL", (baseURL + "payment-service/").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::setenv("LANGUAGE", "en_US", 1);
        for (const auto& [name, value] : launch.environment) ::setenv(name.c_str(), value.c_str(), 1);
        const char* program = launch.program.c_str();
        if (launch.hidden)
            ::execlp("unshare", "unshare", "--user", "--map-current-user", "--mount", "--", "sh", "-c",
                     "mount -t tmpfs hidden \"$0\" && exec \"$1\"", launch.hidden->c_str(), program, static_cast<char*>(nullptr));
        else
            ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~AppProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(20ms);  // a grace period to end, not a wait for a state
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

std::string firstLine(std::string text) {
    if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

// The window's pixels, 8-bit RGB rows.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;
};

// How much of `region` (points, scale 1) of the picture differs from the
// canvas, with the canvas's colours first multiplied by `dim` (an alert's
// scrim darkens what is below it evenly).
double differingShare(const Picture& shot, const desktop::Canvas& expected, ui::Rect region, double dim = 1) {
    int total = 0, differing = 0;
    const int x0 = int(region.x), y0 = int(region.y);
    const int x1 = std::min({int(region.x + region.width), shot.width, expected.width()});
    const int y1 = std::min({int(region.y + region.height), shot.height, expected.height()});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto want = expected.pixel(x, y);
            const auto* got = reinterpret_cast<const unsigned char*>(shot.rgb.data()) + 3 * (std::size_t(y) * std::size_t(shot.width) + std::size_t(x));
            ++total;
            if (std::abs(int(want.r * dim) - got[0]) > 40 || std::abs(int(want.g * dim) - got[1]) > 40 ||
                std::abs(int(want.b * dim) - got[2]) > 40)
                ++differing;
        }
    return total ? double(differing) / total : 1.0;
}

// How much darker the picture is than the canvas over `region`, on average.
double dimming(const Picture& shot, const desktop::Canvas& expected, ui::Rect region) {
    double got = 0, want = 0;
    for (int y = int(region.y); y < std::min(int(region.y + region.height), shot.height); ++y)
        for (int x = int(region.x); x < std::min(int(region.x + region.width), shot.width); ++x) {
            const auto w = expected.pixel(x, y);
            const auto* g = reinterpret_cast<const unsigned char*>(shot.rgb.data()) + 3 * (std::size_t(y) * std::size_t(shot.width) + std::size_t(x));
            want += w.r + w.g + w.b;
            got += g[0] + g[1] + g[2];
        }
    return want > 0 ? got / want : 1;
}

class WindowSmoke : public ::testing::Test {
protected:
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("tundo-smoke-" + std::to_string(::getpid()));
    // The window's size: the program opens at a desktop window's (with room
    // around it on the test's 1280 x 1024 display) unless it was left at
    // another (its state file says).
    ui::Size windowSize = desktop::firstWindowSize;
    std::string window;
    std::shared_ptr<desktop::PangoTextMeasurer> text;
    std::unique_ptr<desktop::Renderer> renderer;

    std::unique_ptr<desktop::testing::PrivateDisplay> display;
    // The programs run on the test session's bus and keyring, unless the
    // case gives them a bus of their own (or none).
    bool onTheTestSessionBus = true;
    int keyringLock = -1;

    void SetUp() override {
        // A display of the test's own where Xvfb is at hand: another test's
        // window must not cover this one's.
        display = std::make_unique<desktop::testing::PrivateDisplay>(1280, 1024);
        if (!display->started()) display.reset();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/ctest-session)";
        if (run({"xdotool", "version"}).status != 0) GTEST_SKIP() << "xdotool is not installed";
        std::filesystem::create_directories(home);
        // The program keeps its session in the test session's keyring: one
        // left by an earlier run would start it signed in to a server gone,
        // and one program signing in while another starts would start that
        // one signed in. So one of these tests at a time, across processes;
        // one instance per session bus asks the same.
        if (onTheTestSessionBus) {
            keyringLock = ::open((std::filesystem::temp_directory_path() / "tundo-window-smoke.lock").c_str(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (keyringLock >= 0)
                while (::flock(keyringLock, LOCK_EX) != 0 && errno == EINTR) {
                }
            forgetTheProgramsSession();
        }
        text = std::make_shared<desktop::PangoTextMeasurer>();
        renderer = std::make_unique<desktop::Renderer>(text);
    }
    static void forgetTheProgramsSession() {
        if (auto keyring = platform::makeSecretServiceStore()) keyring->remove("ca.tundo.session", "nh_session");
    }
    void TearDown() override {
        if (onTheTestSessionBus) forgetTheProgramsSession();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        display.reset();
        if (keyringLock >= 0) ::close(keyringLock);
    }

    // A device laid out and painted as the window does it.
    void likeTheWindow(Device& probe) {
        probe.ui.host().setTextMeasurer(text);
        probe.ui.resizeWindow(windowSize);
        probe.ui.waitUntilIdle();
    }
    std::unique_ptr<desktop::Canvas> paint(Device& probe) {
        probe.ui.waitUntilIdle();
        auto canvas = std::make_unique<desktop::Canvas>(int(windowSize.width), int(windowSize.height));
        renderer->paint(probe.ui.drawList(), *canvas);
        return canvas;
    }

    Picture shot() {
        Picture picture;
        const auto size = run({"xdotool", "getwindowgeometry", "--shell", window}).out;
        picture.width = int(jsonlessNumber(size, "WIDTH="));
        picture.height = int(jsonlessNumber(size, "HEIGHT="));
        picture.rgb = run({"import", "-window", window, "-depth", "8", "rgb:-"}).out;
        if (picture.rgb.size() != std::size_t(picture.width) * std::size_t(picture.height) * 3) picture.rgb.clear();
        return picture;
    }
    static long jsonlessNumber(const std::string& text, const std::string& key) {
        const auto at = text.find(key);
        return at == std::string::npos ? 0 : std::atol(text.c_str() + at + key.size());
    }
    enum class Shown { asPainted, underAnAlert, no };
    // Until the window shows what `expected` shows in `region` (or, when
    // `underAnAlert`, that below an alert's scrim).
    Shown waitForWindow(const desktop::Canvas& expected, ui::Rect region, const std::string& what,
                        bool underAnAlert = false, std::chrono::milliseconds timeout = 8s) {
        const auto deadline = Clock::now() + timeout;
        double share = 1;
        while (Clock::now() < deadline) {
            const auto picture = shot();
            if (picture.rgb.empty()) continue;
            share = differingShare(picture, expected, region);
            if (share < 0.02) return Shown::asPainted;
            const double dim = dimming(picture, expected, region);
            if (underAnAlert && dim < 0.95 && differingShare(picture, expected, region, dim) < 0.02) return Shown::underAnAlert;
        }
        keepPicture(what, expected);
        ADD_FAILURE() << "the window did not show " << what << " (" << int(share * 100) << "% of it differs)";
        return Shown::no;
    }
    void keepPicture(const std::string& what, const desktop::Canvas& expected) {
        const char* dir = std::getenv("TUNDO_E2E_ARTIFACTS");
        const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::current_path() / "e2e-artifacts";
        std::filesystem::create_directories(folder);
        std::string name = what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        const auto shotPath = folder / ("window-smoke-" + name + ".png");
        run({"import", "-window", window, shotPath.string()});
        expected.writePng((folder / ("window-smoke-" + name + "-expected.png")).string());
        RecordProperty("screenshot", shotPath.string());
        std::cerr << "the window's picture is kept at " << shotPath << "\n";
    }
    // The window's picture, kept among the artifacts under `name`; its path.
    std::filesystem::path keepShot(const std::string& name) {
        const char* dir = std::getenv("TUNDO_E2E_ARTIFACTS");
        const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::current_path() / "e2e-artifacts";
        std::filesystem::create_directories(folder);
        const auto path = folder / ("window-smoke-" + name + ".png");
        run({"import", "-window", window, path.string()});
        RecordProperty(name, path.string());
        return path;
    }
    void key(const std::string& name) { ASSERT_EQ(run({"xdotool", "key", "--window", window, name}).status, 0); }
    void click(ui::Rect frame) {
        const auto x = std::to_string(int(frame.x + frame.width / 2)), y = std::to_string(int(frame.y + frame.height / 2));
        ASSERT_EQ(run({"xdotool", "mousemove", "--window", window, x, y, "click", "1"}).status, 0);
    }
    void type(const std::string& textToType) {
        ASSERT_EQ(run({"xdotool", "type", "--window", window, "--delay", "5", textToType}).status, 0);
    }
    long sessionsOf(Device& probe, const std::string& session) {
        const auto answer = probe.app.call("GET", "/api/users/me/sessions", "", session);
        long count = 0;
        for (auto at = answer.body.find("\"id\":"); at != std::string::npos; at = answer.body.find("\"id\":", at + 1)) ++count;
        return count;
    }

    // The program left at `size` when it last ran.
    void leftAt(ui::Size size) {
        windowSize = size;
        std::filesystem::create_directories(home / "state" / "tundo");
        std::ofstream(home / "state" / "tundo" / "state.json")
            << R"({"window.width": )" << size.width << R"(, "window.height": )" << size.height << "}";
    }
    // How the program is started, and the one signing in started last.
    Launch launch;
    std::unique_ptr<AppProcess> program;
    void signInThroughTheWindowAndSeeHome();

    // This build installed (cmake --install) into a folder of the test's own: the prefix.
    std::filesystem::path installed() {
        const auto prefix = home / "prefix";
        const auto done = run({TUNDO_CMAKE_COMMAND, "--install", TUNDO_BUILD_DIR, "--prefix", prefix.string()}, 120s);
        EXPECT_EQ(done.status, 0) << done.out;
        return prefix;
    }
    // The program of `prefix`, with the source tree out of its sight where
    // that can be done, shows Welcome in French with its pictures: its
    // resources all come from the prefix. Its window has the app's icon and
    // the class the desktop entry names.
    void showsWelcomeFromItsPrefixAlone(const std::filesystem::path& prefix);
};

// At a phone's size the first time; left wide, the program opens as wide
// again and Home keeps its readable column in the middle of the window.
TEST_F(WindowSmoke, TheProgramStartsSignsInThroughItsWindowAndShowsHome) {
    signInThroughTheWindowAndSeeHome();
    if (HasFatalFailure()) return;
    SCOPED_TRACE("left 1280 points wide");
    program.reset();  // it keeps its own size when it ends
    forgetTheProgramsSession();
    leftAt({1280, 900});
    signInThroughTheWindowAndSeeHome();
}

void WindowSmoke::signInThroughTheWindowAndSeeHome() {
    // The screens the window should show, painted as it paints them.
    Device probe(server().baseURL());
    likeTheWindow(probe);
    probe.waitFor(routeShown("welcome"));
    auto welcome = paint(probe);
    const ui::Rect welcomeLogIn = probe.ui.find(probe.onTop(button("Log in"))).frame();
    probe.ui.tap(probe.onTop(button("Log in")));
    probe.waitFor(withKey("auth.username"));
    auto login = paint(probe);
    const ui::Rect username = probe.ui.find(withKey("auth.username")).frame();
    const ui::Rect password = probe.ui.find(withKey("auth.password")).frame();
    const ui::Rect logIn = probe.ui.find(probe.onTop(button("Log in"))).frame();
    const auto paula = probe.app.signInAt("paula@tundo.test", "poster-pass-1");
    const long sessionsBefore = sessionsOf(probe, paula);

    // One instance per session: the last one ends before the next starts.
    program.reset();
    program = std::make_unique<AppProcess>(server().baseURL(), home, launch);
    const auto found = run({"xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid", std::to_string(program->pid()), "--name", "^Tundo"}, 20s);
    ASSERT_EQ(found.status, 0) << "no window of the program";
    window = found.out.substr(0, found.out.find('\n'));
    ASSERT_NE(waitForWindow(*welcome, {0, 0, windowSize.width, windowSize.height}, "Welcome"), Shown::no);

    click(welcomeLogIn);
    ASSERT_NE(waitForWindow(*login, {0, 0, windowSize.width, username.y}, "the login screen"), Shown::no);
    click(username);
    type("paula@tundo.test");
    click(password);
    type("poster-pass-1");
    click(logIn);

    // Signed in at the server through the window...
    const auto deadline = Clock::now() + 8s;
    while (sessionsOf(probe, paula) == sessionsBefore && Clock::now() < deadline) {
    }
    ASSERT_EQ(sessionsOf(probe, paula), sessionsBefore + 1) << "the window's sign-in did not reach the server";

    // ...and Home shows: its bar as the same person's Home paints it.
    probe.logInToHome("paula@tundo.test", "poster-pass-1");
    auto homeScreen = paint(probe);
    const ui::Rect column = probe.ui.find(withIdentifier("route.home")).contentFrame();
    if (windowSize.width >= 1120) {
        EXPECT_DOUBLE_EQ(column.width, 820);
        EXPECT_DOUBLE_EQ(column.x, (windowSize.width - 820) / 2);
    } else {
        EXPECT_DOUBLE_EQ(column.width, windowSize.width);
    }
    const ui::Rect bar = probe.ui.find(withLabel("Menu").inside(ofKind(ViewKind::button)) || (withLabel("Menu") && ofKind(ViewKind::button))).frame();
    const ui::Rect barRegion{0, 0, windowSize.width, bar.y + bar.height + 8};
    const auto shown = waitForWindow(*homeScreen, barRegion, "Home", true);
    ASSERT_NE(shown, Shown::no);
    if (shown == Shown::underAnAlert) {
        // The program asks once whether it may notify: the user declines (Escape).
        ASSERT_EQ(run({"xdotool", "key", "--window", window, "Escape"}).status, 0);
        EXPECT_EQ(waitForWindow(*homeScreen, barRegion, "Home after the question"), Shown::asPainted);
    }
    EXPECT_TRUE(program->running());
}

// The keyboard alone: Tab, Tab puts the focus on the second button, drawn
// with its ring as the same screen paints it, and Return opens its screen.
TEST_F(WindowSmoke, TheWelcomeScreensButtonsAreReachedAndPressedWithTabAndReturn) {
    using Key = ui::HostInput::Key;
    Device probe(server().baseURL());
    likeTheWindow(probe);
    probe.waitFor(routeShown("welcome"));
    auto welcome = paint(probe);
    probe.ui.pressKey(Key::tab);
    probe.ui.pressKey(Key::tab);
    auto focused = paint(probe);
    const ui::Rect findWork = probe.ui.find(probe.onTop(button("Find work"))).frame();
    const ui::Rect ringRegion{findWork.x - 8, findWork.y - 8, findWork.width + 16, findWork.height + 16};
    probe.ui.pressKey(Key::returnKey);
    probe.waitFor(routeShown("register_"));
    auto registerScreen = paint(probe);
    const ui::Rect top{0, 0, windowSize.width, 120};

    AppProcess program(server().baseURL(), home);
    const auto found = run({"xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid", std::to_string(program.pid()), "--name", "^Tundo"}, 20s);
    ASSERT_EQ(found.status, 0) << "no window of the program";
    window = found.out.substr(0, found.out.find('\n'));
    ASSERT_NE(waitForWindow(*welcome, {0, 0, windowSize.width, windowSize.height}, "Welcome"), Shown::no);

    // The keys go where the keyboard's focus is: on the window, as a click
    // would put it (there is no window manager to).
    run({"xdotool", "windowfocus", "--sync", window});
    key("Tab");
    key("Tab");
    ASSERT_NE(waitForWindow(*focused, ringRegion, "the focus ring on Find work"), Shown::no);
    std::cerr << "the focus ring: " << keepShot("focus-ring").string() << "\n";
    key("Return");
    ASSERT_NE(waitForWindow(*registerScreen, top, "the register screen"), Shown::no);
    EXPECT_TRUE(program.running());
}

// The program installed and packaged: its programs run on a bus of the
// test's own or none, so these cases need not wait for the others.
class InstalledProgram : public WindowSmoke {
protected:
    InstalledProgram() { onTheTestSessionBus = false; }
};

void WindowSmoke::showsWelcomeFromItsPrefixAlone(const std::filesystem::path& prefix) {
    // Welcome in French, painted from the build's own resources.
    std::unique_ptr<desktop::Canvas> welcome;
    {
        Device probe(server().baseURL());
        likeTheWindow(probe);
        probe.waitFor(routeShown("welcome"));
        ui::Localizer::shared().setLanguageOverride("fr-CA");
        probe.waitFor(button("Publier une tâche"));
        welcome = paint(probe);
        ui::Localizer::shared().setLanguageOverride(std::nullopt);
    }

    Launch alone;
    alone.program = (prefix / "bin" / "tundo").string();
    alone.environment = {{"LANG", "fr_CA.UTF-8"},
                         {"LANGUAGE", "fr_CA"},
                         {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string()}};
    // A sanitized program reads its leak suppressions from the source tree,
    // which it must not see: it gets a copy.
    const std::filesystem::path suppressions = TUNDO_SOURCE_DIR "/tests/lsan-suppressions.txt";
    if (std::getenv("LSAN_OPTIONS") && std::filesystem::exists(suppressions)) {
        std::filesystem::copy_file(suppressions, home / "lsan-suppressions.txt", std::filesystem::copy_options::overwrite_existing);
        alone.environment.push_back({"LSAN_OPTIONS", "suppressions=" + (home / "lsan-suppressions.txt").string() + ":print_suppressions=0"});
    }
    if (canHideFolders()) alone.hidden = TUNDO_SOURCE_DIR;
    else std::cerr << "the source tree stays visible to the program: no mount namespace can be made here\n";
    AppProcess started(server().baseURL(), home, alone);
    const auto found = run({"xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid", std::to_string(started.pid()), "--name", "^Tundo"}, 20s);
    ASSERT_EQ(found.status, 0) << "no window of " << alone.program;
    window = firstLine(found.out);
    EXPECT_NE(waitForWindow(*welcome, {0, 0, windowSize.width, windowSize.height}, "Welcome in French"), Shown::no);
    const auto properties = run({"xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"}).out;
    EXPECT_NE(properties.find("WM_CLASS(STRING) = \"tundo\", \"tundo\""), std::string::npos) << firstLine(properties);
    EXPECT_NE(properties.find("Icon (128 x 128)"), std::string::npos) << "the window has no icon";
    EXPECT_TRUE(started.running());
}

TEST_F(InstalledProgram, TheInstalledProgramRunsFromItsPrefixAlone) {
    const auto prefix = installed();
    if (HasFailure()) return;
    for (const char* file : {"bin/tundo", "share/tundo/locales.json", "share/tundo/localization/en.json",
                             "share/tundo/localization/fr/auth.json", "share/tundo/images/TundoMascot.png",
                             "share/tundo/images/AppIcon.png", "share/applications/ca.tundo.Tundo.desktop",
                             "share/metainfo/ca.tundo.Tundo.metainfo.xml", "share/icons/hicolor/scalable/apps/ca.tundo.Tundo.svg",
                             "share/icons/hicolor/48x48/apps/ca.tundo.Tundo.png", "share/man/man1/tundo.1.gz",
                             TUNDO_INSTALL_MODULES_DIR "/tundo-pictures.so", TUNDO_INSTALL_MODULES_DIR "/tundo-http.so",
                             TUNDO_INSTALL_MODULES_DIR "/tundo-camera.so", TUNDO_INSTALL_MODULES_DIR "/tundo-accessibility.so",
                             TUNDO_INSTALL_MODULES_DIR "/tundo-html.so", TUNDO_INSTALL_MODULES_DIR "/tundo-tls.so",
                             TUNDO_INSTALL_MODULES_DIR "/tundo-formatting.so", TUNDO_INSTALL_MODULES_DIR "/tundo-keyring.so"})
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file << " is not installed";
    // What the first frame does not need is loaded with its module, not with the program.
    const auto loaded = run({"ldd", (prefix / "bin" / "tundo").string()});
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    for (const char* library : {"libcurl", "libvips", "libgstreamer", "libgstapp", "libgstvideo", "libatk-1.0", "libatk-bridge", "libatspi",
                                "libqrencode", "libjpeg", "libxml2", "libssl", "libcrypto", "libicui18n", "libsecret"})
        EXPECT_EQ(loaded.out.find(library), std::string::npos) << "the program itself loads " << library << ":\n" << loaded.out;
    EXPECT_FALSE(std::filesystem::exists(prefix / "share/tundo/images/README.md")) << "notes for developers are not installed";
    EXPECT_EQ(run({(prefix / "bin" / "tundo").string(), "--version"}).out, "tundo " TUNDO_PROJECT_VERSION "\n");
    showsWelcomeFromItsPrefixAlone(prefix);
}

// The Debian package of this build (gzip for speed; scripts/package makes
// the real one): its control data, its dependencies read from the libraries
// the program links, its desktop entry and metainfo valid, and the program
// unpacked from it (dpkg-deb -x, nothing installed on the machine) running
// from that folder.
TEST_F(InstalledProgram, ThePackageCarriesTheAppAndItsProgramRunsWhereItIsUnpacked) {
    const auto folder = home / "package";
    const auto made = run({TUNDO_CPACK_COMMAND, "-G", "DEB", "--config", TUNDO_BUILD_DIR "/CPackConfig.cmake", "-B",
                           folder.string(), "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"},
                          300s);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string deb = (folder / ("tundo_" TUNDO_PROJECT_VERSION "_" + firstLine(run({"dpkg", "--print-architecture"}).out) + ".deb")).string();
    ASSERT_TRUE(std::filesystem::is_regular_file(deb)) << made.out;
    // CPack's staging copy of the tree is as large as the program (hundreds
    // of MB in the sanitizer tree); the unpacked copy below would double it.
    std::filesystem::remove_all(folder / "_CPack_Packages");
    auto field = [&](const char* name) { return firstLine(run({"dpkg-deb", "--field", deb, name}).out); };
    EXPECT_EQ(field("Package"), "tundo");
    EXPECT_EQ(field("Version"), TUNDO_PROJECT_VERSION);
    EXPECT_EQ(field("Section"), "net");
    const std::string depends = field("Depends");
    for (const char* package : {"libsdl2-2.0-0", "libpangocairo-1.0-0", "libcairo2", "libglib2.0-0", "libsecret-1-0",
                                "libcurl4", "libvips42", "libicu72", "libgstreamer1.0-0", "libgstreamer-plugins-base1.0-0",
                                "libatk1.0-0", "libatk-bridge2.0-0", "libqrencode4", "libjpeg62-turbo", "libxml2",
                                "libssl3", "fonts-material-design-icons-iconfont"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " is missing from Depends: " << depends;
    if (run({"lintian", "--version"}).status == 0) {
        std::vector<std::string> lintian{"lintian", "--fail-on", "error"};
#ifdef TUNDO_SANITIZED_BUILD
        // ASan names each frame's locals in strings of the program, and a
        // local called `deflate` reads to lintian as zlib's banner.
        lintian.insert(lintian.end(), {"--suppress-tags", "embedded-library"});
#endif
        lintian.push_back(deb);
        const auto checked = run(lintian, 300s);
        EXPECT_EQ(checked.status, 0) << checked.out;
    }

    const auto root = home / "unpacked";
    ASSERT_EQ(run({"dpkg-deb", "-x", deb, root.string()}, 120s).status, 0);
    const auto entry = run({"desktop-file-validate", (root / "usr/share/applications/ca.tundo.Tundo.desktop").string()});
    EXPECT_EQ(entry.status, 0) << entry.out;
    const auto metainfo = run({"appstreamcli", "validate", "--no-net", (root / "usr/share/metainfo/ca.tundo.Tundo.metainfo.xml").string()});
    EXPECT_EQ(metainfo.status, 0) << metainfo.out;
    EXPECT_EQ(run({(root / "usr/bin/tundo").string(), "--version"}).out, "tundo " TUNDO_PROJECT_VERSION "\n");
    showsWelcomeFromItsPrefixAlone(root / "usr");
}

// A tundo:// link opened on the desktop (xdg-open, as a browser or a mail
// reader would) goes through the installed desktop entry to a second launch,
// which hands it to the running program over the session bus and ends; the
// one window opens the task. The desktop is the test's own: its bus, and
// XDG_DATA_HOME as installing the entry leaves it.
TEST_F(InstalledProgram, ALinkOpenedOnTheDesktopOpensInTheRunningProgram) {
    const auto prefix = installed();
    if (HasFailure()) return;
    // A bare bus: a keyring it started would wait for a prompt.
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "no dbus-daemon of the test's own";
    const auto data = home / "data";
    std::filesystem::create_directories(data / "applications");
    std::filesystem::copy_file(prefix / "share/applications/ca.tundo.Tundo.desktop", data / "applications/ca.tundo.Tundo.desktop");
    ASSERT_EQ(run({"update-desktop-database", (data / "applications").string()}).status, 0);
    launch.program = (prefix / "bin" / "tundo").string();
    launch.environment = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"XDG_DATA_HOME", data.string()}};
    signInThroughTheWindowAndSeeHome();
    if (HasFatalFailure()) return;

    // The task's screen as the same person sees it.
    Device probe(server().baseURL());
    likeTheWindow(probe);
    probe.logInToHome("paula@tundo.test", "poster-pass-1");
    probe.open(Route::taskDetail("task_s_leaves"));
    probe.waitFor(withText("Rake leaves and clean the gutters"));
    auto task = paint(probe);
    const ui::Rect title = probe.ui.find(withText("Rake leaves and clean the gutters")).frame();
    const ui::Rect region{0, 0, windowSize.width, title.y + title.height + 4};

    const char* path = std::getenv("PATH");
    const auto opened = run({"env", "-u", "XDG_CURRENT_DESKTOP", "-u", "DESKTOP_SESSION", "-u", "GNOME_DESKTOP_SESSION_ID",
                             "-u", "KDE_FULL_SESSION", "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
                             "XDG_DATA_HOME=" + data.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                             "PATH=" + (prefix / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"), "xdg-open",
                             "tundo://tasks/task_s_leaves"},
                            30s);
    EXPECT_EQ(opened.status, 0) << "the launch the link made did not hand it over and end";
    EXPECT_NE(waitForWindow(*task, region, "the task the link names"), Shown::no);
    if (display) {
        const auto windows = run({"xdotool", "search", "--all", "--onlyvisible", "--name", "^Tundo"}).out;
        EXPECT_EQ(std::count(windows.begin(), windows.end(), '\n'), 1) << "a second window opened";
    }
    EXPECT_TRUE(program->running());
}

} // namespace
