/*
 * Heals the player when the rock is set off and turns the surplus into temporary bonus health. The
 * shared start in the base class runs first, then health rises as far as the maximum stat allows,
 * and the rest goes out as an event. Validation reports the two references without which the heal
 * is skipped.
 */
#include "game/PowerRocks/HealPowerRocks.h"

#include <algorithm>
#include <memory>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Player/BonusHealthData.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

std::string HealPowerRocks::PowerValue() const {
    return EconomyText::Format(EconomyText::Get(EconomyText::EffectsTable, powerValue), std::to_string(healAmount));
}

void HealPowerRocks::Trigger(const PowerRockData& data) {
    PowerRocks::Trigger(data);
    if (!playerHealth || !maxHealthStat) return;
    // The cast drops the fraction, so a stat of 10.9 gives a maximum of 10.
    int max = static_cast<int>(maxHealthStat->GetStatValue());
    int sum = playerHealth->value + healAmount;
    playerHealth->SetValue(std::min(sum, max));
    // With health 9, heal 4 and maximum 10, sum is 13: health is set to 10 and 3 bonus points are
    // raised. Landing exactly on the maximum raises nothing.
    if (sum - max >= 1 && addBonusHealthEvent)
        addBonusHealthEvent->Raise(std::make_shared<BonusHealthData>(sum - max, bonusHealthDuration));
}

void HealPowerRocks::Describe(engine::FieldVisitor& v) {
    PowerRocks::Describe(v);
    v.Field("playerHealth", playerHealth);
    v.Field("maxHealthStat", maxHealthStat);
    v.Field("addBonusHealthEvent", addBonusHealthEvent);
    v.Field("bonusHealthDuration", bonusHealthDuration);
    v.Field("healAmount", healAmount);
}

void HealPowerRocks::Validate(engine::ContentErrors& errors) const {
    if (!playerHealth) errors.Add(name, "playerHealth", "heal rock '" + name + "' names no health variable");
    if (!maxHealthStat) errors.Add(name, "maxHealthStat", "heal rock '" + name + "' names no max-health stat");
}

QUELMIRE_REGISTER_ASSET(HealPowerRocks)

}  // namespace game
