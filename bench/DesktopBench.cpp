// Cost of a desktop frame: laying a list screen out with real font metrics,
// painting its draw list at one and two pixels per point, and measuring a
// wrapped text (asked again, and new).

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/UI.h"

#include <benchmark/benchmark.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;

namespace {

std::shared_ptr<PangoTextMeasurer> measurer() {
    static auto m = std::make_shared<PangoTextMeasurer>();
    return m;
}

View listScreen() {
    std::vector<View> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(HStack({SystemImage("star"),
                               VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                      {Text("Helper " + std::to_string(i)).font(Font::subheadline).bold(),
                                       Text("Plumbing, electrical and general repairs around the house").font(Font::caption).lineLimit(2)}),
                               Spacer(), Button("Book", [] {}).buttonStyle(ButtonStyle::borderedProminent)})
                           .padding(12)
                           .background(Color::whiteLevel(0.95), RoundedRectangle(16)));
    return NavigationStack(ScrollView(VStack({.spacing = 10}, rows)).navigationTitle(L("bench.title", "Helpers")));
}

void BM_LayoutWithPango(benchmark::State& state) {
    VirtualRuntime rt;
    ViewHost host(listScreen());
    host.setTextMeasurer(measurer());
    host.render();
    for (auto _ : state) {
        host.invalidate();
        host.render();
    }
}
BENCHMARK(BM_LayoutWithPango)->Unit(benchmark::kMillisecond);

void BM_PaintFrame(benchmark::State& state) {
    VirtualRuntime rt;
    ViewHost host(listScreen());
    host.setTextMeasurer(measurer());
    host.render();
    auto commands = host.drawList();
    double scale = double(state.range(0));
    Canvas canvas(int(390 * scale), int(844 * scale));
    Renderer renderer(measurer());
    for (auto _ : state) renderer.paint(commands, canvas, scale);
    state.counters["commands"] = double(commands.size());
}
BENCHMARK(BM_PaintFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MeasureWrappedText(benchmark::State& state) {
    auto m = measurer();
    const std::string text = "Helpers nearby can mow the lawn, walk the dog and fix the fence on Saturday morning";
    for (auto _ : state) benchmark::DoNotOptimize(m->measure(text, Font::body, 200.0, 3));
}
BENCHMARK(BM_MeasureWrappedText);

// A text not measured before: shaping and line breaking every time.
void BM_MeasureNewText(benchmark::State& state) {
    PangoTextMeasurer m;
    std::uint64_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.measure("Helpers nearby can mow the lawn and fix the fence " + std::to_string(n++), Font::body, 200.0, 3));
}
BENCHMARK(BM_MeasureNewText);

// A new text offered no room (a stack asking how narrow it gets), with no
// line limit or one line, beside the same laid out by Pango at its
// narrowest room, one unit: a letter to a line either way.
void BM_MeasureNewTextWithNoRoom(benchmark::State& state) {
    PangoTextMeasurer m;
    const double room = state.range(0) ? 1.0 / 1024 : 0.0;
    const std::optional<int> limit = state.range(1) ? std::optional<int>(int(state.range(1))) : std::nullopt;
    std::uint64_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.measure("$35 USD/hr, max $175 USD " + std::to_string(n++), Font::caption, room, limit));
}
BENCHMARK(BM_MeasureNewTextWithNoRoom)->ArgNames({"one_unit", "lines"})->ArgsProduct({{0, 1}, {0, 1}});

// The first text in a font size not used before (Pango makes the font and
// its metrics), and the same once the size was prepared (untimed), as the
// window prepares the type scale's sizes while it has nothing to do.
void BM_MeasureInANewFontSize(benchmark::State& state) {
    PangoTextMeasurer m;
    const bool prepared = state.range(0) != 0;
    std::uint64_t n = 0;
    for (auto _ : state) {
        Font font = Font::system(8 + 0.01 * double(n % 4000), FontWeight(int(n / 4000) % 9));
        if (prepared) {
            state.PauseTiming();
            m.prepareFont(font);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(m.measure("Helpers nearby can mow the lawn and fix the fence " + std::to_string(n++), font, 200.0, 3));
    }
}
BENCHMARK(BM_MeasureInANewFontSize)->ArgName("prepared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

// A card's shadow painted for the first time (the card a little taller each
// time, so nothing kept fits it), beside the same shadow painted again and
// the card without one.
void BM_PaintNewShadow(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    const int shadow = int(state.range(1));  // none, new, again
    const Rect card = large ? Rect{16, 90, 358, 240} : Rect{30, 500, 52, 36};
    Canvas canvas(390, 844);
    Renderer renderer(measurer());
    DrawCommand c;
    c.kind = DrawCommand::Kind::fill;
    c.shape = RoundedRectangle(large ? 16 : 6);
    c.style = Color::white;
    if (shadow > 0) c.shadow = Shadow{Color::black.opacity(0.06), 6, 0, 2};
    int step = 0;
    for (auto _ : state) {
        c.rect = card;
        if (shadow != 2) c.rect.height += double(++step % 4000) / 16;
        renderer.paint({c}, canvas, 1);
    }
}
BENCHMARK(BM_PaintNewShadow)->ArgNames({"large", "shadow"})->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
