// The ambush room: spawners, waves answered by a stand-in creature spawner,
// and the win once every spawner is spent.
#include "SpecialRoomFixture.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Events/ManualEnemySpawnGameEvent.h"
#include "game/Enemy/ManualEnemySpawnData.h"
#include "game/Events/ManualEnemySpawnGameEventListener.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/SpecialRooms/AmbushRoom.h"
#include "game/Generation/SpecialRooms/AmbushSpawner.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Tiles/TileInteractable.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace rooms_test {
namespace {

using game::AmbushRoom;
using game::AmbushSpawner;

// Holds a small walled cave, two creature kinds and a room whose start button is wired but not
// pressed; the tests start the ambush through Begin.
class AmbushRoomTest : public RoomTest {
protected:
    AmbushRoomTest() {
        MakeGrid({"##########", "#........#", "#........#", "#........#", "#........#", "##########"});
        slime.name = "Slime";
        bat.name = "Bat";
        // The bat has a weight too, so its absence from a request can only come from the spawner's
        // ignore list.
        rates.spawnRates = {{&slime, {0, 10}}, {&bat, {4, 8}}};
        cave.enemySpawnRates = &rates;
        // LevelManager keeps a static pointer to the cave, which the spawners' choice of creatures
        // depends on.
        LevelManager::CaveData = &cave;
        floor.SetValue(10);
        room = Make<AmbushRoom>("AmbushRoom");
        room->onExitOpen = &exitOpen;
        room->hideTargetIndicator = &hide;
        auto* button = Make<game::MemoryButton>("Start");
        button->interactable = button->gameObject()->AddComponent<game::TileInteractable>();
        room->startButton = button;
        room->spawnerDistance = 0;
        // The stand-in creature spawner: bare creatures, never started.
        auto* go = engine::GameObject::Create("Spawner");
        // Inactive while it is being wired, because the listener registers with its channel on
        // becoming active and needs Event set by then.
        go->SetActive(false);
        auto* l = go->AddComponent<game::ManualEnemySpawnGameEventListener>();
        l->Event = &spawn;
        l->Response = [this](game::ManualEnemySpawnData d) {
            // One entry is stored per request, so the size of this list is the number of waves
            // asked for.
            requests.push_back(d.spawnData.EnemyTypes);
            for (int i = 0; i < d.spawnData.Count; ++i) {
                auto* e = engine::GameObject::Create("Creature");
                e->SetActive(false);
                auto* enemy = e->AddComponent<game::Enemy>();
                creatures.push_back(enemy);
                // Tells the requesting spawner which creatures belong to its wave; without this
                // call it could not know whose deaths to wait for.
                if (d.spawnData.OnEnemySpawned) d.spawnData.OnEnemySpawned(enemy);
            }
        };
        go->SetActive(true);
    }
    // Adds a configured spawner to the current room. Call it before Begin, and after any change of
    // room. Equal ends in both delays make the timing exact: the first wave after 1 second and the
    // next 1 second later.
    AmbushSpawner* Spawner() {
        auto* s = Make<AmbushSpawner>("AmbushSpawner");
        s->OnManualSpawnEnemy = &spawn;
        s->floorNumber = &floor;
        s->ignoreEnemies = {&bat};
        s->spawnData.Count = 2;
        s->initialDelay = {1, 1};
        s->spawnDelay = {1, 1};
        s->spawnFadeInTime = 0.5f;
        // The tests below count on two waves from this range.
        s->spawnCounts = {2, 3};
        room->spawners.emplace_back(s);
        return s;
    }
    // Runs the room's start-up steps in order and then starts the ambush directly, without going
    // through the button. The spawner count and the spawners must be in place before this.
    void Begin() {
        room->Init();
        room->Setup();
        room->StartAmbush();
    }

    AmbushRoom* room = nullptr;
    game::EnemyAttributesScriptableObject slime, bat;
    game::EnemySpawnRatesScriptableObject rates;
    game::CaveDataScriptableObject cave;
    game::IntVariable floor;
    game::ManualEnemySpawnGameEvent spawn;
    game::GameEvent exitOpen;
    game::BoolVariable hide;
    std::vector<std::vector<game::EnemySpawnTypes>> requests;
    std::vector<game::Enemy*> creatures;
};

TEST_F(AmbushRoomTest, WithoutSpawnersTheAmbushIsWonTheFirstFrameAfterTheStart) {
    int* opened = Count(exitOpen);
    room->spawnerCount = 0;
    Begin();
    EXPECT_TRUE(hide.Value());
    Step();
    EXPECT_EQ(*opened, 1);
    EXPECT_FALSE(hide.Value());
    // Further frames must not announce the win again.
    Step(3);
    EXPECT_EQ(*opened, 1);
}

TEST_F(AmbushRoomTest, ASpawnerIsSpentAfterItsLastWaveAndItsLastCreature) {
    int* opened = Count(exitOpen);
    room->spawnerCount = 1;
    AmbushSpawner* used = Spawner();
    // Goes into the room after the used one, and with a count of 1 only the first is activated.
    AmbushSpawner* spare = Spawner();
    Begin();
    EXPECT_TRUE(used->gameObject()->activeSelf());
    EXPECT_FALSE(spare->gameObject()->activeSelf()) << "spawners beyond the count stay inactive";
    StepSeconds(1.1f);
    ASSERT_EQ(creatures.size(), 2u);
    // Floor 10 of 20: halfway between the weights; the ignored kind left out.
    ASSERT_EQ(requests[0].size(), 1u);
    EXPECT_EQ(requests[0][0].Type, &slime);
    // The slime's range is {0, 10}, so halfway gives 0 + 10 * 0.5 = 5. The bat would have had 4 +
    // 4 * 0.5 = 6.
    EXPECT_EQ(requests[0][0].Weight, 5);
    // One creature is reported as killed and the other is simply destroyed; both ways must count
    // as gone.
    room->spawners[0]->EnemyKilled(creatures[0]);
    engine::Destroy(creatures[1]->gameObject());
    Step(2);
    EXPECT_EQ(*opened, 0) << "a wave is still to come";
    StepSeconds(1);
    // The second and last wave. From here the exit opens as soon as both of its creatures are
    // gone, and not while one is left.
    ASSERT_EQ(creatures.size(), 4u);
    used->EnemyKilled(creatures[2]);
    Step(2);
    EXPECT_EQ(*opened, 0);
    engine::Destroy(creatures[3]->gameObject());
    Step(2);
    EXPECT_EQ(*opened, 1);
}

TEST_F(AmbushRoomTest, WavesWithNothingToSpawnAndAStoppedAmbushStillEnd) {
    struct Case {
        const char* what;
        bool emptyTable;
        bool stop;
    };
    for (const Case& c : {Case{"a cave without creature kinds", true, false}, Case{"the ambush stopped", false, true}}) {
        SCOPED_TRACE(c.what);
        // A new counter for each case, so the exit opened in the first case is not counted in the
        // second.
        int* opened = Count(exitOpen);
        // The stopped case keeps a kind that could be spawned, so the lack of requests there is
        // due to the stop.
        rates.spawnRates = c.emptyTable ? std::vector<game::EnemySpawn>{} : std::vector<game::EnemySpawn>{{&slime, {1, 1}}};
        // Replaces the fixture's room before Spawner is called, since Spawner adds to whatever
        // room is current.
        room = Make<AmbushRoom>("AmbushRoom");
        room->onExitOpen = &exitOpen;
        room->spawnerCount = 1;
        requests.clear();
        Spawner();
        Begin();
        // Comes before the first frame and so before the 1 second delay has run out; no wave may
        // be requested, yet the exit must still open.
        if (c.stop) room->StopAmbush();
        // Longer than both delays together, 1 + 1 = 2 seconds, so a wave that was wrongly
        // requested would have shown up.
        StepSeconds(2.6f);
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(*opened, 1);
    }
}

TEST_F(AmbushRoomTest, SpawnersBeyondThePositionsFoundStayInactive) {
    // One open cell at (1, 1) leaves room for just one of the two spawners. The first takes it and
    // the second is left without a place.
    MakeGrid({"#####", "#.RR#", "#####"});
    room->spawnerCount = 2;
    room->spawnerDistance = 5;
    AmbushSpawner* a = Spawner();
    AmbushSpawner* b = Spawner();
    Begin();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->position(), LevelManager::GetWorldPosition(1, 1));
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

}  // namespace
}  // namespace rooms_test
