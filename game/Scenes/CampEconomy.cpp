#include "game/Scenes/CampEconomy.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Camp/Blacksmith/BlacksmithKeys.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/CampController.h"
#include "game/Camp/CampUI.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Events/UnlockableGameEvent.h"
#include "game/Templates/BlacksmithTemplates.h"
#include "game/Templates/WitchHutTemplates.h"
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
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

namespace {
std::vector<UnlockableSO*> Named(std::initializer_list<const char*> names) {
    std::vector<UnlockableSO*> out;
    for (const char* n : names)
        if (auto* u = engine::AssetRegistry::Get().Find<UnlockableSO>(std::string("Unlock ") + n)) out.push_back(u);
    return out;
}
engine::Transform* PanelOf(CampUI* screen) { return screen ? screen->popupTransform.Get() : nullptr; }
}  // namespace

void CampEconomy::Build(engine::Transform* buttons, CampController* camp) {
    auto& reg = engine::AssetRegistry::Get();
    auto* gameData = reg.Find<GameData>("GameData");
    auto* inventory = reg.Find<Inventory>("PlayerInventory");
    auto* reveal = reg.Find<UpgradeAnimationGameEvent>("TriggerUpgradeAnimation");
    engine::Canvas* panels = UIFactory::ScreenCanvas("CampPanels", 20);

    UnlockPanel* blacksmith = CampPanelTemplates::BuildUnlockPanel(panels->transform(), inventory, gameData, reveal);
    BlacksmithSmelting* forge =
        ForgeTemplates::BuildForge(panels->transform(), gameData, reg.Find<ItemScriptableObject>("Item Coal"));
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

    // The badges of every unlockable follow one loader.
    auto* available = reg.Find<UnlockableGameEvent>("OnUnlockAvailable");
    auto* unavailable = reg.Find<UnlockableGameEvent>("OnUnlockUnavailable");
    BlacksmithTemplates::BuildLoader(panels->transform(), inventory, available, unavailable);
    BlacksmithKeys* keys = BlacksmithTemplates::BuildKeyPage(
        panels->transform(), inventory, gameData, reveal,
        Named({"RegularKey", "DungeonKey", "JungleKey", "IceKey", "LavaKey", "VoidKey"}));
    PotionUnlockPanel* brewing = WitchHutTemplates::BuildBrewingPanel(panels->transform(), inventory, gameData, reveal);
    UnlockPanel* abilities = CampPanelTemplates::BuildUnlockPanel(panels->transform(), inventory, gameData, reveal);
    abilities->gameObject()->name = "AbilityPanel";
    engine::Handle<Popup> f(forge->GetComponent<Popup>());
    engine::Handle<Popup> k(keys->GetComponent<Popup>());
    if (engine::Transform* smith = camp ? PanelOf(camp->blacksmith.Get()) : nullptr) {
        BlacksmithTemplates::BuildUpgradeList(
            smith, blacksmith,
            Named({"PickaxeDamage", "PickaxeRange", "PickaxeSpeed", "PickaxeMod", "SwordDamage", "SwordRange",
                   "SwordSpeed", "MaxHealth", "Speed", "Resistance", "Luck"}),
            available, unavailable);
        ButtonResponse::On(UIFactory::Button("Keys", smith, {-300, -420}, "Keys", {300, 90}), [k] {
            if (k) k->Display();
        });
        ButtonResponse::On(UIFactory::Button("Forge", smith, {60, -420}, "Forge", {300, 90}), [f] {
            if (f) f->Display();
        });
    }
    if (engine::Transform* hut = camp ? PanelOf(camp->witchHut.Get()) : nullptr) {
        WitchHutTemplates::BuildPotionList(
            hut, brewing, Named({"TimePotion", "EnemyPotion", "ResourcePotion", "RarityPotion", "RevivePotion"}));
        engine::Transform* abilityRow = UIFactory::Element("Abilities", hut, {0, 180}, {1500, 240})->transform();
        BlacksmithTemplates::BuildUpgradeList(abilityRow, abilities,
                                              Named({"DashPhase", "DashCooldown", "DashDamage", "DashPower",
                                                     "EnergisePhase", "EnergiseCooldown", "EnergiseDuration",
                                                     "EnergiseMultiplier", "BlastPhase", "BlastCooldown",
                                                     "BlastDamage", "BlastSize"}),
                                              available, unavailable);
        WitchHutTemplates::BuildAbilityNames(hut, {reg.Find<AbilitySO>("Ability Dash"), reg.Find<AbilitySO>("Ability Energise"),
                                                   reg.Find<AbilitySO>("Ability Blast")});
    }
    CampPanelTemplates::BuildPinnedUpgrade(panels->transform(), gameData, inventory);
    // The reveal goes last: it draws over every panel.
    CampPanelTemplates::BuildUpgradeAnimation(panels->transform(), reveal);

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
    ButtonResponse::On(station("Station_Forge", -170, "Forge"), [f] {
        if (f) f->Display();
    });
    engine::Handle<Popup> sh(shop.buy ? shop.buy->transform()->parent()->parent()->GetComponent<Popup>() : nullptr);
    ButtonResponse::On(station("Station_Shop", 510, "Shop"), [sh] {
        if (sh) sh->Display();
    });
    engine::Handle<PotionUnlockPanel> w(brewing);
    UnlockableSO* timePotion = reg.Find<UnlockableSO>("Unlock TimePotion");
    ButtonResponse::On(UIFactory::Button("Station_WitchHut", buttons, {0, -450}, "Witch", {320, 96}), [w, timePotion] {
        if (!w || !timePotion) return;
        w->ShowUnlock(timePotion, true);
        w->OnOpenUnlock();
    });
    engine::Handle<Popup> q(board ? board->GetComponent<Popup>() : nullptr);
    ButtonResponse::On(station("Station_Quests", 170, "Quests"), [q] {
        if (q) q->Display();
    });
}

}  // namespace game
