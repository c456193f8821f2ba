#pragma once
// Announces every unlockable of the game as affordable or not, at start and
// one frame after a burst of inventory, coin or purchase changes.
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Inventory;
class UnlockableGameEvent;
class UnlockableSO;

class UnlockableLoader : public engine::Behaviour {
public:
    static constexpr const char* Folder = "Scriptable Objects/Unlockables";

    UnlockableGameEvent* onUnlockAvailable = nullptr;
    UnlockableGameEvent* onUnlockUnavailable = nullptr;
    Inventory* playerInventory = nullptr;
    std::vector<UnlockableSO*> unlocks;

    void CheckAvailableUnlocks();
    void CheckAvailableUnlocksDelay();
    int Passes() const { return passes; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckAvailableUnlocksDelayCoroutine();
    engine::Subscription inventoryChanged, coinsChanged, bought;
    int passes = 0;
};

}  // namespace game
