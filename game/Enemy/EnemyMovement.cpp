#include "game/Enemy/EnemyMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemyMovementAttributes.h"

namespace game {

using engine::NextFrame;
using engine::Routine;
using engine::Vector3;

void EnemyMovement::Init(engine::LayerMask collisionLayer, std::optional<int> agentType) {
    EnemyAttributesScriptableObject* a = MainScript->Attributes();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (agent) {
        agent->radius = a->movementWidth;
        agent->height = a->movementHeight;
        agent->SetEnabled(false);
        if (agentType) agent->agentTypeID = *agentType;
    }
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (rb) {
        rb->includeLayers = collisionLayer;
        rb->excludeLayers = engine::LayerMask(~collisionLayer.value);
        rb->mass = a->physicsMass;
        rb->linearDamping = a->physicsDrag;
    }
}

bool EnemyMovement::SetupPosition() {
    engine::NavMeshHit hit;
    int type = agent ? agent->agentTypeID : engine::NavAgentTypes::Any;
    if (!engine::NavMesh::SamplePosition(transform()->position(), hit, 100, engine::NavAreas::AllAreas, type)) {
        engine::Log::Error("Creature " + gameObject()->name + " has no navigation mesh within 100 units; it is removed");
        return false;
    }
    transform()->SetPosition(hit.position);
    if (agent) {
        agent->SetEnabled(true);
        agent->Warp(hit.position);
    }
    return true;
}

bool EnemyMovement::IsActive() const { return agent && agent->enabled() && !agent->isStopped; }

Vector3 EnemyMovement::TotalVelocity() const {
    Vector3 v = rb ? rb->velocity : Vector3{};
    if (agent) v = v + agent->velocity;
    return v;
}

Vector3 EnemyMovement::MoveDirection() const { return TotalVelocity().normalized(); }

void EnemyMovement::MoveToPosition(Vector3 target) {
    if (MainScript->TimeFrozen() || !agent || !agent->enabled()) return;
    agent->SetDestination(target);
    agent->isStopped = false;
}

void EnemyMovement::FaceTarget(Vector3 target) {
    if (MainScript->TimeFrozen()) return;
    Vector3 d = target - transform()->position();
    if (d.sqrMagnitude() < 1e-12f) return;
    engine::Quaternion look = engine::Quaternion::LookRotation(d, Vector3::up());
    float t = engine::Time::deltaTime * MainScript->Attributes()->rotationSpeed;
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), look, t));
}

void EnemyMovement::AddRotation(float angle) {
    transform()->SetRotation(transform()->rotation() * engine::Quaternion::AngleAxis(angle, Vector3::up()));
}

void EnemyMovement::StopMoveToPosition() {
    if (!agent) return;
    agent->isStopped = true;
    // Clearing the path also clears the stopped flag: the agent ends standing
    // still, without a path, and not stopped.
    agent->ResetPath();
}

void EnemyMovement::Freeze(bool value) {
    if (agent && agent->enabled()) agent->isStopped = value;
}

void EnemyMovement::ChangeMovementAttributes(const EnemyMovementAttributes& a) {
    if (!agent) return;
    agent->speed = a.speed;
    agent->angularSpeed = a.angularSpeed;
    agent->acceleration = a.acceleration;
    agent->stoppingDistance = a.stopDistance;
    agent->autoBraking = a.autoBrake;
    agent->obstacleAvoidanceType = a.avoidanceQuality;
    agent->avoidancePriority = a.priority;
}

void EnemyMovement::JumpToPosition(Vector3 target) {
    if (jumping) return;
    jumping = true;
    StartRoutine(JumpRoutine(target));
}

Routine EnemyMovement::JumpRoutine(Vector3 target) {
    EnemyAttributesScriptableObject* a = MainScript->Attributes();
    MainScript->JumpStart();
    const float airLength = a->jumpDuration * (a->jumpMovePeriod.y - a->jumpMovePeriod.x);
    if (engine::SpriteRenderer* shadowSprite = MainScript->shadowSprite) {
        engine::Transform* shadowT = shadowSprite->transform();
        Vector3 s0 = shadowT->localScale;
        float shrink = a->jumpShadowMin;
        // The shadow's delay reads the period's start as seconds.
        shadowDelay = engine::Tweens::DelayedCall(a->jumpMovePeriod.x, [shadowT, s0, shrink, airLength] {
                          engine::Sequence s = engine::Tweens::NewSequence();
                          s.Append(engine::Tweens::Scale(shadowT, s0 * shrink, airLength / 2).SetEase(engine::Ease::OutQuad));
                          s.Append(engine::Tweens::Scale(shadowT, s0, airLength / 2).SetEase(engine::Ease::InQuad));
                          s.SetTarget(shadowT).SetLink(shadowT);
                      }).SetLink(shadowT);
    }
    float jumpTime = 0;
    while (jumpTime < a->jumpDuration) {
        jumpTime += engine::Time::deltaTime;
        if ((agent && agent->enabled()) || midJump) {
            float t = engine::Mathf::Clamp01(jumpTime / a->jumpDuration);
            if (!midJump) {
                if (a->jumpMovePeriod.x < t && t < a->jumpMovePeriod.y) {
                    if (agent && agent->enabled()) {
                        agent->SetDestination(target);
                        agent->isStopped = false;
                    }
                    midJump = true;
                } else {
                    co_await NextFrame{};
                    continue;
                }
            }
            if (t >= a->jumpMovePeriod.y) {
                midJump = false;
                if (agent && agent->enabled()) StopMoveToPosition();
            }
        }
        co_await NextFrame{};
    }
    if (a->jumpDelay > 0) {
        MainScript->JumpStop();
        co_await engine::WaitSeconds{a->jumpDelay};
    }
    jumping = false;
}

void EnemyMovement::Knockback(Vector3 direction, float resistance) {
    MainScript->EnemyAIScript()->SetEnemyState(EnemyStates::Default);
    knockbackForce = {-30 * direction.x / resistance, 0, -30 * direction.z / resistance};
    knockbackType = MainScript->Attributes();
    if (KnockbackAgain()) return;
    if (knockbackRoutine) StopRoutine(knockbackRoutine);
    knockbackRoutine = StartRoutine(KnockbackRoutine());
}

bool EnemyMovement::KnockbackAgain() {
    // A crowd in a blast is hit while it slides: the slide waiting at one of
    // its waits starts over in place rather than being stopped and made anew.
    // Only when it is this behaviour's one live routine (so the last, as a new
    // one would be) and not running now (its wait is cleared while it runs).
    if (!knockbackRoutine || !isActiveAndEnabled() || RoutineCount() != 1 || !IsRoutineRunning(knockbackRoutine))
        return false;
    const engine::WaitState::Kind kind = knockbackFrame.promise().wait.kind;
    if (kind == engine::WaitState::Kind::None || kind == engine::WaitState::Kind::Child) return false;
    ++knockbackHits;
    // Waits for the next frame, as a new slide's first wait does.
    NextFrame{}.await_suspend(knockbackFrame);
    return true;
}

void EnemyMovement::PlaceOnMesh(Vector3 slideStart) {
    // A slide ends on the mesh: the nearest point, wherever the push left it;
    // pushed out of reach of any, back where the slide began.
    engine::NavMeshHit hit;
    int type = agent ? agent->agentTypeID : engine::NavAgentTypes::Any;
    Vector3 at = transform()->position();
    if (engine::NavMesh::SamplePosition(at, hit, 100, engine::NavAreas::AllAreas, type)) at = hit.position;
    else if (engine::NavMesh::SamplePosition(slideStart, hit, 100, engine::NavAreas::AllAreas, type)) at = hit.position;
    else at = slideStart;
    transform()->SetPosition(at);
    if (agent) {
        agent->SetEnabled(true);
        agent->Warp(at);
    }
}

namespace {
// Hands a routine its own frame and goes straight on.
struct OwnFrame {
    engine::Routine::Handle& frame;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(engine::Routine::Handle h) const noexcept {
        frame = h;
        return false;
    }
    void await_resume() const noexcept {}
};
}  // namespace

Routine EnemyMovement::KnockbackRoutine() {
    co_await OwnFrame{knockbackFrame};
    co_await NextFrame{};
    // One pass a hit: a hit during the pass sends the routine back to a
    // frame's wait (KnockbackAgain), after which the pass starts over.
    for (;;) {
        const uint32_t hit = knockbackHits;
        EnemyAttributesScriptableObject* a = knockbackType;
        const Vector3 force = knockbackForce;
        const Vector3 slideStart = transform()->position();
        MainScript->SetStunned(true);
        if (agent) agent->SetEnabled(false);
        if (rb) {
            rb->isKinematic = false;
            rb->AddForce(force, engine::ForceMode::VelocityChange);
        }
        co_await engine::WaitFixed{};
        if (knockbackHits != hit) continue;
        const double knockbackTime = engine::Time::time;
        const float threshold = a->knockbackMinThreshold, maxDuration = a->knockbackMaxDuration;
        // A frame loop rather than a predicate wait: the slide may be cut off by
        // a new hit while it waits.
        bool hitAgain = false;
        do {
            co_await NextFrame{};
            hitAgain = knockbackHits != hit;
        } while (!hitAgain && rb && !(rb->speed() < threshold) && !(engine::Time::time > knockbackTime + maxDuration));
        if (hitAgain) continue;
        if (rb) {
            rb->isKinematic = false;
            rb->velocity = {};
            rb->angularVelocity = {};
            rb->isKinematic = true;
        }
        PlaceOnMesh(slideStart);
        co_await engine::WaitSeconds{a->knockbackStunDuration};
        if (knockbackHits != hit) continue;
        Freeze(false);
        Enemy* hub = MainScript;
        bool near = hub->HasTarget() && hub->TargetDistance() < a->targetDetectionRadius;
        hub->EnemyAIScript()->SetEnemyState(near ? EnemyStates::Chase : EnemyStates::Idle);
        if (hub->TimeFrozen()) {
            // Frozen meanwhile: the freeze keeps the creature held.
            Freeze(true);
        } else {
            hub->SetStunned(false);
        }
        knockbackRoutine = {};
        co_await NextFrame{};
        co_return;
    }
}

void EnemyMovement::OnDestroy() {
    shadowDelay.Kill();
    if (MainScript && MainScript->shadowSprite) engine::Tweens::Complete(MainScript->shadowSprite->transform());
}

}  // namespace game
