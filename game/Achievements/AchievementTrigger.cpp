/*
 * Passes a condition's progress to the hooks and, once the target is reached, to the achievement
 * itself. Concrete kinds compute the values and call Report or ReportShare, which do nothing
 * unless Init has set an achievement.
 */
#include "game/Achievements/AchievementTrigger.h"

#include <algorithm>

#include "game/Achievements/AchievementSO.h"

namespace game {

void AchievementTrigger::Init(AchievementSO* forAchievement) {
    achievement = forAchievement;
    OnInit();
}

void AchievementTrigger::Clear() {
    // Forgetting the achievement first turns any late Report or Unlock into a no-op.
    achievement = nullptr;
    OnStatChangedFloat.Clear();
    OnStatChangedInt.Clear();
    OnStatChangedApple.Clear();
    OnStatChangedAndroid.Clear();
    OnReset();
}

void AchievementTrigger::Describe(engine::FieldVisitor& v) { v.Field("steamworksStatID", steamworksStatID); }

void AchievementTrigger::Report(float steamValue, int intValue, bool intKind, float percent, bool reached) {
    if (!achievement) return;
    if (intKind) OnStatChangedInt.Invoke(steamworksStatID, intValue);
    else OnStatChangedFloat.Invoke(steamworksStatID, steamValue);
    OnStatChangedApple.Invoke(achievement->appleID, percent);
    OnStatChangedAndroid.Invoke(achievement->androidID, percent);
    if (reached) Unlock();
}

void AchievementTrigger::Unlock() {
    if (achievement) achievement->Achieve();
}

// With a at 0.25 and a target of 0.5 the result is 0.5.
float ProgressAchievementTrigger::ProgressOf(float a, float target) {
    if (target == 0) return 0;
    float c = std::clamp(a, 0.0f, 1.0f) / target;
    return std::clamp(c, 0.0f, 1.0f);
}

float ProgressAchievementTrigger::PercentOf(float a, float target) {
    if (target == 0 || a / target < 0) return 0;
    return std::min(a / target, 1.0f) * 100.0f;
}

// For a at 0.25 and a target of 0.5 this sends 25 as the stat and 50 percent. Without hasTotal, a
// share of 0 would reach a target of 0 and unlock.
void ProgressAchievementTrigger::ReportShare(float a, float target, bool hasTotal) {
    Report(a * 100.0f, 0, false, PercentOf(a, target), hasTotal && a >= target);
}

}  // namespace game
