// The bomb room and its bombs on a hand-made floor, with the building steps
// played by the test.
#include "SpecialRoomFixture.h"
#include "engine/ui/Graphic.h"
#include "game/Enemy/Enemy.h"
#include "game/Generation/SpecialRooms/BombObject.h"
#include "game/Generation/SpecialRooms/BombRoom.h"
#include "game/Templates/SpecialRoomTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace rooms_test {
namespace {

using game::BombObject;
using game::BombRoom;

// The fixture wires one room to its events and labels, and every test then drives it by hand.
// Bombs and room never call each other through the test directly: a break raises an event, and the
// listeners set up here pass it on.
class BombRoomTest : public RoomTest {
protected:
    BombRoomTest() {
        game::SpecialRoomTemplates::Register();
        bombRock.name = "Tile BombRock";
        bombRock.maxHitPoints = 2;
        bombBody.name = "Tile Bomb";
        bombBody.maxHitPoints = 1;
        room = Make<BombRoom>("BombRoom");
        room->bombObject = game::TemplateRegistry::Find(game::SpecialRoomTemplates::Bomb);
        room->onExitOpen = &exitOpen;
        room->gameEnd = &gameEnd;
        room->onBombFail = &fail;
        room->onBombHalf = &half;
        room->hideTargetIndicator = &hide;
        room->bombTimerText = engine::GameObject::Create("Time")->AddComponent<engine::Text>();
        room->bombCountText = engine::GameObject::Create("Count")->AddComponent<engine::Text>();
        // The listeners walk the bombs vector when an event is raised, not when they are
        // registered, so bombs that Build adds later are reached as well. A rock's break goes to
        // the bombs alone and does not touch the room.
        Listen(tileDestroyed, [this](game::TileDestroyedData d) {
            for (auto* b : bombs) b->OnTileDestroy(d);
        });
        Listen(bombDestroyed, [this](game::TileDestroyedData d) {
            // Every bomb handles the break first and the room last, so the room's handler runs
            // when the bombs have already dealt with it.
            for (auto* b : bombs) b->OnBombDestroy(d);
            room->OnBombDestroyed(d);
        });
    }

    // Building: a rock on every marked cell, the bomb laid over it.
    void Build() {
        // Needs the marks that the room's Init leaves on the grid. Each rock goes into rocks, but
        // only a marked one gets a bomb, so rocks and bombs share indices only while every rock is
        // marked.
        for (int y = 0; y < LevelManager::yLength; ++y)
            for (int x = 0; x < LevelManager::xLength; ++x) {
                Cell& c = LevelManager::LevelGrid.At(x, y);
                if (c.Tile != Cell::Tiles::Environment) continue;
                game::TileDestroyable* r = Rock(x, y);
                rocks.push_back(r);
                if (!c.doOverwrite || !c.overwriteObject) continue;
                // The bomb becomes a child of its rock, so moving the rock's transform carries the
                // bomb along. The last test depends on this.
                auto* go = engine::World::Get().Instantiate(*c.overwriteObject, r->transform()->position(), {}, r->transform());
                r->overwriteObject = go;
                auto* bomb = go->GetComponent<BombObject>();
                bomb->rockTileData = &bombRock;
                bomb->totalBombCount = &total;
                auto* body = bomb->bombObject->GetComponent<game::TileDestroyable>();
                body->tileData = &bombBody;
                // The bomb's body reports its end through bombDestroyed, the one event whose
                // listener tells the room. Tile data and event are in place before Init(r) ties
                // the bomb to its rock.
                body->shared->tileDestroyedEvent = &bombDestroyed;
                bomb->Init(r);
                bombs.push_back(bomb);
            }
    }
    // The floor starts: the bombs arm and the room sets up.
    void Start() {
        // Arming must come before Setup. Setup finds no armed bomb otherwise and clears the room
        // at once, which would open the exit before any play.
        for (auto* b : bombs) b->Init();
        room->Setup();
    }
    // The order matters: the grid must exist and maxBombCount must be set before Init marks cells,
    // Build reads those marks, and Start arms what Build made.
    void Prepare(int bombCount, const std::vector<std::string>& rows) {
        MakeGrid(rows);
        room->maxBombCount = bombCount;
        room->Init();
        Build();
        Start();
    }
    game::TileDestroyable* Body(BombObject* b) { return b->bombObject->GetComponent<game::TileDestroyable>(); }

    BombRoom* room = nullptr;
    std::vector<BombObject*> bombs;
    std::vector<game::TileDestroyable*> rocks;
    game::TileScriptableObject bombRock, bombBody;
    game::TileDestroyGameEvent bombDestroyed;
    game::GameEvent exitOpen, gameEnd, fail, half;
    game::BoolVariable hide;
    game::IntVariable total;
};

// There is a single rock, at cell (1, 1), so a bomb has only one place to go and the tests can
// name its cell whatever the random stream gives.
const std::vector<std::string> kOneRock = {"######", "#R...#", "#....#", "#....#", "######"};

TEST_F(BombRoomTest, ARockThenItsBombAreBrokenAndTheLastBombOpensTheExitOnce) {
    int* opened = Count(exitOpen);
    Prepare(1, kOneRock);
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->targetTile->tileData, &bombRock) << "every bomb hides in the bomb rock";
    EXPECT_TRUE(hide.Value());
    // The labels are read after a frame has run, not straight after Setup.
    Step();
    EXPECT_EQ(room->bombCountText->text, "1/1");
    EXPECT_EQ(room->bombTimerText->text, "Time: 30");

    // Five damage against the two hit points of the bomb rock breaks it in one blow. The bomb is
    // now exposed but its cell stays occupied until its own body breaks too.
    rocks[0]->OnDamage(5);
    EXPECT_TRUE(bombs[0]->IsExposed());
    EXPECT_EQ(room->BombCount(), 1) << "breaking the rock counts no bomb";
    EXPECT_EQ(LevelManager::LevelGrid.At(1, 1).Tile, Cell::Tiles::Environment) << "the exposed bomb still blocks";
    Step();
    EXPECT_EQ(*opened, 0);

    Body(bombs[0])->OnDamage(5);
    EXPECT_EQ(room->BombCount(), 0);
    EXPECT_EQ(total.Value(), 1);
    EXPECT_EQ(LevelManager::LevelGrid.At(1, 1).Tile, Cell::Tiles::Empty) << "a gone bomb frees its cell";
    // The exit event gets a whole second to arrive. Comparing with exactly 1 also catches a second
    // raise inside that time.
    StepSeconds(1);
    EXPECT_EQ(*opened, 1);
    EXPECT_TRUE(room->completed);
    EXPECT_FALSE(hide.Value());
    EXPECT_FLOAT_EQ(room->bombCountText->color.a, 0.33f);
}

// A room without an armed bomb at floor start is cleared at once.
TEST_F(BombRoomTest, ARoomWithNoArmedBombCompletesAtOnce) {
    // Each row leaves the room without an armed bomb in another way. Build and Start are not
    // called, so no bomb object exists in any of them, even where Init has marked a rock.
    struct Case {
        const char* what;
        int bombs;
        std::vector<std::string> rows;
        bool stealMarks;
    };
    const Case cases[] = {
        {"no rock on the floor", 2, {"#####", "#...#", "#####"}, false},
        {"no bomb asked for", 0, kOneRock, false},
        {"the marks taken by cover bushes", 1, kOneRock, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same room serves all rows, so the result of the row before must be wiped.
        room->completed = false;
        MakeGrid(c.rows);
        room->maxBombCount = c.bombs;
        room->Init();
        if (c.stealMarks)
            for (int x = 0; x < LevelManager::xLength; ++x)
                for (int y = 0; y < LevelManager::yLength; ++y) LevelManager::LevelGrid.At(x, y).overwriteObject = nullptr;
        int* opened = Count(exitOpen);
        room->Setup();
        Step();
        EXPECT_EQ(*opened, 1);
        EXPECT_TRUE(room->completed);
        // Only the first row asks for two bombs. No rock can take them, so both are subtracted and
        // the total falls from 2 to 0.
        if (c.bombs == 2) {
            EXPECT_EQ(room->maxBombCount, 0) << "unplaced bombs leave the counter's total";
        }
    }
}

TEST_F(BombRoomTest, TheCountdownRunsOutOnceAndEndsTheRunOnce) {
    int* failed = Count(fail);
    int* ended = Count(gameEnd);
    int* halves = Count(half);
    Prepare(1, kOneRock);
    // The countdown starts at 30. After 16 s it has passed 15 once, after 29.9 s it still runs,
    // and after 30.1 s it has failed. The run then ends at about 30.25 s, inside the next full
    // second.
    StepSeconds(16);
    EXPECT_EQ(*halves, 1) << "the half-time signal at 15 s";
    StepSeconds(13.9f);
    EXPECT_EQ(*failed, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(*failed, 1);
    EXPECT_EQ(*ended, 0) << "the run ends a quarter second later";
    // Taken right after the failure, so any later tick of the countdown would show as a
    // difference.
    const float stopped = room->timer;
    StepSeconds(1);
    EXPECT_EQ(*ended, 1);
    StepSeconds(2);
    EXPECT_EQ(*failed, 1);
    EXPECT_EQ(*ended, 1);
    EXPECT_FLOAT_EQ(room->timer, stopped) << "a failed room's countdown stands still";
    EXPECT_EQ(*halves, 1);
}

TEST_F(BombRoomTest, ARoomBuiltWhileTheCreaturesAreFrozenWaitsForTheThaw) {
    // The flag is static and outlives the room, so it is put back at the end for the tests that
    // follow.
    game::Enemy::GlobalEnemiesFrozen = true;
    Prepare(1, kOneRock);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(room->timer, 30);
    // The room is told of the thaw directly while the global flag is still true. The timer runs
    // all the same, so after Setup it follows this call and not the flag.
    room->ToggleFreeze(false);
    StepSeconds(1);
    EXPECT_NEAR(room->timer, 29, 0.02f);
    game::Enemy::GlobalEnemiesFrozen = false;
}

TEST_F(BombRoomTest, ADisabledBombOnlyFallsSilentWhileACarriedOffBombCounts) {
    Prepare(1, {"######", "#R.R.#", "#....#", "######"});
    room->maxBombCount = 2;
    ASSERT_EQ(bombs.size(), 1u);
    // Switching the object off is not a loss: the bomb stays primed, the room still counts it and
    // the total does not move.
    bombs[0]->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(room->BombCount(), 1);
    EXPECT_EQ(total.Value(), 0);
    EXPECT_TRUE(bombs[0]->primed);

    bombs[0]->gameObject()->SetActive(true);
    // Moving the rock takes the bomb from the cell where it was armed to (2, 2). No damage is
    // dealt, yet the next frame counts it as gone: the room drops from 1 to 0 and the total rises
    // to 1.
    bombs[0]->targetTile->transform()->SetPosition(LevelManager::GetWorldPosition(2, 2));
    Step();
    EXPECT_FALSE(bombs[0]->primed);
    EXPECT_EQ(room->BombCount(), 0);
    EXPECT_EQ(total.Value(), 1);
    bombs[0]->Init();
    EXPECT_EQ(room->BombCount(), 0) << "arming again adds nothing";
}

}  // namespace
}  // namespace rooms_test
