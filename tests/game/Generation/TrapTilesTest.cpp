// The trap tiles on a small floor, with a "Player" collider walked through
// their trigger boxes.
#include "SpecialRoomFixture.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/Generation/CellSync.h"
#include "game/Gimmicks/CoverBush.h"
#include "game/Gimmicks/DartTrap.h"
#include "game/Gimmicks/ExplosiveBarrel.h"
#include "game/Gimmicks/GasBush.h"
#include "game/Gimmicks/TrapCooldown.h"
#include "game/Gimmicks/TrapBush.h"
#include "game/Variables/Vector3Variable.h"

namespace rooms_test {
namespace {

// A 7 by 5 open floor with a player made of a collider and a kinematic body. Tests place a trap
// with Trap, fill in its fields, then move the player with At and step the world so that the
// trigger contacts are seen.
class TrapTest : public RoomTest {
protected:
    TrapTest() {
        MakeGrid({"#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"});
        game::CellSync::InstallPhysics();
        player = engine::GameObject::Create("Player");
        player->layer = engine::Layers::Player;
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        auto* box = player->AddComponent<engine::BoxCollider>();
        box->size = {0.5f, 1, 0.5f};
        Away();
    }
    // The player walks to a cell (and its position is published).
    void At(int x, int y) {
        const engine::Vector3 p = LevelManager::GetWorldPosition(x, y);
        player->transform()->SetPosition(p);
        // Traps learn of the player in two ways, the collider contact and the published position,
        // so both are moved together.
        playerPosition.SetValue(p);
    }
    // The far corner of this floor, clear of the cells the tests put traps on.
    void Away() { At(7, 5); }
    // Leaves the trap's references and its Init to the test. Its box is the last in boxes until
    // the next call. A box of 0.8 and the player's 0.5 overlap when the centres are under 0.65
    // apart on both axes.
    template <class T>
    T* Trap(int x, int y) {
        auto* go = engine::GameObject::Create("Trap");
        go->transform()->SetPosition(LevelManager::GetWorldPosition(x, y));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.8f, 1, 0.8f};
        LevelManager::LevelGrid.At(x, y).Tile = Cell::Tiles::Temporary;
        T* trap = go->AddComponent<T>();
        boxes.push_back(box);
        return trap;
    }

    // A set-up gas bush whose hits go out on `hit`.
    game::GasBush* Gas(int x, int y, game::GameEvent& hit) {
        auto* bush = Trap<game::GasBush>(x, y);
        bush->boxCollider = boxes.back();
        bush->model = bush->gameObject();
        bush->playerPosition = &playerPosition;
        bush->onDamagePlayer = &hit;
        bush->Init();
        return bush;
    }

    engine::GameObject* player = nullptr;
    game::Vector3Variable playerPosition;
    std::vector<engine::BoxCollider*> boxes;
};

// Follows one press: entering fires and disarms, leaving starts the delay of 1 s, and the plate
// re-arms after it even with the player back on top. Only a new entry fires again.
TEST_F(TrapTest, ADartPlateFiresOnceAPressAndReArmsAfterThePlayerLeaves) {
    auto* plate = Trap<game::DartTrap>(4, 3);
    plate->boxCollider = boxes.back();
    auto* model = engine::GameObject::Create("Plate", plate->transform());
    plate->model = model;
    plate->delay = 1;
    plate->Init();
    At(4, 3);
    Step(3);
    EXPECT_EQ(plate->shots, 1);
    EXPECT_TRUE(plate->inactive);
    EXPECT_NEAR(model->transform()->localPosition.y, 0.5f, 1e-5f);
    StepSeconds(2);
    EXPECT_EQ(plate->shots, 1) << "standing on it fires nothing more";
    // Off and on twice before the reset, then off again.
    for (int i = 0; i < 2; ++i) {
        Away();
        Step(3);
        At(4, 3);
        Step(3);
    }
    StepSeconds(1.2f);
    EXPECT_FALSE(plate->inactive) << "re-armed under the player's feet";
    EXPECT_NEAR(model->transform()->localPosition.y, 0, 1e-5f) << "the plate rests at its own height";
    EXPECT_EQ(plate->shots, 1);
    Away();
    Step(3);
    At(4, 3);
    Step(3);
    EXPECT_EQ(plate->shots, 2);
}

// The plate's and the bush's cool-down: only the player counts, a leave
// while it runs starts no other, and it dies with its trap.
TEST_F(TrapTest, ACooldownStartsOnceCountsOnlyThePlayerAndDiesWithItsTrap) {
    EXPECT_TRUE(game::TrapCooldown::IsPlayer(player->GetComponent<engine::BoxCollider>()));
    EXPECT_FALSE(game::TrapCooldown::IsPlayer(nullptr));
    auto* plate = Trap<game::DartTrap>(4, 3);
    EXPECT_FALSE(game::TrapCooldown::IsPlayer(boxes.back())) << "another layer";
    engine::Tween cooldown;
    int rearmed = 0;
    EXPECT_TRUE(game::TrapCooldown::Start(cooldown, 1, plate, [&] { ++rearmed; }));
    StepSeconds(0.5f);
    // Refused half way through. Had it been accepted, its += 10 would show in the count.
    EXPECT_FALSE(game::TrapCooldown::Start(cooldown, 1, plate, [&] { rearmed += 10; }));
    // This makes 1.1 s in all, past the end of the first cool-down but short of the 1.5 s at which
    // a second one would have ended.
    StepSeconds(0.6f);
    EXPECT_EQ(rearmed, 1) << "re-armed once, a second after the first leave";
    EXPECT_TRUE(game::TrapCooldown::Start(cooldown, 1, plate, [&] { ++rearmed; }));
    // The plate was passed to Start along with the tween, and destroying its object ends the
    // cool-down before it fires.
    engine::Destroy(plate->gameObject());
    StepSeconds(2);
    EXPECT_EQ(rearmed, 1) << "a removed trap never re-arms";
}

TEST_F(TrapTest, AWalledInPlateWithNoWallInReachFiresNothing) {
    MakeGrid({"#######################", "#.....................#", "#######################"});
    // MakeGrid has replaced the constructor's floor, so the cell physics is installed again for
    // this one.
    game::CellSync::InstallPhysics();
    auto* plate = Trap<game::DartTrap>(11, 1);
    // Every try along the corridor: the walls lie eleven cells away.
    for (int i = 0; i < 10; ++i) random().PushInt(i % 2);
    // The dart needs a wall within reach; when no try finds one, SpawnDart returns false and no
    // shot is counted.
    EXPECT_FALSE(plate->SpawnDart());
    EXPECT_EQ(plate->shots, 0);
}

TEST_F(TrapTest, GasHurtsAtEntryEverySecondInsideAndWhileTheGasLingersNearby) {
    game::GameEvent hit;
    Gas(3, 3, hit);
    int* hits = Count(hit);
    At(3, 3);
    // A stay of 2.5 s ends between the ticks at 2 s and 3 s, so small rounding of frames cannot
    // change the count.
    StepSeconds(2.5f);
    EXPECT_EQ(*hits, 3) << "at entry, at 1 s and at 2 s";
    At(4, 3);  // out of the bush, one cell away
    Step(3);
    StepSeconds(2.5f);
    EXPECT_EQ(*hits, 5) << "the lingering gas for 2 s";
    StepSeconds(3);
    EXPECT_EQ(*hits, 5);
    At(3, 3);
    Step(3);
    EXPECT_EQ(*hits, 6);
}

// Disabled while its gas lingers (a floor's end), the bush comes back idle:
// no gas left hanging round it, and the next entry sets it off.
TEST_F(TrapTest, AGasBushDisabledWhileItsGasLingersComesBackIdle) {
    game::GameEvent hit;
    game::GasBush* bush = Gas(3, 3, hit);
    int* hits = Count(hit);
    At(3, 3);
    Step(3);
    At(4, 3);
    Step(3);
    ASSERT_EQ(*hits, 1);
    // No frame passes between the two calls, so it is the disable itself that must drop the
    // lingering gas; the 1.5 s wait then spans the time of its next tick.
    bush->SetEnabled(false);
    bush->SetEnabled(true);
    StepSeconds(1.5f);
    EXPECT_EQ(*hits, 1) << "no lingering gas after the disable";
    At(3, 3);
    Step(3);
    EXPECT_EQ(*hits, 2) << "a new entry sets it off";
}

TEST_F(TrapTest, ATrapBushHoldsThePlayerOnlyAfterItsFirstSecondAndLetsGo) {
    auto* bush = Trap<game::TrapBush>(3, 3);
    bush->boxCollider = boxes.back();
    bush->playerPosition = &playerPosition;
    game::GameEvent freeze, unfreeze;
    bush->freezePlayerEvent = &freeze;
    bush->unfreezePlayerEvent = &unfreeze;
    int* froze = Count(freeze);
    int* thawed = Count(unfreeze);
    bush->Init();
    At(3, 3);
    Step(3);
    EXPECT_EQ(*froze, 0) << "arming for its first second";
    // The entry during the first second holds nobody, so the player leaves and enters again once
    // the bush is armed.
    Away();
    StepSeconds(1);
    At(3, 3);
    Step(3);
    EXPECT_EQ(*froze, 1);
    EXPECT_TRUE(bush->CanBeDamaged());
    // Knocked more than 4 units away: released at once.
    playerPosition.SetValue(LevelManager::GetWorldPosition(3, 3) + engine::Vector3{4.5f, 0, 0});
    // Only the published position has moved; the collider is still in the bush. The release at 4.5
    // units therefore comes from the distance check and not from a trigger exit.
    Step();
    EXPECT_EQ(*thawed, 1);
    EXPECT_FALSE(bush->CanBeDamaged());
    bush->OnDamage(10);
    Step();
    EXPECT_FALSE(bush->gameObject() == nullptr || bush->gameObject()->IsDestroyPending()) << "a bush that holds nobody takes no cut";
}

TEST_F(TrapTest, CuttingOrDisablingAHoldingBushLetsThePlayerGo) {
    // Each pass has its own cell, channels and counter, so the second count starts fresh.
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "disabled");
        auto* bush = Trap<game::TrapBush>(cut ? 2 : 5, 2);
        game::GameEvent freeze, unfreeze;
        bush->freezePlayerEvent = &freeze;
        bush->unfreezePlayerEvent = &unfreeze;
        int* thawed = Count(unfreeze);
        bush->Init();
        StepSeconds(1.1f);
        At(cut ? 2 : 5, 2);
        Step(3);
        ASSERT_TRUE(bush->trapped);
        if (cut) bush->OnDamage(0.1f);
        else bush->gameObject()->SetActive(false);
        EXPECT_EQ(*thawed, 1);
        // The trigger exit comes after the release and must not raise it a second time.
        Away();
        Step(3);
        EXPECT_EQ(*thawed, 1);
    }
}

TEST_F(TrapTest, ABarrelExplodesOnceAndIgnoresLaterDamage) {
    auto* barrel = Trap<game::ExplosiveBarrel>(3, 3);
    barrel->col = boxes.back();
    EXPECT_TRUE(barrel->CanBeDamaged());
    barrel->OnDamage(1);
    // Checked before a frame passes: OnDamage marks the barrel as exploded and switches its
    // collider off within the call.
    EXPECT_TRUE(barrel->Exploded());
    EXPECT_FALSE(barrel->CanBeDamaged());
    EXPECT_FALSE(barrel->col->enabled());
    barrel->OnDamage(1);
    Step();
}

TEST_F(TrapTest, MiningTheCoveredRockHitsTheBushThenTheRockReturnsWhole) {
    // Rock does not mark the cell, so the test does it.
    LevelManager::LevelGrid.At(2, 2).Tile = Cell::Tiles::Environment;
    game::TileDestroyable* covered = Rock(2, 2);
    auto* bushGo = engine::GameObject::Create("CoverBush", covered->transform());
    bushGo->transform()->SetPosition(covered->transform()->position());
    auto* bushTile = bushGo->AddComponent<game::TileDestroyable>();
    game::TileScriptableObject leaves;
    leaves.maxHitPoints = 1;
    bushTile->tileData = &leaves;
    bushTile->isOverwrite = true;
    auto* bush = bushGo->AddComponent<game::CoverBush>();
    bush->mainTile = bushTile;
    // With this set, damage to the rock goes to the bush instead. A hit of 1 uses up the bush's
    // single hit point and leaves the rock at 2 of 2, and the link is empty again afterwards.
    covered->overwriteObject = bushGo;
    bush->Init(covered);
    EXPECT_FALSE(covered->col->enabled()) << "the rock hides under the bush";
    covered->OnDamage(1);
    Step();
    EXPECT_EQ(covered->hitPoints, rock.maxHitPoints) << "the hit went to the bush";
    EXPECT_TRUE(covered->col->enabled());
    EXPECT_EQ(LevelManager::LevelGrid.At(2, 2).Tile, Cell::Tiles::Environment);
    EXPECT_FALSE(covered->overwriteObject);
    // With the bush gone the rock takes the hit itself, and 5 exceeds its 2 points.
    covered->OnDamage(5);
    EXPECT_TRUE(covered->IsBroken());
}

}  // namespace
}  // namespace rooms_test
