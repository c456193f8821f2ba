#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::World;

class Idle : public Behaviour {
public:
    void Update() override {}
};

// Scene objects as the floor has them: roots carrying a behaviour, every
// fourth object a child of the one before.
void BuildBusyScene(int objects) {
    GameObject* last = nullptr;
    for (int i = 0; i < objects; ++i) {
        GameObject* go = World::Get().CreateGameObject("Tile", i % 4 == 3 ? last->transform() : nullptr);
        go->AddComponent<Idle>();
        last = go;
    }
}

// Unloading a scene of N objects: every behaviour gets OnDisable and OnDestroy
// and every object is freed.
void BM_SceneUnload(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World::Reset();
    World::Get().RegisterScene("Busy", [objects] { BuildBusyScene(objects); });
    World::Get().RegisterScene("Empty", [] {});
    for (auto _ : state) {
        state.PauseTiming();
        World::Get().LoadSceneNow("Busy");
        state.ResumeTiming();
        World::Get().LoadSceneNow("Empty");
    }
    state.SetItemsProcessed(state.iterations() * objects);
    World::Reset();
}
BENCHMARK(BM_SceneUnload)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// One frame over live behaviours whose updates do nothing: the cost of the
// frame loop's walks themselves.
void BM_FrameWalk(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    World::Reset();
    for (int i = 0; i < behaviours; ++i) World::Get().CreateGameObject("Idle")->AddComponent<Idle>();
    World::Get().Step(1.0f / 64.0f);  // Start them all
    for (auto _ : state) World::Get().Step(1.0f / 64.0f);
    state.SetItemsProcessed(state.iterations() * behaviours);
    World::Reset();
}
BENCHMARK(BM_FrameWalk)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
