#pragma once
// The creature's attacks: a melee strike that lands at a set point of the
// attack, single or multi-shot ranged attacks, and the cooldown with its ring.
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Enemy;
class EnemyAttributesScriptableObject;
class IEnemyTarget;

class EnemyAttacker : public engine::Behaviour {
public:
    static constexpr const char* CooldownFillAmount = "_RadialClip";
    Enemy* MainScript = nullptr;

    bool IsAttacking() const { return isAttacking; }
    float AttackCooldown() const { return attackCooldown; }
    bool IsCooldown() const { return attackCooldown > 0; }
    bool Attacked() const { return attacked; }

    void MeleeAttackTarget(EnemyAttributesScriptableObject* attributes, IEnemyTarget* target);
    void RangedAttackTarget(EnemyAttributesScriptableObject* attributes);

    void Update() override;

private:
    engine::Routine MeleeRoutine(IEnemyTarget* target);
    engine::Routine RangedRoutine();
    void AttackCancel();
    void RangedShoot();

    bool isAttacking = false;
    float attackCooldown = 0;
    EnemyAttributesScriptableObject* currentAttributes = nullptr;
    bool attacked = false;
};

}  // namespace game
