/*
 * Measures raising an event channel without an argument, raising one that carries an int, and
 * picking from a weighted list. Both raise benchmarks put N listeners into the world, wire them to
 * one channel and time only the raise. The listeners hold raw pointers to the channel and
 * references to a local counter, so the world is reset before those locals go.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/IntEvent.h"
#include "game/Events/IntGameEventListener.h"
#include "game/Misc/Utility.h"

namespace {

// A raise over N listeners placed in a scene, as the game wires them.
void BM_ChannelRaise(benchmark::State& state) {
    auto channel = engine::AssetRegistry::CreateFresh<game::GameEvent>();
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i)
        engine::World::Get().Instantiate(engine::Template{"Listener", [&](engine::GameObject& go) {
            auto* l = go.AddComponent<game::GameEventListener>();
            l->Event = channel.get();
            l->Response = [&calls] { ++calls; };
        }});
    for (auto _ : state) {
        channel->Raise();
        benchmark::DoNotOptimize(calls);
    }
    // One item is one listener reached: 500 iterations over 1000 listeners count as 500,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::World::Reset();
}
BENCHMARK(BM_ChannelRaise)->Arg(10)->Arg(1000);

void BM_IntChannelRaise(benchmark::State& state) {
    auto channel = engine::AssetRegistry::CreateFresh<game::IntEvent>();
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        engine::World::Get().Instantiate(engine::Template{"Listener", [&](engine::GameObject& go) {
            auto* l = go.AddComponent<game::IntGameEventListener>();
            l->Event = channel.get();
            l->Response = [&sum](int v) { sum += v; };
        }});
    for (auto _ : state) {
        channel->Raise(3);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::World::Reset();
}
BENCHMARK(BM_IntChannelRaise)->Arg(10)->Arg(1000);

// The picker reads both fields through the lambdas passed to it, so it needs no knowledge of this
// type.
struct Weighted {
    int weight;
    int id;
};

void BM_WeightedChoice(benchmark::State& state) {
    std::vector<Weighted> entries;
    // 7919 leaves 2 modulo 13, so the weights run 0, 2, 4 up to 12, then 1, 3 up to 11, and
    // repeat; every 13th entry weighs 0.
    for (int i = 0; i < state.range(0); ++i) entries.push_back({(i * 7919) % 13, i});
    // The fixed seed gives each run the same draws; the Reset at the end drops it for later
    // benchmarks.
    engine::Random::InitState(42);
    auto weight = [](const Weighted& w) { return w.weight; };
    auto obj = [](const Weighted& w) { return w.id; };
    for (auto _ : state) benchmark::DoNotOptimize(game::Utility<Weighted, int>::GetRandomWeightedObj(entries, weight, obj));
    engine::Random::Reset();
}
BENCHMARK(BM_WeightedChoice)->Arg(1000);

}  // namespace
