#pragma once
// Earned when every listed potion is active at once after a brew. The brew
// is announced before its time is added, so the check waits one frame.
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class PotionSO;

class PotionAchievementTrigger : public AchievementTrigger {
    QUELMIRE_ASSET(PotionAchievementTrigger)
public:
    std::vector<PotionSO*> potions;

    void Evaluate() override { CheckProgress(); }
    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override;

private:
    void CheckProgress();
    engine::Tween nextFrame;
    engine::Subscription subscription;
};

}  // namespace game
