#pragma once
// The witch's hut: the brewing panel with its bottle, tier arrows and switch
// warning, and the potion list that opens it.
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class AbilityName;
class AbilitySO;
class GameData;
class Inventory;
class PotionUnlockPanel;
class PotionUnlockableButton;
class UnlockableDisplayer;
class UnlockableSO;
class UpgradeAnimationGameEvent;

class WitchHutTemplates {
public:
    static constexpr const char* PotionButton = "PotionUnlockableButton";

    static void Register();
    // The brewing panel (closed) under `canvas`, raising `reveal` to brew.
    static PotionUnlockPanel* BuildBrewingPanel(engine::Transform* canvas, Inventory* inventory, GameData* gameData,
                                                UpgradeAnimationGameEvent* reveal);
    // One button per potion unlockable under `parent`; a click opens it in
    // `panel`. The displayer sits on `parent`.
    static UnlockableDisplayer* BuildPotionList(engine::Transform* parent, PotionUnlockPanel* panel,
                                                const std::vector<UnlockableSO*>& potions,
                                                std::vector<PotionUnlockableButton*>* made = nullptr);
    // Each ability's name, description and icon, down the screen's left side.
    static std::vector<AbilityName*> BuildAbilityNames(engine::Transform* parent, const std::vector<AbilitySO*>& abilities);
};

}  // namespace game
