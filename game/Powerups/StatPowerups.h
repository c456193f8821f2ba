/*
 * Declares a powerup that serves as its own key for the timed boost, which is why it also derives
 * from the multiplier interface.
 */
#pragma once
// A powerup that boosts a shared variable for a while (speed, damage, luck).
#include "engine/tween/Tween.h"
#include "game/Powerups/ITemporaryMultiplier.h"
#include "game/Powerups/PowerupSO.h"

namespace game {

class FloatVariable;

class StatPowerups : public PowerupSO, public ITemporaryMultiplier {
    QUELMIRE_ASSET(StatPowerups)
public:
    FloatVariable* MultiplierValue = nullptr;
    // An amount to add, not a factor: 0 means no boost.
    float multiplier = 0;
    // The base value that ResetPowerup writes back; collecting does not use it.
    float defaultValue = 1;
    float duration = 0;

    float GetDuration() const { return duration; }
    float GetMultiplier() const { return multiplier; }
    FloatVariable* GetMultiplierValue() const { return MultiplierValue; }
    // Two different assets match when they boost the same variable; a null on either side gives
    // false.
    static bool IsSameStat(const StatPowerups* a, const StatPowerups* b) {
        return a && b && a->MultiplierValue == b->MultiplierValue;
    }
    std::string PowerupValue() const override;
    void CollectPowerup() override;
    // Stops the display timer and leaves the variable alone, since the manager takes the amount
    // off.
    void EndPowerup() { increaseTween.Kill(); }
    bool IsActive() const override { return increaseTween.IsActive() && increaseTween.ElapsedPercentage() < 1; }
    // Rises from 0 towards 1 during the boost and falls back to 0 once the tween is no longer
    // active.
    float GetProgress() const override { return increaseTween.IsActive() ? increaseTween.ElapsedPercentage() : 0.0f; }
    std::string GetValue() const override { return PowerupValue(); }
    bool IsStatPowerup() const override { return true; }
    void ResetPowerup() override;
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    engine::Tween increaseTween;
};

}  // namespace game
