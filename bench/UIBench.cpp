// Cost of rendering screens: a full render (rebuild, life cycle, layout) of
// a list screen, and the draw list of its laid-out tree.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/ViewHost.h"

#include <benchmark/benchmark.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;

namespace {

struct Row : Component {
    int index;
    State<bool> starred{false};
    explicit Row(int i) : index(i) {}
    View body() override {
        return HStack({SystemImage(*starred ? "star.fill" : "star"),
                       VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                              {Text(L("bench.row.title", "Helper %lld", index)).font(Font::subheadline).bold(),
                               Text("Plumbing, electrical and general repairs").font(Font::caption).lineLimit(2)}),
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

void BM_RenderListScreen(benchmark::State& state) {
    VirtualRuntime rt;
    ViewHost host(ListScreen(int(state.range(0))));
    host.render();
    for (auto _ : state) {
        host.invalidate();
        host.render();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderListScreen)->Arg(25)->Arg(200);

void BM_DrawList(benchmark::State& state) {
    VirtualRuntime rt;
    ViewHost host(ListScreen(200));
    host.render();
    for (auto _ : state) benchmark::DoNotOptimize(host.drawList());
}
BENCHMARK(BM_DrawList);

} // namespace
