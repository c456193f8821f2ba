#pragma once
// What the loot registry needs of a powerup asset: the id it is registered
// under and, for stat powerups, the reset of their boosted variable.
#include <string>

namespace game {

// A powerup asset implements this beside ILoot.
class IPowerupLoot {
public:
    virtual ~IPowerupLoot() = default;
    virtual const std::string& PowerupId() const = 0;
    // Stat powerups put their multiplier variable back to its default.
    virtual bool IsStatPowerup() const { return false; }
    virtual void ResetPowerup() {}
    // A health powerup never drops while the player's health is full.
    virtual bool IsHealthPowerup() const { return false; }
};

}  // namespace game
