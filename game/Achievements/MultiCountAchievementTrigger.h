/*
 * Holds a list of integer variables, one target common to them all and the stored count of those
 * that have reached it. GetProgress refreshes that count, whereas CurrentCount returns it as last
 * computed.
 */
#pragma once
// Earned when every one of several counters has reached the target.
#include <vector>

#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class IntVariable;

class MultiCountAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(MultiCountAchievementTrigger)
public:
    std::vector<IntVariable*> countVariable;
    int target = 0;

    int GetTarget() const { return target; }
    int CurrentCount() const { return currentCount; }
    float GetProgress() override;
    void Evaluate() override { OnCountChanged(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override { subscriptions.clear(); }

private:
    void CalculateCurrentCount();
    void OnCountChanged();
    int currentCount = 0;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
