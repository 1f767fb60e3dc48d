#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"

#include <benchmark/benchmark.h>

using namespace tundo::platform;

namespace {
Task<int> leaf(int v) { co_return v; }
Task<int> chain(int depth) {
    if (depth == 0) co_return co_await leaf(0);
    co_return 1 + co_await chain(depth - 1);
}
} // namespace

// Cost of one await of a ready child: frame allocation plus symmetric transfer.
static void BM_AwaitChain(benchmark::State& state) {
    VirtualRuntime rt;
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(runBlocking(chain(depth)));
    state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(BM_AwaitChain)->Arg(1000);

// Spawning onto the main loop and running to the end.
static void BM_SpawnAndRun(benchmark::State& state) {
    VirtualRuntime rt;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) (void)spawn([]() -> Task<void> { co_await leaf(1); });
        rt.runUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SpawnAndRun);
