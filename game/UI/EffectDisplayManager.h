#pragma once
// The HUD's row of active effects: shows the display configured for a
// potion that starts, a power rock that triggers, a stat powerup that is
// collected or an ability that is used, and fires the overloaded-effects
// achievement while more than two counting effects run at once.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class AbilitySO;
class EffectDisplay;
class IEffect;
class PotionSO;
struct PowerRockData;
struct PowerupData;

class EffectDisplayManager : public engine::Behaviour {
public:
    // Configured: which display shows which effect.
    std::vector<std::pair<IEffect*, EffectDisplay*>> powerupDisplays;
    // The overloaded-effects achievement (the achievement system's trigger).
    std::function<void()> overloadedTrigger;

    void NewPowerup(PowerupData data);
    void NewPowerRock(PowerRockData data);
    void NewAbility(AbilitySO* ability);
    void NewPotion(PotionSO* potion);
    // Effects of the row both running and counting toward the achievement.
    int CountingEffects() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<std::pair<IEffect*, EffectDisplay*>> Table() const;
    void ShowFor(IEffect* effect);
    engine::Subscription potionSub, abilitySub;
};

}  // namespace game
