// The scripted walk: the player is steered along the nav path through the
// movement input, uses the lever and the exit on arrival, and a target no
// path reaches fails plainly.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/nav/NavMesh.h"
#include "game/Debug/ScriptedRun.h"
#include "game/Generation/Cell.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/Vector3Variable.h"

using game::LevelManager;
using game::ScriptedRun;

namespace {

// EnterLeverCave has to run first, as it loads the cave and finds the level. A walk is then
// started with WalkTo and driven by Walk.
class WalkToTest : public flow_test::FlowFixture {
protected:
    LevelManager* level = nullptr;

    template <class T>
    T* Asset(const char* name) { return engine::AssetRegistry::Get().Find<T>(name); }
    void EnterLeverCave() {
        // The flag and the weights go in before the cave loads, so that the floor made there is
        // made with them.
        Asset<game::BoolVariable>("DoneTutorialRoom")->SetValue(true);
        // In every list only the lever variant keeps a weight, so whichever list is drawn from
        // gives a lever floor.
        for (auto& list : Asset<game::FloorLoopSettings>("FloorLoop")->typeSettings)
            for (auto& entry : list.list) entry.weight = entry.variant == LevelManager::LevelVariants::Lever ? 1 : 0;
        world().LoadSceneNow(game::CaveSceneName);
        level = world().FindObjectOfType<LevelManager>();
        ASSERT_NE(level, nullptr);
        // Polls for up to 400 frames, since the level is not playing at once after the load.
        for (int i = 0; i < 400 && !level->IsPlaying(); ++i) Step();
        ASSERT_TRUE(level->IsPlaying());
    }
    // Steps the walk as the script does, once a frame; false when it ran out of frames.
    bool Walk(int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            // True means the walk is over, not that it succeeded: a failed walk ends the same way,
            // so callers also check WalkFailed.
            if (ScriptedRun::WalkStep()) return true;
            Step();
            // The move input carries the steering; nothing places the player.
            moved = moved || Asset<game::Vector3Variable>("MoveInput")->value.sqrMagnitude() > 0.5f;
        }
        return false;
    }
    // Stays true once set, because the input may be back at zero by the time the player arrives.
    bool moved = false;
};

TEST_F(WalkToTest, ThePlayerWalksToTheLeverAndTheExitAndTakesTheFloor) {
    EnterLeverCave();
    auto* player = world().FindObjectOfType<game::Player>();
    ASSERT_NE(player, nullptr);
    const engine::Vector3 start = player->transform()->position();
    ASSERT_TRUE(ScriptedRun::WalkTo("lever"));
    ASSERT_TRUE(Walk());
    EXPECT_FALSE(ScriptedRun::WalkFailed()) << log().Dump();
    EXPECT_TRUE(moved) << "steered through the move input";
    // The lever is stored as cell coordinates and has to be converted before it is compared with a
    // position.
    const engine::Vector3 lever = LevelManager::GetWorldPosition(LevelManager::lever->x, LevelManager::lever->y);
    const engine::Vector3 at = player->transform()->position();
    // Height is zeroed on both sides, so only the distance on the ground counts.
    EXPECT_LT(engine::Vector3::Distance({at.x, 0, at.z}, {lever.x, 0, lever.z}), 1.6f) << "stands beside the lever";
    // Rules out a pass in which the player merely started beside the lever.
    EXPECT_GT(engine::Vector3::Distance(start, at), 1.0f);
    Step(3);
    EXPECT_TRUE(level->IsExitOpen()) << "the pulled lever opened the exit";

    ASSERT_TRUE(ScriptedRun::WalkTo("exit"));
    ASSERT_TRUE(Walk());
    EXPECT_FALSE(ScriptedRun::WalkFailed()) << log().Dump();
    for (int i = 0; i < 400 && level->CurrentFloor() != 2; ++i) Step();
    EXPECT_EQ(level->CurrentFloor(), 2);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

TEST_F(WalkToTest, ALeverNoPathReachesFailsWithAClearError) {
    EnterLeverCave();
    // Wall the lever in on the walking mesh.
    const int x = LevelManager::lever->x, y = LevelManager::lever->y;
    // Blocks the 3 by 3 cells around the lever, so no neighbouring cell is left to pull it from.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) engine::NavMesh::SetSourceCell(x + dx, y + dy, engine::NavNone);
    // The changed cells count only once the mesh is rebuilt from them.
    engine::NavMesh::UpdateNavMesh(engine::NavAgentTypes::EnemyWalk);
    // Leaves only the messages of the coming WalkTo to be matched.
    log().Clear();
    EXPECT_FALSE(ScriptedRun::WalkTo("lever"));
    EXPECT_TRUE(ScriptedRun::WalkFailed());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "walk-to lever: no path leads from the player to the lever"))
        << log().Dump();
    EXPECT_TRUE(ScriptedRun::WalkStep()) << "nothing is left to wait for";
    Step(10);
    // The failed walk must not have pulled the lever.
    EXPECT_FALSE(level->IsExitOpen());
}

}  // namespace
