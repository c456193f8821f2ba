#pragma once
// The blacksmith's screens: the upgrade list with its badges, the key page
// with its two panels, and the badge loader the camp shares.
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class BlacksmithKeys;
class GameData;
class Inventory;
class UnlockableButton;
class UnlockableDisplayer;
class UnlockableGameEvent;
class UnlockableLoader;
class UnlockableSO;
class UnlockPanel;
class UpgradeAnimationGameEvent;

class BlacksmithTemplates {
public:
    static constexpr const char* UpgradeButton = "UnlockableButton";

    static void Register();
    // The loader raising `available` / `unavailable` for every unlockable.
    static UnlockableLoader* BuildLoader(engine::Transform* parent, Inventory* inventory, UnlockableGameEvent* available,
                                         UnlockableGameEvent* unavailable);
    // A row of upgrade buttons that open `panel`, each with a badge fed by
    // the two channels, and a group badge on `groupBadgeParent` when set.
    static UnlockableDisplayer* BuildUpgradeList(engine::Transform* parent, UnlockPanel* panel,
                                                 const std::vector<UnlockableSO*>& unlockables,
                                                 UnlockableGameEvent* available, UnlockableGameEvent* unavailable,
                                                 std::vector<UnlockableButton*>* made = nullptr);
    // The key page (a closed popup under `canvas`) with one button per key.
    static BlacksmithKeys* BuildKeyPage(engine::Transform* canvas, Inventory* inventory, GameData* gameData,
                                        UpgradeAnimationGameEvent* reveal, const std::vector<UnlockableSO*>& keys);
};

}  // namespace game
