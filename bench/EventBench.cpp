/*
 * Times one Invoke of an event with 10 or 1,000 subscribers, each adding the passed value to the
 * same sum.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Event.h"

static void BM_StaticEventInvoke(benchmark::State& state) {
    engine::Event<int> e;
    std::vector<engine::Subscription> subs;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) subs.push_back(e.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        e.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StaticEventInvoke)->Arg(10)->Arg(1000);
