#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Scenes/GameScenes.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Scenes/FlowFixture.h"

namespace {

class CampBlacksmithTest : public flow_test::FlowFixture {
protected:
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
    unlock->coinObject->AdjustCount(70, false);
    unlock->playerInventory->AddToDictionary(ore->itemId, 8);
    int coins = unlock->coinObject->CoinCount();
    int level = unlock->statReward->StatIndex();
    const game::UnlockCost& cost = unlock->GetUnlockCost(false);
    int coinCost = cost.coinCost, oreCost = cost.unlockInputs.at(0).cost;

    engine::Button* station = ButtonNamed("Station_Blacksmith");
    ASSERT_NE(station, nullptr);
    station->Press();
    StepSeconds(0.6f);
    auto panels = world().FindObjectsOfType<game::UnlockPanel>(true);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->unlockable, unlock);
    ASSERT_TRUE(panels[0]->buyButton->interactable);
    panels[0]->buyButton->Press();
    StepSeconds(4);
    EXPECT_EQ(unlock->coinObject->CoinCount(), coins);  // not before the reveal closes
    auto reveals = world().FindObjectsOfType<game::UpgradeAnimation>(true);
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0]->State(), game::UpgradeAnimation::States::Finished);
    reveals[0]->acceptButton->Press();
    EXPECT_EQ(unlock->statReward->StatIndex(), level + 1);
    EXPECT_EQ(unlock->coinObject->CoinCount(), coins - coinCost);
    EXPECT_EQ(unlock->playerInventory->CountOf(ore->itemId), 8 - oreCost);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
