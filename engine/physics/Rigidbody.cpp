/*
 * Ties a body's enabled state to its registration with the physics scene and turns forces into
 * motion. Impulse and velocity changes alter velocity at once, while the continuous modes add up
 * in pendingAcceleration until the scene's next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsScene.h"

namespace engine {

Rigidbody::~Rigidbody() { PhysicsScene::Get().UnregisterBody(this); }

void Rigidbody::OnEnable() {
    PhysicsScene::Get().RegisterBody(this);
    PhysicsScene::Get().MarkDirty();
}

void Rigidbody::OnDisable() {
    PhysicsScene::Get().UnregisterBody(this);
    PhysicsScene::Get().MarkDirty();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    // Flooring the mass keeps a zero or negative value from dividing by zero or reversing the
    // force.
    float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration += force / m; break;
        case ForceMode::Acceleration: pendingAcceleration += force; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    transform()->SetPosition(position);
    PhysicsScene::Get().MarkDirty();
}

}  // namespace engine
