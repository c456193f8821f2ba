/*
 * Recounts completed achievements at start-up and whenever one is unlocked, then reports the share
 * against the target.
 */
#include "game/Achievements/AchievementAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementManager.h"

namespace game {

void AchievementAchievementTrigger::OnInit() {
    // The callback captures this, so the subscription is kept in a member and released in OnReset.
    subscription = AchievementManager::OnAchievementUnlockedStatic.Subscribe([this] { CheckProgress(); });
    // Every state but its own.
    totalAchievementCount = achievementDatabase ? static_cast<int>(achievementDatabase->achievementStates.size()) - 1 : 0;
    CheckProgress();
}

void AchievementAchievementTrigger::CheckProgress() {
    currentAchievementCount = achievementDatabase ? achievementDatabase->GetCompletedAchievementCount() : 0;
    share = Ratio(currentAchievementCount, totalAchievementCount);
    // The last argument is false when there is nothing else to unlock: a database with one state
    // gives 1 - 1 = 0, and a null one also gives 0.
    ReportShare(share, target, totalAchievementCount > 0);
}

void AchievementAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("achievementDatabase", achievementDatabase);
    v.Field("target", target);
}

QUELMIRE_REGISTER_ASSET(AchievementAchievementTrigger)

}  // namespace game
