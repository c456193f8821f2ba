/*
 * Plays two camp purchases on the shipped content, by pressing the same buttons a player would.
 * One buys an upgrade through the reveal, the other smelts ore in the forge and collects the
 * result. Prices and smelting times are read from the assets, so a balance change alters the
 * expected values too. Both tests end by checking that no error was logged on the way.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Scenes/GameScenes.h"
#include "game/UI/ItemUIFrame.h"
#include "game/Variables/IntVariable.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Scenes/FlowFixture.h"

namespace {

class CampBlacksmithTest : public flow_test::FlowFixture {
protected:
    // Returns the first button whose object has this name, or null when there is none.
    engine::Button* ButtonNamed(const std::string& name) {
        for (auto* b : world().FindObjectsOfType<engine::Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }
};

// On the shipped content: the camp's Blacksmith button opens the panel and
// a purchase through the reveal takes exactly the first level's cost.
TEST_F(CampBlacksmithTest, BuysThePickaxesFirstLevelThroughTheReveal) {
    auto& reg = engine::AssetRegistry::Get();
    auto* unlock = reg.Find<game::UnlockableSO>("Unlock PickaxeDamage");
    auto* ore = reg.Find<game::ItemScriptableObject>("Item CopperOre");
    ASSERT_TRUE(unlock && ore && unlock->coinObject && unlock->playerInventory && unlock->statReward);
    world().LoadSceneNow(game::CampSceneName);
    Step(2);
    // The coins are added to whatever the player already has, so the total is read afterwards as
    // the baseline. The ore check below instead expects to start from the 8 added here.
    unlock->coinObject->AdjustCount(70, false);
    unlock->playerInventory->AddToDictionary(ore->itemId, 8);
    int coins = unlock->coinObject->CoinCount();
    int level = unlock->statReward->StatIndex();
    // The cost is a reference into the unlock, chosen by its current level. Its numbers are copied
    // now, so the checks after the purchase still use the level that was paid for.
    const game::UnlockCost& cost = unlock->GetUnlockCost(false);
    int coinCost = cost.coinCost, oreCost = cost.unlockInputs.at(0).cost;

    engine::Button* station = ButtonNamed("Station_Blacksmith");
    ASSERT_NE(station, nullptr);
    station->Press();
    StepSeconds(0.6f);
    game::UnlockPanel* panel = nullptr;
    // The search can find other unlock panels, so the object's name picks the one this station
    // uses.
    for (auto* p : world().FindObjectsOfType<game::UnlockPanel>(true))
        if (p->gameObject()->name == "UnlockPanel") panel = p;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->unlockable, unlock);
    ASSERT_TRUE(panel->buyButton->interactable);
    panel->buyButton->Press();
    StepSeconds(4);
    EXPECT_EQ(unlock->coinObject->CoinCount(), coins);  // not before the reveal closes
    auto reveals = world().FindObjectsOfType<game::UpgradeAnimation>(true);
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0]->State(), game::UpgradeAnimation::States::Finished);
    reveals[0]->acceptButton->Press();
    // The level, the coins and the ore are read straight after the press, so the purchase has to
    // complete within the accept click.
    EXPECT_EQ(unlock->statReward->StatIndex(), level + 1);
    EXPECT_EQ(unlock->coinObject->CoinCount(), coins - coinCost);
    EXPECT_EQ(unlock->playerInventory->CountOf(ore->itemId), 8 - oreCost);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

// The camp's Forge button opens the forge; copper ore and coal make
// copper ingots, one for every 3 ore and a coal.
TEST_F(CampBlacksmithTest, TheForgeSmeltsCopperOnTheShippedContent) {
    auto& reg = engine::AssetRegistry::Get();
    auto* data = reg.Find<game::GameData>("GameData");
    auto* ore = reg.Find<game::ItemScriptableObject>("Item CopperOre");
    ASSERT_TRUE(data && ore && ore->smeltingResult);
    world().LoadSceneNow(game::CampSceneName);
    Step(2);
    // Seven ore at 3 per ingot make two ingots and leave 1, and two of the 5 coal are used.
    data->playerInventory->AddToDictionary(ore->itemId, 7);
    data->playerInventory->AddToDictionary("coal", 5);
    ButtonNamed("Station_Forge")->Press();
    StepSeconds(0.6f);
    auto forges = world().FindObjectsOfType<game::BlacksmithSmelting>(true);
    ASSERT_EQ(forges.size(), 1u);
    game::BlacksmithSmelting* forge = forges[0];
    ASSERT_EQ(forge->smeltingItems.size(), 5u);  // one slot per ore
    // The first slot is the copper one, which the next check confirms before anything is smelted.
    forge->smeltingItems[0]->OnClicked();
    EXPECT_EQ(forge->inputItem->item, ore);
    ASSERT_TRUE(forge->startButton->interactable);
    forge->startButton->Press();
    // Two full smelting times plus half a second, so the second ingot is done before the output is
    // read.
    StepSeconds(static_cast<float>(ore->smeltingLength) * 2 + 0.5f);
    EXPECT_EQ(data->smeltingOutputCount->Value(), 2);
    EXPECT_FALSE(forge->Smelting());  // 1 ore left, 3 wanted
    // Finished ingots wait in the forge's own output count. Collecting moves them into the
    // inventory, where they are checked next.
    forge->collectButton->Press();
    EXPECT_EQ(data->playerInventory->CountOf(ore->smeltingResult->itemId), 2);
    EXPECT_EQ(data->playerInventory->CountOf(ore->itemId), 1);
    EXPECT_EQ(data->playerInventory->CountOf("coal"), 3);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
