// Start-up: from exec to the first frame shown, for the tundo program and,
// beside it in the same run, the bare window program (BareWindow.cpp: SDL2,
// Cairo and Pango painting one line). Each start is a fresh process on an X
// server of the benchmark's own, against the stand-in server (service/).
//
//   scripts/ctest-session build/bench/StartupBench --benchmark_repetitions=5 \
//       --benchmark_report_aggregates_only=true
//
// (the test session gives the keyring the app keeps its session in, and the
// desktop's accessibility bus, as a desktop session has them.) Beside the
// starts, BM_ScreenOpenings: the memory of one running app over 200 screen
// openings, BM_LinksOverLinks: the first frame of the 1st and the 20th of
// links opened one over the other, and BM_WindowFrames: the frames of screen
// openings and scrolls in the window (below).
//
// Each program writes its frame log (TUNDO_FRAME_LOG) to a pipe, each line
// ending with the moment the frame was presented on the monotonic clock.
// The time of an iteration is exec to the first frame: Welcome signed out,
// Home signed in. `settled_ms` is exec to the last frame before the window
// stays still for a second (Home with its data); `rss_mb` and `pss_mb` are
// the process's memory then (smaps_rollup). With TUNDO_STARTUP_SHOTS naming
// a folder, the screen is kept there as each start settled (ImageMagick's
// import), to see what was timed, with the start's frame log beside it, its
// lines prefixed by the time from exec, and its memory by mapping (smaps);
// BM_WindowFrames keeps its frame log there opening by opening.
// TUNDO_STARTUP_WRAP is a command (words split at spaces) each program is
// started under, for a profile of the very start that is timed ("valgrind
// --tool=callgrind"; its times mean nothing); such a start is followed until
// its window was still for 20 s, as a profiler slows a frame past the second.
// The running app of BM_WindowFrames is started under it too, its waits for
// stillness five times as long, and TUNDO_WINDOW_FRAMES_HOOK is a command
// run with "begin" or "end", the app's process id and the link before each
// opening and once its frames are in, and so around the sign-in's Return
// with "sign-in" ("callgrind_control -i on", to profile the openings alone;
// a slowed window's frames wait for work only to their limit, so it shows
// more of them than it would).
// TUNDO_STARTUP_BASELINE names another build of the program (say, the main
// branch's build/Tundo/tundo): its starts are timed too, as "…_baseline",
// each beside this build's in the same run.

#include "Platform/Security/SecureStore.h"
#include "bench/SampleAnswers.h"
#include "tests/Support/PrivateDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace tundo::testing;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

double monotonicMilliseconds(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// The window's first size, in points.
constexpr int kFirstWidth = 1280, kFirstHeight = 800;

enum class Program { bare, app };

struct Launch {
    Program program;
    bool signedIn = false;
    int scale = 1;
    // Another build of the app, for a comparison.
    std::string otherApp;
};

// What one start showed.
struct Start {
    double firstFrame = 0;  // ms from exec
    double settled = 0;     // ms from exec to the last frame before stillness
    int frames = 0;
    double rss = 0, pss = 0;  // MB, once settled
};

// The world the programs start in: an X server, the stand-in with a signed-in
// sample account, a home folder of the run's own.
struct World {
    std::unique_ptr<tundo::platform::desktop::testing::PrivateDisplay> display;
    std::unique_ptr<SampleAnswers> sample;
    std::filesystem::path home;
    std::shared_ptr<tundo::platform::SecureStore> keyring;

    World() {
        // Twice the first window's size fits.
        display = std::make_unique<tundo::platform::desktop::testing::PrivateDisplay>(2880, 1800);
        if (!display->started()) throw std::runtime_error("Xvfb did not start");
        sample = std::make_unique<SampleAnswers>();
        sample->signIn("paula@tundo.test", "poster-pass-1");
        keyring = tundo::platform::makeSecretServiceStore();
        if (!keyring) throw std::runtime_error("no Secret Service (run under scripts/ctest-session)");
        home = std::filesystem::temp_directory_path() / ("tundo-startup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
    }
    ~World() {
        keyring->remove("ca.tundo.session", "nh_session");
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

World& world() {
    static World w;
    return w;
}

double smapsMegabytes(const std::string& rollup, const char* field) {
    const auto at = rollup.find(field);
    return at == std::string::npos ? 0 : double(std::atol(rollup.c_str() + at + std::strlen(field))) / 1024.0;
}

// With TUNDO_STARTUP_SHOTS naming a folder, each mapping's memory at the
// moment measured is kept there (`<name>.smaps`), to tell where it went.
void keepMappings(pid_t pid, const std::string& name) {
    const char* shots = std::getenv("TUNDO_STARTUP_SHOTS");
    if (!shots || !*shots) return;
    std::ofstream(std::filesystem::path(shots) / (name + ".smaps")) << std::ifstream("/proc/" + std::to_string(pid) + "/smaps").rdbuf();
}

std::string nameOf(const Launch& launch) {
    const std::string what = launch.program == Program::bare ? "bare_window" : launch.signedIn ? "home_signed_in" : "welcome";
    return what + (launch.otherApp.empty() ? "" : "_baseline") + "@" + std::to_string(launch.scale) + "x";
}

// Ends a started program: asked to, else after two seconds at once.
void end(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

// The programs' environment: the stand-in's addresses, the run's own
// folders (the cache `cache`, else the run's shared one), English, the frame
// log on descriptor 3.
std::vector<std::string> environmentAt(int scale, const std::filesystem::path& cache = {}) {
    World& w = world();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (entry.starts_with("TUNDO_FRAME_LOG=") || entry.starts_with("GDK_SCALE=")) continue;
        env.emplace_back(entry);
    }
    const std::string base = w.sample->baseURL();
    for (const std::string& entry :
         {std::string("TUNDO_FRAME_LOG=/dev/fd/3"), "GDK_SCALE=" + std::to_string(scale), "TundoApiBaseURL=" + base,
          "TundoWebBaseURL=" + base, "TundoPaymentServiceURL=" + base + "payment-service/",
          "XDG_CONFIG_HOME=" + (w.home / "config").string(),
          "XDG_CACHE_HOME=" + (cache.empty() ? w.home / "cache" : cache).string(),
          "XDG_STATE_HOME=" + (w.home / "state").string(), std::string("LANG=en_US.UTF-8"),
          std::string("LANGUAGE=en_US")})
        env.push_back(entry);
    return env;
}

// Starts the program, follows its frames until the window has been still for
// `stillness`, and ends it.
Start startOnce(const Launch& launch, std::chrono::milliseconds stillness = 1000ms) {
    World& w = world();
    if (launch.program == Program::app) {
        if (launch.signedIn) w.keyring->save("ca.tundo.session", "nh_session", w.sample->session());
        else w.keyring->remove("ca.tundo.session", "nh_session");
        // A later start's: notifications answered, the window at its first size.
        std::filesystem::create_directories(w.home / "state" / "tundo");
        std::ofstream(w.home / "state" / "tundo" / "state.json")
            << R"({"TundoNotificationPermission":true,"window.width":)" << kFirstWidth << R"(,"window.height":)" << kFirstHeight << "}";
    }
    int log[2];
    if (::pipe2(log, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    std::vector<std::string> env = environmentAt(launch.scale);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = launch.program == Program::bare ? TUNDO_BARE_WINDOW_EXECUTABLE
                          : launch.otherApp.empty()       ? TUNDO_APP_EXECUTABLE
                                                          : launch.otherApp;
    std::string width = std::to_string(kFirstWidth), height = std::to_string(kFirstHeight);
    std::vector<char*> argv{program.data(), nullptr};
    if (launch.program == Program::bare) argv = {program.data(), width.data(), height.data(), nullptr};
    std::vector<std::string> wrap;
    if (const char* words = std::getenv("TUNDO_STARTUP_WRAP"); words && *words) {
        std::istringstream in(words);
        for (std::string word; in >> word;) wrap.push_back(word);
        for (auto it = wrap.rbegin(); it != wrap.rend(); ++it) argv.insert(argv.begin(), it->data());
        stillness = std::max<std::chrono::milliseconds>(stillness, 20s);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, log[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const Clock::time_point exec = Clock::now();
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(log[1]);
    if (failed) {
        ::close(log[0]);
        throw std::runtime_error("cannot start " + program);
    }

    Start start;
    std::string pending, frames;
    double last = 0;
    const auto giveUp = Clock::now() + 30s;
    for (;;) {
        const auto wait = start.frames == 0 ? std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()) : stillness;
        pollfd p{log[0], POLLIN, 0};
        if (wait.count() <= 0 || ::poll(&p, 1, int(wait.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(log[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            const auto at = line.rfind("presented at ");
            if (at == std::string::npos) continue;
            last = std::atof(line.c_str() + at + 13) - monotonicMilliseconds(exec);
            if (++start.frames == 1) start.firstFrame = last;
            frames += std::to_string(last) + " ms: " + line + "\n";
        }
    }
    start.settled = last;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    const std::string text((std::istreambuf_iterator<char>(rollup)), std::istreambuf_iterator<char>());
    start.rss = smapsMegabytes(text, "\nRss:");
    start.pss = smapsMegabytes(text, "\nPss:");
    if (const char* shots = std::getenv("TUNDO_STARTUP_SHOTS"); shots && *shots) {
        keepMappings(pid, nameOf(launch));
        const std::string command = "import -window root '" + (std::filesystem::path(shots) / (nameOf(launch) + ".png")).string() + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "no picture of the screen: %s\n", command.c_str());
        std::ofstream(std::filesystem::path(shots) / (nameOf(launch) + ".frames")) << frames;
    }
    ::close(log[0]);
    end(pid);
    if (start.frames == 0) throw std::runtime_error(program + " showed no frame");
    return start;
}

void BM_StartUp(benchmark::State& state, Launch launch) {
    Start totals;
    try {
        startOnce(launch);  // the files it reads in the page cache, as at a second start
        for (auto _ : state) {
            const Start s = startOnce(launch);
            state.SetIterationTime(s.firstFrame / 1000.0);
            totals.settled += s.settled;
            totals.frames += s.frames;
            totals.rss += s.rss;
            totals.pss += s.pss;
        }
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["settled_ms"] = totals.settled / n;
    state.counters["frames"] = totals.frames / n;
    state.counters["rss_mb"] = totals.rss / n;
    state.counters["pss_mb"] = totals.pss / n;
}

// The words of TUNDO_STARTUP_WRAP, empty without it.
std::vector<std::string> wrapWords() {
    std::vector<std::string> wrap;
    if (const char* words = std::getenv("TUNDO_STARTUP_WRAP"); words && *words) {
        std::istringstream in(words);
        for (std::string word; in >> word;) wrap.push_back(word);
    }
    return wrap;
}

// A program under a profiler makes its frames many times slower.
int slowdown() {
    static const int factor = wrapWords().empty() ? 1 : 5;
    return factor;
}

// The frame lines read from `fd` until none came for `stillness` (or 30 s
// passed), both longer for a profiled program.
std::vector<std::string> frameLines(int fd, std::chrono::milliseconds stillness) {
    std::vector<std::string> lines;
    stillness *= slowdown();
    const auto giveUp = Clock::now() + 30s * slowdown();
    std::string pending;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (Clock::now() > giveUp || ::poll(&p, 1, int(stillness.count())) <= 0) return lines;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return lines;
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            if (pending.substr(0, end).find("presented at ") != std::string::npos) lines.push_back(pending.substr(0, end));
    }
}

int followFrames(int fd, std::chrono::milliseconds stillness) { return int(frameLines(fd, stillness).size()); }

struct Memory {
    double rss = 0, anonymous = 0;  // MB
};

Memory memoryOf(pid_t pid, const std::string& name = {}) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    const std::string text((std::istreambuf_iterator<char>(rollup)), std::istreambuf_iterator<char>());
    if (!name.empty()) keepMappings(pid, name);
    return {smapsMegabytes(text, "\nRss:"), smapsMegabytes(text, "\nAnonymous:")};
}

// The app, `program`, signed in (or at Welcome), at its first size with its
// frame log on a pipe; links are handed to it by later launches, as the desktop entry's.
class RunningApp {
public:
    explicit RunningApp(std::string program, int scale = 1, bool signedIn = true,
                        const std::filesystem::path& cache = {}, bool wrapped = false)
        : program_(std::move(program)) {
        World& w = world();
        if (signedIn) w.keyring->save("ca.tundo.session", "nh_session", w.sample->session());
        else w.keyring->remove("ca.tundo.session", "nh_session");
        std::filesystem::create_directories(w.home / "state" / "tundo");
        std::ofstream(w.home / "state" / "tundo" / "state.json")
            << R"({"TundoNotificationPermission":true,"window.width":)" << kFirstWidth << R"(,"window.height":)" << kFirstHeight << "}";
        env_ = environmentAt(scale, cache);
        for (auto& e : env_) envp_.push_back(e.data());
        envp_.push_back(nullptr);
        int log[2];
        if (::pipe2(log, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        std::vector<std::string> words = wrapped ? wrapWords() : std::vector<std::string>{};
        words.push_back(program_);
        pid_ = spawn(words, log[1]);
        ::close(log[1]);
        log_ = log[0];
    }
    ~RunningApp() {
        ::close(log_);
        end(pid_);
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;
    void open(const char* link) {
        int status = 0;
        ::waitpid(spawn({program_, link}, -1), &status, 0);
    }
    int log() const { return log_; }
    pid_t pid() const { return pid_; }

private:
    pid_t spawn(std::vector<std::string> words, int log) {
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (log >= 0) posix_spawn_file_actions_adddup2(&actions, log, 3);
        else posix_spawn_file_actions_addopen(&actions, 3, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp_.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed) throw std::runtime_error("cannot start " + words[0]);
        return pid;
    }
    std::string program_;
    std::vector<std::string> env_;
    std::vector<char*> envp_;
    pid_t pid_ = -1;
    int log_ = -1;
};

// Links opened one over the other, never going back (a person following
// links from mails): the first frame of the 1st and of the 20th opening,
// both the same screen (its whole time and its rebuild's, from the frame
// log), and the frames an opening takes. `program` is this build's or
// another's (TUNDO_STARTUP_BASELINE), timed beside it in the same run.
void BM_LinksOverLinks(benchmark::State& state, std::string program) {
    static const char* const links[] = {"tundo://account/subscription", "tundo://wallet",  "tundo://tasks",   "tundo://earnings",
                                        "tundo://profile",      "tundo://reviews", "tundo://badges",  "tundo://settings",
                                        "tundo://inbox",        "tundo://support"};
    constexpr int kOpenings = 20, kRound = int(std::size(links));
    struct FirstFrame {
        double total = 0, rebuild = 0;
    };
    auto firstFrame = [](const std::vector<std::string>& lines) {
        FirstFrame f;
        unsigned long long n = 0;
        double events = 0;
        if (!lines.empty()) std::sscanf(lines.front().c_str(), "frame %llu: %lf ms = events %lf + rebuild %lf", &n, &f.total, &events, &f.rebuild);
        return f;
    };
    try {
        RunningApp running(program);
        if (followFrames(running.log(), 1000ms) == 0) throw std::runtime_error("the app showed no frame");
        FirstFrame first, last;
        int frames = 0;
        for (auto _ : state) {
            for (int i = 0; i < kOpenings; ++i) {
                running.open(links[i == kOpenings - 1 ? 0 : i % kRound]);
                const auto lines = frameLines(running.log(), 300ms);
                frames += int(lines.size());
                if (i == 0) first = firstFrame(lines);
                if (i == kOpenings - 1) last = firstFrame(lines);
            }
            state.SetIterationTime(last.total / 1000);
        }
        state.counters["first_opening_ms"] = first.total;
        state.counters["first_opening_rebuild_ms"] = first.rebuild;
        state.counters["opening_20_ms"] = last.total;
        state.counters["opening_20_rebuild_ms"] = last.rebuild;
        state.counters["frames_per_opening"] = double(frames) / kOpenings;
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
}

// Memory over screen openings: the signed-in app opens a screen by a link
// (a later launch hands it over, as the desktop entry does), then goes back
// (Alt+Left), through ten screens again and again. Each program has a
// picture cache of its own, filled by a start of its own that goes through
// the ten once (else the program run second finds the pictures the first
// one fetched and keeps, and loads less); the measured start goes through
// them once more before counting, so what a screen loads the first time it
// opens is not counted as growth. Then 200 openings, the resident memory
// taken after each round of ten: `growth_pct` is the growth from the median
// of the first three rounds to that of the last three (one sample swings
// with when the allocator gives pages back), and `rss_after_100_mb` halfway
// tells memory that grows with the openings from memory that fills up once.
// `program` is this build's or another's (TUNDO_STARTUP_BASELINE).
// TUNDO_OPENINGS_PROBE is a command run with the app's process id and the
// number of openings so far (counted from the warm-up round's end) after the
// first round, the 100th and the 200th (a heap profiler attached or stopped
// there, a dump of the allocator's state), to see what stays live between
// two of them.
void probe(pid_t pid, int openings) {
    const char* command = std::getenv("TUNDO_OPENINGS_PROBE");
    if (!command || !*command) return;
    const std::string line = std::string(command) + " " + std::to_string(pid) + " " + std::to_string(openings);
    if (std::system(line.c_str()) != 0) std::fprintf(stderr, "the probe failed: %s\n", line.c_str());
}

void BM_ScreenOpenings(benchmark::State& state, std::string program) {
    const std::string name = program == TUNDO_APP_EXECUTABLE ? "screen_openings" : "screen_openings_baseline";
    static const char* const links[] = {"tundo://wallet",   "tundo://tasks",  "tundo://earnings", "tundo://profile", "tundo://settings",
                                        "tundo://reviews",  "tundo://badges", "tundo://community", "tundo://inbox",  "tundo://search"};
    constexpr int kOpenings = 200, kRound = int(std::size(links));
    // One opening and going back, followed until the window is still.
    auto openAndBack = [](RunningApp& running, const char* link) {
        running.open(link);
        int frames = followFrames(running.log(), 300ms);
        if (std::system("xdotool search --name '^Tundo' windowfocus --sync key alt+Left >/dev/null 2>&1") != 0)
            throw std::runtime_error("xdotool could not go back");
        return frames + followFrames(running.log(), 300ms);
    };
    auto median3 = [](double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); };
    try {
        const std::filesystem::path cache = world().home / ("cache-" + name);
        std::filesystem::remove_all(cache);
        {
            RunningApp filling(program, 1, true, cache);
            if (followFrames(filling.log(), 1000ms) == 0) throw std::runtime_error("the app showed no frame");
            for (const char* link : links) openAndBack(filling, link);
        }
        RunningApp running(program, 1, true, cache);
        if (followFrames(running.log(), 1000ms) == 0) throw std::runtime_error("the app showed no frame");
        for (const char* link : links) openAndBack(running, link);
        std::vector<Memory> rounds;
        Memory half;
        int frames = 0;
        const Clock::time_point began = Clock::now();
        for (auto _ : state) {
            for (int i = 0; i < kOpenings; ++i) {
                frames += openAndBack(running, links[i % kRound]);
                if (i % kRound == kRound - 1)
                    rounds.push_back(memoryOf(running.pid(), i == kRound - 1 ? name + "_first_round" : ""));
                if (i == kOpenings / 2 - 1) half = rounds.back();
                if (i == kRound - 1 || i == kOpenings / 2 - 1) probe(running.pid(), i + 1);
            }
            keepMappings(running.pid(), name + "_after_200");
            probe(running.pid(), kOpenings);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count() / kOpenings);
        }
        const std::size_t n = rounds.size();
        if (n < 6) throw std::runtime_error("too few rounds");
        auto at = [&](std::size_t k, double Memory::*field) {
            return median3(rounds[k].*field, rounds[k + 1].*field, rounds[k + 2].*field);
        };
        const double firstRss = at(0, &Memory::rss), lastRss = at(n - 3, &Memory::rss);
        state.counters["frames"] = frames;
        state.counters["rss_first_round_mb"] = rounds.front().rss;
        state.counters["rss_after_100_mb"] = half.rss;
        state.counters["rss_after_200_mb"] = rounds.back().rss;
        state.counters["rss_first_rounds_mb"] = firstRss;
        state.counters["rss_last_rounds_mb"] = lastRss;
        state.counters["anon_first_rounds_mb"] = at(0, &Memory::anonymous);
        state.counters["anon_last_rounds_mb"] = at(n - 3, &Memory::anonymous);
        state.counters["growth_pct"] = firstRss > 0 ? 100 * (lastRss - firstRss) / firstRss : 0;
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
}

// The frames a person saw in the window, from frame log lines: those that
// changed pixels (a build that logs a render which changed none as a frame
// counts the same as one that does not), each one's milliseconds.
std::vector<double> shownFrames(const std::vector<std::string>& lines) {
    std::vector<double> out;
    for (const std::string& line : lines) {
        unsigned long long number = 0;
        double total = 0;
        if (std::sscanf(line.c_str(), "frame %llu: %lf ms", &number, &total) != 2) continue;
        const auto painted = line.find("% painted, "), moved = line.find("% moved");
        if (painted != std::string::npos && moved != std::string::npos) {
            const double p = std::atof(line.c_str() + line.rfind(", ", painted) + 2);
            const double m = std::atof(line.c_str() + painted + 11);
            if (p == 0 && m == 0) continue;
        }
        out.push_back(total);
    }
    return out;
}

// In-window frames: the app, its window at the first size, at `scale`, is
// signed in by keyboard at Welcome (Log in, the e-mail, the password,
// Return), then opens the screens of both drawers by links (as
// BM_ScreenOpenings does), then a chat of 400 messages, and the wheel
// scrolls the community feed and the chat, 30 notches down and up. Counted
// from its frame log: Home's frames after the sign-in's Return (the form
// waiting, Home's skeleton, its data; `signin_…`), each opening's frames
// (those that changed pixels), the openings that took more than 2, the
// frames over a 60 Hz refresh (16.7 ms), the longest; the same of the
// scroll frames. The time of an iteration is the mean opening's
// frames' total. With TUNDO_STARTUP_BASELINE, the same of the other build
// beside it ("…_baseline").
void BM_WindowFrames(benchmark::State& state, std::string program, int scale) {
    static const char* const links[] = {
        "tundo://community", "tundo://community/people", "tundo://helper", "tundo://search", "tundo://search/saved",
        "tundo://wallet",    "tundo://earnings",         "tundo://profile", "tundo://settings", "tundo://email",
        "tundo://reviews",   "tundo://vouches",          "tundo://emergency", "tundo://invoices", "tundo://agreements",
        "tundo://offers",    "tundo://inbox",            "tundo://tasks", "tundo://account/subscription", "tundo://support",
        "tundo://badges"};
    const std::string chat = "tundo://inbox/conv_s_faucet";
    try {
        World& w = world();
        // The chat's 400 messages, posted once per run.
        static const bool filled = [&] {
            const std::string script =
                "(async()=>{for(let i=1;i<=400;i++){await fetch(process.env.BASE+'api/chat/conversations/conv_s_faucet/messages',"
                "{method:'POST',headers:{'Content-Type':'application/json',Cookie:'nh_session='+process.env.SESSION},"
                "body:JSON.stringify({text:'Message '+i+': could you also have a look at the loose step on the porch?'})});}})()";
            const std::string command = "BASE='" + w.sample->baseURL() + "' SESSION='" + w.sample->session() + "' '" +
                                        TUNDO_NODE_EXECUTABLE + "' -e \"" + script + "\"";
            return std::system(command.c_str()) == 0;
        }();
        if (!filled) throw std::runtime_error("the chat's messages could not be posted");
        double openings = 0, openingFrames = 0, longOpenings = 0, openingSlow = 0, openingMax = 0, openingTotal = 0;
        double scrollFrames = 0, scrollSlow = 0, scrollMax = 0, chatMax = 0;
        double signinFrames = 0, signinSlow = 0, signinMax = 0, signinTotal = 0;
        // With TUNDO_STARTUP_SHOTS, each opening's and scroll's frame log
        // lines are kept there, under its link.
        std::ofstream kept;
        if (const char* shots = std::getenv("TUNDO_STARTUP_SHOTS"); shots && *shots)
            kept.open(std::filesystem::path(shots) / ("window_frames" + std::string(program == TUNDO_APP_EXECUTABLE ? "" : "_baseline") +
                                                      "@" + std::to_string(scale) + "x.frames"));
        const auto keep = [&](const std::string& what, const std::vector<std::string>& lines) {
            if (!kept.is_open()) return;
            kept << what << "\n";
            for (const std::string& line : lines) kept << "  " << line << "\n";
        };
        for (auto _ : state) {
            // Pictures come over the network, as at a first opening.
            std::filesystem::remove_all(w.home / "cache");
            RunningApp running(program, scale, false, {}, true);
            const int frameLog = running.log();
            if (frameLines(frameLog, 2000ms).empty()) throw std::runtime_error(program + " showed no frame");
            const auto hook = [&](const char* when, const std::string& link) {
                const char* command = std::getenv("TUNDO_WINDOW_FRAMES_HOOK");
                if (!command || !*command) return;
                const std::string line =
                    std::string(command) + " " + when + " " + std::to_string(running.pid()) + " '" + link + "'";
                if (std::system(line.c_str()) != 0) std::fprintf(stderr, "the hook failed: %s\n", line.c_str());
            };
            {
                // Welcome's fourth stop is Log in; the form starts with the
                // e-mail. Only the frames after the last Return are counted.
                auto keys = [&](const std::string& words) {
                    const std::string command = "xdotool search --onlyvisible --name '^Tundo' windowfocus --sync " + words + " >/dev/null 2>&1";
                    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool could not type: " + words);
                    frameLines(frameLog, 500ms);
                };
                keys("key --delay 100 Tab Tab Tab Tab Return");
                keys("key Tab type --delay 20 paula@tundo.test");
                keys("key Tab type --delay 20 poster-pass-1");
                const std::string command = "xdotool search --onlyvisible --name '^Tundo' windowfocus --sync key Return >/dev/null 2>&1";
                hook("begin", "sign-in");
                if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool could not sign in");
                const std::vector<std::string> lines = frameLines(frameLog, 1500ms);
                hook("end", "sign-in");
                keep("sign-in", lines);
                for (double f : shownFrames(lines)) {
                    signinFrames += 1;
                    signinSlow += f > 16.7 ? 1 : 0;
                    signinMax = std::max(signinMax, f);
                    signinTotal += f;
                }
                if (const char* shots = std::getenv("TUNDO_STARTUP_SHOTS"); shots && *shots) {
                    const std::string picture = "import -window root '" +
                                                (std::filesystem::path(shots) / ("window_frames_signed_in" +
                                                                                 std::string(program == TUNDO_APP_EXECUTABLE ? "" : "_baseline") + "@" +
                                                                                 std::to_string(scale) + "x.png"))
                                                    .string() +
                                                "'";
                    if (std::system(picture.c_str()) != 0) std::fprintf(stderr, "no picture of the screen: %s\n", picture.c_str());
                }
            }
            auto open = [&](const std::string& link) {
                hook("begin", link);
                running.open(link.c_str());
                const std::vector<std::string> lines = frameLines(frameLog, 1500ms);
                hook("end", link);
                keep(link, lines);
                const std::vector<double> frames = shownFrames(lines);
                openings += 1;
                openingFrames += double(frames.size());
                longOpenings += frames.size() > 2 ? 1 : 0;
                for (double f : frames) {
                    openingSlow += f > 16.7 ? 1 : 0;
                    openingMax = std::max(openingMax, f);
                    openingTotal += f;
                }
                return frames;
            };
            const std::string at = std::to_string(640 * scale) + " " + std::to_string(450 * scale);
            auto scroll = [&] {
                for (const char* button : {"5", "4"}) {
                    const std::string command = "xdotool search --onlyvisible --name '^Tundo' mousemove --window %1 " + at +
                                                " click --repeat 30 --delay 80 " + button + " >/dev/null 2>&1";
                    if (std::system(command.c_str()) != 0) throw std::runtime_error("xdotool could not scroll");
                    const std::vector<std::string> lines = frameLines(frameLog, 1000ms);
                    keep(std::string("scroll ") + (button == std::string("5") ? "down" : "up"), lines);
                    for (double f : shownFrames(lines)) {
                        scrollFrames += 1;
                        scrollSlow += f > 16.7 ? 1 : 0;
                        scrollMax = std::max(scrollMax, f);
                    }
                }
            };
            for (const char* link : links) {
                open(link);
                if (std::string(link) == "tundo://community") scroll();
            }
            for (double f : open(chat)) chatMax = std::max(chatMax, f);
            scroll();
            state.SetIterationTime(openings > 0 ? openingTotal / openings / 1000.0 : 0);
        }
        const double runs = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["openings"] = openings / runs;
        state.counters["frames_an_opening"] = openings > 0 ? openingFrames / openings : 0;
        state.counters["openings_over_2_frames"] = longOpenings / runs;
        state.counters["opening_frames_over_16ms"] = openingSlow / runs;
        state.counters["opening_frame_max_ms"] = openingMax;
        state.counters["chat_opening_max_ms"] = chatMax;
        state.counters["signin_frames"] = signinFrames / runs;
        state.counters["signin_frames_over_16ms"] = signinSlow / runs;
        state.counters["signin_frame_max_ms"] = signinMax;
        state.counters["signin_frames_ms"] = signinTotal / runs;
        state.counters["scroll_frames"] = scrollFrames / runs;
        state.counters["scroll_frames_over_16ms"] = scrollSlow / runs;
        state.counters["scroll_frame_max_ms"] = scrollMax;
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
}

void registerStarts() {
    const char* baseline = std::getenv("TUNDO_STARTUP_BASELINE");
    const std::string other = baseline ? baseline : "";
    // A running app's row for this build, and beside it the other build's.
    auto addRunning = [&](const std::string& name, void (*run)(benchmark::State&, std::string)) {
        for (const auto& [suffix, program] : {std::pair<std::string, std::string>{"", TUNDO_APP_EXECUTABLE}, {"_baseline", other}})
            if (!program.empty())
                benchmark::RegisterBenchmark((name + suffix).c_str(), run, program)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    };
    addRunning("BM_ScreenOpenings", BM_ScreenOpenings);
    for (int round = 0; round < 3; ++round) addRunning("BM_LinksOverLinks", BM_LinksOverLinks);
    for (int scale : {1, 2})
        for (const auto& [suffix, program] : {std::pair<std::string, std::string>{"", TUNDO_APP_EXECUTABLE}, {"_baseline", other}})
            if (!program.empty())
                benchmark::RegisterBenchmark(("BM_WindowFrames" + suffix + "/scale:" + std::to_string(scale)).c_str(), BM_WindowFrames,
                                             program, scale)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
    for (int scale : {1, 2}) {
        const std::string at = "/scale:" + std::to_string(scale);
        auto add = [&](const std::string& name, Launch launch) {
            benchmark::RegisterBenchmark(("BM_StartUp/" + name + at).c_str(), BM_StartUp, launch)
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        };
        add("bare_window", {Program::bare, false, scale, {}});
        add("welcome", {Program::app, false, scale, {}});
        if (!other.empty()) add("welcome_baseline", {Program::app, false, scale, other});
        add("home_signed_in", {Program::app, true, scale, {}});
        if (!other.empty()) add("home_signed_in_baseline", {Program::app, true, scale, other});
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerStarts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
