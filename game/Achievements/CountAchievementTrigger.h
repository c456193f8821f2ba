/*
 * Ties a trigger to a single counter variable, held by pointer and watched between OnInit and
 * OnReset.
 */
#pragma once
// Earned when a counter reaches its target.
#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class IntVariable;

class CountAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(CountAchievementTrigger)
public:
    IntVariable* countVariable = nullptr;
    // Zero or less gives no progress and no unlock.
    int target = 0;

    float GetProgress() override;
    // Takes the same path as a change of the counter.
    void Evaluate() override { OnCountChanged(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override { subscription.Reset(); }

private:
    void OnCountChanged();
    engine::Subscription subscription;
};

}  // namespace game
