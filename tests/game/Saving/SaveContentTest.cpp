/*
 * Takes the save record from the real game content through a full cycle: first load with no file,
 * change, save, change back, load again. The data folder is temporary, so the first load finds no
 * save.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Files.h"
#include "game/Saving/GameData.h"
#include "game/Settings/GameSettings.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace game;

class SaveContentTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
};

// The game's own save record, from content: a new game, a save and a load.
TEST_F(SaveContentTest, ConfiguredRecordStartsSavesAndLoads) {
    LoadGameContent();
    auto* g = engine::AssetRegistry::Get().Find<GameData>("GameData");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->playerStats.size(), 29u);
    EXPECT_EQ(g->potions.size(), 5u);
    for (auto* c : g->unlockedCaves) EXPECT_TRUE(c);
    EXPECT_TRUE(g->storyStates.Validate());
    g->LoadGame();
    EXPECT_TRUE(log().Contains("No save data found, starting new game"));
    g->unlockedCaves[0]->SetValue(true);
    g->playerStats[StatSO::StatTypes::Luck]->SetStatIndex(1);
    ASSERT_TRUE(g->SaveGame());
    // Both values are moved away from what was saved, so the checks after the load can pass only
    // if it restored them from the file.
    g->unlockedCaves[0]->SetValue(false);
    g->playerStats[StatSO::StatTypes::Luck]->SetStatIndex(0);
    g->LoadGame();
    EXPECT_TRUE(g->unlockedCaves[0]->Value());
    EXPECT_EQ(g->playerStats[StatSO::StatTypes::Luck]->StatIndex(), 1);
    // Starting without a save is logged, but must not count as an error.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}
