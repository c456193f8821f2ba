/*
 * Times gameplay code in a live world: whole frames with the player walking, a crowded sword
 * check, and the update of running timed boosts. The first two build a PlayerCave, which loads the
 * content, builds a scene from rows of characters and resets the world when destroyed; the third
 * sets up a small scene of its own. Assets and the world are global, so each benchmark starts from
 * a reset world and takes back its changes to shared objects. Each timed loop runs inside an
 * AllocationScope opened after the set-up.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "BenchCaves.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerTestFloor.h"
#include "game/Templates/PlayerTemplate.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Powerups/ITemporaryMultiplier.h"
#include "game/Powerups/TemporaryMultiplierManager.h"
#include "engine/core/Time.h"
#include <memory>

using namespace engine;
using namespace game;

namespace {

// The initialiser of a function-local static runs on the first call alone, so later benchmarks in
// the same process reuse the loaded content.
void LoadContentOnce() {
    static bool loaded = [] {
        Log::Reset(false);
        ContentErrors errors;
        return AssetRegistry::Get().LoadDirectory(QUELMIRE_CONTENT_DIR, errors);
    }();
    (void)loaded;
}

// A creature stand-in that soaks up sword hits.
class Dummy : public Behaviour, public IDamageable {
public:
    bool CanBeDamaged() override { return true; }
    // Damage is ignored, so a dummy outlives any number of swings and the number of targets stays
    // steady.
    void OnDamage(float) override {}
    GameObject* GetGameObject() override { return gameObject(); }
};

// The player and its camera rig on a 50x50 cave, standing on open ground.
struct PlayerCave {
    // Filled in by the scene callback, and to be used only while this world lives, since the
    // destructor resets it.
    Player* player = nullptr;
    Vector3 start;
    explicit PlayerCave(bool openGround) {
        LoadContentOnce();
        World::Reset();
        auto& world = World::Get();
        // The callback captures this and fills in player and start. LoadSceneNow below has to run
        // it before either is used.
        world.RegisterScene("Bench", [this, openGround] {
            constexpr int W = 50, H = 50;
            std::vector<uint8_t> solid = bench::SmoothedCaveWalls(W, H, 7);
            std::vector<std::string> rows(H, std::string(W, '.'));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // The outer cells are walls even with openGround. The search for a start
                    // further down depends on that.
                    bool wall = x == 0 || y == 0 || x == W - 1 || y == H - 1 || (!openGround && solid[static_cast<size_t>(x + y * W)]);
                    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = wall ? '#' : '.';
                }
            PlayerTestFloor::BuildFloor(rows, nullptr, nullptr, false);
            auto* rig = GameObject::Create(PlayerTemplate::CameraRigName);
            PlayerTemplate::BuildCameraRig(*rig);
            auto* go = GameObject::Create(PlayerTemplate::PlayerName);
            PlayerTemplate::BuildPlayer(*go);
            player = go->GetComponent<Player>();
            PlayerTemplate::Link(*player, *rig->GetComponentInChildren<PlayerCamera>(true));
            // Searches from the middle of the map for two open cells side by side, with a zero
            // start meaning none found yet. Reading x + 1 stays in range because the last column
            // is a wall, so the first half of the test already fails there.
            for (int y = H / 2; y < H && start == Vector3{}; ++y)
                for (int x = W / 2; x < W; ++x)
                    if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.' && rows[static_cast<size_t>(y)][static_cast<size_t>(x + 1)] == '.') {
                        start = LevelManager::GetWorldPosition(x, y);
                        break;
                    }
        });
        world.LoadSceneNow("Bench");
        world.Step(1.0f / 60);
        player->StartLevel();
        player->Teleport(start);
    }
    ~PlayerCave() { World::Reset(); }
};

// One frame of a player walking on a cave: the held move input, the
// controller's move against the walls and the camera following.
void BM_PlayerFrame(benchmark::State& state) {
    PlayerCave cave(false);
    // The player's input is a shared asset, so writing its value here steers the player. It
    // belongs to the registry and outlives the cave, which is why it is set back to zero at the
    // end.
    auto* move = AssetRegistry::Get().Find<Vector3Variable>("MoveInput");
    move->value = {1, 0, 0.3f};
    auto& world = World::Get();
    // Ten untimed frames get the player moving before measurement begins.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
    int n = 0;
    {
        // The extra braces bound the scope's lifetime: it opens after the warm-up and closes
        // before the clean-up.
        bench::AllocationScope allocs(state);
        for (auto _ : state) {
            world.Step(1.0f / 60);
            // At 60 steps a second the direction flips every 4 seconds: on step 240 the input {1,
            // 0, 0.3} becomes {-1, 0, -0.3}.
            if (++n % 240 == 0) move->value = {-move->value.x, 0, -move->value.z};  // back and forth
        }
    }
    move->value = {};
}
BENCHMARK(BM_PlayerFrame);

// One sword check with 30 creature stand-ins and 100 hittable tiles in
// reach, no particles.
void BM_SwordCheckCrowded(benchmark::State& state) {
    PlayerCave cave(true);
    auto* attack = cave.player->playerAttack;
    // This stat lives on the stack while the attack component holds a plain pointer to it, so the
    // pointer must be cleared before the function ends.
    StatSO range;
    range.statValues = {6};
    attack->swordRange = &range;
    TileScriptableObject target;
    target.name = "Bench Target";
    target.swordDestroyable = true;
    // About a billion hit points, so that repeated swings do not use the tiles up.
    target.maxHitPoints = 1 << 30;
    Vector3 p = cave.player->transform()->position();
    Vector2Int c = LevelManager::GetGridPosition(p);
    int tiles = 0;
    // Works outward in square rings, so the nearest cells are filled first if the limit of 100 is
    // reached.
    for (int r = 1; r <= 6 && tiles < 100; ++r)
        for (int dx = -r; dx <= r && tiles < 100; ++dx)
            for (int dy = -r; dy <= r && tiles < 100; ++dy) {
                // Keeps just the edge of the current square. With r = 2, (2, 1) passes and (1, 1)
                // is skipped, having had its turn at r = 1, so no cell gets two tiles.
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                Vector3 at = LevelManager::GetWorldPosition(c.x + dx, c.y + dy);
                // Measured on the ground plane, with the player's height dropped. The limit of 5.5
                // keeps tile centres inside the sword range of 6.
                if ((at - Vector3{p.x, 0, p.z}).magnitude() > 5.5f) continue;
                PlayerTestFloor::PlaceTile(c.x + dx, c.y + dy, &target);
                ++tiles;
            }
    for (int i = 0; i < 30; ++i) {
        auto* go = GameObject::Create("Creature");
        go->layer = Layers::Enemy;
        // 0.2094 radians is about 12 degrees, so 30 steps close a full circle of radius 1.5 around
        // the player.
        float a = static_cast<float>(i) * 0.2094f;
        go->transform()->SetPosition(p + Vector3{std::sin(a) * 1.5f, -0.6f, std::cos(a) * 1.5f});
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        go->AddComponent<Dummy>();
    }
    Physics::SyncTransforms();
    // One untimed check fills the attacked list, so the counter can report how many targets the
    // swing reached.
    attack->CheckAttack();
    state.counters["targets"] = static_cast<double>(attack->attacked.size());
    {
        bench::AllocationScope allocs(state);
        for (auto _ : state) {
            // Each pass begins a new swing, so the loop measures fresh swings and not repeated
            // checks within one.
            attack->BeginSwing();
            benchmark::DoNotOptimize(attack->CheckAttack());
        }
    }
    // Locals die in reverse order, so range goes before cave. Clearing the pointer here keeps the
    // component from holding a dead address while the world is torn down.
    attack->swordRange = nullptr;
}
BENCHMARK(BM_SwordCheckCrowded);

}  // namespace

namespace {

// A boost source for the benchmark.
struct BenchBoost : game::ITemporaryMultiplier {};

// The timed-boost manager's frame with 20 boosts running.
void BM_BoostTick20(benchmark::State& state) {
    LoadContentOnce();
    World::Reset();
    auto& world = World::Get();
    TemporaryMultiplierManager* manager = nullptr;
    world.RegisterScene("Boosts", [&] { manager = GameObject::Create("Boosts")->AddComponent<TemporaryMultiplierManager>(); });
    world.LoadSceneNow("Boosts");
    // Sized once and never grown, because the manager is given the addresses of these elements.
    std::vector<BenchBoost> sources(20);
    std::vector<std::unique_ptr<FloatVariable>> vars;
    // Each variable has its own heap allocation, so its address holds even when the vector grows.
    for (int i = 0; i < 4; ++i) {
        vars.push_back(std::make_unique<FloatVariable>());
        vars.back()->value = 1;
    }
    // Twenty sources share four variables, five boosts each: sources 0, 4, 8, 12 and 16 act on the
    // first. The duration of 1e9 seconds keeps them from running out during the benchmark.
    for (size_t i = 0; i < sources.size(); ++i)
        TemporaryMultiplierManager::AddTemporaryMultiplier(&sources[i], vars[i % vars.size()].get(), 0.1f, 1e9f);
    // Update is called directly and not through World::Step, so the frame time is set by hand.
    Time::deltaTime = 1.0f / 60;
    {
        bench::AllocationScope allocs(state);
        for (auto _ : state) manager->Update();
    }
    state.counters["boosts"] = static_cast<double>(manager->ActiveCount());
    // Resets the world while sources and vars still exist, as the manager was handed pointers into
    // both.
    World::Reset();
}
BENCHMARK(BM_BoostTick20);

}  // namespace
