#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Dialogue/DialogueDisplayer.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/PlayerInteract.h"
#include "game/Saving/GameData.h"
#include "game/UI/Popup.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"
#include "FlowFixture.h"

namespace {

// A run's coins and copper ore become the pickaxe's first level at the
// blacksmith, through the reveal, by the interface's own input; the save
// on disk carries it into the next run.
class CampEconomyEndToEndTest : public flow_test::FlowFixture {
protected:
    void SetUp() override {
        auto& reg = engine::AssetRegistry::Get();
        data = reg.Find<game::GameData>("GameData");
        unlock = reg.Find<game::UnlockableSO>("Unlock PickaxeDamage");
        ore = reg.Find<game::ItemScriptableObject>("Item CopperOre");
        ASSERT_TRUE(data && unlock && ore && unlock->statReward && unlock->coinObject);
        data->LoadGame();  // as the boot does: no file yet, a new game
        data->storyStates.hasSeenTutorial->SetValue(true);
        data->storyStates.hasSeenBlacksmith->SetValue(true);
        data->storyStates.hasFinishedBlacksmith->SetValue(true);
        data->storyStates.hasFinishedIntro->SetValue(true);
    }
    // Reads the open dialogue through to its end, a line per press.
    void ReadDialogue() {
        auto* displayer = world().FindObjectOfType<game::DialogueDisplayer>(true);
        ASSERT_NE(displayer, nullptr);
        for (int i = 0; i < 40 && displayer->active; ++i) {
            displayer->ClickNext();
            StepSeconds(0.2f);
        }
        ASSERT_FALSE(displayer->active);
        StepSeconds(1);  // the box fades away
    }
    std::string Selected() {
        engine::GameObject* go = engine::EventSystem::current()->currentSelectedGameObject();
        return go ? go->name : "nothing";
    }
    bool StepUntilPlaying(float seconds = 20) {
        for (float t = 0; t < seconds; t += kFrame) {
            auto* level = world().FindObjectOfType<game::LevelManager>();
            if (level && level->IsPlaying() && world().FindObjectOfType<game::PlayerInteract>()) return true;
            Step();
        }
        return false;
    }

    game::GameData* data = nullptr;
    game::UnlockableSO* unlock = nullptr;
    game::ItemScriptableObject* ore = nullptr;
};

TEST_F(CampEconomyEndToEndTest, ARunsOreBuysThePickaxeThroughTheRevealAndTheSavedLevelMinesHarder) {
    game::StatSO* pickaxe = unlock->statReward;
    game::Coin* coin = unlock->coinObject;
    ASSERT_EQ(pickaxe->StatIndex(), 0);

    // The run: coins and copper ore come in through the pickup calls.
    world().LoadSceneNow(game::CaveSceneName);
    ASSERT_TRUE(StepUntilPlaying());
    const float firstDamage = world().FindObjectOfType<game::PlayerInteract>()->GetDamage();
    coin->OnCollect(70, {});
    ore->OnCollect(8, {});
    Step();
    Manager().ReturnToMain(nullptr);
    ASSERT_TRUE(StepUntilScene(game::CampSceneName));
    Step(2);
    const int coins = coin->CoinCount();
    const int ores = unlock->playerInventory->CountOf(ore->itemId);
    ASSERT_GE(coins, 70);
    ASSERT_GE(ores, 8);

    // The blacksmith, by its sign: the pickaxe's panel opens on its buy
    // button; submit buys, the reveal plays and ends on its accept button,
    // and submit closes it.
    ClickOn("Sign_Blacksmith");
    StepSeconds(0.6f);
    ClickOn("Upgrade_Unlock PickaxeDamage");
    StepSeconds(0.6f);
    EXPECT_EQ(Selected(), "Buy");
    engine::EventSystem::current()->Submit();
    StepSeconds(0.6f);
    auto* reveal = world().FindObjectOfType<game::UpgradeAnimation>(true);
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->State(), game::UpgradeAnimation::States::Revealing);
    EXPECT_EQ(coin->CoinCount(), coins) << "nothing is paid before the reveal ends";
    StepSeconds(3.5f);
    ASSERT_EQ(Selected(), "Accept");
    engine::EventSystem::current()->Submit();
    Step();
    const game::UnlockCost& row = unlock->UnlockCosts.at(0);
    EXPECT_EQ(pickaxe->StatIndex(), 1);
    EXPECT_EQ(coin->CoinCount(), coins - row.coinCost);
    EXPECT_EQ(unlock->playerInventory->CountOf(ore->itemId), ores - row.unlockInputs.at(0).cost);

    // Saved, forgotten and read back from the file.
    ASSERT_TRUE(data->SaveGame());
    ASSERT_TRUE(data->WaitForWriter()) << log().Dump();
    pickaxe->SetStatIndex(0);
    coin->AdjustCount(-coin->CoinCount(), false);
    unlock->playerInventory->InventoryDictionary.erase(ore->itemId);
    data->LoadGame();
    EXPECT_EQ(pickaxe->StatIndex(), 1);
    EXPECT_EQ(coin->CoinCount(), coins - row.coinCost);
    EXPECT_EQ(unlock->playerInventory->CountOf(ore->itemId), ores - row.unlockInputs.at(0).cost);

    // The next run's player mines with the new level.
    world().LoadSceneNow(game::CaveSceneName);
    ASSERT_TRUE(StepUntilPlaying());
    auto* player = world().FindObjectOfType<game::PlayerInteract>();
    EXPECT_FLOAT_EQ(player->GetDamage(), pickaxe->GetStatValue());
    EXPECT_GT(player->GetDamage(), firstDamage);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

// The tutorial's starting key is forged at the blacksmith's key page, in
// play: the tutorial's coins and bought ore pay for it through the reveal.
TEST_F(CampEconomyEndToEndTest, TheStartingKeyIsForgedOnTheKeyPage) {
    data->storyStates.hasFinishedBlacksmith->SetValue(false);
    auto* key = engine::AssetRegistry::Get().Find<game::UnlockableSO>("Unlock RegularKey");
    ASSERT_TRUE(key && key->itemReward);
    world().LoadSceneNow(game::CampSceneName);
    Step(2);
    const game::UnlockCost& row = key->UnlockCosts.at(0);
    key->coinObject->AdjustCount(row.coinCost, false);
    key->playerInventory->AddToDictionary(row.unlockInputs.at(0).item->itemId, row.unlockInputs.at(0).cost);
    ASSERT_TRUE(key->IsAffordable(false));

    // The blacksmith sees the key is affordable and says so first.
    ClickOn("Sign_Blacksmith");
    StepSeconds(0.6f);
    ReadDialogue();
    ClickOn("OpenKeys");
    StepSeconds(0.6f);
    ClickOn("Key_Unlock RegularKey");
    StepSeconds(0.6f);
    EXPECT_EQ(Selected(), "Buy");
    engine::EventSystem::current()->Submit();
    StepSeconds(4.2f);
    ASSERT_EQ(Selected(), "Accept");
    engine::EventSystem::current()->Submit();
    Step();
    EXPECT_EQ(key->playerInventory->CountOf(key->itemReward->itemId), 1);
    EXPECT_EQ(key->playerInventory->CountOf(row.unlockInputs.at(0).item->itemId), 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
