#pragma once
// The creature's state machine: idle, wander or patrol while unaware, chase
// once the target is spotted, attack in range, give up after losing sight.
// Each state runs one step routine that ends once its state is left.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/Enemy/EnemyStates.h"

namespace game {

class Cell;
class Enemy;

class EnemyAI : public engine::Behaviour {
public:
    Enemy* MainScript = nullptr;
    engine::Event<EnemyStates, EnemyStates> OnStateChanged;

    EnemyStates EnemyState() const { return enemyState; }
    void SetEnemyState(EnemyStates state);
    bool NotAgro() const { return notAgro; }
    bool Hiding() const { return hiding; }
    // Bumped by every state change: a routine serves the entry it began with.
    uint64_t StateEntry() const { return stateEntry; }

    bool TargetSpotted() const;
    bool TargetObstructed() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CanStartChase() const;
    bool CanMove() const;
    bool CanPassTiles() const;
    bool CanMelee() const;
    bool CanRanged() const;
    bool Holds(EnemyStates state, uint64_t entry) const { return enemyState == state && stateEntry == entry; }

    void ChangeState(EnemyStates oldState, EnemyStates newState);
    void CheckHostile();
    bool CheckMelee() const;
    bool CheckRanged(float targetDistance) const;
    void AttackFinish();
    void PlayIdleSound();
    void ScheduleIdleSound();

    engine::Routine IdleState(uint64_t entry);
    engine::Routine SpinLoop(float spinRate);
    engine::Routine WanderState(uint64_t entry);
    engine::Routine PatrolState(uint64_t entry);
    engine::Routine TravelState(Cell* travelCell, uint64_t entry);
    engine::Routine ChaseState(uint64_t entry);
    engine::Routine AttackState(uint64_t entry);

    EnemyStates enemyState = EnemyStates::Default;
    bool notAgro = false;
    engine::Tween idleSoundTween;
    bool hiding = false;
    uint64_t stateEntry = 0;
    engine::RoutineHandle spinRoutine;
    engine::Subscription stateSubscription;
};

}  // namespace game
