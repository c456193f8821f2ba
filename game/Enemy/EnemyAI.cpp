/*
 * Drives a creature from idling through wandering or patrolling to chasing and attacking its
 * target. SetEnemyState is the one way to change state: it bumps stateEntry and raises
 * OnStateChanged, which Awake has wired to ChangeState, and that starts the new state's routine.
 * Routines compare the entry number they were given with stateEntry, so an old one learns that its
 * spell is over even if the same state has been entered again. Update runs beside them and watches
 * for a target.
 */
#include "game/Enemy/EnemyAI.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAttacker.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/VisionCone.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Interfaces/IEnemyTarget.h"
#include "game/Managers/LevelManager.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Variables/BoolVariable.h"

namespace game {

using engine::NextFrame;
using engine::Routine;
using engine::Vector3;
using engine::WaitSeconds;
using Attr = EnemyAttributesScriptableObject;

void EnemyAI::Awake() {
    // Must be in place before the first SetEnemyState, or that change would start no routine. The
    // handler captures this, so the subscription is kept and dropped in OnDestroy.
    stateSubscription = OnStateChanged.Subscribe([this](EnemyStates o, EnemyStates n) { ChangeState(o, n); });
    ScheduleIdleSound();
}

void EnemyAI::OnDestroy() {
    idleSoundTween.Kill();
    stateSubscription.Reset();
}

// Each call arms one delayed sound, and its callback arms the next with a freshly drawn delay, so
// the chain goes on even when PlayIdleSound stays silent.
void EnemyAI::ScheduleIdleSound() {
    engine::Vector2 interval = MainScript ? MainScript->idleSoundInterval : engine::Vector2{5, 15};
    float delay = engine::Random::Range(interval.x, interval.y);
    idleSoundTween = engine::Tweens::DelayedCall(delay, [this] {
                         PlayIdleSound();
                         ScheduleIdleSound();
                     }).SetLink(this);
}

void EnemyAI::PlayIdleSound() {
    Attr* a = MainScript ? MainScript->Attributes() : nullptr;
    // SetEnemyState clears notAgro and only the idle, wander and patrol routines set it again,
    // which keeps a chasing or attacking creature quiet.
    if (notAgro && a && a->idleSound) a->idleSound->PlayOneShot(transform()->position());
}

void EnemyAI::SetEnemyState(EnemyStates state) {
    EnemyStates old = enemyState;
    notAgro = false;
    enemyState = state;
    // A new entry only when the state changes: setting the same state keeps
    // its running routine, as the change itself does nothing.
    if (old != state) ++stateEntry;
    // Raised last: ChangeState reads stateEntry to tag the routine it starts, so the new state and
    // entry must already be stored.
    OnStateChanged.Invoke(old, state);
}

bool EnemyAI::CanStartChase() const {
    Attr* a = MainScript->Attributes();
    if (a->aggression != Attr::Aggression::Hostile) return false;
    // Only the three unaware states may turn into a chase, so a running chase or attack is not
    // started over, and a creature still in Default does not react.
    if (enemyState != EnemyStates::Idle && enemyState != EnemyStates::Wander && enemyState != EnemyStates::Patrol)
        return false;
    if (a->ReachedKillCount()) return false;
    if (MainScript->isPlayerGhost && MainScript->isPlayerGhost->value) return false;
    if (MainScript->TimeFrozen()) return false;
    AbilitySO* dash = MainScript->dashAbility;
    if (dash && dash->IsActive() && dash->CurrentPhase() > 0) return false;
    return MainScript->HasTarget();
}

bool EnemyAI::CanMove() const {
    Attr* a = MainScript->Attributes();
    return a->CanWander() || a->CanPatrol();
}

// True when adding the Environment layer leaves the collision mask unchanged, that is, when the
// mask already holds it. The wander and patrol routines hand the answer to the cell search.
bool EnemyAI::CanPassTiles() const {
    engine::LayerMask m = MainScript->Attributes()->collisionLayer;
    return m.value == m.With(engine::Layers::Environment).value;
}

bool EnemyAI::CanMelee() const { return (MainScript->Attributes()->attackType & Attr::Melee) != 0; }
bool EnemyAI::CanRanged() const { return (MainScript->Attributes()->attackType & Attr::Ranged) != 0; }

// Tests run from cheap to costly. Inside the minimum distance the target is noticed even from
// behind or through an obstruction; beyond the radius it never is. In between it must lie within
// half the view angle to either side, so an angle of 90 accepts up to 45 off forward, and only
// then is the line cast.
bool EnemyAI::TargetSpotted() const {
    if (!MainScript->HasTarget()) return false;
    Attr* a = MainScript->Attributes();
    float d = MainScript->TargetDistance();
    if (d < a->targetMinDetectionDistance) return true;
    if (d > a->targetDetectionRadius) return false;
    Vector3 toTarget = (MainScript->TargetPosition() - transform()->position()).normalized();
    if (Vector3::Angle(transform()->forward(), toTarget) > a->targetViewAngle / 2) return false;
    return !TargetObstructed();
}

bool EnemyAI::TargetObstructed() const {
    return engine::Physics::Linecast(transform()->position(), MainScript->TargetPosition(),
                                     MainScript->Attributes()->targetObstructions);
}

bool EnemyAI::CheckMelee() const { return MainScript->TargetDistance() <= MainScript->Attributes()->meleeRange; }

bool EnemyAI::CheckRanged(float r) const { return MainScript->TargetDistance() <= r && !TargetObstructed(); }

void EnemyAI::Update() {
    if (!MainScript || !MainScript->Attributes() || MainScript->Dead()) return;
    CheckHostile();
}

void EnemyAI::CheckHostile() {
    Attr* a = MainScript->Attributes();
    VisionCone* cone = MainScript->EnemyVisionCone();
    if (a->visionCone && enemyState != EnemyStates::Chase && cone) cone->ToggleCone(true);
    if (CanStartChase() && TargetSpotted()) {
        // Both events go out before the state changes, so their listeners still find the creature
        // in its unaware state.
        if (MainScript->onTargetDetected) MainScript->onTargetDetected->Raise();
        if (a->onEnemyDetectTarget) a->onEnemyDetectTarget->Raise(MainScript);
        SetEnemyState(EnemyStates::Chase);
    }
    // Comes after the detection above, so a chase begun in this call hides the cone at once,
    // unless forceVisionCone keeps it.
    if (cone && (!a->visionCone || (enemyState == EnemyStates::Chase && !a->forceVisionCone))) cone->ToggleCone(false);
}

void EnemyAI::ChangeState(EnemyStates oldState, EnemyStates newState) {
    if (oldState == newState) return;
    Attr* a = MainScript->Attributes();
    EnemyMovement* mv = MainScript->EnemyMovementScript();
    // Example: Idle is entry 4, Wander 5 and the next Idle 6. A routine of entry 4 that wakes late
    // sees Idle again, but 4 is not 6, so it ends.
    const uint64_t entry = stateEntry;
    switch (newState) {
        case EnemyStates::Idle: StartRoutine(IdleState(entry)); break;
        case EnemyStates::Wander:
            // Movement settings are swapped before the routine starts, so that its first move
            // order already uses them.
            mv->ChangeMovementAttributes(a->wanderingAttributes);
            StartRoutine(WanderState(entry));
            break;
        case EnemyStates::Patrol:
            mv->ChangeMovementAttributes(a->patrolAttributes);
            StartRoutine(PatrolState(entry));
            break;
        case EnemyStates::Chase:
            mv->ChangeMovementAttributes(a->chasingAttributes);
            StartRoutine(ChaseState(entry));
            break;
        case EnemyStates::Attack: StartRoutine(AttackState(entry)); break;
        case EnemyStates::Default: break;
    }
}

// Waits out a random delay and then moves on, with wandering preferred if the creature can do
// both. A creature that can do neither skips the wait and may spin in place instead.
Routine EnemyAI::IdleState(uint64_t entry) {
    Attr* a = MainScript->Attributes();
    EnemyMovement* mv = MainScript->EnemyMovementScript();
    notAgro = true;
    mv->StopMoveToPosition();
    float spinRate = engine::Random::Range(a->spinSpeed.x, a->spinSpeed.y);
    float waitTime = 0, waitMax = 0;
    if (a->CanWander()) waitMax = engine::Random::Range(a->wanderDelay.x, a->wanderDelay.y);
    else if (a->CanPatrol()) waitMax = engine::Random::Range(a->patrolDelay.x, a->patrolDelay.y);
    while (CanMove() && Holds(EnemyStates::Idle, entry)) {
        if (!mv->IsActive()) {
            co_await NextFrame{};
        } else if (waitTime >= waitMax) {
            SetEnemyState(a->CanWander() ? EnemyStates::Wander : EnemyStates::Patrol);
            co_return;
        } else {
            // The delay is counted in whole checks: with a waitMax of 1.2 and a check every 0.5,
            // the third wait brings it to 1.5 and the state changes. Frames with inactive movement
            // do not count.
            waitTime += a->targetCheckFrequency;
            co_await WaitSeconds{a->targetCheckFrequency};
        }
    }
    // A creature that can move gets here only because its idle spell ended, so it must not start
    // to spin.
    if (CanMove() || !a->CanSpin()) co_return;
    // One spin loop at most: this spell's replaces any earlier one.
    if (spinRoutine) StopRoutine(spinRoutine);
    spinRoutine = StartRoutine(SpinLoop(spinRate));
}

// Carries no state entry: it runs until movement turns inactive or IdleState stops it through
// spinRoutine.
Routine EnemyAI::SpinLoop(float spinRate) {
    EnemyMovement* mv = MainScript->EnemyMovementScript();
    while (mv->IsActive()) {
        mv->AddRotation(spinRate * engine::Time::deltaTime);
        co_await NextFrame{};
    }
}

Routine EnemyAI::WanderState(uint64_t entry) {
    Attr* a = MainScript->Attributes();
    notAgro = true;
    Vector3 from = a->wanderAroundSpawn ? MainScript->SpawnPosition() : transform()->position();
    Cell* origin = LevelManager::PositionToTile(from);
    if (!origin) co_return;
    Cell* cell = LevelManager::RandomNearbyCell(*origin, a->wanderRange.x, a->wanderRange.y, CanPassTiles());
    // The travel routine gets this spell's entry, so it ends together with the wander that started
    // it.
    StartRoutine(TravelState(cell, entry));
    co_await NextFrame{};
}

Routine EnemyAI::PatrolState(uint64_t entry) {
    Attr* a = MainScript->Attributes();
    notAgro = true;
    engine::Vector2 axis{1, 1};
    if (a->patrolAxis == Attr::PatrolAxes::X) axis = {1, 0};
    else if (a->patrolAxis == Attr::PatrolAxes::Y) axis = {0, 1};
    // Patrols are measured from the spawn point, not from where the creature stands, so repeated
    // patrols do not drift away.
    Cell* origin = LevelManager::PositionToTile(MainScript->SpawnPosition());
    if (!origin) co_return;
    Cell* cell = LevelManager::RandomNearbyCell(*origin, a->patrolDistance.x, a->patrolDistance.y, CanPassTiles(), axis);
    StartRoutine(TravelState(cell, entry));
    co_await NextFrame{};
}

// Shared by wander and patrol, hence the check on both states instead of Holds. Without a cell it
// falls back to Idle, whose delay leads to another try.
Routine EnemyAI::TravelState(Cell* travelCell, uint64_t entry) {
    if (!travelCell) {
        SetEnemyState(EnemyStates::Idle);
        co_return;
    }
    Attr* a = MainScript->Attributes();
    EnemyMovement* mv = MainScript->EnemyMovementScript();
    Vector3 destination = LevelManager::TileToPositionWorld(*travelCell);
    if (!a->CanJump()) mv->MoveToPosition(destination);
    while ((enemyState == EnemyStates::Wander || enemyState == EnemyStates::Patrol) && stateEntry == entry) {
        if (mv->IsActive() && a->CanJump()) mv->JumpToPosition(destination);
        // Taking the creature's own height leaves only the level distance. Standing 2 above a goal
        // that is 0.6 off on both other axes gives about 0.85, which counts as arrived; with the
        // height it would be 2.17.
        destination.y = transform()->position().y;
        mv->FaceTarget(destination);
        if (Vector3::Distance(transform()->position(), destination) < 1) SetEnemyState(EnemyStates::Idle);
        co_await NextFrame{};
    }
}

Routine EnemyAI::ChaseState(uint64_t entry) {
    Attr* a = MainScript->Attributes();
    EnemyMovement* mv = MainScript->EnemyMovementScript();
    EnemyAttacker* attacker = MainScript->EnemyAttackerScript();
    float r = 0;
    // Drawn once per chase, so the distance at which shooting starts varies. With a maximum of 4
    // to 6 and a leeway of 1, attacks begin somewhere within 4 to 6 but break off only beyond 7,
    // so the state does not flicker at the edge.
    if (CanRanged()) r = engine::Random::Range(a->rangedRangeMax.x, a->rangedRangeMax.y);
    float checkLoseTarget = 0, attackingDelay = 0, loseTargetTime = 0;
    while (Holds(EnemyStates::Chase, entry)) {
        float waitTime = 0;
        if (!mv->IsActive()) {
            co_await NextFrame{};
            continue;
        }
        // Hiding outlasts this routine; AttackState ends it before the first strike.
        if (!hiding && a->hideDuringChase && MainScript->TargetDistance() >= a->hideInLeeway) {
            MainScript->HideStart();
            hiding = true;
        }
        if (!a->CanJump()) mv->MoveToPosition(MainScript->TargetPosition());
        mv->FaceTarget(MainScript->TargetPosition());
        // Move orders are renewed once per pass of the outer loop, while attack chances and loss
        // of sight are checked on each frame in here.
        while (waitTime < a->chaseRetargetFrequency) {
            const float dt = engine::Time::deltaTime;
            waitTime += dt;
            attackingDelay += dt;
            IEnemyTarget* t = MainScript->TargetScript();
            if (!attacker->IsCooldown() && attackingDelay >= a->startAttackingDelay && t &&
                !(t->InvulnerabilityTime() > 0) && !(a->CanJump() && mv->IsJumping()) && !MainScript->TimeFrozen()) {
                if (CanMelee() && CheckMelee()) SetEnemyState(EnemyStates::Attack);
                if (CanRanged() && CheckRanged(r) && enemyState != EnemyStates::Attack) SetEnemyState(EnemyStates::Attack);
            }
            // Ends the routine right after a switch to Attack, before it can order another jump or
            // count lost time.
            if (!Holds(EnemyStates::Chase, entry)) co_return;
            if (a->CanJump() && !MainScript->TimeFrozen()) mv->JumpToPosition(MainScript->TargetPosition());
            checkLoseTarget += dt;
            if (checkLoseTarget >= a->checkLoseTargetFrequency) {
                checkLoseTarget = 0;
                if (TargetSpotted()) {
                    loseTargetTime = 0;
                } else {
                    // Each missed check adds one check interval and a sighting resets the sum: at
                    // 0.5 per check and a duration of 2, four misses in a row send the creature to
                    // Idle.
                    loseTargetTime += a->checkLoseTargetFrequency;
                    if (loseTargetTime >= a->loseTargetDuration) SetEnemyState(EnemyStates::Idle);
                }
            }
            if (MainScript->isPlayerGhost && MainScript->isPlayerGhost->value) SetEnemyState(EnemyStates::Idle);
            co_await NextFrame{};
            if (!Holds(EnemyStates::Chase, entry)) co_return;
        }
    }
}

// Holds the creature still and repeats attack, range test and cooldown until the target gets out
// of range or the state changes. With both attack types set, both are started in the same round.
Routine EnemyAI::AttackState(uint64_t entry) {
    Attr* a = MainScript->Attributes();
    EnemyMovement* mv = MainScript->EnemyMovementScript();
    EnemyAttacker* attacker = MainScript->EnemyAttackerScript();
    mv->Freeze(true);
    if (hiding && a->hideDuringChase) {
        MainScript->HideStop();
        hiding = false;
        co_await WaitSeconds{a->hideOutDuration};
    }
    while (true) {
        if (!Holds(EnemyStates::Attack, entry)) co_return;
        mv->Freeze(true);
        if (CanMelee()) attacker->MeleeAttackTarget(a, MainScript->TargetScript());
        if (CanRanged()) attacker->RangedAttackTarget(a);
        if (a->CanJump()) MainScript->JumpStop();
        while (attacker->IsAttacking() && Holds(EnemyStates::Attack, entry)) {
            mv->FaceTarget(MainScript->TargetPosition());
            co_await NextFrame{};
        }
        co_await NextFrame{};
        // The range test runs whatever the state now is.
        bool outOfRange = (CanMelee() && !CheckMelee()) ||
                          (CanRanged() && !CheckRanged(a->rangedRangeMax.y + a->rangedRangeLeeway));
        if (outOfRange) {
            AttackFinish();
            co_return;
        }
        while (attacker->IsCooldown()) {
            mv->FaceTarget(MainScript->TargetPosition());
            co_await NextFrame{};
        }
        MainScript->AttackRepeat();
    }
}

// Returns to Chase instead of Idle, so a target that slipped away is followed and the new chase
// counts its lost time from zero. It also lifts the freeze set by AttackState.
void EnemyAI::AttackFinish() {
    SetEnemyState(EnemyStates::Chase);
    MainScript->AttackStop();
    MainScript->EnemyMovementScript()->Freeze(false);
}

}  // namespace game
