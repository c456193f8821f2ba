#pragma once
// Whether an effect was discovered and whether the player has looked at it.
namespace game {

struct EffectData {
    bool unlocked = false;
    bool viewed = false;
    bool operator==(const EffectData&) const = default;
};

}  // namespace game
