#pragma once
// A capsule moved by code that slides along solids and reports what it
// touched. It stays upright and moves in the x-z plane (pushes out of solids
// are horizontal). Setting the transform's position moves it directly.
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0;
    bool isCell = false;
    Vector2Int cell{-1, -1};
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    float skinWidth = 0.08f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;

    // Moves by `motion`, sliding along solids; contacts go to every enabled
    // behaviour on this object through OnControllerColliderHit, once per
    // collider per move. A disabled controller does not move.
    int Move(Vector3 motion);
    Vector3 velocity() const { return lastVelocity; }
    bool isGrounded() const { return grounded; }
    int collisionFlags() const { return lastFlags; }

    WorldShape ComputeShape() const override;
    bool IsController() const override { return true; }

protected:
    int ShapeParams(float* out) const override;

private:
    Vector3 lastVelocity;
    bool grounded = false;
    int lastFlags = 0;
};

}  // namespace engine
