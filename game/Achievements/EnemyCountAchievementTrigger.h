/*
 * Tracks progress over a list of creature assets, with a stored count that CurrentCount returns as
 * it stands and a change handler that Evaluate runs directly.
 */
#pragma once
// Earned when every listed creature has been killed its target number of times.
#include <vector>

#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class EnemyAttributesScriptableObject;

class EnemyCountAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(EnemyCountAchievementTrigger)
public:
    std::vector<EnemyAttributesScriptableObject*> counts;

    int CurrentCount() const { return currentCount; }
    float GetProgress() override;
    void Evaluate() override { OnCountChanged(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    // Only the subscriptions go; currentCount keeps its last value through a reset.
    void OnReset() override { subscriptions.clear(); }

private:
    void CalculateCurrentCount();
    void OnCountChanged();
    int currentCount = 0;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
