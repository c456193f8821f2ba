/*
 * Holds the tuning values of one creature type, read through a pointer while creatures run.
 * EnemyMovement takes the agent's size and the body's mass and drag from here in Init, and reads
 * the jump, turning and slide values later, as those actions run. The small predicates turn the
 * enum fields and attack bits into yes or no answers. The tables after the namespace pair
 * enumerators with text; they follow the class because the enums are nested in it.
 */
#pragma once
// One creature type: everything that makes one kind differ from another, plus
// its lifetime kill counter and seen flag (kept by the save record).
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"
#include "engine/render/Sprite.h"
#include "game/Enemy/EnemyMovementAttributes.h"
#include "game/Interfaces/IQuestable.h"
#include "game/Managers/LevelManager.h"

namespace engine {
class AnimatorControllerAsset;
}

namespace game {

class AudioEventSO;
class LootTableScriptableObject;
class EnemyGameEvent;
class IntVariable;
class BoolVariable;

// Running actions keep a pointer to the asset across frames, so it has to outlive them. A jump
// reads jumpDuration again on every pass but works out the shadow's timing once at the start, so a
// change in mid-jump would shift one without the other.
class EnemyAttributesScriptableObject : public engine::DataAsset, public IQuestable {
    QUELMIRE_ASSET(EnemyAttributesScriptableObject)
public:
    enum class EnemySpeed { Slow = 0, Normal = 1, Fast = 2, None = 3 };
    enum class MovementTypes { Walk = 0, Fly = 1, Jump = 2 };
    // Bit flags in an unscoped enum, so values combine and convert to int without casts: Melee |
    // Ranged is 3, which holds both the 1 and the 2 bit. A further kind would need 8, the next
    // free bit.
    enum AttackTypes : int { None = 0, Melee = 1, Ranged = 2, Leap = 4 };
    enum class Aggression { Hostile = 0, Passive = 1, Neutral = 2 };
    enum class PassiveBehaviour { Wander = 0, Patrol = 1, Idle = 2, Spin = 3 };
    enum class PatrolAxes { XY = 0, X = 1, Y = 2 };
    static constexpr const char* LocaleTable = "enemies";

    // Identity and codex (keys of the "enemies" string table).
    std::string enemyName;
    std::string namePlural;
    std::string enemyDescription;
    int targetKillCount = 0;
    // The enum is nested in LevelManager and cannot be forward declared, so this header has to
    // include the manager's own.
    LevelManager::CaveVariants caveVariant = LevelManager::CaveVariants::Default;
    int sortOrder = 0;
    // Looks and sound.
    AudioEventSO* footstepSound = nullptr;
    float size = 1;
    float offset = 0;
    float offsetForward = 0;
    float offsetRight = 0;
    engine::Sprite enemyIcon;
    engine::Sprite enemyDefaultSprite;
    // Locomotion.
    std::string agentType;
    std::vector<std::string> agentTypes{"EnemyWalk", "EnemyFly"};
    // Health and loot.
    float maxHealth = 10;
    EnemySpeed enemySpeed = EnemySpeed::Normal;
    float invulnerabilityDuration = 0.2f;
    bool invulnerable = false;
    LootTableScriptableObject* lootTable = nullptr;
    float shadowScale = 1;
    // Sounds.
    AudioEventSO* idleSound = nullptr;
    AudioEventSO* attackSound = nullptr;
    AudioEventSO* hurtSound = nullptr;
    AudioEventSO* deathSound = nullptr;
    AudioEventSO* specialSound = nullptr;
    // Animation.
    engine::AnimatorControllerAsset* enemyAnimationController = nullptr;
    float animationSpeed = 1;
    bool playAttackAnimation = true;
    bool enable4WayAnimation = false;
    // Movement.
    MovementTypes movementType = MovementTypes::Walk;
    engine::LayerMask collisionLayer;
    // Becomes the agent's radius, so 0.5 makes an agent one unit across.
    float movementWidth = 0.5f;
    float movementHeight = 1;
    // Not degrees per second: FaceTarget multiplies it by the frame time and covers that share of
    // the turn still left. At 5 and a 0.02 s frame that is a tenth, so the turn slows as it nears
    // the target.
    float rotationSpeed = 5;
    float jumpDuration = 0.5f;
    // Seconds of rest after a hop. The jumping flag stays set through the rest, so JumpToPosition
    // ignores new targets until it is over.
    float jumpDelay = 1;
    // Shares of jumpDuration between which the agent travels: {0.2, 0.8} with a 0.5 s hop moves it
    // from about 0.1 s to 0.4 s, and the shadow shrinks and regrows over 0.3 s.
    engine::Vector2 jumpMovePeriod{0, 1};
    float jumpShadowMin = 0.25f;
    float physicsMass = 5;
    float physicsDrag = 0.05f;
    // Wander, patrol and spin.
    bool wanderAroundSpawn = true;
    engine::Vector2 wanderDelay{1, 5};
    engine::Vector2Int wanderRange{3, 10};
    // Held by value, so wandering is tuned apart from patrol and chase; until set, all three start
    // from the same defaults, such as speed 3.5.
    EnemyMovementAttributes wanderingAttributes;
    engine::Vector2 patrolDelay{1, 5};
    engine::Vector2Int patrolDistance{3, 10};
    PatrolAxes patrolAxis = PatrolAxes::XY;
    EnemyMovementAttributes patrolAttributes;
    engine::Vector2 spinSpeed{40, 60};
    // Chase.
    float chaseRetargetFrequency = 0.1f;
    EnemyMovementAttributes chasingAttributes;
    Aggression aggression = Aggression::Hostile;
    PassiveBehaviour passiveBehaviour = PassiveBehaviour::Wander;
    bool hideDuringChase = false;
    float hideOutDuration = 0;
    float hideInLeeway = 2;
    // Attack.
    int attackType = Melee;
    float attackDamage = 1;
    float attackDuration = 1;
    float attackCooldown = 0.5f;
    bool showCooldown = false;
    float cooldownSpriteOffset = 0;
    float startAttackingDelay = 0;
    float attackStun = 0;
    float attackKnockback = 1.5f;
    float meleeRange = 1.25f;
    float meleeAttackPercent = 0;
    float meleeRangeLeeway = 0.1f;
    // Ranged attack.
    bool rangedMultiShoot = false;
    float rangedShootPercent = 0.5f;
    int rangedShotCount = 6;
    engine::Vector2 rangedRangeMax{4.5f, 5};
    float rangedRangeMin = 0;
    float rangedRangeLeeway = 1;
    bool rangedCooldownOnLostTarget = false;
    // Projectile.
    engine::Sprite rangedProjectile;
    engine::AnimatorControllerAsset* rangedProjectileAnimation = nullptr;
    AudioEventSO* rangedProjectileSound = nullptr;
    float rangedProjectileSpeed = 1;
    float rangedProjectileSize = 1;
    bool rangedProjectileSizeAffectTransform = false;
    bool rangedProjectileExplodeOnImpact = false;
    int rangedProjectileBlastRadius = 3;
    float rangedProjectileBlastDamage = 50;
    float rangedProjectileBlastCameraShakeAmplitude = 0.5f;
    float rangedProjectileBlastCameraShakeFrequency = 5;
    float rangedProjectileBlastCameraShakeLength = 0.5f;
    float rangedProjectileBlastCameraShakeFalloff = 0.5f;
    // Object template name of the impact particles put on the projectile.
    std::string rangedProjectileBlastTemplate;
    float rangedProjectileShadowSize = 0.5f;
    float rangedProjectileOffset = 1;
    engine::LayerMask rangedProjectileCollisionMask{1};
    // Knockback.
    float knockbackResistance = 2;
    float knockbackMaxDuration = 0.25f;
    // Speed below which a slide ends early; otherwise it lasts until knockbackMaxDuration has
    // passed.
    float knockbackMinThreshold = 0.05f;
    // Seconds waited once the slide has put the creature back on the mesh, before its next state
    // is chosen. A hit during the wait starts the slide over.
    float knockbackStunDuration = 0;
    // Vision.
    engine::LayerMask targetObstructions;
    bool visionCone = false;
    bool forceVisionCone = false;
    int visionConeResolution = 5;
    float targetCheckFrequency = 0.1f;
    float targetViewAngle = 90;
    float checkLoseTargetFrequency = 1;
    float loseTargetDuration = 10;
    // Also decides the state after a slide: with 3, a target 2.9 away gives Chase, while one at
    // exactly 3 gives Idle.
    float targetDetectionRadius = 3;
    float targetMinDetectionDistance = 2;
    // Events and progress.
    EnemyGameEvent* onEnemyDetectTarget = nullptr;
    IntVariable* killCount = nullptr;
    BoolVariable* unlocked = nullptr;

    std::string EnemyName() const;
    std::string NamePlural() const;
    std::string EnemyDescription() const;
    bool ReachedKillCount() const;
    bool CanAttack() const { return aggression == Aggression::Hostile || aggression == Aggression::Neutral; }
    // PassiveBehaviour holds one value, so at most one of this, CanPatrol and CanSpin is true;
    // Idle makes all three false.
    bool CanWander() const { return passiveBehaviour == PassiveBehaviour::Wander; }
    bool CanPatrol() const { return passiveBehaviour == PassiveBehaviour::Patrol; }
    bool CanSpin() const { return passiveBehaviour == PassiveBehaviour::Spin; }
    // With attackType 3, a Hostile or Neutral type passes both this and CanRanged; a Passive one
    // fails both, whatever its bits.
    bool CanMelee() const { return CanAttack() && (attackType & Melee) != 0; }
    bool CanRanged() const { return CanAttack() && (attackType & Ranged) != 0; }
    bool CanJump() const { return movementType == MovementTypes::Jump; }

    // The agent type id of the first navigation setting named `name`.
    static std::optional<int> GetNavMeshAgentID(const std::string& name);

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game

// Has to be seen before code first uses the template for this enum, so it stays in the enum's own
// header.
template <>
struct engine::EnumNames<game::EnemyAttributesScriptableObject::EnemySpeed> {
    using T = game::EnemyAttributesScriptableObject::EnemySpeed;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Slow, "Slow"}, {T::Normal, "Normal"}, {T::Fast, "Fast"}, {T::None, "None"}};
};
template <>
struct engine::EnumNames<game::EnemyAttributesScriptableObject::MovementTypes> {
    using T = game::EnemyAttributesScriptableObject::MovementTypes;
    static constexpr std::pair<T, const char*> values[] = {{T::Walk, "Walk"}, {T::Fly, "Fly"}, {T::Jump, "Jump"}};
};
template <>
struct engine::EnumNames<game::EnemyAttributesScriptableObject::Aggression> {
    using T = game::EnemyAttributesScriptableObject::Aggression;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Hostile, "Hostile"}, {T::Passive, "Passive"}, {T::Neutral, "Neutral"}};
};
template <>
struct engine::EnumNames<game::EnemyAttributesScriptableObject::PassiveBehaviour> {
    using T = game::EnemyAttributesScriptableObject::PassiveBehaviour;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Wander, "Wander"}, {T::Patrol, "Patrol"}, {T::Idle, "Idle"}, {T::Spin, "Spin"}};
};
template <>
struct engine::EnumNames<game::EnemyAttributesScriptableObject::PatrolAxes> {
    using T = game::EnemyAttributesScriptableObject::PatrolAxes;
    static constexpr std::pair<T, const char*> values[] = {{T::XY, "XY"}, {T::X, "X"}, {T::Y, "Y"}};
};
