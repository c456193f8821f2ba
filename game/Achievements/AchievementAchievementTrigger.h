/*
 * An unlock event, or a call to Evaluate, refreshes the stored share, and GetProgress reads that
 * share without recounting.
 */
#pragma once
// Earned when a share of the other achievements is unlocked.
#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class AchievementDatabase;

class AchievementAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(AchievementAchievementTrigger)
public:
    AchievementDatabase* achievementDatabase = nullptr;
    float target = 0;

    int TotalAchievementCount() const { return totalAchievementCount; }
    float GetProgress() override { return ProgressOf(share, target); }
    void Evaluate() override { CheckProgress(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override { subscription.Reset(); }

private:
    void CheckProgress();
    // The total is set in OnInit alone, while the current count is renewed by each CheckProgress,
    // so states added later do not change the total until OnInit runs again.
    int totalAchievementCount = 0, currentAchievementCount = 0;
    float share = 0;
    engine::Subscription subscription;
};

}  // namespace game
