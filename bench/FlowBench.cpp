// The scene flow's costs: one floor to the next, the camp to the cave, and
// what two hundred floors leave behind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Generation/FloorBuilder.h"
#include "game/Generation/WallSetter.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/Torch.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Saving/GameData.h"
#include "game/Scenes/GameScenes.h"
#include "game/UI/Transition.h"

using namespace engine;
using namespace game;

namespace {

// 1/64 s is 0.015625, which a float holds exactly, so the step itself carries no rounding error as
// 1/60 would.
constexpr float kFrame = 1.0f / 64.0f;

// The game's content, scenes and a fresh data folder, with every transition
// length 0 so only the work is measured.
struct FlowWorld {
    std::string dataDir;
    // Counted up by the listener that EnterCave creates; NextFloor compares it with an earlier
    // reading to notice that a new floor is done.
    int finishes = 0;

    // The data folder is chosen and exported before prefs, world and assets are reset and the
    // content is loaded, so whatever looks the folder up from then on finds the fresh one.
    FlowWorld() {
        Log::Reset(false);
        char dir[] = "/tmp/quelmire-flow-bench-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so dir has to be a writable array.
        // It returns null on failure, and then the fixed path is used.
        dataDir = ::mkdtemp(dir) ? dir : "/tmp/quelmire-flow-bench";
        ::setenv("QUELMIRE_DATA_DIR", dataDir.c_str(), 1);
        Prefs::Reset();
        World::Reset();
        AssetRegistry::Reset();
        ResetAllStatics();
        Application::Reset();
        ContentErrors errors;
        // Load errors are printed and the run goes on; a cave that then never starts makes the
        // floor benchmarks skip with an error.
        if (!AssetRegistry::Get().LoadDirectory(QUELMIRE_CONTENT_DIR, errors)) std::fprintf(stderr, "%s\n", errors.ToString().c_str());
        RegisterGameScenes();
        World::Get().asyncLoadFrames = 1;
        // The desktop game keeps no log of its audio calls (the sound device
        // turns it off); only tests read it.
        AudioEngine::Recorder().enabled = false;
    }
    ~FlowWorld() {
        // Waited for first: the lookup needs the registry still filled, and a save in progress
        // must not overlap with the folder's removal below.
        if (auto* data = AssetRegistry::Get().Find<GameData>("GameData")) data->WaitForWriter();
        World::Reset();
        AssetRegistry::Reset();
        ResetAllStatics();
        AudioEngine::Recorder().enabled = true;
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::filesystem::remove_all(dataDir, ec);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) World::Get().Step(kFrame);
    }
    // Changes the transition of the current GameManager, so callers run it after loading their
    // scene. Without a manager or a transition it does nothing.
    void ZeroTransitions() {
        Transition* t = GameManager::Instance() ? GameManager::Instance()->TransitionEffect() : nullptr;
        if (!t) return;
        t->textLength = 0;
        t->squareLength = 0;
    }
    void EnterCave() {
        World::Get().LoadSceneNow(CaveSceneName);
        ZeroTransitions();
        // Holds the new component's awake back until this function returns, so Event and Response
        // are already set when the listener starts up.
        DeferAwakeScope configureFirst;
        auto* l = GameObject::Create("CountFinishes")->AddComponent<GameEventListener>();
        l->Event = AssetRegistry::Get().Find<GameEvent>("OnFinishGeneration");
        // Captures this, so the listener must not outlive the FlowWorld; the destructor resets the
        // world before the members go.
        l->Response = [this] { ++finishes; };
    }
    LevelManager* Level() { return World::Get().FindObjectOfType<LevelManager>(); }
    // Tests before stepping, so a level already playing costs no frame. The default limit of 2000
    // frames is 31.25 s of game time; false means the level is still not playing after it.
    bool StepUntilPlaying(LevelManager* level, int limit = 2000) {
        for (int i = 0; i < limit && !level->IsPlaying(); ++i) Step();
        return level->IsPlaying();
    }
    // One floor left by its exit, stepped until the next one raises its
    // finish-generation channel.
    void NextFloor(LevelManager* level) {
        // Read before FoundExit, so a finish raised inside that call counts too. The loop's cap of
        // 2000 frames keeps a floor that never finishes from hanging the run.
        int before = finishes;
        level->FoundExit();
        for (int i = 0; i < 2000 && finishes == before; ++i) Step();
    }
};

// Counts the transform itself and all its descendants: a leaf gives 1, a parent with two leaves
// gives 3.
size_t Subtree(Transform* t) {
    size_t n = 1;
    for (Transform* c : t->children()) n += Subtree(c);
    return n;
}

// The objects the floor builder keeps in its pools: they follow the busiest
// floor so far (floors past 20 fill up with more rock), so they are told
// apart from objects nothing holds.
size_t PooledObjects() {
    auto* builder = World::Get().FindObjectOfType<FloorBuilder>();
    if (!builder) return 0;
    size_t n = 0;
    // Generic, so the pools may hold different handle types. A handle whose object is gone yields
    // null and adds nothing.
    auto add = [&n](const auto& pool) {
        for (const auto& h : pool)
            if (auto* o = h.Get()) n += Subtree(o->transform());
    };
    add(builder->wallObjects);
    add(builder->tileObjects);
    add(builder->torchObjects);
    add(builder->chestObjects);
    return n;
}

// The second number in statm is the resident size in pages, so 5000 pages of 4096 bytes give
// 20,480,000. An unreadable file gives 0.
long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

void BM_FloorTransition(benchmark::State& state) {
    FlowWorld flow;
    flow.EnterCave();
    LevelManager* level = flow.Level();
    if (!level || !flow.StepUntilPlaying(level)) {
        state.SkipWithError("the cave did not start");
        return;
    }
    for (auto _ : state) {
        flow.NextFloor(level);
        // Timing stops once the floor is generated. The frames until play resumes are run untimed,
        // because the next exit is taken from a level that is playing.
        state.PauseTiming();
        flow.StepUntilPlaying(level);
        state.ResumeTiming();
    }
}
// A fixed count makes every run cross the same number of floors, which matters because later
// floors hold more.
BENCHMARK(BM_FloorTransition)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_SceneLoadCampToCave(benchmark::State& state) {
    FlowWorld flow;
    auto& world = World::Get();
    auto* data = AssetRegistry::Get().Find<GameData>("GameData");
    for (auto _ : state) {
        state.PauseTiming();
        world.LoadSceneNow(CampSceneName);
        flow.Step(2);
        flow.ZeroTransitions();
        // A save still being written in the background would otherwise compete with the timed
        // part.
        if (data) data->WaitForWriter();
        state.ResumeTiming();
        GameManager::Instance()->StartGame();
        // Leaves the loop on the frame the cave becomes the active scene, or after 200 frames; the
        // check after the timed part reports the second case.
        for (int i = 0; i < 200 && world.GetActiveScene().name != CaveSceneName; ++i) flow.Step();
        flow.Step();  // the cave's first frame
        state.PauseTiming();
        if (world.GetActiveScene().name != CaveSceneName) state.SkipWithError("the cave did not load");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoadCampToCave)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FloorSoak(benchmark::State& state) {
    for (auto _ : state) {
        FlowWorld flow;
        flow.EnterCave();
        LevelManager* level = flow.Level();
        if (!level || !flow.StepUntilPlaying(level)) {
            state.SkipWithError("the cave did not start");
            return;
        }
        long at20 = 0;
        size_t objectsAt20 = 0, pooledAt20 = 0;
        for (int floor = 1; floor < 200; ++floor) {
            flow.NextFloor(level);
            flow.StepUntilPlaying(level);
            // The baselines are taken at floor 20 rather than at the start, so the growth figures
            // leave out what the first floors allocate while pools and caches fill.
            if (level->CurrentFloor() == 20) {
                at20 = ResidentBytes();
                objectsAt20 = World::Get().ObjectCount();
                pooledAt20 = PooledObjects();
            }
        }
        state.counters["rss_growth_bytes"] = static_cast<double>(ResidentBytes() - at20);
        state.counters["floors"] = level->CurrentFloor();
        // Both counts become double before the subtraction, since a size_t difference would wrap
        // if the pools had shrunk. With 500 more objects, 480 of them pooled, unpooled_growth is
        // 20.
        const double pooledGrowth = static_cast<double>(PooledObjects()) - static_cast<double>(pooledAt20);
        state.counters["object_growth"] = static_cast<double>(World::Get().ObjectCount()) - static_cast<double>(objectsAt20);
        state.counters["pooled_growth"] = pooledGrowth;
        state.counters["unpooled_growth"] = state.counters["object_growth"] - pooledGrowth;
    }
}
BENCHMARK(BM_FloorSoak)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
