/*
 * Adds up the bought levels of the listed stats and reports them as a share of the levels that can
 * be bought. The total is worked out once in OnInit; purchases and Evaluate recount only the
 * bought part.
 */
#include "game/Achievements/UpgradesAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/StatSO.h"

namespace game {

void UpgradesAchievementTrigger::OnInit() {
    subscription = UpgradeAnimation::OnUpgradePurchased.Subscribe([this] { CheckProgress(); });
    // Has to precede CheckProgress, which would otherwise divide by a total still at zero and pass
    // false to ReportShare.
    GetTotalUpgradeCount();
    CheckProgress();
}

void UpgradesAchievementTrigger::GetTotalUpgradeCount() {
    totalUpgradeCount = 0;
    for (StatSO* s : stats)
        if (s) totalUpgradeCount += s->StatValueCount() - 1;
}

void UpgradesAchievementTrigger::CheckProgress() {
    currentUpgradeCount = 0;
    // A stat with 4 values adds 3 to the total, so at index 2 it gives 2 of 3.
    for (StatSO* s : stats)
        if (s) currentUpgradeCount += s->StatIndex();
    share = Ratio(currentUpgradeCount, totalUpgradeCount);
    ReportShare(share, target, totalUpgradeCount > 0);
}

void UpgradesAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("stats", stats);
    v.Field("target", target);
}

QUELMIRE_REGISTER_ASSET(UpgradesAchievementTrigger)

}  // namespace game
