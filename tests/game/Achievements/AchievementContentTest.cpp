/*
 * Runs the shipped achievements through one continuous game that starts in the camp scene. A map
 * pairs each achievement id with a callable that produces its condition, by firing a trigger
 * asset, setting a counter, or changing game data and raising the matching event by hand. The test
 * then walks the database's list, runs the callable, steps a frame and compares the stored state
 * and the completed count. Progress is kept from one achievement to the next, so a condition that
 * also satisfies a later one makes that later one fail its check for starting locked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementManager.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/IntVariable.h"
#include "../Scenes/FlowFixture.h"

namespace {

class AchievementContentTest : public flow_test::FlowFixture {
protected:
    template <class T>
    T* A(const std::string& name) {
        // Callers use the result at once, so the name must match a loaded asset of type T.
        return engine::AssetRegistry::Get().Find<T>(name);
    }
    // The asset is fetched by name without its class and then cast to the trigger interface, so
    // the table need not know which kind of trigger it fires.
    void Fire(const std::string& trigger) { dynamic_cast<game::IAchievementTrigger*>(engine::AssetRegistry::Get().FindAsset(trigger))->Trigger(); }
    // Sets an absolute value rather than adding, so meeting the same condition twice leaves the
    // counter where it was.
    void Count(const std::string& counter, int value) { A<game::IntVariable>(counter)->SetValue(value); }
};

// Every shipped achievement, met the way play meets it, from a new game:
// each unlocks, once, and only its own.
TEST_F(AchievementContentTest, EveryAchievementUnlocksOnceWhenItsConditionIsMet) {
    world().LoadSceneNow(game::CampSceneName);
    Step(2);
    auto* db = A<game::AchievementDatabase>("AchievementDatabase");
    ASSERT_NE(game::AchievementManager::Instance(), nullptr);
    ASSERT_TRUE(game::AchievementManager::Instance()->Initialised());
    auto* bag = A<game::Inventory>("PlayerInventory");
    // The callables capture locals by reference, which holds because the map is used and destroyed
    // inside this test.
    const std::map<std::string, std::function<void()>> meet = {
        {"unlockDefault", [&] { Fire("Trigger UnlockDefault"); }},
        {"unlockDungeon", [&] { Fire("Trigger UnlockDungeon"); }},
        {"unlockJungle", [&] { Fire("Trigger UnlockJungle"); }},
        {"unlockFrozen", [&] { Fire("Trigger UnlockFrozen"); }},
        {"unlockLava", [&] { Fire("Trigger UnlockLava"); }},
        {"finishTutorial", [&] { Fire("Trigger FinishTutorial"); }},
        {"watchEnding", [&] { Fire("Trigger WatchEnding"); }},
        {"masterBrewer", [&] { Fire("Trigger MasterBrewer"); }},
        {"pickaxeMaster", [&] {
             auto* u = A<game::UnlockableSO>("Unlock PickaxeDamage");
             while (!u->statReward->IsMaxed()) u->BuyUnlock();
         }},
        {"floors100", [&] { Count("TotalFloorCount", 100); }},
        {"slayer", [&] { Count("TotalEnemyCount", 100); }},
        {"neverGiveUp", [&] { Count("TotalDeathCount", 10); }},
        {"smelter", [&] { Count("TotalSmeltedCount", 50); }},
        {"bigSpender", [&] { Count("TotalCoinsSpent", 1000); }},
        {"allRounder", [&] {
             for (const char* c : {"TotalQuestsCompleted", "TotalUsedShop", "TotalAbilityCount", "TotalBugCount", "TotalBombCount",
                                   "TotalCoinsEarned"})
                 Count(c, 10);
         }},
        {"caveHunter", [&] {
             for (const char* e : {"Enemy Slime", "Enemy Bat", "Enemy Toad"}) {
                 auto* type = A<game::EnemyAttributesScriptableObject>(e);
                 // A target of 0 or less still records one kill, while a target of 25 would record
                 // 25.
                 type->killCount->SetValue(std::max(1, type->targetKillCount));
             }
         }},
        {"voidTouched", [&] { bag->AddToDictionary(A<game::ItemScriptableObject>("Item VoidGem")->itemId, 1); }},
        {"collector", [&] {
             for (auto* item : game::LootManager::allItems) bag->AddToDictionary(item->itemId, 1);
             // The item count is checked after a short delay, so game time has to pass before the
             // result is read.
             StepSeconds(0.1f);
         }},
        {"allPotions", [&] {
             // The potions get their time before the brew event, and the two frames cover the
             // later frame in which they are counted.
             for (auto* p : engine::AssetRegistry::Get().All<game::PotionSO>()) p->TimeRemaining = 300;
             game::PotionUnlockPanel::OnBrewPotionStatic.Invoke();
             Step(2);
         }},
        {"skilled", [&] {
             auto* skills = A<game::SkillsDatabase>("SkillsDatabase");
             // UnlockSkill is static and takes just an id, so this database is made the instance
             // before the loop.
             skills->MakeInstance();
             skills->FillMissingStates();
             for (auto* s : skills->skills) game::SkillsDatabase::UnlockSkill(s->skillId);
             game::SkillUnlockPanel::OnSkillBoughtStatic.Invoke();
         }},
        {"fullyForged", [&] {
             for (const char* n : {"PickaxeDamageStat", "PickaxeRangeStat", "PickaxeSpeedStat", "PickaxeModStat", "SwordDamageStat",
                                   "SwordRangeStat", "SwordSpeedStat", "MaxHealthStat"})
                 A<game::StatSO>(n)->MaxStat();
             // The stats are maxed directly, without a purchase, so the purchase event is raised
             // by hand.
             game::UpgradeAnimation::OnUpgradePurchased.Invoke();
         }},
        {"completionist", [] {}},  // the rest, in list order, ends with it
    };
    int statics = 0;
    auto sub = game::AchievementManager::OnAchievementUnlockedStatic.Subscribe([&] { ++statics; });
    // Equal sizes here and the lookup in the loop together catch an achievement without a callable
    // as well as a callable without an achievement.
    ASSERT_EQ(meet.size(), db->AllAchievements().size());
    for (game::AchievementSO* a : db->AllAchievements()) {
        SCOPED_TRACE(a->id);
        ASSERT_TRUE(meet.count(a->id)) << "no way to meet it";
        // Skipped before the locked check, because the other achievements unlock it and its own
        // callable does nothing.
        if (a->id == "completionist") continue;
        EXPECT_FALSE(db->achievementStates[a->id].unlocked) << "a new game starts locked";
        int before = db->GetCompletedAchievementCount();
        meet.at(a->id)();
        Step();
        EXPECT_TRUE(db->achievementStates[a->id].unlocked);
        // Only its own; the last of the others also completes the set.
        int total = static_cast<int>(db->AllAchievements().size());
        // With the 22 entries above, a count of 19 before must become 20. From 20 the next unlock
        // makes 21, which is all but one, so completionist follows and 22 is expected.
        EXPECT_EQ(db->GetCompletedAchievementCount(), before + 1 + (before + 1 == total - 1 ? 1 : 0));
        meet.at(a->id)();  // met again: still once
    }
    EXPECT_TRUE(db->achievementStates["completionist"].unlocked);
    // One event for each achievement, completionist included. A repeat caused by meeting a
    // condition again would push this count too high.
    EXPECT_EQ(statics, static_cast<int>(db->AllAchievements().size()));
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
