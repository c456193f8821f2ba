#pragma once
// A stand-in for the player on test floors: it records every hit and holds an
// invulnerability window after each, like the player's own.
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Interfaces/IEnemyTarget.h"

namespace game {

class Vector3Variable;

class StandInTarget : public engine::Behaviour, public IEnemyTarget {
public:
    struct Hit {
        engine::Vector3 attackDirection;
        float knockback = 0;
        double time = 0;
    };
    // Seconds of invulnerability after a hit.
    float invulnerabilityWindow = 1;
    // Walks a loop around its start when set (the desktop test floor).
    float loopRadius = 0;
    float loopSpeed = 1;
    // Written with the position every frame when set (bugs read it).
    Vector3Variable* positionVariable = nullptr;

    std::vector<Hit> hits;

    void OnAttacked(engine::Vector3 attackDirection, float knockback) override;
    // A hit without a direction (the shot's damage channel).
    void OnAttackedDefault();
    float InvulnerabilityTime() const override { return invulnerableLeft; }
    void SetInvulnerabilityTime(float value) override { invulnerableLeft = value; }

    void Start() override;
    void Update() override;

private:
    float invulnerableLeft = 0;
    engine::Vector3 home;
    float loopAngle = 0;
};

}  // namespace game
