/*
 * Applies a timed boost to a shared variable and keeps a matching timer for display. The amount
 * itself is added and later removed by the multiplier manager, while the tween here feeds IsActive
 * and GetProgress. Both are given the same duration when the powerup is collected.
 */
#include "game/Powerups/StatPowerups.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "game/Events/PowerupGameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Player/StatModifiers.h"
#include "game/Powerups/TemporaryMultiplierManager.h"
#include "game/Variables/FloatVariable.h"

namespace game {

std::string StatPowerups::PowerupValue() const {
    std::string text = EconomyText::Format(EconomyText::Get(EconomyText::EffectsTable, powerupValue),
                                           EconomyText::FloatToText(multiplier + 1));
    auto at = text.find("{1}");
    // Replaces the three characters of the first duration placeholder; a text without one stays as
    // it is.
    if (at != std::string::npos) text.replace(at, 3, EconomyText::FloatToText(duration));
    return text;
}

void StatPowerups::CollectPowerup() {
    // This asset is the key, so collecting it again replaces its running boost and restarts the
    // time instead of stacking.
    TemporaryMultiplierManager::AddTemporaryMultiplier(this, MultiplierValue, multiplier, duration);
    // Without this the earlier call would still fire and end the new timer too soon.
    increaseTween.Kill();
    increaseTween = engine::Tweens::DelayedCall(duration, [this] { EndPowerup(); });
}

void StatPowerups::ResetPowerup() {
    if (!MultiplierValue) return;
    // Straight to the default: no boost survives a fresh registry.
    StatModifiers::SetBase(MultiplierValue, defaultValue);
}

void StatPowerups::Describe(engine::FieldVisitor& v) {
    PowerupSO::Describe(v);
    v.Field("MultiplierValue", MultiplierValue);
    v.Field("multiplier", multiplier);
    v.Field("defaultValue", defaultValue);
    v.Field("duration", duration);
}

void StatPowerups::Validate(engine::ContentErrors& errors) const {
    if (!MultiplierValue) errors.Add(name, "MultiplierValue", "stat powerup '" + name + "' names no variable to boost");
}

QUELMIRE_REGISTER_ASSET(StatPowerups)

}  // namespace game
