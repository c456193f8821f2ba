/*
 * Keeps a potion's tier and time within bounds and derives its strength from them. Being active
 * means nothing more than having time left, so no separate flag needs updating: once TimeRemaining
 * reaches 0, lookups use index 0 whatever the tier. The fields are public and can bypass the
 * clamping methods, which is why the lookup checks its index again.
 */
#include "game/Unlockables/PotionSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/Loot/EconomyText.h"

namespace game {

void PotionSO::SetTier(int value) {
    // Tier 0 is not selectable because index 0 holds the inactive value; 0 becomes 1 and 7 becomes
    // 3.
    tier = engine::Mathf::Clamp(value, 1, MAX_TIER);
}

bool PotionSO::TryGetCurrentValue(float& value, std::string& error) const {
    int index = IsActive() ? tier : 0;
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= potionTierValues.size()) {
        error = "potion '" + name + "' has no value for tier index " + std::to_string(index);
        return false;
    }
    value = potionTierValues[static_cast<size_t>(index)];
    return true;
}

float PotionSO::GetCurrentValue() const {
    float value = 0.0f;
    std::string error;
    if (TryGetCurrentValue(value, error)) return value;
    engine::Log::Error("Cannot read potion value: " + error);
    return potionTierValues.empty() ? 0.0f : potionTierValues[0];
}

float PotionSO::RemainingShare() const {
    // Both sides are cast before dividing, as integer division would give 0 for anything below the
    // cap; 300 of 1200 seconds gives 0.25.
    return engine::Mathf::Clamp01(static_cast<float>(TimeRemaining) / static_cast<float>(MaxExpireTime()));
}

void PotionSO::AddTime() {
    // Time above the cap is lost: 1000 + 300 ends at 1200.
    TimeRemaining = engine::Mathf::Clamp(TimeRemaining + TIME_PER_LEVEL, 0, MaxExpireTime());
}

std::string PotionSO::GetName() const {
    return EconomyText::Get(EconomyText::EffectsTable, potionName);
}

void PotionSO::Describe(engine::FieldVisitor& v) {
    v.Field("potionType", type);  // "type" names the asset type in content
    v.Field("icon", icon);
    v.Field("potionColor", potionColor);
    v.Field("potionColorEffect", potionColorEffect);
    v.Field("potionInsideMaterial", potionInsideMaterial);
    v.Field("potionParticleHue", potionParticleHue);
    v.Field("potionTierValues", potionTierValues);
    v.Field("potionName", potionName);
}

void PotionSO::Validate(engine::ContentErrors& errors) const {
    if (potionTierValues.size() != TIER_VALUE_COUNT)
        errors.Add(name, "potionTierValues",
                   "potion '" + name + "' needs " + std::to_string(TIER_VALUE_COUNT) + " tier values (inactive, then tiers 1 to 3), has " +
                       std::to_string(potionTierValues.size()));
}

QUELMIRE_REGISTER_ASSET(PotionSO)

}  // namespace game
