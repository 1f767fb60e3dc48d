// What a screen's first frame pays for fonts new to the process: Home and
// the drawers' screens (the stand-in server's sample data, recorded once at
// start and replayed, its pictures left out) laid out with the Pango measurer and painted into a
// Cairo canvas at the desktop window's first size, at one and two pixels per
// point, from an empty host to the frame's pixels. Each iteration of
// `fonts:1` (new) has a measurer of its own (a new font map: every font is
// made and matched by fontconfig as in a new process), `fonts:2` (type
// scale) the same with the type scale's fonts and their fallbacks prepared
// untimed (as the window prepares them while idle, the fallbacks once data
// is on its way), beside `fonts:0` (made), the same with
// the fonts made in an earlier iteration (the texts and answers
// forgotten), in the same run.
//
//   FontsBench --benchmark_filter='Wallet|Home' --benchmark_repetitions=3
//
// A text that shrinks to fit beside it: fitted in widths that each give
// another size, in a new measurer and in one that fitted it before.

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/ViewHost.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Tundo/App/RootView.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/RouteDispatcher.h"
#include "Tundo/Shell/TundoRootDrawerHost.h"
#include "bench/SampleAnswers.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::testing;

namespace {

// The desktop window's size FrameBench measures.
constexpr Size kDesktop{1280, 800};

// The measurer whose fonts were made in earlier iterations.
std::shared_ptr<PangoTextMeasurer> madeFonts() {
    static auto m = std::make_shared<PangoTextMeasurer>();
    return m;
}

View screenAt(const Route& route) {
    return tundoReadableContentWidth(RouteDispatcher::view(route), horizontalSizeClassForWidth(kDesktop.width));
}

// The sample's answers for a route's screen, for the poster or the helper.
const RecordedAnswers* answersFor(const Route& route, bool helper) {
    static std::unique_ptr<SampleAnswers> sample;
    static std::map<std::string, RecordedAnswers> recorded;
    static std::string signedIn;
    const std::string name = std::string(caseName(route.kind())) + (helper ? "/helper" : "/poster");
    if (auto it = recorded.find(name); it != recorded.end()) return &it->second;
    try {
        if (!sample) sample = std::make_unique<SampleAnswers>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no stand-in server: %s\n", e.what());
        return nullptr;
    }
    const std::string account = helper ? "hector@tundo.test" : "paula@tundo.test";
    if (signedIn != account) sample->signIn(account, helper ? "helper-pass-1" : "poster-pass-1");
    signedIn = account;
    LocaleScope locale{"en_US", "UTC"};
    auto answers = sample->record([&](AppHarness& app) {
        auto ui = app.showInStack(screenAt(route), kDesktop);
        ui->host().environment<HorizontalSizeClassKey>(horizontalSizeClassForWidth(kDesktop.width));
        ui->settle();
    });
    // Pictures are left out (the app decodes them beside the window's
    // thread): what is timed is the text, its fonts and the painting.
    std::erase_if(answers.answers, [](const auto& answer) {
        const std::string& body = answer.second.body;
        const std::size_t first = body.find_first_not_of(" \t\r\n");
        return first != std::string::npos && body[first] != '{' && body[first] != '[';
    });
    return &recorded.emplace(name, std::move(answers)).first->second;
}

// From an empty host to the pixels of the screen settled with its data
// (each turn's render painted, as the window paints it).
void BM_FirstFrame(benchmark::State& state, Route route, bool helper) {
    LocaleScope locale{"en_US", "UTC"};
    const int fonts = int(state.range(0));
    const double scale = double(state.range(1));
    const RecordedAnswers* answers = answersFor(route, helper);
    if (!answers) return state.SkipWithError("no sample data");
    Canvas canvas(int(std::lround(kDesktop.width * scale)), int(std::lround(kDesktop.height * scale)));
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<PangoTextMeasurer> text = fonts ? std::make_shared<PangoTextMeasurer>() : madeFonts();
        if (fonts == 2)
            for (const Font& font : PangoTextMeasurer::typeScaleFonts()) {
                text->prepareFont(font);
                text->prepareFallbackFonts(font);
            }
        text->clearCache();
        Renderer renderer(text);
        auto app = std::make_unique<AppHarness>();
        app->signIn();
        answers->replay(*app->server);
        state.ResumeTiming();
        auto ui = app->showInStack(screenAt(route), kDesktop);
        ui->host().setTextMeasurer(text);
        ui->host().environment<HorizontalSizeClassKey>(horizontalSizeClassForWidth(kDesktop.width));
        ui->settle();
        renderer.paint(ui->host().drawList(), canvas, scale, ui->host().backgroundColor());
        benchmark::DoNotOptimize(canvas.data());
        state.PauseTiming();
        ui.reset();
        app.reset();
        state.ResumeTiming();
    }
    const char* const names[] = {"fonts made", "new fonts", "type scale prepared"};
    state.SetLabel(std::string(names[fonts]) + " @" + std::to_string(int(scale)) + "x desktop");
}

void registerFirstFrames() {
    for (const auto& [route, helper] : homeAndDrawerRoutes())
        benchmark::RegisterBenchmark(("BM_FirstFrame/" + std::string(caseName(route.kind()))).c_str(), BM_FirstFrame, route, helper)
            ->ArgNames({"fonts", "scale"})
            ->ArgsProduct({{1, 2, 0}, {1, 2}})
            ->Unit(benchmark::kMillisecond);
}

const bool registered = (registerFirstFrames(), true);

// A balance that shrinks to fit, in 24 widths that each give it another
// size: fitted in a new measurer, beside one that fitted it before.
void BM_ShrinkToFit(benchmark::State& state) {
    const bool newFonts = state.range(0) != 0;
    ui::detail::Env env;
    env.font = Font::title.bold();
    env.lineLimit = 1;
    env.minimumScaleFactor = 0.5;
    const std::string balance = "$12,345.67 USD";
    const double natural = madeFonts()->measure(balance, env.font, std::nullopt, 1).size.width;
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<PangoTextMeasurer> text = newFonts ? std::make_shared<PangoTextMeasurer>() : madeFonts();
        text->clearCache();
        state.ResumeTiming();
        for (int i = 0; i < 24; ++i)
            benchmark::DoNotOptimize(ui::detail::fitText(*text, balance, env, natural * (0.97 - 0.02 * i)));
    }
    state.SetLabel(newFonts ? "new fonts" : "fonts made");
}
BENCHMARK(BM_ShrinkToFit)->ArgName("fonts")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
