#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/ScriptedInput.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/Player/PlayerTestFloor.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileInteractable.h"
#include "PlayerFixture.h"

namespace player_test {
namespace {

// A creature stand-in that records the hits it takes.
class RecordingTarget : public Behaviour, public IDamageable {
public:
    int hits = 0;
    float lastDamage = 0;
    bool CanBeDamaged() override { return true; }
    void OnDamage(float damage) override {
        ++hits;
        lastDamage = damage;
    }
    GameObject* GetGameObject() override { return gameObject(); }
};

class PlayerToolsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Face +z from the middle of an open stretch.
        origin = LevelManager::GetWorldPosition(6, 2);
        player->Teleport(origin);
        player->transform()->SetForward({0, 0, 1});
    }
    // Does not sync transforms, unlike the tile and creature checks that follow it need: the
    // caller syncs once after placing all its targets.
    RecordingTarget* Creature(Vector3 at) {
        auto* go = GameObject::Create("Creature");
        go->layer = Layers::Enemy;
        go->transform()->SetPosition({at.x, 0.5f, at.z});
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        return go->AddComponent<RecordingTarget>();
    }
    // At `degrees` from the player's forward, `distance` away on the ground.
    Vector3 Around(float degrees, float distance) {
        float r = degrees * Mathf::Deg2Rad;
        return origin + Vector3{std::sin(r), 0, std::cos(r)} * distance;
    }
    Vector3 origin;
};

TEST_F(PlayerToolsTest, TheSwordHitsWithinItsArcAndUpClose) {
    struct Case {
        float degrees, distance;
        bool hit;
    };
    // The arc reaches 60 degrees to a side: 59 is hit and 61 is not. Very close targets are hit
    // whatever the angle, so 150 degrees counts at 0.45 but not at 0.9.
    for (Case c : {Case{0, 1, true}, Case{45, 1.1f, true}, Case{59, 1, true}, Case{61, 1, false},
                   Case{150, 0.45f, true}, Case{150, 0.9f, false}}) {
        SCOPED_TRACE(c.degrees);
        auto* t = Creature(Around(c.degrees, c.distance));
        Physics::SyncTransforms();
        attack->BeginSwing();
        attack->CheckAttack();
        EXPECT_EQ(t->hits, c.hit ? 1 : 0);
        // Takes the target out before the next row, and the wait lets the hit stop end so that
        // time runs again.
        t->gameObject()->SetActive(false);
        StepSeconds(0.1f);
    }
}

TEST_F(PlayerToolsTest, TwoTargetsInOneCheckAreBothHitWithOneHitStop) {
    auto* a = Creature(Around(-20, 1));
    auto* b = Creature(Around(20, 1));
    Physics::SyncTransforms();
    EXPECT_TRUE(attack->CheckAttack());
    EXPECT_EQ(a->hits + b->hits, 2);
    EXPECT_FLOAT_EQ(a->lastDamage, attack->GetDamage());
    EXPECT_TRUE(attack->IsHitStopping());
    // Two targets struck in one check share a single hold on the time scale, so one release brings
    // it back to 1.
    EXPECT_EQ(TimeScaleOwner::HolderCount(), 1u);
    EXPECT_EQ(Time::timeScale, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PlayerToolsTest, ATargetTakenOutsideTheArcIsNotHitLaterInTheSwing) {
    auto* t = Creature(Around(90, 1));
    Physics::SyncTransforms();
    attack->OnAttack();
    // Into the arc after the first check of the swing.
    for (int i = 0; i < 40 && t->hits == 0; ++i) {
        Step();
        // By frame 15 the swing has already judged this target as outside its arc. Moving it
        // straight ahead must not earn a hit, and the loop then runs on until the swing is over.
        if (i == 15) t->transform()->SetPosition(Around(0, 1) + Vector3{0, 0.5f, 0});
    }
    EXPECT_EQ(t->hits, 0);
    EXPECT_FALSE(attack->IsAttacking);
}

TEST_F(PlayerToolsTest, ASwingWithNothingInReachEndsWithoutPunchOrStop) {
    attack->OnAttack();
    StepSeconds(0.6f);
    EXPECT_FALSE(attack->IsAttacking);
    EXPECT_EQ(TimeScaleOwner::HolderCount(), 0u);
    EXPECT_FLOAT_EQ(Var("SpeedPercentage"), 1);  // the swing's slow-down is over
}

TEST_F(PlayerToolsTest, OnlyCreaturesHideBehindWalls) {
    // The wall pair at (4, 8) and (5, 8) between the player and its targets.
    attack->swordRange->SetStatIndex(3);
    origin = LevelManager::GetWorldPosition(4, 7) + Vector3{0, 0, 0.45f};
    player->Teleport(origin);
    player->transform()->SetForward({0, 0, 1});
    auto* creature = Creature(LevelManager::GetWorldPosition(4, 9));
    auto* tile = PlayerTestFloor::PlaceTile(5, 9, Asset<TileScriptableObject>("Tile TestTarget"));
    Physics::SyncTransforms();
    float before = tile->hitPoints;
    attack->CheckAttack();
    EXPECT_EQ(creature->hits, 0);
    EXPECT_LT(tile->hitPoints, before);
    attack->swordRange->SetStatIndex(0);
}

TEST_F(PlayerToolsTest, MiningDamageIgnoresSmallLossesWhileTheSwordDoesNot) {
    struct Case {
        float multiplier, mine, sword;
    };
    // At 0.95 mining still deals the full 1 while the sword deals 0.95; at 0.9 both deal 0.9. The
    // point where mining starts to feel a loss is therefore somewhere from 0.9 up to 0.95, and
    // increases pass through unchanged.
    for (Case c : {Case{1, 1, 1}, Case{0.95f, 1, 0.95f}, Case{0.9f, 0.9f, 0.9f}, Case{2, 2, 2}}) {
        SCOPED_TRACE(c.multiplier);
        Asset<FloatVariable>("DamageMultiplier")->SetValue(c.multiplier);
        EXPECT_FLOAT_EQ(interact->GetDamage(), c.mine);
        EXPECT_FLOAT_EQ(attack->GetDamage(), c.sword);
    }
}

class MiningTest : public PlayerToolsTest {
protected:
    void SetUp() override {
        PlayerToolsTest::SetUp();
        // One tile ahead of the player at (6, 2), who faces +z. The sync has to come before
        // SearchTarget, or the search could miss the new collider.
        rock = PlayerTestFloor::PlaceTile(6, 3, Asset<TileScriptableObject>("Tile TestRock"));
        Physics::SyncTransforms();
        interact->SearchTarget();
        ASSERT_TRUE(interact->HasTarget());
    }
    float Outline() { return interact->toolMaterial->GetFloat("_InnerOutlineAlpha"); }
    TileDestroyable* rock = nullptr;
};

TEST_F(MiningTest, ASwingLandsOneHitMidSwing) {
    EXPECT_TRUE(interact->OnMine());
    EXPECT_FALSE(interact->OnMine());  // one swing at a time
    // The hit falls between 0.2 and 0.6 seconds into the swing, taking the rock from 3 to 2, and
    // by 0.6 the swing is finished.
    StepSeconds(0.2f);
    EXPECT_EQ(rock->hitPoints, 3);
    StepSeconds(0.4f);
    EXPECT_EQ(rock->hitPoints, 2);
    EXPECT_FALSE(interact->IsMining());
}

TEST_F(MiningTest, TheCriticalCounterShowsOnThePickaxeAndOneShotsAtTen) {
    Unlock("criticalStrike");
    auto* counter = Asset<IntVariable>("CriticalSkillCount");
    EXPECT_EQ(counter->value, 1);
    struct Case {
        int count;
        float outline;
    };
    // The outline stays off up to 7, then shows a sixth at 8, a third at 9 and full at 10. The
    // tenth swing breaks the rock in one hit and the counter starts again at 1; the others just
    // add one.
    for (Case c : {Case{7, 0}, Case{8, 0.5f / 3}, Case{9, 1.0f / 3}, Case{10, 1}}) {
        SCOPED_TRACE(c.count);
        // Restores the hit points lost in the row before, so a break can come from the critical
        // hit alone.
        rock->Init(Asset<TileScriptableObject>("Tile TestRock"));
        counter->SetValue(c.count);
        ASSERT_TRUE(interact->OnMine());
        EXPECT_NEAR(Outline(), c.outline, 1e-6f);
        StepSeconds(0.7f);
        EXPECT_EQ(Outline(), 0);
        EXPECT_EQ(counter->value, c.count == 10 ? 1 : c.count + 1);
        EXPECT_EQ(rock->IsBroken(), c.count == 10);
    }
}

TEST_F(MiningTest, ASwordSwingCancelsMiningBeforeItsHit) {
    ASSERT_TRUE(interact->OnMine());
    Step();
    attack->OnAttack();
    EXPECT_FALSE(interact->IsMining());
    // Waits past the moment at which the cancelled swing would have landed its hit.
    StepSeconds(0.7f);
    EXPECT_EQ(rock->hitPoints, 3);
}

TEST_F(MiningTest, MineRefusesOtherTilesAndUseRefusesRock) {
    EXPECT_FALSE(interact->OnInteract());
    // The rock leaves its tile free for the chest, and the target has to be searched again because
    // the old one is still the rock.
    rock->gameObject()->SetActive(false);
    auto* go = GameObject::Create("Chest");
    go->layer = Layers::Environment;
    go->transform()->SetPosition(LevelManager::GetWorldPosition(6, 3));
    go->AddComponent<BoxCollider>();
    go->AddComponent<TileInteractable>();
    Physics::SyncTransforms();
    interact->SearchTarget();
    ASSERT_TRUE(interact->HasTarget());
    EXPECT_FALSE(interact->OnMine());
    EXPECT_TRUE(interact->OnInteract());
}

TEST_F(MiningTest, HeldMineInputMinesTheRockUntilItBreaks) {
    ScriptedInput in;
    in.Press("<Keyboard>/k");
    // Three hit points at 0.6 seconds or less per swing take about 1.8 seconds, so three seconds
    // of holding the key leave room for the gaps between swings.
    StepSeconds(3);
    EXPECT_TRUE(rock->IsBroken());
    in.Release("<Keyboard>/k");
}

}  // namespace
}  // namespace player_test
