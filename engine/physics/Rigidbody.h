#pragma once
// A rigid body: kinematic (moved by code, never by the simulation) or dynamic
// (moved each fixed step by its velocity, damped, sliding along solids). The
// world is seen from above, so bodies move in the x-z plane; gravity is off
// unless `useGravity` is set.
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct Collision {
    Collider* collider = nullptr;   // the other collider (null for a bare grid cell)
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;  // the body's velocity before the contact (reversed for the other side)
};

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = false;
    float mass = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    Vector3 velocity;
    Vector3 angularVelocity;
    // Layers this body's colliders collide with (include) or never (exclude).
    LayerMask includeLayers;
    LayerMask excludeLayers;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void MovePosition(Vector3 position);
    float speed() const { return velocity.magnitude(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    Vector3 pendingAcceleration;  // from Force/Acceleration, applied at the next step
    std::vector<int64_t> touching;  // contacts of the last step that moved
    bool registered = false;
};

}  // namespace engine
