#pragma once
// The condition code fires directly: a cave unlocked, the tutorial or the
// ending done, a stat's last tier. Before the manager's wiring it does nothing.
#include "game/Achievements/AchievementTrigger.h"
#include "game/Interfaces/IAchievementTrigger.h"

namespace game {

class ManualAchievementTrigger : public AchievementTrigger, public IAchievementTrigger {
    QUELMIRE_ASSET(ManualAchievementTrigger)
public:
    void Trigger() override { Unlock(); }
};

}  // namespace game
