// The room framework's placement, and the stealth, tutorial and gem rooms.
#include "SpecialRoomFixture.h"
#include "game/Enemy/Enemy.h"
#include "game/Events/EnemySpawnGameEvent.h"
#include "game/Events/EnemySpawnGameEventListener.h"
#include "game/Generation/FloorBuilder.h"
#include "game/Generation/LightSource.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Generation/SpecialRooms/GemRoom.h"
#include "game/Generation/SpecialRooms/OreRoom.h"
#include "game/Generation/SpecialRooms/StealthGhost.h"
#include "game/Generation/SpecialRooms/StealthRoom.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerInteract.h"
#include "game/Tiles/TileChest.h"
#include "game/Variables/BoolVariable.h"

namespace rooms_test {
namespace {

class SpecialRoomsTest : public RoomTest {};

// The room stands at its block's centre, turned to the floor's up direction
// before its lights spread, so Setup's turn changes nothing.
TEST_F(SpecialRoomsTest, ARoomIsPlacedAtItsBlocksCentreTurnedBeforeItsLightsSpread) {
    MakeGrid({"##########", "#........#", "#........#", "#........#", "#........#", "#........#", "#........#",
              "#........#", "#........#", "##########"});
    // Up points along x, so an unturned room, facing along z, would fail the forward check.
    LevelManager::UpDirection = {1, 0};
    // The template's function fills in the room when it is spawned. The lamp hangs two units ahead
    // in the room's own space, so where it ends up shows which way the room faces.
    engine::Template tmpl{"TestRoom", [](engine::GameObject& root) {
                              auto* room = root.AddComponent<game::OreRoom>();
                              auto* lamp = engine::GameObject::Create("Lamp", root.transform());
                              lamp->transform()->localPosition = {0, 0, 2};
                              auto* light = lamp->AddComponent<game::LightSource>();
                              light->overwriteLevel = 5;
                              light->lightColor = {1, 0, 0, 1};
                              room->lightSources.emplace_back(light);
                          }};
    auto* go = engine::GameObject::Create("Generator");
    auto* generator = go->AddComponent<game::RoomGenerator>();
    auto* builder = go->AddComponent<game::FloorBuilder>();
    builder->SpawnSpecial(*generator, {LevelManager::xLengthHalf, LevelManager::yLengthHalf}, tmpl);
    ASSERT_TRUE(builder->specialRoomObject);
    engine::Transform* t = builder->specialRoomObject->transform();
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(t->position().z, 0.5f, 1e-5f);
    EXPECT_NEAR(t->forward().x, 1, 1e-5f);
    // The lamp, two cells ahead along the up direction, lit its own cell.
    ASSERT_EQ(generator->lightSources.size(), 1u);
    const Cell* lit = LevelManager::PositionToTile(generator->lightSources[0]->transform()->position());
    ASSERT_NE(lit, nullptr);
    // With half lengths of 5 the lamp stands over cell (6, 4): its offset of 2 runs along x, not
    // y.
    EXPECT_EQ(lit->x, LevelManager::xLengthHalf + 1);
    EXPECT_EQ(lit->y, LevelManager::yLengthHalf - 1);
    const engine::Vector3 before = t->forward();
    // The qualified name skips virtual dispatch and runs the base class's Setup alone, even where
    // the room type overrides it.
    builder->specialRoom->game::SpecialRoomPrefab::Setup();
    EXPECT_NEAR(engine::Vector3::Dot(t->forward(), before), 1, 1e-5f) << "Setup's turn changes nothing";
}

class StealthRoomTest : public RoomTest {
protected:
    StealthRoomTest() {
        MakeGrid({"######", "#...X#", "######"});
        room = Make<game::StealthRoom>("StealthRoom");
        room->OnSpawnEnemies = &spawn;
        room->ghostCount = 2;
        auto* go = engine::GameObject::Create("Spawner");
        go->SetActive(false);
        auto* l = go->AddComponent<game::EnemySpawnGameEventListener>();
        l->Event = &spawn;
        l->Response = [this](game::EnemySpawnData d) {
            for (int i = 0; i < d.Count; ++i) {
                auto* e = engine::GameObject::Create("Ghost");
                // The enemy stays inactive, since here it serves as the identity a ghost compares
                // with the reported detector.
                e->SetActive(false);
                auto* enemy = e->AddComponent<game::Enemy>();
                auto* extra = engine::GameObject::Create("Extra")->AddComponent<game::StealthGhost>();
                extra->MainScript = enemy;
                extra->onTakeDamage = &hit;
                extra->onRestartLevel = &retry;
                extra->canPlayerMove = &canMove;
                ghosts.push_back(extra);
            }
        };
        go->SetActive(true);
    }
    game::StealthRoom* room = nullptr;
    game::EnemySpawnGameEvent spawn;
    game::GameEvent hit, retry;
    game::BoolVariable canMove;
    // Empty until Setup raises the spawn event, so tests index it only afterwards.
    std::vector<game::StealthGhost*> ghosts;
};

// The ghosts share the static failed flag: once one has caught the player, a second ghost's
// detection adds neither a hit nor a retry. Setup clears the flag.
TEST_F(StealthRoomTest, TheFirstDetectionGivesOneHitAndOneRetry) {
    int* hits = Count(hit);
    int* retries = Count(retry);
    room->Setup();
    ASSERT_EQ(ghosts.size(), 2u);
    ghosts[0]->OnDetectPlayer(ghosts[1]->MainScript);
    StepSeconds(2);
    EXPECT_EQ(*hits, 0) << "another ghost's detection is not this add-on's";
    ghosts[0]->OnDetectPlayer(ghosts[0]->MainScript);
    ghosts[1]->OnDetectPlayer(ghosts[1]->MainScript);
    StepSeconds(0.15f + kFrame);
    EXPECT_EQ(*hits, 1);
    EXPECT_EQ(*retries, 0);
    // This stops one frame short of 1.15 s after the detection, and the next two frames cross it,
    // which pins the retry to about one second after the hit.
    StepSeconds(1 - 2 * kFrame);
    EXPECT_EQ(*retries, 0);
    Step(2);
    EXPECT_EQ(*retries, 1);
    StepSeconds(3);
    EXPECT_EQ(*hits, 1);
    EXPECT_EQ(*retries, 1);
    room->Setup();
    EXPECT_FALSE(game::StealthGhost::statics.failed) << "the next set-up watches again";
}

TEST_F(StealthRoomTest, AGhostThatStopsThePlayerDoesSoOnceAfterItsDelay) {
    room->Setup();
    canMove.SetValue(true);
    // Two calls in a row ask for one stop: the player can still move a frame later and is held
    // once a further 0.2 s have passed.
    ghosts[0]->OnPlayerDetected();
    ghosts[0]->OnPlayerDetected();
    Step();
    EXPECT_TRUE(canMove.Value());
    StepSeconds(0.2f);
    EXPECT_FALSE(canMove.Value());
}

// A tutorial room with its channels wired to the fixture, so a test can count what the room asks
// for and play the player's part by invoking the static player events.
class TutorialRoomTest : public RoomTest {
protected:
    TutorialRoomTest() {
        MakeGrid({"######", "#...X#", "######"});
        room = Make<game::TutorialRoom>("TutorialRoom");
        room->OnTutorialMine = &mine;
        room->OnTutorialAttack = &attack;
        room->OnTutorialZoom = &zoom;
        room->OnTutorialBlast = &blast;
        room->OnTutorialEnergise = &energise;
        room->OnTutorialDash = &dash;
        room->OpenExitEvent = &exitOpen;
        room->doneTutorialRoom = &done;
    }
    game::TutorialRoom* room = nullptr;
    game::GameEvent mine, attack, zoom, blast, energise, dash, exitOpen;
    game::BoolVariable done;
};

TEST_F(TutorialRoomTest, EachActionCountsOnlyWhenAskedForAndTheDashEndsTheTutorial) {
    // The array follows the order of the tutorial, so asked[i + 1] is the request that step i
    // should bring.
    int* asked[6] = {Count(mine), Count(attack), Count(zoom), Count(blast), Count(energise), Count(dash)};
    int* opened = Count(exitOpen);
    int ends = 0;
    // The event is static and the handler refers to a local, so the subscription must not outlive
    // this test.
    auto end = game::TutorialRoom::OnTutorialRoomEndStatic.Subscribe([&ends] { ++ends; });
    room->Setup();
    EXPECT_EQ(*asked[0], 1);
    // Only mining has been asked for at this point, so neither the dash nor the attack may advance
    // the room.
    game::PlayerAbilities::OnPlayerDash.Invoke();
    game::PlayerAttack::OnPlayerAttack.Invoke();
    EXPECT_EQ(*asked[1], 0) << "actions before they are asked for do not count";
    engine::Event<>* steps[6] = {&game::PlayerInteract::OnPlayerMine, &game::PlayerAttack::OnPlayerAttack,
                                 &game::PlayerCamera::OnPlayerZoom, &game::PlayerAbilities::OnPlayerBlast,
                                 &game::PlayerAbilities::OnPlayerEnergise, &game::PlayerAbilities::OnPlayerDash};
    // For i = 2, zooming raises the blast request, and the repeated attack must then leave that
    // count at 1. The last round has no next request and ends the tutorial instead.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(done.Value());
        steps[i]->Invoke();
        if (i > 0) steps[i - 1]->Invoke();  // repeating the last action skips nothing
        if (i < 5) {
            EXPECT_EQ(*asked[i + 1], 1);
        }
    }
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(done.Value());
    EXPECT_FALSE(room->IsWaiting());
}

// The player's events are static and outlive the room, so a handler left behind would run on a
// destroyed object.
TEST_F(TutorialRoomTest, ARoomDestroyedHalfWayLeavesNoHandlerOnThePlayersEvents) {
    room->Setup();
    game::PlayerInteract::OnPlayerMine.Invoke();
    EXPECT_EQ(game::PlayerAttack::OnPlayerAttack.SubscriberCount(), 1u);
    engine::Destroy(room->gameObject());
    Step();
    EXPECT_EQ(game::PlayerAttack::OnPlayerAttack.SubscriberCount(), 0u);
    game::PlayerAttack::OnPlayerAttack.Invoke();
    EXPECT_FALSE(done.Value());
}

TEST_F(SpecialRoomsTest, TheGemChestFindsTheLeverOnce) {
    MakeGrid({"#####", "#...#", "#####"});
    // Up is world +z here, so a chest facing away from it has a forward z of -1.
    LevelManager::UpDirection = {0, 1};
    auto* room = Make<game::GemRoom>("GemRoom");
    auto* chest = Make<game::TileChest>("GrandChest");
    room->gemChest = chest;
    game::GameEvent lever;
    game::BoolVariable hide;
    room->OnLeverFound = &lever;
    room->hideTargetIndicator = &hide;
    int* found = Count(lever);
    room->SetupRoom();
    EXPECT_TRUE(hide.Value());
    EXPECT_NEAR(chest->transform()->forward().z, -1, 1e-5f) << "the chest faces away from the up direction";
    EXPECT_EQ(chest->openAnimation, room->grandChestOpenAnimation);
    // A second opening must not raise the lever event again, and by then the indicator's hide flag
    // has to be back to false.
    room->OpenedChest();
    room->OpenedChest();
    EXPECT_EQ(*found, 1);
    EXPECT_FALSE(hide.Value());
}

}  // namespace
}  // namespace rooms_test
