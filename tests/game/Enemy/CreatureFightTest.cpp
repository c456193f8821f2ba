/*
 * Runs the creature test floor from a seed, once to compare whole fights as text and once to check
 * a rendered frame pixel by pixel. Begin rebuilds the process state and the floor and subscribes
 * to deaths and state changes, which are written to trace with their frame number. Fight lets the
 * creatures act, kills one and returns the trace with the target's hits. Since two runs are
 * compared as strings, anything that leaks from one run into the next breaks the replay.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Debug/StandInTarget.h"
#include "game/Enemy/Bugs.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Enemy/Projectile.h"
#include "game/Enemy/VisionCone.h"
#include "game/Loot/LootObject.h"
#include "game/Managers/LootManager.h"
#include "game/Scenes/CreatureTestFloor.h"
#include "support/TestWorld.h"
#include "support/Screenshots.h"

using namespace game;
using engine::Vector3;

namespace {

class CreatureFightTest : public testing_support::TestWorld {
protected:
    const engine::Template drop{"Drop", [](engine::GameObject& g) { g.AddComponent<LootObject>(); }};
    CreatureTestFloor::Floor floor;
    std::ostringstream trace;
    // Holds the subscriptions for as long as the events should reach the trace.
    std::vector<engine::Subscription> subs;
    int deaths = 0;
    size_t dropped = 0;

    // A fresh process state and floor, seeded.
    void Begin(int seed) {
        // The order matters. Subscriptions go while the creatures they listen to still exist, then
        // the world, its assets and the statics are reset, and only then is content loaded again.
        // The seed is set before the floor is built, so that building and spawning draw from it.
        subs.clear();
        trace.str("");
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::ResetAllStatics();
        // Removes any scripted source of numbers, so that the seeded generator is the one in use.
        engine::Random::SetSource(nullptr);
        LoadGameContent();
        engine::Random::InitState(seed);
        auto* loot = engine::GameObject::Create("Loot")->AddComponent<LootManager>();
        loot->itemObject = &drop;
        floor = CreatureTestFloor::Build();
        // A short window after each hit, so shots find the target open too.
        floor.target->invulnerabilityWindow = 0.3f;
        Step();                          // one of each Default creature and the bug
        floor.spawner->SpawnEnemies(3);  // a seeded wave from the cave's table
        deaths = 0;
        // Subscribed after the statics were reset, which would otherwise have dropped it, and
        // after deaths was set to zero.
        subs.push_back(Enemy::OnEnemyKilledStatic.Subscribe([this](EnemyAttributesScriptableObject* a) {
            ++deaths;
            trace << engine::Time::frameCount << " death " << a->name << "\n";
        }));
        int index = 0;
        for (Enemy* e : Creatures()) {
            // The number and the type name are copied into the callback, so a line can be written
            // without touching the creature. Numbers follow the order of the spawner's children,
            // which is the same on a replay with the same seed.
            int i = index++;
            std::string type = e->Attributes()->name;
            subs.push_back(e->EnemyAIScript()->OnStateChanged.Subscribe([this, i, type](EnemyStates a, EnemyStates b) {
                trace << engine::Time::frameCount << " #" << i << " " << type << " " << engine::EnumToName(a) << ">"
                      << engine::EnumToName(b) << "\n";
            }));
        }
    }
    // Leaves out creatures that are dead but still hang under the spawner, so a caller can use
    // each result as a living one.
    std::vector<Enemy*> Creatures() const {
        std::vector<Enemy*> out;
        for (engine::Transform* t : floor.spawner->transform()->children())
            if (auto* e = t->gameObject()->GetComponent<Enemy>(); e && !e->Dead()) out.push_back(e);
        return out;
    }
    size_t Drops() const { return engine::World::Get().FindObjectsOfType<LootObject>().size(); }
    std::string Hits() const {
        std::ostringstream s;
        for (const auto& h : floor.target->hits) s << h.time << ":" << h.knockback << " ";
        return s.str();
    }

    // The seeded fight: creatures spot, chase and strike; shots fly; then a
    // scripted hit kills one creature.
    std::string Fight(int seed) {
        Begin(seed);
        StepSeconds(40);
        // Needs at least one creature alive after the 40 seconds. The blow has to wait until that
        // creature can be hit, or it would be ignored.
        Enemy* victim = Creatures().front();
        while (!victim->CanBeDamaged()) Step();
        // Counted before the blow, so that dropped holds only what this kill left behind.
        const size_t before = Drops();
        victim->OnDamage(10000);
        victim->OnDamage(10000);  // a second blow in the same frame is void
        Step();
        dropped = Drops() - before;
        trace << "drops " << dropped << "\n";
        // The hits are added at the end, so two runs have to agree on the time and force of each
        // one as well as on the states.
        return trace.str() + Hits();
    }
};

// The target's hits are checked before the next Fight, because that builds a new floor. The second
// run with the same seed follows in the same process and so also shows that Begin clears
// everything; the run with another seed shows that the text does depend on the seed.
TEST_F(CreatureFightTest, ASeededFightReplaysIdenticallyAndAnotherSeedDiffers) {
    std::string first = Fight(1234);
    EXPECT_NE(first.find(">Chase"), std::string::npos) << first;
    EXPECT_NE(first.find(">Attack"), std::string::npos) << first;
    EXPECT_FALSE(floor.target->hits.empty());
    bool shotLanded = false, struck = false;
    // A knockback of 25 marks a shot and any other value a strike. The conditional picks which of
    // the two flags is set.
    for (const auto& h : floor.target->hits) (h.knockback == 25 ? shotLanded : struck) = true;
    EXPECT_TRUE(shotLanded) << first;
    EXPECT_TRUE(struck) << first;
    EXPECT_EQ(deaths, 1);
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(Fight(1234), first);
    EXPECT_NE(Fight(98765), first);
}

std::string ScreenshotPath() {
    return testing_support::ScreenshotPath("creatures-floor.png");
}

TEST_F(CreatureFightTest, TheFloorShowsCreaturesAConeAShotAndABug) {
    Begin(77);
    // Until a shot is in flight and some creature, still unaware, draws its cone.
    auto coneShown = [&]() -> Enemy* {
        for (Enemy* e : Creatures())
            if (e->EnemyVisionCone() && e->EnemyVisionCone()->gameObject()->activeSelf() && !e->IsChasing()) return e;
        return nullptr;
    };
    Projectile* shot = nullptr;
    Enemy* watcher = nullptr;
    // Both are looked up anew in each frame, so at the end they are present in the same frame and
    // neither is left over from an earlier one. The limit of 3840 frames ends the search if they
    // never coincide.
    for (int frame = 0; frame < 64 * 60 && !(shot && watcher); ++frame) {
        Step();
        auto shots = world().FindObjectsOfType<Projectile>();
        shot = shots.empty() ? nullptr : shots.front();
        watcher = coneShown();
    }
    ASSERT_TRUE(shot);
    ASSERT_TRUE(watcher);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    // The camera needs the size of the surface, since the projection below gives positions in
    // these pixels.
    cam->pixelWidth = 640;
    cam->pixelHeight = 640;
    engine::Surface frame(640, 640);
    engine::SoftwareRenderer renderer;
    renderer.RenderFrame(frame, cam);
    ASSERT_TRUE(frame.WritePng(ScreenshotPath()));
    auto pixel = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        // Screen height counts from the bottom and surface rows from the top, so y is turned over:
        // 0 reads row 639, the lowest, and 639 reads row 0.
        return frame.GetPixel(static_cast<int>(s.x), 639 - static_cast<int>(s.y));
    };
    // A sample of bare floor, which all the other pixels are measured against. The cell has to
    // stay free of creatures and walls.
    const engine::Color32 ground = pixel(LevelManager::GetWorldPosition(13, 2) + Vector3{0.3f, 0, 0.3f});
    auto differs = [&](engine::Color32 c) {
        // Adds the differences of the three channels. Ten in each makes 30 and still counts as
        // ground; one more in any of them does not.
        return std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 30;
    };
    // Creatures where they stand.
    for (Enemy* e : Creatures()) {
        SCOPED_TRACE(e->Attributes()->name);
        EXPECT_TRUE(differs(pixel(e->EnemyRenderer()->transform()->position())));
    }
    // The cone: ground tinted ahead of the watcher, within its reach.
    Vector3 ahead = watcher->transform()->position() + watcher->transform()->forward() * 1.2f;
    engine::Color32 cone = pixel(ahead);
    EXPECT_TRUE(differs(cone));
    // A mere difference could also be a shadow or a dark sprite. The cone has to make the ground
    // brighter in red and green together.
    EXPECT_GT(cone.r + cone.g, ground.r + ground.g);
    // The shot in flight and the bug on its wall.
    EXPECT_TRUE(differs(pixel(shot->transform()->position())));
    ASSERT_TRUE(floor.bug);
    engine::Color32 bug = pixel(floor.bug->spriteRenderer->transform()->position());
    EXPECT_GT(bug.g, bug.b + 40);  // the bug's green over the grey-brown rock
}

}  // namespace
