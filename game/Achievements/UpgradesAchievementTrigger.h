#pragma once
// Earned when a share of the listed stats' purchasable levels is bought.
#include <vector>

#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class StatSO;

class UpgradesAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(UpgradesAchievementTrigger)
public:
    std::vector<StatSO*> stats;
    float target = 0;

    float GetProgress() override { return ProgressOf(share, target); }
    void Evaluate() override { CheckProgress(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override { subscription.Reset(); }

private:
    // Every stat's purchasable levels: all but its first.
    void GetTotalUpgradeCount();
    void CheckProgress();
    int totalUpgradeCount = 0, currentUpgradeCount = 0;
    float share = 0;
    engine::Subscription subscription;
};

}  // namespace game
