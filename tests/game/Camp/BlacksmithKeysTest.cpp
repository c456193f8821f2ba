/*
 * Walks the blacksmith's key page through selection, panel switching and one purchase, using two
 * keys that cost the same. The fixture builds the page and the reveal animation around one shared
 * event, which is how a purchase on the page starts the reveal. Payment waits for the reveal's
 * accept button, so the test compares coins and items before and after that press. Waits between
 * clicks let the panels finish their animations before their state is read.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/BlacksmithKeys.h"
#include "game/Camp/Blacksmith/BlacksmithKeysButton.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/BlacksmithTemplates.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/UI/Popup.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/UnlockableSO.h"
#include "../Loot/LootFixture.h"

namespace {

using game::UnlockableSO;

// The key page with two keys and the reveal.
class BlacksmithKeysTest : public economy_test::EconomyWorld {
protected:
    // Sets up costs and inventory first, then the canvas, the page and the reveal, and collects
    // the buttons only after a Step.
    BlacksmithKeysTest() {
        auto& r = engine::AssetRegistry::Get();
        coin->coinItem = Item("coin");
        ore = Item("ore");
        for (const char* id : {"key1", "key2"}) {
            auto* item = Item(id);
            auto* u = r.Create<UnlockableSO>(std::string("Unlock ") + id);
            u->reward = UnlockableSO::UnlockRewards::Item;
            u->unlockType = game::StatSO::StatTypes::RegularKey;
            u->itemReward = item;
            u->itemRewardCount = 1;
            u->coinObject = coin;
            u->playerInventory = inventory;
            // One cost row per key: 25 coins and 5 ore.
            u->UnlockCosts = {{25, {game::UnlockInput(ore, 5)}}};
            keys.push_back(u);
        }
        gameData = r.Create<game::GameData>("GameData");
        auto* reveal = r.Create<game::UpgradeAnimationGameEvent>("Reveal");
        engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>()->coinObject = coin;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        page = game::BlacksmithTemplates::BuildKeyPage(canvas->transform(), inventory, gameData, reveal, keys);
        animation = game::CampPanelTemplates::BuildUpgradeAnimation(canvas->transform(), reveal);
        Step();
        for (auto* b : world().FindObjectsOfType<game::BlacksmithKeysButton>(true)) buttons.push_back(b);
        // The search promises no order, so sorting by object name makes buttons[0] belong to
        // keys[0], which the test relies on.
        std::sort(buttons.begin(), buttons.end(),
                  [](auto* a, auto* b) { return a->gameObject()->name < b->gameObject()->name; });
    }

    game::ItemScriptableObject* ore = nullptr;
    std::vector<UnlockableSO*> keys;
    game::GameData* gameData = nullptr;
    game::BlacksmithKeys* page = nullptr;
    game::UpgradeAnimation* animation = nullptr;
    std::vector<game::BlacksmithKeysButton*> buttons;
};

TEST_F(BlacksmithKeysTest, KeysTakeThePanelsInTurnAndBuyThroughTheReveal) {
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(page->pinToggle->transform()->parent()->gameObject()->activeSelf()) << "keys are never pinned";
    // Enough for exactly one key: 30 coins leave 5 after the price of 25, and the 5 ore are used
    // up.
    coins->value = 30;
    inventory->InventoryDictionary["ore"] = {5, true};
    page->GetComponent<game::Popup>()->Display();
    buttons[0]->OnClick();
    StepSeconds(0.6f);
    game::UnlockPanel* first = page->CurrentPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->unlockable, keys[0]);
    EXPECT_TRUE(first->popup->IsDisplaying());
    EXPECT_TRUE(first->buyButton->colors.disabledColor == engine::Color::white()) << "affordable: full colour";
    EXPECT_TRUE(buttons[0]->image->color == page->selectedButtonColor);

    // A repeated click must not swap to the other panel, or the open panel would be replaced by a
    // copy of itself.
    buttons[0]->OnClick();  // the same key again changes nothing
    EXPECT_EQ(page->CurrentPanel(), first);
    buttons[1]->OnClick();
    StepSeconds(0.6f);
    EXPECT_NE(page->CurrentPanel(), first);
    EXPECT_FALSE(first->popup->IsDisplaying());
    EXPECT_TRUE(buttons[0]->image->color == page->unselectedButtonColor);
    // With two panels alternating, the third selection lands on the first panel again, now showing
    // key 1 once more. Pointers to panels therefore say nothing lasting about which key they show.
    buttons[0]->OnClick();
    StepSeconds(0.6f);
    EXPECT_EQ(page->CurrentPanel(), first) << "two panels, used in turn";
    // Waits for the opening effects to settle: the lock icon must end upright and the effects
    // fully visible, even though this panel has been hidden and reused.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(first->unlockIcon->transform()->localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(first->effects->alpha, 1);

    // Starts the reveal without taking anything. The four seconds let it play to the point where
    // accept can be pressed.
    page->BuyKey();
    StepSeconds(4);
    EXPECT_EQ(coins->value, 30) << "nothing paid before the reveal closes";
    animation->acceptButton->Press();
    EXPECT_EQ(coins->value, 5);
    EXPECT_EQ(inventory->CountOf("ore"), 0);
    EXPECT_EQ(inventory->CountOf("key1"), 1);
    EXPECT_FALSE(first->buyButton->interactable) << "a held key is not for sale";
    // The disabled colour was white while the key was affordable. After the purchase this call
    // refreshes it to the page's own disabled colour, so the held key also looks unavailable.
    page->FinishPopup();
    EXPECT_TRUE(first->buyButton->colors.disabledColor == page->buttonDisableColor);
}

}  // namespace
