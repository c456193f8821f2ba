#pragma once
// Whatever enemies attack. The player is the only one.
#include "engine/core/Vector.h"

namespace game {

class IEnemyTarget {
public:
    virtual ~IEnemyTarget() = default;
    // A hit. `attackDirection` points from the target toward the source (any
    // length); `knockback` is the push strength.
    virtual void OnAttacked(engine::Vector3 attackDirection, float knockback) = 0;
    // Above 0: the target cannot be hit. A flag value, not a countdown.
    virtual float InvulnerabilityTime() const = 0;
    virtual void SetInvulnerabilityTime(float value) = 0;
};

}  // namespace game
