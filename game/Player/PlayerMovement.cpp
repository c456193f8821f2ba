/*
 * Moves the player once per frame: Update adds scaled input to externalVelocity, moves by the sum
 * and clears externalVelocity, so a push has to add its share again each frame. Impulse starts a
 * Push routine that does this until its force fades, and it may hold DisableInput meanwhile.
 * Update also looks up the tile about to be reached and starts or cancels a one-second countdown
 * that ends in Teleport. LateUpdate hands the shaders the position left after the frame's move.
 */
#include "game/Player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Generation/Cell.h"
#include "game/Input/InputMovementFree.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAnimator.h"
#include "game/Player/StatModifiers.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/FloatVariable.h"

namespace game {

using engine::Vector3;

// A missing stat gives speed 0, while a missing multiplier counts as 1. A stat of 4 with
// multipliers 1.5 and 0.5 gives 3.
float PlayerMovement::GetMoveSpeed() const {
    float s = moveSpeed ? moveSpeed->GetStatValue() : 0.0f;
    return s * (speedMultiplier ? speedMultiplier->value : 1.0f) * (speedPercentage ? speedPercentage->value : 1.0f);
}

void PlayerMovement::Awake() {
    if (!controller) controller = GetComponent<engine::CharacterController>();
    if (!inputMovement) inputMovement = GetComponent<InputMovementFree>();
    if (stepParticles) stepParticles->Play();
    // SetBase also drops modifiers still held on these shared variables, so bonuses from an
    // earlier player do not carry over.
    StatModifiers::SetBase(speedMultiplier, 1);
    StatModifiers::SetBase(speedPercentage, 1);
}

void PlayerMovement::Start() {
    if (!movingSounds) return;
    MovingInstance = AudioManager::CreateInstance(movingSounds->eventReference);
    AudioManager::AttachInstanceToSceneObject(MovingInstance, gameObject());
    MovingInstance.start();
}

// The pending rescue captures this object, so it must not outlive it.
void PlayerMovement::OnDestroy() { teleportTween.Kill(); }

// Reads the input twice: the first form feeds the animator, the second is returned for moving and
// facing. The animator is fed even in frames where Update then refuses to move.
Vector3 PlayerMovement::ReadInput() {
    if (!inputMovement) return {};
    Vector3 local = inputMovement->GetFrameInput(false);
    if (MainScript && MainScript->playerAnimator) MainScript->playerAnimator->AnimateMovement(local);
    return inputMovement->GetFrameInput(true);
}

void PlayerMovement::Update() {
    float dt = engine::Time::deltaTime;
    Vector3 input = ReadInput();
    // Gates only the input part of the velocity; a stunned or frozen player is still carried by
    // pushes.
    bool canMove = MainScript && MainScript->CanMove() && !DisableInput && !MainScript->IsStunned() && !MainScript->IsFrozen();
    Vector3 velocity = canMove ? input * GetMoveSpeed() : Vector3{};
    velocity += externalVelocity;

    if (velocity.magnitude() > 0) {
        if (stepParticles && !stepParticles->emission.enabled) stepParticles->emission.enabled = true;
        movingSoundSpeed += dt;
    } else {
        if (stepParticles && stepParticles->emission.enabled) stepParticles->emission.enabled = false;
        movingSoundSpeed -= dt;
    }
    // Acts as a timer in seconds that fills while moving and drains at rest. With an acceleration
    // time of 0.5, 0.1 s of movement from rest sends 0.2. That time is the divisor below, so it
    // must stay above zero.
    movingSoundSpeed = std::clamp(movingSoundSpeed, 0.0f, movingSoundAcceleration);
    if (MovingInstance.isValid())
        AudioManager::SetInstanceParameter(MovingInstance, "player_speed", movingSoundSpeed / movingSoundAcceleration);

    // Off the grid (or on a cell outside the cave) for a whole second: back
    // to a random open cell, drawn when the rescue fires.
    Vector3 pos = transform()->position();
    Cell* next = LevelManager::PositionToTile(pos + velocity * dt);
    if (next && next->Type != Cell::Types::Null) {
        // One frame on a valid cell cancels the countdown, so only an unbroken second outside
        // fires it.
        teleportTween.Kill();
    } else if (!teleportTween.IsActive()) {
        // Started only when none is active; restarting it every frame would keep it from ever
        // reaching one second.
        teleportTween = engine::Tweens::DelayedCall(1, [this] {
            Cell* c = LevelManager::GetRandomTile();
            if (!c) c = LevelManager::entrance;
            Vector3 target = c ? c->WorldPosition() : Vector3{};
            if (MainScript) MainScript->Teleport(target);
            else Teleport(target);
            engine::Log::Error("Player out of bounds, teleporting to random position");
        }).SetLink(this);
    }

    if (controller) controller->Move(velocity * dt);
    else transform()->Translate(velocity * dt);
    // Spent for this frame. Left in place, it would pile up with what the running pushes add next.
    externalVelocity = {};
    // Facing follows the input, not the velocity, so a knockback does not turn the player.
    if (input.magnitude() > 0) transform()->SetForward(input);
    Vector3 p = transform()->position();
    // Undoes any height change from the move, a push or a teleport target.
    transform()->SetPosition({p.x, 1.1f, p.z});
}

void PlayerMovement::LateUpdate() {
    Vector3 p = transform()->position();
    engine::ShaderGlobals::SetVector(PLAYER_POSITION(), {p.x, p.y, p.z, 0});
}

// The direction is normalized, so power alone sets the strength. A zero direction gives zero
// force, and Push then ends without moving anything. A manualDrag of zero or less selects the
// default drag.
void PlayerMovement::Impulse(Vector3 direction, float power, bool disableInput, float manualDrag) {
    float len = direction.magnitude();
    Vector3 d = len > 0.00001f ? direction / len : Vector3{};
    float pushDrag = manualDrag > 0 ? manualDrag : drag;
    StartRoutine(Push(d * power, disableInput, pushDrag));
}

engine::Routine PlayerMovement::Push(Vector3 force, bool lockInput, float pushDrag) {
    ++pushes;
    bool ownsLock = false;
    // Only a push that finds input unlocked takes the lock and later frees it, so a lock already
    // set elsewhere outlasts the push.
    if (lockInput && !DisableInput) {
        DisableInput = true;
        ownsLock = true;
    }
    // The destructor restores the count and the lock whenever the coroutine frame is destroyed,
    // even while it is suspended in the loop.
    struct Done {
        PlayerMovement* m;
        bool& owns;
        ~Done() {
            --m->pushes;
            if (owns) m->DisableInput = false;
        }
    } done{this, ownsLock};
    // The force shrinks before it is added. With force 10, drag 5 and 0.02 s frames the factor is
    // 0.9, giving 9, then 8.1, until 0.1 or less is left.
    while (force.magnitude() > 0.1f) {
        // A long frame ends the push instead of flinging it back.
        force = force * std::max(0.0f, 1 - pushDrag * engine::Time::deltaTime);
        externalVelocity += force;
        co_await engine::NextFrame{};
    }
}

// Places the player, then faces a cell in the 3x3 block around the target that is not a wall,
// preferring one whose four side neighbours are clear too. Later cells overwrite earlier ones:
// around (5, 5) with everything open, (6, 6) wins. If all nine are walls, the facing stays.
void PlayerMovement::Teleport(Vector3 target) {
    if (controller) controller->SetEnabled(false);
    transform()->SetPosition(target);
    engine::Vector2Int g = LevelManager::GetGridPosition(target);
    auto isWall = [](int i, int j) {
        // Outside the grid reads as rock.
        if (!LevelManager::IsInGrid(i, j)) return true;
        return LevelManager::LevelGrid.At(i, j).Type == Cell::Types::Wall;
    };
    bool haveOpen = false, haveFallback = false;
    engine::Vector2Int open{}, fallback{};
    for (int i = g.x - 1; i <= g.x + 1; ++i)
        for (int j = g.y - 1; j <= g.y + 1; ++j) {
            if (isWall(i, j)) continue;
            fallback = {i, j};
            haveFallback = true;
            if (!isWall(i + 1, j) && !isWall(i - 1, j) && !isWall(i, j + 1) && !isWall(i, j - 1)) {
                open = {i, j};
                haveOpen = true;
            }
        }
    if (haveOpen || haveFallback) {
        engine::Vector2Int c = haveOpen ? open : fallback;
        Vector3 dir = LevelManager::GetWorldPosition(c.x, c.y) - target;
        dir.y = 0;
        float len = dir.magnitude();
        // The chosen cell may be the target's own; the direction is then zero and the turn is
        // skipped.
        dir = len > 0.00001f ? dir / len : Vector3{};
        if ((dir - transform()->forward()).sqrMagnitude() >= 1e-10f && dir.sqrMagnitude() > 0) transform()->SetForward(dir);
    }
    if (controller) controller->SetEnabled(true);
}

// Particles vary between alpha 0.5 and the given colour's own alpha, with the same red, green and
// blue.
void PlayerMovement::SetStepColor(engine::Color color) {
    if (!stepParticles) return;
    engine::Color lo = color;
    lo.a = 0.5f;
    stepParticles->startColor = engine::ParticleSystem::ColorRange{lo, color};
}

}  // namespace game
