#include "game/Scenes/CampEconomy.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/Templates/ForgeTemplates.h"
#include "game/Templates/QuestBoardTemplates.h"
#include "game/Templates/ShopTemplates.h"
#include "game/Camp/Shop/ShopPanel.h"
#include "game/Quests/QuestManager.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Loot/Coin.h"
#include "game/Managers/LootManager.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void CampEconomy::Build(engine::Transform* buttons) {
    auto& reg = engine::AssetRegistry::Get();
    auto* gameData = reg.Find<GameData>("GameData");
    auto* inventory = reg.Find<Inventory>("PlayerInventory");
    auto* reveal = reg.Find<UpgradeAnimationGameEvent>("TriggerUpgradeAnimation");
    engine::Canvas* panels = UIFactory::ScreenCanvas("CampPanels", 20);

    UnlockPanel* blacksmith = CampPanelTemplates::BuildUnlockPanel(panels->transform(), inventory, gameData, reveal);
    BlacksmithSmelting* forge =
        ForgeTemplates::BuildForge(panels->transform(), gameData, reg.Find<ItemScriptableObject>("Item Coal"));
    CampPanelTemplates::BuildUpgradeAnimation(panels->transform(), reveal);
    ForgeTemplates::BuildOfflineTracker(panels->transform(), gameData);
    QuestManager* board = nullptr;
    if (gameData)
        board = QuestBoardTemplates::BuildQuestBoard(
            panels->transform(), gameData->quests, 3, gameData->storyStates.hasSeenTutorial,
            gameData->achievementDatabase ? gameData->achievementDatabase->additionalData.totalQuestsCompleted : nullptr,
            reg.Find<Coin>("Coin"));

    ShopTemplates::Shop shop = ShopTemplates::BuildShop(panels->transform(), gameData,
                                                        reg.Find<ItemScriptableObject>("Item Rubble"),
                                                        reg.Find<UnlockableSO>("Unlock RegularKey"));

    // Temporary: a row of buttons opens each station until the camp's signs
    // lead to them.
    auto station = [&](const char* name, float x, const char* label) {
        return UIFactory::Button(name, buttons, {x, -340}, label, {320, 96});
    };
    engine::Handle<UnlockPanel> b(blacksmith);
    UnlockableSO* pickaxe = reg.Find<UnlockableSO>("Unlock PickaxeDamage");
    ButtonResponse::On(station("Station_Blacksmith", -510, "Blacksmith"), [b, pickaxe] {
        if (b && pickaxe) b->ShowUnlock(pickaxe, true);
    });
    engine::Handle<Popup> f(forge->GetComponent<Popup>());
    ButtonResponse::On(station("Station_Forge", -170, "Forge"), [f] {
        if (f) f->Display();
    });
    engine::Handle<Popup> sh(shop.buy ? shop.buy->transform()->parent()->parent()->GetComponent<Popup>() : nullptr);
    ButtonResponse::On(station("Station_Shop", 510, "Shop"), [sh] {
        if (sh) sh->Display();
    });
    engine::Handle<Popup> q(board ? board->GetComponent<Popup>() : nullptr);
    ButtonResponse::On(station("Station_Quests", 170, "Quests"), [q] {
        if (q) q->Display();
    });
}

}  // namespace game
