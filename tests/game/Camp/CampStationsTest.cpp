/*
 * Plays through the camp's stations on the shipped content, using clicks where a player would.
 * SetUp marks the story as seen and then loads the camp, and Open goes from a sign at the fire to
 * a button on the station's screen. One test opens a panel for each listed button and checks that
 * its controls can be reached by the pointer; the others buy an upgrade and run the forge,
 * comparing coins and inventory before and after. The order matters, as a station's button can be
 * clicked only after its sign, and the next sign only once the camp is back at the fire.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Camp/CampController.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Scenes/GameScenes.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Scenes/FlowFixture.h"

namespace {

// The camp on the shipped content, past the tutorial, so every sign is open.
class CampStationsTest : public flow_test::FlowFixture {
protected:
    // The flags are set before the scene is loaded, so the camp already finds the story finished
    // when it starts up. The data asset is checked first, since every flag is reached through it.
    void SetUp() override {
        auto* data = engine::AssetRegistry::Get().Find<game::GameData>("GameData");
        ASSERT_NE(data, nullptr);
        const game::StoryStates& story = data->storyStates;
        for (game::BoolVariable* flag : {story.hasSeenTutorial, story.hasSeenBlacksmith, story.hasFinishedBlacksmith,
                                         story.hasSeenShopkeeper, story.hasFinishedShopkeeper, story.hasFinishedIntro,
                                         story.hasSeenWitchIntro})
            flag->SetValue(true);
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
    }
    // Through the sign at the fire, then the station's own button, as the
    // pointer does it.
    void Open(const std::string& sign, const std::string& button) {
        ClickOn(sign);
        StepSeconds(0.6f);
        ClickOn(button);
        StepSeconds(0.6f);
    }
    // Tells whether an object is the root or lies somewhere below it. The pointer often hits a
    // label or an icon inside a button, and that counts as hitting the button. With no object the
    // loop doesn't run and the answer is false.
    bool Under(engine::GameObject* go, const engine::GameObject* root) {
        for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == root) return true;
        return false;
    }
};

// Each station's panels open from its screen, reached by its sign, and draw
// and take the pointer above that screen.
TEST_F(CampStationsTest, EveryStationsPanelOpensFromItsSignAndTakesThePointerAboveItsScreen) {
    struct Case {
        const char* sign;
        const char* button;
        const char* popup;
    };
    const Case cases[] = {
        {"Sign_Blacksmith", "Upgrade_Unlock PickaxeDamage", "UnlockPanel"},
        {"Sign_Blacksmith", "OpenKeys", "KeyPage"},
        {"Sign_Blacksmith", "OpenForge", "Forge"},
        {"Sign_Market", "OpenShop", "Shop"},
        {"Sign_Market", "OpenQuests", "QuestBoard"},
        {"Sign_WitchHut", "Potion_Unlock TimePotion", "BrewingPanel"},
        {"Sign_WitchHut", "Upgrade_Unlock DashPhase", "AbilityPanel"},
    };
    auto* camp = world().FindObjectOfType<game::CampController>();
    ASSERT_NE(camp, nullptr);
    for (const Case& c : cases) {
        // Adds the sign and button to any failure message, since all seven cases run through the
        // same lines.
        SCOPED_TRACE(std::string(c.sign) + " > " + c.button);
        auto* popup = Named<game::Popup>(c.popup);
        ASSERT_NE(popup, nullptr);
        Open(c.sign, c.button);
        EXPECT_NE(camp->CurrentArea(), game::CampController::CampAreas::Main);
        ASSERT_TRUE(popup->IsDisplaying());
        // Every control of the popup that shows is the one the pointer reaches.
        int controls = 0;
        for (auto* control : popup->gameObject()->GetComponentsInChildren<engine::Selectable>()) {
            const engine::GameObject* go = control->gameObject();
            // Skips controls that the pointer isn't meant to reach: inactive or disabled ones,
            // those in a group faded below half, and those whose group lets the pointer through.
            if (!go->activeInHierarchy() || !control->interactable || engine::CanvasGroup::EffectiveAlpha(go) < 0.5f ||
                !engine::CanvasGroup::EffectiveBlocksRaycasts(go))
                continue;
            ++controls;
            engine::Rect r = control->GetComponent<engine::RectTransform>()->ScreenRect();
            // Casts at the centre of the control. Whatever lies on top there must be the control
            // itself or one of its children; anything else means that the station's screen or
            // another panel covers it.
            engine::GameObject* top = engine::EventSystem::current()->RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
            EXPECT_TRUE(Under(top, control->gameObject()))
                << control->gameObject()->name << " is under " << (top ? top->name.str() : std::string("nothing"));
        }
        // Without this a popup that shows no usable control would pass, because the loop would
        // have checked nothing.
        EXPECT_GT(controls, 0);
        popup->Hide();
        StepSeconds(0.6f);
        // Hiding the popup leaves the camp at the station. The signs are at the fire, so the area
        // has to change back before the next case can click one.
        camp->ChangeStateMain();
        StepSeconds(0.6f);
    }
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

// A purchase through the reveal takes exactly the first level's cost.
TEST_F(CampStationsTest, BuysThePickaxesFirstLevelThroughTheReveal) {
    auto& reg = engine::AssetRegistry::Get();
    auto* unlock = reg.Find<game::UnlockableSO>("Unlock PickaxeDamage");
    auto* ore = reg.Find<game::ItemScriptableObject>("Item CopperOre");
    ASSERT_TRUE(unlock && ore && unlock->coinObject && unlock->playerInventory && unlock->statReward);
    unlock->coinObject->AdjustCount(70, false);
    unlock->playerInventory->AddToDictionary(ore->itemId, 8);
    // Read after the 70 coins are added, so the later check compares with the real balance,
    // whatever it was before.
    int coins = unlock->coinObject->CoinCount();
    int level = unlock->statReward->StatIndex();
    const game::UnlockCost& cost = unlock->GetUnlockCost(false);
    // The cost comes as a reference, and the purchase raises the level. Copying the numbers now
    // keeps those of the first level for the checks at the end.
    int coinCost = cost.coinCost, oreCost = cost.unlockInputs.at(0).cost;

    Open("Sign_Blacksmith", "Upgrade_Unlock PickaxeDamage");
    game::UnlockPanel* panel = nullptr;
    // The search includes inactive panels and may find more than one of this type, so the right
    // one is picked by its name.
    for (auto* p : world().FindObjectsOfType<game::UnlockPanel>(true))
        if (p->gameObject()->name == "UnlockPanel") panel = p;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->unlockable, unlock);
    ASSERT_TRUE(panel->buyButton->interactable);
    panel->buyButton->Press();
    // Long enough for the reveal to run to its Finished state. The coins are still untouched then,
    // as the payment waits for the accept button.
    StepSeconds(4);
    EXPECT_EQ(unlock->coinObject->CoinCount(), coins);  // not before the reveal closes
    auto reveals = world().FindObjectsOfType<game::UpgradeAnimation>(true);
    ASSERT_EQ(reveals.size(), 1u);
    EXPECT_EQ(reveals[0]->State(), game::UpgradeAnimation::States::Finished);
    // The purchase happens inside this press: level, coins and ore are checked right after it with
    // no frame between.
    reveals[0]->acceptButton->Press();
    EXPECT_EQ(unlock->statReward->StatIndex(), level + 1);
    EXPECT_EQ(unlock->coinObject->CoinCount(), coins - coinCost);
    EXPECT_EQ(unlock->playerInventory->CountOf(ore->itemId), 8 - oreCost);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

// Copper ore and coal make copper ingots, one for every 3 ore and a coal.
TEST_F(CampStationsTest, TheForgeSmeltsCopperOnTheShippedContent) {
    auto& reg = engine::AssetRegistry::Get();
    auto* data = reg.Find<game::GameData>("GameData");
    auto* ore = reg.Find<game::ItemScriptableObject>("Item CopperOre");
    ASSERT_TRUE(data && ore && ore->smeltingResult);
    // With 3 ore and 1 coal an ingot, 7 ore are enough for two ingots. That uses 6 ore and 2 coal
    // and leaves 1 ore and 3 coal, the numbers checked at the end.
    data->playerInventory->AddToDictionary(ore->itemId, 7);
    data->playerInventory->AddToDictionary("coal", 5);
    Open("Sign_Blacksmith", "OpenForge");
    auto forges = world().FindObjectsOfType<game::BlacksmithSmelting>(true);
    ASSERT_EQ(forges.size(), 1u);
    game::BlacksmithSmelting* forge = forges[0];
    ASSERT_EQ(forge->smeltingItems.size(), 5u);  // one slot per ore
    // Slot 0 is the copper slot, as the next check shows; clicking it puts the ore into the forge
    // as its input.
    forge->smeltingItems[0]->OnClicked();
    EXPECT_EQ(forge->inputItem->item, ore);
    ASSERT_TRUE(forge->startButton->interactable);
    forge->startButton->Press();
    // The time of two smelts and half a second more, so the second ingot is surely finished and
    // the forge has had time to stop for lack of ore.
    StepSeconds(static_cast<float>(ore->smeltingLength) * 2 + 0.5f);
    EXPECT_EQ(data->smeltingOutputCount->Value(), 2);
    EXPECT_FALSE(forge->Smelting());  // 1 ore left, 3 wanted
    // Finished ingots wait in the output count; this press moves them into the inventory, where
    // they are counted next.
    forge->collectButton->Press();
    EXPECT_EQ(data->playerInventory->CountOf(ore->smeltingResult->itemId), 2);
    EXPECT_EQ(data->playerInventory->CountOf(ore->itemId), 1);
    EXPECT_EQ(data->playerInventory->CountOf("coal"), 3);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
