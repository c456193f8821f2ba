/*
 * Records hits unless a countdown from the previous one is still running, and can circle its start
 * position while publishing where it is.
 */
#include "game/Debug/StandInTarget.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

void StandInTarget::OnAttacked(engine::Vector3 attackDirection, float knockback) {
    if (invulnerableLeft > 0) return;
    hits.push_back({attackDirection, knockback, engine::Time::time});
    invulnerableLeft = invulnerabilityWindow;
}

void StandInTarget::OnAttackedDefault() { OnAttacked(transform()->forward(), 25); }

void StandInTarget::Start() { home = transform()->position(); }

void StandInTarget::Update() {
    invulnerableLeft = std::fmax(0.0f, invulnerableLeft - engine::Time::deltaTime);
    if (loopRadius > 0) {
        // Dividing by the radius makes loopSpeed a speed along the circle: 1 at radius 2 turns 0.5
        // radians per second.
        loopAngle += loopSpeed * engine::Time::deltaTime / loopRadius;
        transform()->SetPosition(home + engine::Vector3{std::cos(loopAngle), 0, std::sin(loopAngle)} * loopRadius);
    }
    if (positionVariable) positionVariable->SetValue(transform()->position());
}

}  // namespace game
