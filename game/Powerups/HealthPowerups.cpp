/*
 * Adds a fixed amount of health at once and caps it at the maximum stat. The base class calls
 * CollectPowerup when the item is picked up, and announces and discovers the powerup afterwards.
 */
#include "game/Powerups/HealthPowerups.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "game/Events/PowerupGameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

std::string HealthPowerups::PowerupValue() const {
    return EconomyText::Format(EconomyText::Get(EconomyText::EffectsTable, powerupValue), std::to_string(healthAmount));
}

void HealthPowerups::CollectPowerup() {
    // A missing reference skips the heal alone; the caller still raises its event and unlocks the
    // effect.
    if (!playerHealth || !maxHealth) return;
    // Health 4 plus 3 with a maximum of 5 gives 5. The surplus of 2 is lost, unlike with the heal
    // rock, which turns it into bonus health.
    playerHealth->SetValue(std::min(playerHealth->value + healthAmount, static_cast<int>(maxHealth->GetStatValue())));
}

void HealthPowerups::Describe(engine::FieldVisitor& v) {
    PowerupSO::Describe(v);
    v.Field("healthAmount", healthAmount);
    v.Field("playerHealth", playerHealth);
    v.Field("maxHealth", maxHealth);
}

void HealthPowerups::Validate(engine::ContentErrors& errors) const {
    if (!playerHealth) errors.Add(name, "playerHealth", "health powerup '" + name + "' names no health variable");
    if (!maxHealth) errors.Add(name, "maxHealth", "health powerup '" + name + "' names no max-health stat");
}

QUELMIRE_REGISTER_ASSET(HealthPowerups)

}  // namespace game
