/*
 * Builds the camp's economy panels on one shared canvas and links them to the blacksmith, witch
 * hut and market screens. Assets are looked up by name first, then the panels are made, and last
 * come the lists and buttons that open them, since these need the finished panels. The unlock
 * panels, key page and brewing panel share one reveal event with the animation built at the end,
 * and the upgrade lists share their availability events with one loader.
 */
#include "game/Scenes/CampEconomy.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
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
// Finds unlockables by short name, so "Luck" looks up "Unlock Luck". Names without an asset are
// skipped and the rest keep their order, so the result can be shorter than the input and positions
// in it are not fixed.
std::vector<UnlockableSO*> Named(std::initializer_list<const char*> names) {
    std::vector<UnlockableSO*> out;
    for (const char* n : names)
        if (auto* u = engine::AssetRegistry::Get().Find<UnlockableSO>(std::string("Unlock ") + n)) out.push_back(u);
    return out;
}
// The text is fetched once, while the camp is being built, and passed on as a plain string.
std::string Caption(const char* key) { return engine::LocalizedString{"camp", key}.Get(); }
// Gives null both for a missing screen and for a screen without a popup transform, so callers need
// a single check.
engine::Transform* PanelOf(CampUI* screen) { return screen ? screen->popupTransform.Get() : nullptr; }
}  // namespace

void CampEconomy::Build(CampController* camp) {
    auto& reg = engine::AssetRegistry::Get();
    auto* gameData = reg.Find<GameData>("GameData");
    auto* inventory = reg.Find<Inventory>("PlayerInventory");
    auto* reveal = reg.Find<UpgradeAnimationGameEvent>("TriggerUpgradeAnimation");
    // Above the area screens and the signs: a station's panels open over its screen.
    engine::Canvas* panels = UIFactory::ScreenCanvas("CampPanels", 45);

    UnlockPanel* blacksmith = CampPanelTemplates::BuildUnlockPanel(panels->transform(), inventory, gameData, reveal);
    BlacksmithSmelting* forge =
        ForgeTemplates::BuildForge(panels->transform(), gameData, reg.Find<ItemScriptableObject>("Item Coal"));
    ForgeTemplates::BuildOfflineTracker(panels->transform(), gameData);
    QuestManager* board = nullptr;
    // The board takes its quests and tutorial flag straight out of gameData, so without that asset
    // no board is built and board stays null. A missing achievement database only leaves the
    // completed-quest counter null.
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
    // This pair of events goes to the loader and to both upgrade lists below; all must get the
    // same two for the badges to follow it.
    auto* unavailable = reg.Find<UnlockableGameEvent>("OnUnlockUnavailable");
    BlacksmithTemplates::BuildLoader(panels->transform(), inventory, available, unavailable);
    BlacksmithKeys* keys = BlacksmithTemplates::BuildKeyPage(
        panels->transform(), inventory, gameData, reveal,
        Named({"RegularKey", "DungeonKey", "JungleKey", "IceKey", "LavaKey", "VoidKey"}));
    PotionUnlockPanel* brewing = WitchHutTemplates::BuildBrewingPanel(panels->transform(), inventory, gameData, reveal);
    // A second panel from the builder used for the blacksmith, so ability upgrades open separately
    // from gear upgrades. The new name tells the two apart.
    UnlockPanel* abilities = CampPanelTemplates::BuildUnlockPanel(panels->transform(), inventory, gameData, reveal);
    abilities->gameObject()->name = "AbilityPanel";
    // The button callbacks outlive this function, so they capture handles and check them before
    // opening a popup.
    engine::Handle<Popup> f(forge->GetComponent<Popup>());
    engine::Handle<Popup> k(keys->GetComponent<Popup>());
    // Without a camp or a blacksmith screen only this list and its buttons are left out; the
    // panels above already exist. The hut and market blocks work the same way.
    if (engine::Transform* smith = camp ? PanelOf(camp->blacksmith.Get()) : nullptr) {
        BlacksmithTemplates::BuildUpgradeList(
            smith, blacksmith,
            Named({"PickaxeDamage", "PickaxeRange", "PickaxeSpeed", "PickaxeMod", "SwordDamage", "SwordRange",
                   "SwordSpeed", "MaxHealth", "Speed", "Resistance", "Luck"}),
            available, unavailable);
        ButtonResponse::On(UIFactory::Button("OpenKeys", smith, {-300, -420}, Caption("station_keys"), {300, 90}), [k] {
            if (k) k->Display();
        });
        // Sits 360 units from the keys button, and both are 300 wide, which leaves a gap of 60.
        ButtonResponse::On(UIFactory::Button("OpenForge", smith, {60, -420}, Caption("station_forge"), {300, 90}), [f] {
            if (f) f->Display();
        });
    }
    if (engine::Transform* hut = camp ? PanelOf(camp->witchHut.Get()) : nullptr) {
        WitchHutTemplates::BuildPotionList(
            hut, brewing, Named({"TimePotion", "EnemyPotion", "ResourcePotion", "RarityPotion", "RevivePotion"}));
        // The ability list gets an element of its own inside the hut, apart from the potion list
        // built directly on the hut's transform.
        engine::Transform* abilityRow = UIFactory::Element("Abilities", hut, {0, 180}, {1500, 240})->transform();
        // Reuses the blacksmith's list builder but passes the abilities panel. The 12 names are
        // four each for dash, energise and blast, in the order in which BuildAbilityNames receives
        // the abilities.
        BlacksmithTemplates::BuildUpgradeList(abilityRow, abilities,
                                              Named({"DashPhase", "DashCooldown", "DashDamage", "DashPower",
                                                     "EnergisePhase", "EnergiseCooldown", "EnergiseDuration",
                                                     "EnergiseMultiplier", "BlastPhase", "BlastCooldown",
                                                     "BlastDamage", "BlastSize"}),
                                              available, unavailable);
        // Unlike Named, this keeps a null entry for an ability that is not found, so the three
        // positions stay fixed.
        WitchHutTemplates::BuildAbilityNames(hut, {reg.Find<AbilitySO>("Ability Dash"), reg.Find<AbilitySO>("Ability Energise"),
                                                   reg.Find<AbilitySO>("Ability Blast")});
    }
    if (engine::Transform* market = camp ? PanelOf(camp->market.Get()) : nullptr) {
        // The shop's popup is found by climbing two parents up from its buy member, so changing
        // the nesting inside BuildShop means changing this line too. A null buy gives an empty
        // handle.
        engine::Handle<Popup> sh(shop.buy ? shop.buy->transform()->parent()->parent()->GetComponent<Popup>() : nullptr);
        ButtonResponse::On(UIFactory::Button("OpenShop", market, {-200, 0}, Caption("station_shop"), {360, 110}), [sh] {
            if (sh) sh->Display();
        });
        // With no board the handle is empty: the quests button still appears, but pressing it does
        // nothing.
        engine::Handle<Popup> q(board ? board->GetComponent<Popup>() : nullptr);
        ButtonResponse::On(UIFactory::Button("OpenQuests", market, {200, 0}, Caption("station_quests"), {360, 110}), [q] {
            if (q) q->Display();
        });
    }
    // Built whether or not any camp screen was found, as it depends only on the canvas, gameData
    // and the inventory.
    CampPanelTemplates::BuildPinnedUpgrade(panels->transform(), gameData, inventory);
    // The reveal goes last: it draws over every panel.
    CampPanelTemplates::BuildUpgradeAnimation(panels->transform(), reveal);
}

}  // namespace game
