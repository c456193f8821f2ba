#pragma once
// Area damage used across the game: destructible tiles by grid square, other
// damageables by a sphere, each once; creatures are knocked back twice as hard.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Explosion : public engine::Behaviour {
public:
    // Creatures caught by a blast take it with half their knockback resistance.
    static constexpr float KnockbackResistanceFactor = 0.5f;
    // The nuclear strike's radius: its tiles are destroyed by the caller.
    static constexpr int NuclearRadius = 20;

    static void Explode(engine::Vector3 origin, int radius, float damage, bool damagePlayer, bool bigExplosion);
};

}  // namespace game
