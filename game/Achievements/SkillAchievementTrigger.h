/*
 * Keeps the share of unlocked skills between checks: GetProgress works from the stored value,
 * while Evaluate recounts first.
 */
#pragma once
// Earned when a share of the skill tree is unlocked.
#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class SkillsDatabase;

class SkillAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(SkillAchievementTrigger)
public:
    SkillsDatabase* skillsDatabase = nullptr;
    float target = 0;

    float GetProgress() override { return ProgressOf(share, target); }
    void Evaluate() override { CheckProgress(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override { subscription.Reset(); }

private:
    void CheckProgress();
    int currentSkillCount = 0;
    // Written by CheckProgress and read by GetProgress, so it is as fresh as the last check and
    // zero before the first.
    float share = 0;
    engine::Subscription subscription;
};

}  // namespace game
