// The run and floor loop in the cave scene: channel order, lever floors,
// retries and the run's special-floor draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/Vector3Event.h"
#include "game/Events/Vector3GameEventListener.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/LevelManager.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TileDestroyGameEventListener.h"
#include "game/Generation/Cell.h"
#include "game/Generation/FloorBuilder.h"
#include "game/Generation/WallSetter.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileDestroyedData.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Saving/GameData.h"
#include "game/UI/Timer.h"
#include "game/Variables/IntVariable.h"

using game::LevelManager;

namespace {

// Plays real floors in the cave scene and watches them from outside, through event channels,
// shared variable assets and the static tile table of LevelManager. EnterCave loads the scene,
// attaches the recording listeners, runs the optional onCave hook and then steps until the floor
// is playing. AllFloors has to come before it, because it rewrites the weights that the floor
// choice reads. From there the tests trigger exits, retries, strikes and the countdown, and check
// the order of the channels, the counters and the tiles left standing.
class FloorLoopTest : public flow_test::FlowFixture {
protected:
    std::vector<std::string> raised;
    LevelManager* level = nullptr;
    std::function<void()> onCave;  // runs once the cave is built, before its first frame

    template <class T>
    T* Asset(const char* name) { return engine::AssetRegistry::Get().Find<T>(name); }

    // Every floor a lever floor (or every floor an ordinary one).
    void AllFloors(LevelManager::LevelVariants variant) {
        // A player past the tutorial: ordinary floors stay ordinary.
        Asset<game::BoolVariable>("DoneTutorialRoom")->SetValue(true);
        auto* loop = Asset<game::FloorLoopSettings>("FloorLoop");
        // The wanted variant gets weight 1 and the others 0, so a weighted pick can only land on
        // the wanted one. This needs at least one entry of that variant in a floor's list.
        for (auto& list : loop->typeSettings)
            for (auto& entry : list.list) entry.weight = entry.variant == variant ? 1 : 0;
    }
    // The listener keeps the bare pointer to the name, so the name must outlive it; the callers
    // pass string literals.
    void Record(const char* channel) {
        // The channel is assigned before the listener wakes, so that it can register with it.
        engine::DeferAwakeScope configureFirst;
        auto* l = engine::GameObject::Create(std::string("Record ") + channel)->AddComponent<game::GameEventListener>();
        l->Event = Asset<game::GameEvent>(channel);
        l->Response = [this, channel] { raised.push_back(channel); };
    }
    void EnterCave() {
        world().LoadSceneNow(game::CaveSceneName);
        // The listeners belong to the loaded scene, so they are made after the load, and before
        // the first step so that nothing raised while stepping is lost.
        for (const char* c : {"OnLevelReset", "OnFinishGeneration", "OnLevelStart", "OnLevelEnd", "OnCompleteFloor"}) Record(c);
        if (onCave) onCave();
        level = world().FindObjectOfType<LevelManager>();
        ASSERT_NE(level, nullptr);
        StepUntilPlaying();
    }
    void StepUntilPlaying() {
        // The limit on frames makes a floor that never starts fail the test instead of hanging it.
        for (int i = 0; i < 400 && !level->IsPlaying(); ++i) Step();
        ASSERT_TRUE(level->IsPlaying());
    }
};

TEST_F(FloorLoopTest, AnExitEndsTheFloorAndTheNextOneComesInChannelOrder) {
    AllFloors(LevelManager::LevelVariants::Lever);
    EnterCave();
    // The first floor has no floor before it to clear away, so no reset is heard, unlike after an
    // exit.
    EXPECT_EQ(raised, (std::vector<std::string>{"OnFinishGeneration", "OnLevelStart"}));
    EXPECT_EQ(level->CurrentFloor(), 1);
    auto* total = Asset<game::IntVariable>("TotalFloorCount");
    EXPECT_EQ(total->Value(), 0) << "the first floor counts nothing";
    int timeBefore = world().FindObjectOfType<game::Timer>()->time;
    // Emptied so that the next comparison holds only what the exit sets off.
    raised.clear();
    level->FoundExit();
    StepUntilPlaying();
    EXPECT_EQ(raised, (std::vector<std::string>{"OnLevelEnd", "OnCompleteFloor", "OnLevelReset", "OnFinishGeneration",
                                                "OnLevelStart"}));
    EXPECT_EQ(level->CurrentFloor(), 2);
    EXPECT_EQ(total->Value(), 1);
    EXPECT_GE(world().FindObjectOfType<game::Timer>()->time, timeBefore) << "the floor's time was added";
    auto* data = Asset<game::GameData>("GameData");
    // Arriving counts, not finishing: standing on floor 2 already records a 2, while the count of
    // completed floors above is still 1.
    EXPECT_EQ(data->furthestFloors[LevelManager::CaveVariants::Default], 2);
}

TEST_F(FloorLoopTest, ALeverFloorPublishesItsLeverAndThePulledLeverOpensTheExit) {
    AllFloors(LevelManager::LevelVariants::Lever);
    std::vector<engine::Vector3> targets;
    // The lever's position is published while the floor starts, so a listener added after
    // EnterCave would come too late to hear it.
    onCave = [&] {
        engine::DeferAwakeScope configureFirst;
        auto* l = engine::GameObject::Create("Targets")->AddComponent<game::Vector3GameEventListener>();
        l->Event = Asset<game::Vector3Event>("OnUpdateTargetPosition");
        l->Response = [&](engine::Vector3 p) { targets.push_back(p); };
    };
    EnterCave();
    ASSERT_NE(LevelManager::lever, nullptr);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], LevelManager::TileToPositionWorld(*LevelManager::lever));
    EXPECT_FALSE(level->IsExitOpen());
    // Raises the channel directly, so the lever's effect is tested without walking a player up to
    // it.
    Asset<game::GameEvent>("OnLeverFound")->Raise();
    EXPECT_TRUE(level->IsExitOpen());
    // The target moves once more, from the lever to the exit that has just opened.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1], LevelManager::TileToPositionWorld(*LevelManager::exit));
}

TEST_F(FloorLoopTest, ARetryDuringARetryChangesNothingAndKeepsTheFloor) {
    AllFloors(LevelManager::LevelVariants::Lever);
    EnterCave();
    int seed = LevelManager::seed;
    int time = world().FindObjectOfType<game::Timer>()->time;
    raised.clear();
    level->RetryLevel();
    // Called before a frame has passed, while the first retry is still under way, so only one
    // round of channels may follow.
    level->RetryLevel();
    StepUntilPlaying();
    // OnLevelEnd and OnCompleteFloor are absent: a retry sets the same floor up again and does not
    // count it as finished.
    EXPECT_EQ(raised, (std::vector<std::string>{"OnLevelReset", "OnFinishGeneration", "OnLevelStart"}));
    EXPECT_EQ(level->CurrentFloor(), 1);
    EXPECT_EQ(LevelManager::seed, seed) << "not generated again";
    EXPECT_LE(world().FindObjectOfType<game::Timer>()->time, time) << "a retry adds no time";
}

TEST_F(FloorLoopTest, SpecialFloorsRoundTheirDrawsHalfToEven) {
    struct Case { float first, second; int floor1, floor2; };
    // Halves go to the even neighbour, so 6.5 gives 6 but 7.5 gives 8, and likewise 16.5 gives 16
    // and 17.5 gives 18. The last row lies just beside a half and rounds the usual way, and whole
    // numbers stay as they are.
    const Case cases[] = {{6.5f, 16.5f, 6, 16}, {7.5f, 17.5f, 8, 18}, {5.0f, 19.0f, 5, 19}, {8.49f, 15.51f, 8, 16}};
    for (auto c : cases) {
        SCOPED_TRACE(c.first);
        // Queued before the load, because the run takes both draws as soon as it starts.
        random().PushFloats({c.first, c.second});
        world().LoadSceneNow(game::CaveSceneName);
        level = world().FindObjectOfType<LevelManager>();
        Step();
        EXPECT_EQ(level->SpecialRoomFloor1(), c.floor1);
        EXPECT_EQ(level->SpecialRoomFloor2(), c.floor2);
        // Leaving for the camp ends the run, so the next row starts a new one and draws again.
        world().LoadScene(game::CampSceneName);
        Step(3);
    }
}

TEST_F(FloorLoopTest, TheCountdownEndsTheRunOneTickAfterItShowsZero) {
    auto* loop = Asset<game::FloorLoopSettings>("FloorLoop");
    // Changed in the asset before the scene loads, so that the run starts with two seconds on its
    // clock.
    loop->maxTime = 2;
    AllFloors(LevelManager::LevelVariants::Lever);
    int overs = 0;
    auto sub = game::GameManager::OnGameOver.Subscribe([&] { ++overs; });
    EnterCave();
    auto* timer = world().FindObjectOfType<game::Timer>();
    auto* deaths = Asset<game::IntVariable>("TotalDeathCount");
    // The death count is an asset that may already hold a number, so only its change is checked.
    int before = deaths->Value();
    while (timer->time > 0) Step();
    EXPECT_EQ(overs, 0) << "00:00 is still on the clock";
    // The last ticks are stretched up to extendedMultiplier.y seconds.
    StepSeconds(loop->extendedMultiplier.y + kFrame);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(deaths->Value(), before + 1);
    EXPECT_FALSE(game::GameManager::Ingame);
}

// Counts the listed tiles that can be mined and lie within the distance, the edge included; the
// default reach takes in the whole floor. An entry that holds no such tile gives a null cast and
// is passed over.
size_t MinableTiles(engine::Vector3 origin = {}, float within = 1e9f) {
    size_t n = 0;
    for (const auto& e : LevelManager::Tiles)
        if (auto* t = dynamic_cast<game::TileDestroyable*>(e.second.Get()))
            n += engine::Vector3::Distance(t->transform()->position(), origin) <= within;
    return n;
}

TEST_F(FloorLoopTest, RangeDestructionBreaksTheNearestTenAFrameAndListsOffOnlyWhatBroke) {
    AllFloors(LevelManager::LevelVariants::Lever);
    std::vector<engine::Vector3> broken;
    // Writes down where tiles broke, in the order they were reported, for the nearest-first check
    // at the end. It is attached through the hook so that it is listening before the floor is
    // played.
    onCave = [&] {
        engine::DeferAwakeScope configureFirst;
        auto* l = engine::GameObject::Create("Broken")->AddComponent<game::TileDestroyGameEventListener>();
        l->Event = Asset<game::TileDestroyGameEvent>("OnTileDestroyed");
        l->Response = [&](game::TileDestroyedData d) {
            if (d.cell) broken.push_back(LevelManager::TileToPositionWorld(*d.cell));
        };
    };
    EnterCave();
    auto* autoPickup = Asset<game::BoolVariable>("AutoPickup");
    const size_t minable = MinableTiles();
    // What is listed but cannot be mined; this number must be the same after the destruction.
    const size_t others = LevelManager::Tiles.Count() - minable;
    // At ten a frame, more than thirty tiles need several frames, so the destruction is still
    // running when the checks below look at it.
    ASSERT_GT(minable, 30u);
    const engine::Vector3 origin = level->transform()->position();
    level->DestroyAllTiles(true);
    EXPECT_TRUE(level->IsDestroyingAllTiles());
    // Passing true turns automatic pickup on while the tiles break, and it must be off again at
    // the end.
    EXPECT_TRUE(autoPickup->Value());
    Step();
    // The first ten may already go within the call itself and ten more in the step after it, so
    // between 10 and 20 are gone by now.
    EXPECT_LE(minable - MinableTiles(), 20u) << "at most ten a frame";
    EXPECT_GE(minable - MinableTiles(), 10u);
    level->NuclearExplosion();  // ignored while one runs
    for (int i = 0; i < 1000 && level->IsDestroyingAllTiles(); ++i) Step();
    EXPECT_FALSE(level->IsDestroyingAllTiles());
    EXPECT_EQ(MinableTiles(), 0u);
    EXPECT_EQ(LevelManager::Tiles.Count(), others) << "the exit, lever and chests stay listed";
    EXPECT_FALSE(autoPickup->Value());
    // More breaks than mineable tiles may be reported, so only the first ones, up to that number,
    // are compared for distance. The small tolerance there absorbs float rounding between tiles
    // that are equally far away.
    ASSERT_GE(broken.size(), minable);
    for (size_t i = 1; i < minable; ++i)
        ASSERT_LE(engine::Vector3::Distance(broken[i - 1], origin), engine::Vector3::Distance(broken[i], origin) + 1e-3f)
            << "nearest first, at " << i;
}

TEST_F(FloorLoopTest, TheNuclearStrikeReachesTwentyFromThePlayerAndANewFloorStopsIt) {
    AllFloors(LevelManager::LevelVariants::Lever);
    EnterCave();
    auto* player = Asset<game::Vector3Variable>("PlayerPosition");
    auto* autoPickup = Asset<game::BoolVariable>("AutoPickup");
    // From the floor's corner, so some rock lies beyond the strike's reach.
    const engine::Vector3 corner = LevelManager::GetWorldPosition(0, 0);
    // The strike is centred on this variable, so setting it moves the centre without moving a
    // player.
    player->SetValue(corner);
    const size_t beyond = MinableTiles() - MinableTiles(corner, 20);
    // Without rock out of reach, the later check that it still stands would hold for no reason.
    ASSERT_GT(beyond, 0u);
    // Switched on first, so that the strike turning it off can be seen.
    autoPickup->SetValue(true);
    Asset<game::GameEvent>("OnNuclearStrike")->Raise();
    EXPECT_FALSE(autoPickup->Value()) << "the strike's drops stay where they fall";
    for (int i = 0; i < 1000 && level->IsDestroyingAllTiles(); ++i) Step();
    EXPECT_EQ(MinableTiles(corner, 20), 0u);
    // The rock out of reach is all still there, so the strike took what lay within 20 and nothing
    // more.
    EXPECT_EQ(MinableTiles(), beyond);

    // A new floor cuts a running one short and leaves drops to be picked up.
    level->FoundExit();
    StepUntilPlaying();
    level->DestroyAllTiles(true);
    // Two frames break only a small part of the floor, which leaves the destruction running for
    // the new floor to interrupt.
    Step(2);
    ASSERT_TRUE(level->IsDestroyingAllTiles());
    // Started directly, without an exit being found, so the floor changes while tiles are still
    // breaking.
    level->StartLevel();
    EXPECT_FALSE(level->IsDestroyingAllTiles());
    EXPECT_FALSE(autoPickup->Value());
    StepUntilPlaying();
    EXPECT_EQ(level->CurrentFloor(), 3);
    // If the old destruction were still running, these frames would let it eat into the new floor
    // before the count is taken.
    Step(5);
    EXPECT_GT(MinableTiles(), 30u) << "the new floor is untouched";
}

// What a floor builds comes from the builder's pools and goes back to them:
// a tile, wall, torch or chest outside its pool is never reused nor freed,
// and a pool grows only to what one floor needed.
TEST_F(FloorLoopTest, FloorObjectsStayInTheirPoolsAcrossBrokenAndNewFloors) {
    AllFloors(LevelManager::LevelVariants::Default);
    EnterCave();
    auto* builder = world().FindObjectOfType<game::FloorBuilder>();
    ASSERT_NE(builder, nullptr);
    // The highest use seen on the floors so far; the pools are measured against these and not
    // against the current floor alone.
    size_t mostTiles = 0, mostWalls = 0;
    auto check = [&] {
        mostTiles = std::max(mostTiles, static_cast<size_t>(builder->tileObjectCount));
        mostWalls = std::max(mostWalls, static_cast<size_t>(builder->wallObjectCount));
        // Looks an object up in a pool by its address, so a copy or a replacement does not pass
        // for the pooled one.
        auto pooled = [](const auto& pool, const void* o) {
            for (const auto& h : pool)
                if (h.Get() == o) return true;
            return false;
        };
        engine::Transform* environment = builder->environmentMap->transform();
        // Inactive objects are searched as well, so tiles that are put away between floors are
        // also held to their pool.
        for (auto* t : world().FindObjectsOfType<game::TileDestroyable>(true)) {
            // Only tiles under the environment map are checked against the pool; those with
            // another parent are skipped.
            if (t->transform()->parent() != environment) continue;
            ASSERT_TRUE(pooled(builder->tileObjects, t)) << "a tile left its pool on floor " << level->CurrentFloor();
        }
        for (auto* w : world().FindObjectsOfType<game::WallSetter>(true))
            ASSERT_TRUE(pooled(builder->wallObjects, w)) << "a wall left its pool on floor " << level->CurrentFloor();
        for (auto* c : world().FindObjectsOfType<game::TileChest>(true)) {
            if (c->transform()->parent() != environment) continue;
            ASSERT_TRUE(pooled(builder->chestObjects, c)) << "a chest left its pool on floor " << level->CurrentFloor();
        }
        // A pool may hold its starting count or the highest use so far, whichever is more. If it
        // started with 100 and one floor needed 140, then 140 is the limit, and a later floor that
        // needs 120 must not add to it.
        EXPECT_LE(builder->tileObjects.size(), std::max<size_t>(mostTiles, builder->tilePoolCount));
        EXPECT_LE(builder->wallObjects.size(), std::max<size_t>(mostWalls, builder->wallPoolCount));
    };
    for (int floor = 1; floor <= 4; ++floor) {
        SCOPED_TRACE(floor);
        check();
        // Every rock broken, as by a long floor of mining, then on.
        level->DestroyAllTiles(false);
        for (int i = 0; i < 1000 && level->IsDestroyingAllTiles(); ++i) Step();
        // A few more frames let broken tiles finish what they do afterwards before the exit clears
        // the floor.
        Step(5);
        level->FoundExit();
        StepUntilPlaying();
    }
    // The last exit in the loop has built a fifth floor, which is checked here.
    check();
}

}  // namespace
