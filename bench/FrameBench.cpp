// Cost of the desktop window's frames with real text: the app's screens laid
// out with the Pango measurer and painted into a Cairo canvas at one and two
// pixels per point, at the window's first size and at a phone's (kept to
// compare with earlier figures), each until the frame's pixels are ready,
// beside two
// baselines in the same run: the same draw list painted bare (a renderer
// that keeps nothing, every pixel painted) and the same screen with the
// fixed measurer (no text shaped, nothing painted).
//
//   FrameBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The first renders of Home and of the drawers' screens show the stand-in
// server's sample data (service/), recorded once at start and replayed.
//
// The host is set as the window sets its own: new lazy stacks build their
// margins, and changes under a cover are rebuilt, in the idle turns after
// the frames shown. An opening is timed to its frames; the idle turns that
// follow it, until the host has nothing left for them, are counted apart
// (idle_ms, idle_passes, idle_longest_ms).

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/FramePainter.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/Desktop/detail/ColourGlyphs.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Text/Formatting.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Tundo/App/RootView.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Chat/ChatView.h"
#include "Tundo/Home/HomeView.h"
#include "Tundo/Shell/LeftDrawer.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/RightDrawer.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/RouteDispatcher.h"
#include "Tundo/Shell/TundoRootDrawerHost.h"
#include "bench/SampleAnswers.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::testing;
using tundo::platform::ui::testing::ScreenDriver;
using namespace std::chrono_literals;

namespace {

// The sizes measured (the `size` argument): a phone's, and the desktop
// window's first size, whose width makes the horizontal size class regular.
constexpr Size kSizes[] = {{390, 844}, {1280, 800}};
const char* const kSizeNames[] = {"phone", "desktop"};
const std::vector<std::int64_t> kBothSizes{0, 1};

Size sizeOf(const benchmark::State& state, int argument) { return kSizes[state.range(argument)]; }
const char* sizeName(Size size) { return size == kSizes[0] ? kSizeNames[0] : kSizeNames[1]; }

std::shared_ptr<PangoTextMeasurer> measurer() {
    static auto m = std::make_shared<PangoTextMeasurer>();
    return m;
}

// The horizontal size class the window gives a host of its size.
void takeSizeClass(ViewHost& host) {
    host.environment<HorizontalSizeClassKey>(horizontalSizeClassForWidth(host.viewport().width));
}

// What a benchmark measures: the frame as the window makes it, the bare
// paint of the same draw list alone, or the screen with the fixed measurer
// (rendered and listed, not painted).
enum class Mode { window, barePaint, fixedText };

Mode modeOf(const benchmark::State& state, int argument) { return Mode(state.range(argument)); }

const char* modeName(Mode mode) {
    switch (mode) {
    case Mode::window: return "window";
    case Mode::barePaint: return "bare_paint";
    case Mode::fixedText: return "fixed_text";
    }
    return "";
}

// The window's side of a frame, headless: the draw list painted into the
// canvas the window would upload.
struct Frames {
    Mode mode;
    double scale;
    Renderer renderer{measurer()};
    FramePainter painter{renderer};
    int frames = 0;
    double paintedWindows = 0;  // the frames' painted pixels, in whole windows

    Frames(Mode m, double s) : mode(m), scale(s) {}

    void attach(ViewHost& host) const {
        if (mode != Mode::fixedText) host.setTextMeasurer(measurer());
        takeSizeClass(host);
        // As the window's host: the margins of new lazy stacks and changes
        // under a cover wait for an idle turn (idle() below).
        host.setDefersLazyMargins(true);
        host.setDefersCoveredChanges(true);
        // As the window gives it: pictures come at the pixels they are shown at.
        host.environment<DisplayScaleKey>(scale);
    }
    // Runs work the window does on a thread of its own, off the frame's
    // time; unset, that work is done at paint.
    std::function<void(const std::function<void()>&)> beside;

    // The pixels of what the host shows now.
    void paint(ViewHost& host) {
        auto commands = host.drawList();
        ++frames;
        if (mode == Mode::fixedText) {
            benchmark::DoNotOptimize(commands);
            return;
        }
        // As the window does: the pictures a frame names are decoded on its
        // decoder thread before the frame is painted.
        if (beside)
            if (auto pictures = renderer.picturesToDecode(commands, scale); !pictures.empty())
                beside([&] {
                    for (auto& picture : pictures) renderer.keep(std::move(picture));
                });
        const int width = pixels(host.viewport().width), height = pixels(host.viewport().height);
        painter.paint(std::move(commands), width, height, scale, host.backgroundColor());
        paintedWindows += painter.lastStats().paintedPixels / std::max(1.0, double(width) * height);
    }
    // One frame: the render due, then its pixels.
    void frame(ViewHost& host) {
        if (host.needsRender()) host.render();
        paint(host);
    }
    int pixels(double points) const { return int(std::lround(points * scale)); }

    // The window's idle turns once its frames are shown, until the host
    // has nothing left for them: each turn that rendered (`settle`, or the
    // host's own) painted as a frame.
    void idle(ViewHost& host, const std::function<void()>& settle = {}) {
        for (int i = 0; i < 1000 && host.useIdleTurn(); ++i) {
            const std::uint64_t renders = host.renderCount();
            if (settle) settle();
            if (host.needsRender()) host.render();
            if (host.renderCount() != renders) paint(host);
        }
    }
    void idle(ScreenDriver& ui) {
        idle(ui.host(), [&] { ui.settle(); });
    }
};

// The bare paint of a draw list: a renderer of its own that has kept
// nothing, every pixel (in the renderer's own number of bands, unless
// `bands` is given).
void barePaint(const std::vector<DrawCommand>& commands, Size size, double scale, Color background, int bands = 0) {
    Renderer bare(measurer());
    bare.setKeepsTextLayouts(false);
    if (bands > 0) bare.setPaintBands(bands);
    Canvas canvas(int(std::lround(size.width * scale)), int(std::lround(size.height * scale)));
    bare.paint(commands, canvas, scale, background);
    benchmark::DoNotOptimize(canvas.data());
}

// The baseline of a benchmark: its draw list painted bare, again and again.
void paintBare(benchmark::State& state, const ViewHost& host, double scale) {
    const auto commands = host.drawList();
    const Color background = host.backgroundColor();
    for (auto _ : state) barePaint(commands, host.viewport(), scale, background);
    state.counters["commands"] = double(commands.size());
}

// Texts shaped per iteration.
void countShaped(benchmark::State& state, std::uint64_t before) {
    state.counters["shaped"] = double(measurer()->layoutsMade() - before) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The window's thread pool, for a harness on virtual time: the work the app
// takes off the main loop (pictures fetched, decoded and cached) waits here
// and runs untimed, as it runs beside the window's thread, not on it.
class OffMainThread final : public Executor {
public:
    void post(std::function<void()> work) override { waiting_.push_back(std::move(work)); }
    bool idle() const { return waiting_.empty(); }
    void runAll() {
        while (!waiting_.empty()) {
            auto work = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            work();
        }
    }

private:
    std::vector<std::function<void()>> waiting_;
};

// An app on virtual time whose background work runs in `pool`.
struct Harness {
    AppHarness app;
    OffMainThread pool;
    RuntimeScope scope{app.runtime.loop(), pool};
    bool timed = false;  // within the benchmark's timed loop
    double longestFrame = 0;  // ms, of the timed ones
    // The idle turns after the timed frames (not timed): their work (ms),
    // how many had work, the longest.
    double idleMs = 0;
    int idlePasses = 0;
    double longestIdle = 0;
    std::uint64_t idleRenders = 0;
    int idleFrames = 0;
};

// Settles the screen as the window would: the main loop's work timed, the
// pool's not, each turn's render painted as the window paints it. Then the
// window's idle turns, until the host has nothing left for them: out of
// the time (the window shows the frames before them) but counted apart.
void settle(benchmark::State& state, Harness& harness, ScreenDriver& ui, Frames& frames) {
    std::chrono::steady_clock::duration untimed{};
    bool timing = harness.timed;
    frames.beside = [&](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        if (timing) state.PauseTiming();
        work();
        if (timing) state.ResumeTiming();
        untimed += std::chrono::steady_clock::now() - start;
    };
    // A turn (`turn`, then its frame), ms, the pool's work apart; an idle
    // turn that rendered nothing (its tidying) shows no frame.
    bool idle = false;
    auto frame = [&](const std::function<bool()>& turn) {
        untimed = {};
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t renders = ui.host().renderCount();
        if (!turn()) return -1.0;
        ui.settle();
        if (!idle || ui.host().renderCount() != renders) frames.paint(ui.host());
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start - untimed;
        return took.count();
    };
    auto opening = [&] {
        return frame([] { return true; });
    };
    auto drain = [&](const std::function<void(double)>& took) {
        while (!harness.pool.idle()) {
            if (timing) state.PauseTiming();
            harness.pool.runAll();
            if (timing) state.ResumeTiming();
            took(opening());
        }
    };
    auto openingFrame = [&](double ms) {
        if (harness.timed) harness.longestFrame = std::max(harness.longestFrame, ms);
    };
    openingFrame(opening());
    drain(openingFrame);
    if (harness.timed) state.PauseTiming();
    timing = false;
    idle = true;
    const std::uint64_t rendersBefore = ui.host().renderCount();
    const int framesBefore = frames.frames;
    auto idleFrame = [&](double ms) {
        if (!harness.timed) return;
        harness.idleMs += ms;
        harness.longestIdle = std::max(harness.longestIdle, ms);
    };
    // A function of its own, for a profile of the openings without it.
    auto idleTurns = [&]() __attribute__((noinline)) {
        for (int i = 0; i < 1000; ++i) {
            const double ms = frame([&] { return ui.host().useIdleTurn(); });
            if (ms < 0) break;
            if (harness.timed) ++harness.idlePasses;
            idleFrame(ms);
            drain(idleFrame);
        }
    };
    idleTurns();
    if (harness.timed) {
        harness.idleRenders += ui.host().renderCount() - rendersBefore;
        harness.idleFrames += frames.frames - framesBefore;
        state.ResumeTiming();
    }
    frames.beside = nullptr;  // it holds this settle's state
}

// Opening a screen until its first frame's pixels, once per iteration from
// an app `prepare` makes (not timed); the baseline paints the opened
// screen's list bare.
template <typename Prepare, typename Open>
void timeOpenings(benchmark::State& state, Frames& frames, Mode mode, Prepare prepare, Open open) {
    if (mode == Mode::barePaint) {
        auto harness = prepare();
        return paintBare(state, open(*harness)->host(), frames.scale);
    }
    const std::uint64_t shapedBefore = measurer()->layoutsMade();
    const int framesBefore = frames.frames;
    const double paintedBefore = frames.paintedWindows;
    const std::uint64_t decodedBefore = frames.renderer.picturesDecodedWhilePainting();
    const std::uint64_t glyphsBefore = colourGlyphCounts().loads;
    std::uint64_t renders = 0;
    double longest = 0, idleMs = 0, idlePasses = 0, longestIdle = 0;
    int idleFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = prepare();
        harness->timed = true;
        state.ResumeTiming();
        auto ui = open(*harness);  // painted as it settles
        state.PauseTiming();
        renders += ui->host().renderCount() - harness->idleRenders;
        idleFrames += harness->idleFrames;
        longest += harness->longestFrame;
        idleMs += harness->idleMs;
        idlePasses += harness->idlePasses;
        longestIdle += harness->longestIdle;
        ui.reset();
        harness.reset();
        state.ResumeTiming();
    }
    countShaped(state, shapedBefore);
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["renders"] = double(renders) / iterations;
    // Frames painted: the window paints each render it makes.
    state.counters["frames"] = double(frames.frames - framesBefore - idleFrames) / iterations;
    // The longest of the opening's frames (the window shows each turn's).
    state.counters["longest_ms"] = longest / iterations;
    // The window's idle turns after the opening (not in its time): their
    // work with the frames they made, how many there were, the longest.
    state.counters["idle_ms"] = idleMs / iterations;
    state.counters["idle_passes"] = idlePasses / iterations;
    state.counters["idle_longest_ms"] = longestIdle / iterations;
    // The whole window's pixels painted over the opening's frames, and the
    // pictures paint had to decode itself (the window decodes them before).
    state.counters["painted_windows"] = (frames.paintedWindows - paintedBefore) / iterations;
    state.counters["decoded_at_paint"] = double(frames.renderer.picturesDecodedWhilePainting() - decodedBefore) / iterations;
    // Glyphs FreeType loaded (for measuring and drawing): the fonts' glyph
    // caches outlive an opening, so after the first (the warm-up) this
    // counts only glyphs new to the process, not every glyph shown.
    state.counters["glyph_loads"] = double(colourGlyphCounts().loads - glyphsBefore) / iterations;
}


std::string labelOf(Mode mode, double scale, Size size) {
    return std::string(modeName(mode)) + (mode == Mode::fixedText ? "" : " @" + std::to_string(int(scale)) + "x") + " " + sizeName(size);
}
void label(benchmark::State& state, Mode mode, double scale, Size size) { state.SetLabel(labelOf(mode, scale, size)); }

// A screen of a route as the signed-in shell shows it at `size`: within the
// readable width at a regular one.
View screenAt(const Route& route, Size size) {
    return tundoReadableContentWidth(RouteDispatcher::view(route), horizontalSizeClassForWidth(size.width));
}

// ---- a chat thread -----------------------------------------------------------------------

const char* const kSentences[] = {
    "Are you still free on Saturday morning for the fence?",
    "Yes",
    ("I can bring the ladder and the drill, but I will need you to pick up the boards from the hardware store before I "
     "get there, the long ones do not fit in my car."),
    "Great, thanks! See you at nine.",
    "Running about ten minutes late, sorry about that.",
    "No problem at all 👍",
    "The gate at the back is open; the paint is in the shed to the left of the garden.",
    "Could you also have a look at the loose step on the porch while you are here? Happy to pay for the extra time.",
};

std::string chatMessage(int i, const std::string& tag = {}) {
    std::string from = i % 3 ? "u2" : "u1";
    int minute = i % 60, hour = 8 + (i / 60) % 12;
    char at[32];
    std::snprintf(at, sizeof at, "2024-05-01T%02d:%02d:00Z", hour, minute);
    std::string text = std::string(kSentences[i % 8]) + (i % 8 == 1 ? "" : " (" + std::to_string(i) + ")") + tag;
    return R"({"_id":"m)" + std::to_string(i) + R"(","conversation_id":"c1","from_user_id":")" + from + R"(","text":")" + text +
           R"(","created_at":")" + at + R"("})";
}

std::string chatThread(int n, const std::string& tag = {}) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + chatMessage(i, tag);
    return R"({"current_user_id":"u1","messages":[)" + list + "]}";
}

View chatStack(Size size) {
    return Text("Root").navigationDestination<Route>([size](const Route& route) {
        if (route.kind() == Route::Case::chat)
            return tundoReadableContentWidth(View(ChatView(route.conversationId())), horizontalSizeClassForWidth(size.width));
        return View(Text("Another screen"));
    });
}

void answerChat(AppHarness& app, int messages) {
    app.signIn();
    app.server->onData("POST", "/api/chat/conversations/c1/mark-read", "{}");
    app.server->onData("GET", "/api/chat/conversations/c1/messages", chatThread(messages));
}

// Opening a thread of n messages, which shows its newest: from the push to
// the frame's pixels, every text new to the measurer.
void BM_ChatOpen(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const int messages = int(state.range(0));
    const Mode mode = modeOf(state, 1);
    const double scale = double(state.range(2));
    const Size size = sizeOf(state, 3);
    Frames frames(mode, scale);
    auto open = [&](Harness& harness) {
        auto ui = harness.app.showInStack(chatStack(size), size);
        frames.attach(ui->host());
        settle(state, harness, *ui, frames);
        return ui;
    };
    auto prepare = [&] {
        measurer()->clearCache();
        frames.painter.repaintAll();
        frames.renderer.clearCache();
        auto harness = std::make_unique<Harness>();
        answerChat(harness->app, messages);
        harness->app.navigationPath->push(Route::chat("c1"));
        return harness;
    };
    label(state, mode, scale, size);
    timeOpenings(state, frames, mode, prepare, open);
}
BENCHMARK(BM_ChatOpen)
    ->ArgNames({"messages", "mode", "scale", "size"})
    ->ArgsProduct({{20, 500}, {int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{20, 500}, {int(Mode::fixedText)}, {1}, kBothSizes})
    ->MinWarmUpTime(0.2)
    ->Unit(benchmark::kMillisecond);

// ---- scrolling ---------------------------------------------------------------------------

// A scroll step of 40 points (a wheel notch) at the screen's middle,
// `steps` one way then as many back, frame by frame.
struct Scroller {
    int steps;
    double direction;
    int taken = 0;
    void step(ViewHost& host) {
        HostInput(host).scrollAt({host.viewport().width / 2, host.viewport().height / 2}, 0, 40 * direction);
        if (++taken == steps) {
            taken = 0;
            direction = -direction;
        }
    }
};

// One scroll step until its pixels are ready (the frame baseline: the bare
// paint of the same draw list).
void scrollSteps(benchmark::State& state, ScreenDriver& ui, Frames& frames, Scroller scroller, AppHarness& app) {
    ViewHost& host = ui.host();
    for (int i = 0; i < 4; ++i) frames.frame(host);
    auto step = [&] {
        scroller.step(host);
        app.runtime.runUntilIdle();
        frames.frame(host);
    };
    if (frames.mode == Mode::barePaint) {
        step();
        return paintBare(state, host, frames.scale);
    }
    const std::uint64_t shapedBefore = measurer()->layoutsMade();
    // The shares of the window a step paints anew and moves, on average.
    double painted = 0, moved = 0;
    for (auto _ : state) {
        step();
        painted += frames.painter.lastStats().paintedPixels;
        moved += frames.painter.lastStats().movedPixels;
    }
    countShaped(state, shapedBefore);
    if (frames.mode == Mode::window) {
        const double all = double(frames.pixels(host.viewport().width)) * frames.pixels(host.viewport().height) *
                           double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["painted_share"] = painted / all;
        state.counters["moved_share"] = moved / all;
    }
}

std::unique_ptr<SampleAnswers>& sample() {
    static std::unique_ptr<SampleAnswers> s;
    return s;
}

// The answers of what `show` shows at `size` in the stand-in's sample, for
// the poster or the helper (recorded at the first use of `key` at that size).
using Show = std::function<std::unique_ptr<ScreenDriver>(AppHarness&, Size)>;
const RecordedAnswers* answersFor(const std::string& key, bool helper, Size size, const Show& show) {
    static std::map<std::string, RecordedAnswers> recorded;
    static std::string signedIn;
    std::string name = key + (helper ? "/helper@" : "/poster@") + sizeName(size);
    if (auto it = recorded.find(name); it != recorded.end()) return &it->second;
    if (!sample()) {
        try {
            sample() = std::make_unique<SampleAnswers>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no stand-in server: %s\n", e.what());
            return nullptr;
        }
    }
    std::string account = helper ? "hector@tundo.test" : "paula@tundo.test";
    if (signedIn != account) {
        sample()->signIn(account, helper ? "helper-pass-1" : "poster-pass-1");
        signedIn = account;
    }
    LocaleScope locale{"en_US", "UTC"};
    return &recorded
                .emplace(name, sample()->record([&](AppHarness& app) {
                    auto ui = show(app, size);
                    takeSizeClass(ui->host());
                    ui->settle();
                }))
                .first->second;
}

// A screen the shell's stack shows for `route`.
const RecordedAnswers* answersFor(const Route& route, bool helper, Size size) {
    return answersFor(std::string(caseName(route.kind())), helper, size,
                      [route](AppHarness& app, Size at) { return app.showInStack(screenAt(route, at), at); });
}

// The whole signed-in app.
const RecordedAnswers* rootAnswers(Size size) {
    return answersFor("root", false, size, [](AppHarness& app, Size at) { return app.show(RootView(), at); });
}

void BM_FeedScroll(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const Size size = sizeOf(state, 2);
    const RecordedAnswers* answers = answersFor(Route::communityFeed(), false, size);
    if (!answers) return state.SkipWithError("no sample data");
    AppHarness app;
    app.signIn();
    answers->replay(*app.server);
    Frames frames(mode, scale);
    auto ui = app.showInStack(screenAt(Route::communityFeed(), size), size);
    frames.attach(ui->host());
    ui->settle();
    frames.idle(*ui);
    scrollSteps(state, *ui, frames, {10, 1}, app);
    label(state, mode, scale, size);
}
BENCHMARK(BM_FeedScroll)
    ->ArgNames({"mode", "scale", "size"})
    ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{int(Mode::fixedText)}, {1}, kBothSizes})
    ->Unit(benchmark::kMillisecond);

// The sample's feed posts `copies` times over, each copy's ids their own.
RecordedAnswers longFeed(const RecordedAnswers& feed, int copies) {
    RecordedAnswers out = feed;
    auto it = out.answers.find({"GET", "/api/community/posts"});
    if (it == out.answers.end()) return out;
    std::string& body = it->second.body;
    const std::string open = "\"posts\":[";
    const std::size_t start = body.find(open);
    if (start == std::string::npos) return out;
    // The posts, split where the array's own commas are.
    std::vector<std::string> posts;
    std::size_t i = start + open.size(), from = i;
    int depth = 0;
    bool quoted = false;
    for (; i < body.size(); ++i) {
        char c = body[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == ']')) {
            posts.push_back(body.substr(from, i - from));
            from = i + 1;
            if (c == ']') break;
        }
    }
    std::string list;
    for (int k = 0; k < copies; ++k)
        for (const std::string& post : posts) {
            std::string copy = post;
            // A post's own id is its first field.
            if (std::size_t id = copy.find("\"id\":\""); id != std::string::npos)
                copy.insert(copy.find('"', id + 6), "_" + std::to_string(k));
            list += (list.empty() ? "" : ",") + copy;
        }
    body = body.substr(0, start + open.size()) + list + body.substr(i);
    return out;
}

// The feed (the sample's posts 40 times over) pushed in the whole app,
// scrolled far enough (30 steps, 1,200 points, each way) that the window of
// built rows moves again and again; beside the baselines, the same steps
// with every render from the root.
void BM_FeedScrollInApp(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const bool fromRoot = state.range(2) != 0;
    const Size size = sizeOf(state, 3);
    const RecordedAnswers* root = rootAnswers(size);
    const RecordedAnswers* feed = answersFor(Route::communityFeed(), false, size);
    if (!root || !feed) return state.SkipWithError("no sample data");
    AppHarness app;
    app.signIn();
    root->replay(*app.server);
    longFeed(*feed, 40).replay(*app.server);
    Frames frames(mode, scale);
    auto ui = app.show(RootView(), size);
    frames.attach(ui->host());
    ui->settle();
    app.navigationPath->push(Route::communityFeed());
    ui->settle();
    frames.idle(*ui);
    auto& im = ui::detail::HostAccess::impl(ui->host());
    im.rebuildsChangedComponentsAlone = !fromRoot;
    const std::uint64_t movesBefore = im.rowsRewindowed;
    scrollSteps(state, *ui, frames, {30, 1}, app);
    state.counters["window_moves"] = double(im.rowsRewindowed - movesBefore) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetLabel(labelOf(mode, scale, size) + (fromRoot ? " from the root" : ""));
}
BENCHMARK(BM_FeedScrollInApp)
    ->ArgNames({"mode", "scale", "from_root", "size"})
    ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, {0}, kBothSizes})
    ->ArgsProduct({{int(Mode::window)}, {1}, {1}, kBothSizes})
    ->ArgsProduct({{int(Mode::fixedText)}, {1}, {0, 1}, kBothSizes})
    ->Unit(benchmark::kMillisecond);

void BM_ChatScroll(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const Size size = sizeOf(state, 2);
    AppHarness app;
    answerChat(app, 500);
    app.navigationPath->push(Route::chat("c1"));
    Frames frames(mode, scale);
    auto ui = app.showInStack(chatStack(size), size);
    frames.attach(ui->host());
    ui->settle();
    frames.idle(*ui);
    // It opens at the newest message: up, then back down.
    scrollSteps(state, *ui, frames, {10, -1}, app);
    label(state, mode, scale, size);
}
BENCHMARK(BM_ChatScroll)
    ->ArgNames({"mode", "scale", "size"})
    ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{int(Mode::fixedText)}, {1}, kBothSizes})
    ->Unit(benchmark::kMillisecond);

// The same thread scrolled up from its newest message into rows never laid
// out, a step at a time: each step builds, shapes and measures the rows
// coming into view (BM_ChatScroll, over rows already measured, is its
// baseline). Every 120 steps the thread opens anew, untimed, every text new
// to the measurer again; `slowest` is the longest step of the run.
void BM_ChatScrollFar(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const Size size = sizeOf(state, 2);
    Frames frames(mode, scale);
    std::unique_ptr<AppHarness> app;
    std::unique_ptr<ScreenDriver> ui;
    int steps = 0;
    auto open = [&] {
        ui.reset();
        app.reset();
        app = std::make_unique<AppHarness>();
        measurer()->clearCache();
        frames.painter.repaintAll();
        frames.renderer.clearCache();
        answerChat(*app, 500);
        app->navigationPath->push(Route::chat("c1"));
        ui = app->showInStack(chatStack(size), size);
        frames.attach(ui->host());
        ui->settle();
        frames.idle(*ui);
        for (int i = 0; i < 4; ++i) frames.frame(ui->host());
        steps = 0;
    };
    open();
    label(state, mode, scale, size);
    Scroller up{1 << 30, -1};
    auto step = [&] {
        up.step(ui->host());
        app->runtime.runUntilIdle();
        frames.frame(ui->host());
    };
    if (mode == Mode::barePaint) {
        step();
        return paintBare(state, ui->host(), scale);
    }
    double slowest = 0;
    std::uint64_t shaped = 0, passes = 0;
    for (auto _ : state) {
        if (++steps > 120) {
            state.PauseTiming();
            open();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t before = measurer()->layoutsMade();
        const std::uint64_t passesBefore = ui::detail::HostAccess::impl(ui->host()).layoutPass;
        step();
        shaped += measurer()->layoutsMade() - before;
        passes += ui::detail::HostAccess::impl(ui->host()).layoutPass - passesBefore;
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest"] = slowest;
    state.counters["shaped"] = double(shaped) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["passes"] = double(passes) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_ChatScrollFar)
    ->ArgNames({"mode", "scale", "size"})
    ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{int(Mode::fixedText)}, {1}, kBothSizes})
    ->Unit(benchmark::kMillisecond);

// The same thread in the Assistant's chat pane, on its sheet over the
// screen.
void BM_PaneChatScroll(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const Size size = sizeOf(state, 2);
    AppHarness app;
    answerChat(app, 500);
    Frames frames(mode, scale);
    app.server->onData("GET", "/api/chat/unread-count", R"({"count":0})");
    app.server->onData("GET", "/api/chat/conversations", R"({"conversations":[{"id":"c1","other_user":{"display_name":"Hector"}}]})");
    auto ui = app.show(AssistantFAB(), size);
    frames.attach(ui->host());
    ui->settle();
    app.services->assistantController->open();
    ui->settle();
    app.services->assistantController->openThread("c1", "Hector");
    ui->settle();
    for (int i = 0; i < 3; ++i) {
        app.runtime.advance(1s);
        ui->settle();
    }
    frames.idle(*ui);
    scrollSteps(state, *ui, frames, {10, -1}, app);
    label(state, mode, scale, size);
}
BENCHMARK(BM_PaneChatScroll)
    ->ArgNames({"mode", "scale", "size"})
    ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{int(Mode::fixedText)}, {1}, kBothSizes})
    ->Unit(benchmark::kMillisecond);

// ---- a drawer's transition -----------------------------------------------------------------

// One frame of the signed-in shell while a drawer slides: the left drawer
// opens over Home, its Community Feed link pushes the feed as the drawer
// slides away, it opens again over the feed and closes back to Home. Each
// slide's first frame (with the new screen's first render) is not timed;
// the animation frames that follow are, laid out and painted.
void BM_DrawerTransitionFrame(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const Size size = sizeOf(state, 2);
    const RecordedAnswers* root = rootAnswers(size);
    const RecordedAnswers* feed = answersFor(Route::communityFeed(), false, size);
    if (!root || !feed) return state.SkipWithError("no sample data");
    AppHarness app;
    app.signIn();
    root->replay(*app.server);
    feed->replay(*app.server);
    Frames frames(mode, scale);
    auto ui = app.show(RootView(), size);
    frames.attach(ui->host());
    ui->settle();
    frames.idle(*ui);
    ui->setAnimationsEnabled(true);
    ViewHost& host = ui->host();
    int slides = 0;
    auto slide = [&] {
        auto& drawers = *app.drawerController;
        switch (slides++ % 4) {
        case 0:
        case 2: withAnimation(Animation::easeInOut(TundoRootDrawerHost::slideDuration), [&] { drawers.toggleLeft(); }); break;
        case 1:
            drawers.close();
            app.navigationPath->popToRoot();
            app.navigationPath->push(Route::communityFeed());
            break;
        case 3:
            drawers.close();
            app.navigationPath->popToRoot();
            break;
        }
        ui->settle();
        frames.frame(host);
    };
    auto frame = [&] {
        app.runtime.advance(std::chrono::microseconds(16667));
        frames.frame(host);
    };
    label(state, mode, scale, size);
    if (mode == Mode::barePaint) {
        slide();
        for (int i = 0; i < 4; ++i) frame();
        return paintBare(state, host, scale);
    }
    const std::uint64_t shapedBefore = measurer()->layoutsMade();
    for (auto _ : state) {
        if (!host.isAnimating()) {
            state.PauseTiming();
            slide();
            state.ResumeTiming();
        }
        frame();
    }
    countShaped(state, shapedBefore);
    state.counters["slides"] = slides;
    state.counters["frames_per_slide"] = double(state.iterations()) / std::max(1, slides);
}
BENCHMARK(BM_DrawerTransitionFrame)
    ->ArgNames({"mode", "scale", "size"})
    ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{int(Mode::fixedText)}, {1}, kBothSizes})
    ->Unit(benchmark::kMillisecond);

// ---- an opening on a deep stack ----------------------------------------------------------

// Opening a screen over those opened before it, as tundo:// links push each
// over the last (`depth` 1: over Home alone; 20: over 19 others), at the
// desktop's size: from the push to the pixels of its frame, its answers
// come. The stack is cut back (untimed) between openings.
void BM_DeepOpening(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const int depth = int(state.range(0));
    const double scale = double(state.range(1));
    const Size size = kSizes[1];
    // The screens the window's links open (bench/StartupBench.cpp).
    const std::vector<Route> below{Route::wallet(),  Route::tasks(0, std::nullopt), Route::earnings(),
                                   Route::profile(), Route::reviews(),              Route::badges(),
                                   Route::settings(), Route::conversations(),       Route::supportTickets()};
    const Route opened = Route::subscription();
    const RecordedAnswers* root = rootAnswers(size);
    if (!root) return state.SkipWithError("no sample data");
    AppHarness app;
    app.signIn();
    root->replay(*app.server);
    for (const Route& route : below) {
        const RecordedAnswers* answers = answersFor(route, false, size);
        if (!answers) return state.SkipWithError("no sample data");
        answers->replay(*app.server);
    }
    const RecordedAnswers* answers = answersFor(opened, false, size);
    if (!answers) return state.SkipWithError("no sample data");
    answers->replay(*app.server);
    Frames frames(Mode::window, scale);
    auto ui = app.show(RootView(), size);
    frames.attach(ui->host());
    ui->settle();
    frames.idle(*ui);
    ViewHost& host = ui->host();
    // A function of its own, for a profile of the openings alone.
    auto open = [&](const Route& route) __attribute__((noinline)) {
        app.navigationPath->push(route);
        ui->settle();
        frames.frame(host);
    };
    for (int i = 1; i < depth; ++i) {
        open(below[std::size_t(i) % below.size()]);
        frames.idle(*ui);
    }
    const std::vector<Route> path = *app.navigationPath->path;
    std::uint64_t renders = 0;
    for (auto _ : state) {
        const std::uint64_t before = host.renderCount();
        open(opened);
        renders += host.renderCount() - before;
        state.PauseTiming();
        app.navigationPath->path = path;
        ui->settle();
        frames.frame(host);
        frames.idle(*ui);
        state.ResumeTiming();
    }
    state.counters["renders"] = double(renders) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    label(state, Mode::window, scale, size);
}
BENCHMARK(BM_DeepOpening)->ArgNames({"depth", "scale"})->ArgsProduct({{1, 20}, {1, 2}})->Unit(benchmark::kMillisecond);

// The thread of 400 messages opened in the whole app over Home, as the
// window's link opens it (the push rendered from the root, the messages'
// answer, the passes that place the thread at its end), from the push to
// the pixels of its frame, the thread's texts new to the measurer (each
// opening's messages are others) and the rest of the window's known. Back
// to Home (untimed) between openings.
void BM_ChatOpenInApp(benchmark::State& state) {
    LocaleScope locale{"en_US", "UTC"};
    const double scale = double(state.range(0));
    const Size size = kSizes[1];
    const RecordedAnswers* root = rootAnswers(size);
    if (!root) return state.SkipWithError("no sample data");
    Harness harness;
    AppHarness& app = harness.app;
    app.signIn();
    root->replay(*app.server);
    app.server->onData("POST", "/api/chat/conversations/c1/mark-read", "{}");
    Frames frames(Mode::window, scale);
    auto ui = app.show(RootView(), size);
    frames.attach(ui->host());
    settle(state, harness, *ui, frames);
    const std::vector<Route> path = *app.navigationPath->path;
    const std::uint64_t shapedBefore = measurer()->layoutsMade();
    std::uint64_t renders = 0;
    double longest = 0;
    // A function of its own, for a profile of the openings alone.
    auto open = [&]() __attribute__((noinline)) {
        app.navigationPath->push(Route::chat("c1"));
        settle(state, harness, *ui, frames);
    };
    static int round = 0;  // across runs: the measurer is the program's
    for (auto _ : state) {
        state.PauseTiming();
        app.server->onData("GET", "/api/chat/conversations/c1/messages", chatThread(400, " #" + std::to_string(++round)));
        const std::uint64_t before = ui->host().renderCount();
        harness.timed = true;
        harness.longestFrame = 0;
        state.ResumeTiming();
        open();
        state.PauseTiming();
        harness.timed = false;
        renders += ui->host().renderCount() - before - std::exchange(harness.idleRenders, 0);
        longest += harness.longestFrame;
        app.navigationPath->path = path;
        settle(state, harness, *ui, frames);
        state.ResumeTiming();
    }
    countShaped(state, shapedBefore);
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["renders"] = double(renders) / iterations;
    state.counters["longest_ms"] = longest / iterations;
    // The idle turns after each opening (not in its time), as a first render's.
    state.counters["idle_ms"] = harness.idleMs / iterations;
    state.counters["idle_passes"] = double(harness.idlePasses) / iterations;
    label(state, Mode::window, scale, size);
}
BENCHMARK(BM_ChatOpenInApp)->ArgNames({"scale"})->Arg(1)->Arg(2)->MinWarmUpTime(0.2)->Unit(benchmark::kMillisecond);

// ---- first renders -----------------------------------------------------------------------

// The first render of a screen with its sample data: from an empty host to
// the screen's pixels, every text new to the measurer (pictures fetched and
// decoded beside it, untimed, then shown). With `wholeMasks`, shadows and
// outlines are kept as masks as large as their shapes (the baseline of
// keeping their rings alone). mask_kB: the bytes of the masks kept.
void BM_FirstRender(benchmark::State& state, Route route, bool helper, bool wholeMasks) {
    LocaleScope locale{"en_US", "UTC"};
    const Mode mode = modeOf(state, 0);
    const double scale = double(state.range(1));
    const Size size = sizeOf(state, 2);
    const RecordedAnswers* answers = answersFor(route, helper, size);
    if (!answers) return state.SkipWithError("no sample data");
    Frames frames(mode, scale);
    frames.renderer.setKeepsWholeMasks(wholeMasks);
    auto prepare = [&] {
        measurer()->clearCache();
        frames.painter.repaintAll();
        frames.renderer.clearCache();
        auto harness = std::make_unique<Harness>();
        harness->app.signIn();
        answers->replay(*harness->app.server);
        return harness;
    };
    auto open = [&](Harness& harness) {
        auto ui = harness.app.showInStack(screenAt(route, size), size);
        frames.attach(ui->host());
        settle(state, harness, *ui, frames);
        return ui;
    };
    label(state, mode, scale, size);
    timeOpenings(state, frames, mode, prepare, open);
    state.counters["mask_kB"] = double(frames.renderer.keptMaskBytes()) / 1024;
}

// The bare paint of a screen's first-render draw list at the desktop's
// size, in `bands` bands at once (1: on one thread alone, the baseline).
void BM_PaintInBands(benchmark::State& state, Route route, bool helper) {
    LocaleScope locale{"en_US", "UTC"};
    const int bands = int(state.range(0));
    const double scale = double(state.range(1));
    const Size size = kSizes[1];
    const RecordedAnswers* answers = answersFor(route, helper, size);
    if (!answers) return state.SkipWithError("no sample data");
    Frames frames(Mode::barePaint, scale);
    // The screen is settled on one thread: the paint threads paint only
    // what is timed (so a profile of them holds nothing else).
    frames.renderer.setPaintBands(1);
    measurer()->clearCache();
    auto harness = std::make_unique<Harness>();
    harness->app.signIn();
    answers->replay(*harness->app.server);
    auto ui = harness->app.showInStack(screenAt(route, size), size);
    frames.attach(ui->host());
    settle(state, *harness, *ui, frames);
    const auto commands = ui->host().drawList();
    const Color background = ui->host().backgroundColor();
    for (auto _ : state) barePaint(commands, size, scale, background, bands);
    state.counters["commands"] = double(commands.size());
    state.SetLabel(std::to_string(bands) + " bands @" + std::to_string(int(scale)) + "x " + sizeName(size));
}

// Home and every screen of either drawer (the right one's for a helper).
void registerFirstRenders() {
    for (const auto& [route, helper] : homeAndDrawerRoutes())
        benchmark::RegisterBenchmark(("BM_FirstRender/" + std::string(caseName(route.kind()))).c_str(), BM_FirstRender, route, helper, false)
            ->ArgNames({"mode", "scale", "size"})
            ->ArgsProduct({{int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
            ->ArgsProduct({{int(Mode::fixedText)}, {1}, kBothSizes})
            ->MinWarmUpTime(0.1)
            ->Unit(benchmark::kMillisecond);
    for (const auto& [route, helper] : homeAndDrawerRoutes())
        benchmark::RegisterBenchmark(("BM_FirstRenderWholeMasks/" + std::string(caseName(route.kind()))).c_str(), BM_FirstRender, route, helper, true)
            ->ArgNames({"mode", "scale", "size"})
            ->ArgsProduct({{int(Mode::window)}, {1, 2}, {1}})
            ->MinWarmUpTime(0.1)
            ->Unit(benchmark::kMillisecond);
    for (const auto& [route, helper] : homeAndDrawerRoutes())
        benchmark::RegisterBenchmark(("BM_PaintInBands/" + std::string(caseName(route.kind()))).c_str(), BM_PaintInBands, route, helper)
            ->ArgNames({"bands", "scale"})
            ->ArgsProduct({{1, 2, 3, 4}, {1, 2}})
            ->MinWarmUpTime(0.1)
            ->Unit(benchmark::kMillisecond);
}

// ---- a row change in a long list ---------------------------------------------------------

struct Row;
std::vector<Row*>& rowInstances() {
    static std::vector<Row*> rows;
    return rows;
}

struct Row : Component {
    int index;
    State<bool> starred{false};
    explicit Row(int i) : index(i) {}
    View body() override {
        auto& rows = rowInstances();
        if (std::size_t(index) < rows.size()) rows[std::size_t(index)] = this;
        return HStack({SystemImage(*starred ? "star.fill" : "star"),
                       VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                              {Text("Helper " + std::to_string(index)).font(Font::subheadline).bold(),
                               Text("Plumbing, electrical and general repairs, job " + std::to_string(index))
                                   .font(Font::caption)
                                   .lineLimit(2)}),
                       Spacer(), Button("Star", [this] { starred = !*starred; }).buttonStyle(ButtonStyle::bordered)})
            .padding(12)
            .background(Color::white, RoundedRectangle(16));
    }
};

struct ListScreen : Component {
    int rows;
    explicit ListScreen(int n) : rows(n) {}
    View body() override {
        return NavigationStack(ScrollView(LazyVStack({.spacing = 10}, {ForEach(rows, [](int i) { return View(Row(i)); })}))
                                   .navigationTitle(L("bench.title", "Helpers")));
    }
};

// Row 3 of a lazy list of n rows changes its state: the frame that follows.
void BM_ListRowChange(benchmark::State& state) {
    VirtualRuntime rt;
    const int n = int(state.range(0));
    const Mode mode = modeOf(state, 1);
    const double scale = double(state.range(2));
    const Size size = sizeOf(state, 3);
    rowInstances().assign(std::size_t(n), nullptr);
    ViewHost host(ListScreen(n), size);
    Frames frames(mode, scale);
    frames.attach(host);
    for (int i = 0; i < 4; ++i) frames.frame(host);
    frames.idle(host);
    Row* row = rowInstances()[3];
    if (!row) return state.SkipWithError("row 3 was never built");
    label(state, mode, scale, size);
    auto change = [&] {
        row->starred = !*row->starred;
        host.render();
        frames.paint(host);
    };
    if (mode == Mode::barePaint) {
        change();
        return paintBare(state, host, scale);
    }
    const std::uint64_t shapedBefore = measurer()->layoutsMade();
    for (auto _ : state) change();
    countShaped(state, shapedBefore);
}
BENCHMARK(BM_ListRowChange)
    ->ArgNames({"rows", "mode", "scale", "size"})
    ->ArgsProduct({{10, 1000}, {int(Mode::window), int(Mode::barePaint)}, {1, 2}, kBothSizes})
    ->ArgsProduct({{10, 1000}, {int(Mode::fixedText)}, {1}, kBothSizes})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerFirstRenders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sample().reset();
    return 0;
}
