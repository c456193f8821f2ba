#pragma once
// Earned when a share of every registered item has been held at least once.
// A burst of inventory updates is checked once, 0.05 s after the first.
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class Inventory;

class ItemCountAchievementTrigger : public ProgressAchievementTrigger {
    QUELMIRE_ASSET(ItemCountAchievementTrigger)
public:
    float target = 0;
    Inventory* inventory = nullptr;

    static constexpr float kCheckDelay = 0.05f;

    int MaxItemCount() const { return maxItemCount; }
    int CurrentItemCount() const { return currentItemCount; }
    float GetProgress() override;
    void Evaluate() override { CalculateCurrentCount(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override;

private:
    void ScheduleCheck();
    void CalculateCurrentCount();
    int maxItemCount = 0, currentItemCount = 0;
    bool counted = false;  // the inventory was read since the last report
    engine::Tween checkTween;
    engine::Subscription subscription;
};

}  // namespace game
