// The run HUD: one frame with every indicator live (tweens in, the draw list
// out), one frame of 50 flying coins, and a busy cave frame drawn by the
// software renderer with the whole HUD over it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Surface.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "game/Events/GameEvent.h"
#include "game/Interfaces/IEffect.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Powerups/HealthPowerups.h"
#include "game/Powerups/PowerupData.h"
#include "game/Templates/HudTemplate.h"
#include "game/UI/AbilityButton.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinDisplay.h"
#include "game/UI/EffectDisplay.h"
#include "game/UI/EffectDisplayManager.h"
#include "game/UI/ObjectiveUI.h"
#include "game/UI/PowerupUIManager.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace {

using engine::Vector3;

// An effect that never ends and stays at half progress, so its display remains up however many
// frames the benchmark runs.
struct AlwaysOn : game::IEffect {
    bool IsActive() const override { return true; }
    std::string GetIcon() const override { return "Potion"; }
    std::string GetItemIcon() const override { return {}; }
    std::string GetEffectIcon() const override { return {}; }
    std::string GetName() const override { return {}; }
    std::string GetDesc() const override { return {}; }
    std::string GetValue() const override { return {}; }
    float GetProgress() const override { return 0.5f; }
    bool ContributeAchievement() const override { return true; }
};

// A HUD over its own assets with every indicator showing.
struct LiveHud {
    // The content keeps the addresses of this and of the effects below, so a LiveHud must stay
    // where it was built and outlive its HUD.
    game::FloorLoopSettings loop;
    AlwaysOn effects[6];
    game::HudTemplate::Content content;
    game::HudTemplate::Hud hud;
    game::HealthPowerups* heal = nullptr;

    template <class T>
    static T* Make(const std::string& name) { return engine::AssetRegistry::Get().Create<T>(name); }
    // Writes the start value straight into the field before the channel is attached, so nothing is
    // raised while the HUD is unbuilt. A null channel is accepted, as for the floor number.
    static game::IntVariable* Int(const std::string& name, int v, game::GameEvent* changed) {
        auto* i = Make<game::IntVariable>(name);
        i->value = v;
        i->OnValueChanged = changed;
        return i;
    }

    // Works in two phases: fill an empty registry with content and build the HUD, then change the
    // values and trigger each indicator. A frame after each phase lets the components react.
    LiveHud() {
        engine::Log::Reset(false);
        engine::World::Reset();
        engine::ResetAllStatics();
        engine::AssetRegistry::Reset();
        auto& c = content;
        c.healthChanged = Make<game::GameEvent>("Health Changed");
        c.bonusHealthChanged = Make<game::GameEvent>("Bonus Changed");
        c.coinsChanged = Make<game::GameEvent>("Coins Changed");
        c.critChanged = Make<game::GameEvent>("Crit Changed");
        c.playerHealth = Int("Health", 7, c.healthChanged);
        c.bonusHealth = Int("Bonus", 3, c.bonusHealthChanged);
        c.maxHealth = Make<game::StatSO>("MaxHealth");
        c.maxHealth->statValues = {12};
        c.coins = Int("Coins", 1000, c.coinsChanged);
        c.floorNumber = Int("Floor", 3, nullptr);
        c.critNumber = Int("Crit", 1, c.critChanged);
        c.loop = &loop;
        for (int i = 0; i < 3; ++i) {
            auto* a = Make<game::AbilitySO>("Ability " + std::to_string(i));
            a->phaseStat = Make<game::StatSO>("Phase " + std::to_string(i));
            a->phaseStat->statValues = {0, 1, 2};
            a->cooldownStat = Make<game::StatSO>("Cooldown " + std::to_string(i));
            // A cooldown of a million does not run out within a benchmark, so abilities clicked
            // once keep showing it.
            a->cooldownStat->statValues = {1e6f};
            a->abilityIcons = {{"Dash", "Dash"}};
            c.abilities[static_cast<size_t>(i)] = {a, Make<game::BoolVariable>("Input " + std::to_string(i)), "Ability" + std::to_string(i)};
        }
        for (auto& e : effects) c.effects.push_back(&e);
        hud = game::HudTemplate::Build(c);
        // Lets the HUD take in the first values, so the calls below arrive as changes: health 7 to
        // 5, bonus 3 to 2, coins 1000 to 1500.
        engine::World::Get().Step(1.0f / 60.0f);
        // Every indicator live: hearts and bonus, a change text, cooldowns, effects, crit, a banner, a popup.
        c.playerHealth->SetValue(5);
        c.bonusHealth->SetValue(2);
        c.coins->SetValue(1500);
        c.critNumber->SetValue(10);
        for (auto* b : hud.abilities) b->ClickAbility();
        for (auto& [effect, display] : hud.effects->powerupDisplays) display->Show(effect);
        hud.effects->overloadedTrigger = [] {};
        hud.banner->DisplayStart();
        heal = Make<game::HealthPowerups>("Heal");
        hud.powerups->NewPowerup({heal});
        // Brings the triggered indicators up here, so their first frame is not part of what the
        // benchmarks time.
        engine::World::Get().Step(1.0f / 60.0f);
    }
    // The world goes first, while the assets, effects and loop settings its components point to
    // still exist.
    ~LiveHud() {
        engine::World::Reset();
        engine::ResetAllStatics();
        engine::AssetRegistry::Reset();
    }
    // Keeps `n` coin sprites in the air, one per pickup.
    void KeepCoinsFlying(int n) {
        // A range of 1 to 1 makes each pickup launch a single coin, so the loop stops at exactly
        // n. It ends only because every pickup raises CoinsOut, and does nothing if n coins are
        // already out.
        hud.coinFlight->coinObjectRange = {1, 1};
        while (hud.coinFlight->CoinsOut() < n)
            game::CoinAnimation::OnCollectCoin.Invoke(game::CoinCollectData({960, 540, 0}, {1660, 1010, 0}, 1));
    }
};

void BM_HudFrameAllIndicators(benchmark::State& state) {
    LiveHud live;
    // Opened after the HUD is built, so the allocations of the setup stay out of the count.
    bench::AllocationScope allocs(state);
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60.0f);
        auto items = engine::BuildUIDrawList();
        benchmark::DoNotOptimize(items.data());
    }
    // Counted from one extra list after the loop, so it costs no measured time.
    state.counters["items"] = static_cast<double>(engine::BuildUIDrawList().size());
}
BENCHMARK(BM_HudFrameAllIndicators)->Unit(benchmark::kMicrosecond);

// Only the coin layer and 50 sprites in flight: one frame of their tweens.
void BM_CoinFlight50(benchmark::State& state) {
    LiveHud live;
    live.KeepCoinsFlying(50);
    // Gets the first 50 coins through their starting frame before anything is timed.
    engine::World::Get().Step(1.0f / 60.0f);
    // The rest of the HUD still: only the flight counts.
    for (auto* b : live.hud.abilities) b->gameObject()->SetActive(false);
    bench::AllocationScope allocs(state);
    for (auto _ : state) {
        // Replaces the coins that landed during the last frame, so every timed frame animates the
        // same load.
        live.KeepCoinsFlying(50);
        // No draw list is built here, so the figure covers the world's update alone.
        engine::World::Get().Step(1.0f / 60.0f);
    }
    state.counters["coins"] = live.hud.coinFlight->CoinsOut();
}
BENCHMARK(BM_CoinFlight50)->Unit(benchmark::kMicrosecond);

// 1280 x 720 on one thread: a lit 50 x 50 floor, 30 creature and 100 drop
// sprites, the whole HUD and 20 coins flying; the world's frame and the draw.
void BM_BusyCaveFrame(benchmark::State& state) {
    // Comes first because its constructor resets the world. The camera, floor and sprites are
    // added to that world and leave with it in the destructor.
    LiveHud live;
    // The map is given pointers to these two tiles, so they have to live as long as frames are
    // drawn.
    engine::Tile ground, grass;
    ground.sprite = engine::Sprite{"Ground"};
    grass.sprite = engine::Sprite{"Grass"};
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Taken as a half height, 25 spans 50 units, the depth of the floor.
    cam->orthographicSize = 25;
    cam->pixelWidth = 1280;
    cam->pixelHeight = 720;
    camGo->transform()->SetPosition({0, 20, 0});
    // Looks straight down with +z as the top of the picture. The second vector must not be
    // parallel to the view direction, which rules out the usual up vector.
    camGo->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    auto* map = engine::GameObject::Create("Ground")->AddComponent<engine::Tilemap>();
    map->lit = true;
    map->transform()->SetPosition({0.5f, 0, 0.5f});
    std::vector<engine::Vector2Int> cells;
    std::vector<const engine::Tile*> tiles;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            // Cells run from -25 to 24 on both axes, which centres the floor under the camera.
            cells.push_back({x - 25, y - 25});
            // A remainder of 0 gives grass: (0,0) and (1,1), where the sum is 10, are grass, while
            // (1,0) with 7 is ground. Each row gets 10 grass cells, 500 in all.
            tiles.push_back((x * 7 + y * 3) % 5 ? &ground : &grass);
        }
    map->SetTiles(cells, tiles);
    auto light = std::make_shared<engine::Texture2D>(50, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            // The remainder is at most 189, so values lie between 60 and 249 and fit a byte; (1,1)
            // gives 60 + 42 = 102.
            auto v = static_cast<uint8_t>(60 + (x * 13 + y * 29) % 190);
            light->SetPixel(x, y, {v, v, v, 255});
        }
    engine::ShaderGlobals::SetTexture("_LightMap", light);
    // Matches the light map's 50 x 50 texels, one for each floor cell.
    engine::ShaderGlobals::SetVector("_RoomSize", {50, 50, 0, 0});
    const char* creatures[] = {"Enemy", "Slime", "Bat", "Spider", "Skeleton", "Golem"};
    for (int i = 0; i < 130; ++i) {
        auto* s = engine::GameObject::Create(i < 30 ? "Creature" : "Drop")->AddComponent<engine::SpriteRenderer>();
        // Indices 0 to 29 give five of each of the six creatures. The other 100 are drops: 34 Iron
        // where i divides by 3, and 66 Coin.
        s->sprite = engine::Sprite{i < 30 ? creatures[i % 6] : (i % 3 ? "Coin" : "Iron")};
        s->lit = true;
        s->sortingOrder = i < 30 ? 2 : 1;
        // Scatters the sprites the same way each run, between -24 and 23 and so on the floor: i =
        // 1 lands at x 13, z -19. The pattern repeats after 48, so some sprites overlap.
        s->transform()->SetPosition({static_cast<float>((i * 37) % 48 - 24), 0, static_cast<float>((i * 53) % 48 - 24)});
    }
    // Kept equal to the camera's pixel size and the surface below, so that HUD and world share one
    // resolution.
    engine::Screen::SetSize(1280, 720);
    live.KeepCoinsFlying(20);
    engine::SoftwareRenderer renderer;
    engine::Surface frame(1280, 720);
    engine::World::Get().Step(1.0f / 60.0f);
    renderer.RenderFrame(frame, cam);  // warm the sprite and text caches
    // Starts after the warming frame, so filling the caches does not show up as allocations per
    // frame.
    bench::AllocationScope allocs(state);
    for (auto _ : state) {
        live.KeepCoinsFlying(20);
        engine::World::Get().Step(1.0f / 60.0f);
        renderer.RenderFrame(frame, cam);
        benchmark::DoNotOptimize(frame.Data());
    }
}
BENCHMARK(BM_BusyCaveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
