/*
 * Routes each started effect to the display paired with it in the configured table. Potions and
 * abilities arrive through event subscriptions held while the component is enabled, power rocks
 * and powerups through the public methods. Update separately counts the running effects of the
 * same table for the achievement.
 */
#include "game/UI/EffectDisplayManager.h"

#include "game/Interfaces/IEffect.h"
#include "game/PowerRocks/PowerRockData.h"
#include "game/PowerRocks/PowerRocks.h"
#include "game/Powerups/PowerupData.h"
#include "game/Powerups/StatPowerups.h"
#include "game/UI/EffectDisplay.h"
#include "game/UI/PotionTracker.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/PotionSO.h"

namespace game {

void EffectDisplayManager::OnEnable() {
    potionSub = PotionTracker::OnPotionActive.Subscribe([this](PotionSO* p) { NewPotion(p); });
    abilitySub = AbilitySO::OnUseAbilityStatic.Subscribe([this](AbilitySO* a) { NewAbility(a); });
}

void EffectDisplayManager::OnDisable() {
    potionSub = {};
    abilitySub = {};
}

// Gives the configured pairs with both pointers set, so that callers can use either without a
// check of their own.
std::vector<std::pair<IEffect*, EffectDisplay*>> EffectDisplayManager::Table() const {
    std::vector<std::pair<IEffect*, EffectDisplay*>> table;
    for (const auto& [effect, display] : powerupDisplays)
        if (effect && display) table.emplace_back(effect, display);
    return table;
}

// Stops at the first display paired with the effect; an effect without a pair is ignored.
void EffectDisplayManager::ShowFor(IEffect* effect) {
    if (!effect) return;
    for (const auto& [e, display] : Table())
        if (e == effect) {
            display->Show(effect);
            return;
        }
}

void EffectDisplayManager::NewPotion(PotionSO* potion) { ShowFor(potion); }
void EffectDisplayManager::NewPowerRock(PowerRockData data) { ShowFor(data.powerRock); }

void EffectDisplayManager::NewPowerup(PowerupData data) {
    // Health powerups have no display.
    if (auto* stat = dynamic_cast<StatPowerups*>(data.powerup)) ShowFor(stat);
}

// Walks the raw table, so it checks the display itself. Unlike ShowFor it does not stop at the
// first match: several displays paired with one ability are all shown.
void EffectDisplayManager::NewAbility(AbilitySO* ability) {
    if (!ability) return;
    for (const auto& [effect, display] : powerupDisplays)
        if (effect == ability && display) display->Show(ability);
}

int EffectDisplayManager::CountingEffects() const {
    int n = 0;
    for (const auto& [effect, display] : Table())
        if (effect->ContributeAchievement() && effect->IsActive()) ++n;
    return n;
}

void EffectDisplayManager::Update() {
    // Two counting effects are not enough; the third sets it off. The trigger is called again on
    // each frame the count stays above two.
    if (CountingEffects() > 2 && overloadedTrigger) overloadedTrigger();
}

}  // namespace game
