/*
 * Declares an instant heal that plugs into the common collect path and describes itself through
 * its formatted amount.
 */
#pragma once
// A powerup that heals at once, never past the maximum.
#include "game/Powerups/PowerupSO.h"

namespace game {

class IntVariable;
class StatSO;

class HealthPowerups : public PowerupSO {
    QUELMIRE_ASSET(HealthPowerups)
public:
    // Added to the current health and also shown in the value text, so both change together.
    int healthAmount = 1;
    IntVariable* playerHealth = nullptr;
    StatSO* maxHealth = nullptr;

    int GetHealthAmount() const { return healthAmount; }
    std::string PowerupValue() const override;
    void CollectPowerup() override;
    // Nothing keeps running after the collect call, so there is no active time and no progress to
    // show.
    bool IsActive() const override { return false; }
    float GetProgress() const override { return 0; }
    std::string GetValue() const override { return PowerupValue(); }
    bool IsHealthPowerup() const override { return true; }
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
