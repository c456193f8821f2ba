#pragma once
// Moves the creature over the cave's navigation mesh and keeps a rigid body for
// pushes: walking and flying to points, hops, turning, spinning, freezing and
// the knockback slide of a hit.
#include <cstdint>
#include <optional>

#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class Enemy;
struct EnemyMovementAttributes;
class EnemyAttributesScriptableObject;

class EnemyMovement : public engine::Behaviour {
public:
    Enemy* MainScript = nullptr;

    engine::NavMeshAgent* Agent() const { return agent; }
    engine::Rigidbody* Body() const { return rb; }
    bool IsActive() const;
    engine::Vector3 TotalVelocity() const;
    engine::Vector3 MoveDirection() const;
    bool IsJumping() const { return midJump; }
    bool Jumping() const { return jumping; }

    // The agent and body the creature template made: Init looks up only
    // what is left unset.
    void UseParts(engine::NavMeshAgent* navAgent, engine::Rigidbody* body) {
        agent = navAgent;
        rb = body;
    }
    void Init(engine::LayerMask collisionLayer, std::optional<int> agentType);
    // Snaps the creature onto the mesh; false (with an error) when no mesh
    // lies within reach.
    bool SetupPosition();
    void MoveToPosition(engine::Vector3 target);
    void JumpToPosition(engine::Vector3 target);
    void FaceTarget(engine::Vector3 target);
    void AddRotation(float angle);
    void StopMoveToPosition();
    void Freeze(bool value);
    void ChangeMovementAttributes(const EnemyMovementAttributes& a);
    void Knockback(engine::Vector3 direction, float resistance);

    void OnDestroy() override;

private:
    engine::Routine JumpRoutine(engine::Vector3 target);
    engine::Routine KnockbackRoutine();
    bool KnockbackAgain();
    void PlaceOnMesh(engine::Vector3 slideStart);

    engine::Rigidbody* rb = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    bool jumping = false;
    bool midJump = false;
    engine::RoutineHandle knockbackRoutine;
    // The running slide's own frame, so the next hit can start it over
    // instead of making another; what that hit set it off with.
    engine::Routine::Handle knockbackFrame;
    uint32_t knockbackHits = 0;
    engine::Vector3 knockbackForce;
    EnemyAttributesScriptableObject* knockbackType = nullptr;
    engine::Tween shadowDelay;
};

}  // namespace game
