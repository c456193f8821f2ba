/*
 * Holds the data that defines one kind of creature, shared by its AI and attack code. Describe
 * pairs each field with its name for a visitor, and Validate then reports values that the other
 * code could not work with. The remaining methods turn stored keys into localized text, compare
 * the kill counter with its target and look up a navigation agent by name.
 */
#include "game/Enemy/EnemyAttributesScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/AnimatorControllerAsset.h"
#include "engine/text/Localization.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Misc/LayerMaskField.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

// The field holds a key into the locale table, not the text shown. An empty key gives empty text
// without a lookup, and the plural name and the description work the same way.
std::string EnemyAttributesScriptableObject::EnemyName() const {
    return enemyName.empty() ? std::string{} : engine::LocalizedString{LocaleTable, enemyName}.Get();
}
std::string EnemyAttributesScriptableObject::NamePlural() const {
    return namePlural.empty() ? std::string{} : engine::LocalizedString{LocaleTable, namePlural}.Get();
}
std::string EnemyAttributesScriptableObject::EnemyDescription() const {
    return enemyDescription.empty() ? std::string{} : engine::LocalizedString{LocaleTable, enemyDescription}.Get();
}

// Without a counter the target is never reached. Once it is, CanStartChase refuses, so creatures
// of this kind no longer begin to chase.
bool EnemyAttributesScriptableObject::ReachedKillCount() const {
    return killCount && killCount->Value() >= targetKillCount;
}

// Searches the agent settings in order and returns the first match. The optional keeps a missing
// name apart from an id of 0, so callers must test whether there is a value, not what it is.
std::optional<int> EnemyAttributesScriptableObject::GetNavMeshAgentID(const std::string& agentName) {
    for (int i = 0; i < engine::NavMesh::GetSettingsCount(); ++i) {
        auto s = engine::NavMesh::GetSettingsByIndex(i);
        if (s.name == agentName) return s.agentTypeID;
    }
    return std::nullopt;
}

// The quoted names are what a visitor sees, so each must stay matched to its field. Ranges given
// here bound a single value; rules with a condition, or with a limit that is itself excluded, are
// in Validate.
void EnemyAttributesScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("enemyName", enemyName);
    v.Field("namePlural", namePlural);
    v.Field("enemyDescription", enemyDescription);
    // Zero is allowed, and with a counter assigned that is still at 0 it counts as reached from
    // the start.
    v.Field("targetKillCount", targetKillCount, engine::FieldRange::AtLeast(0));
    v.Field("caveVariant", caveVariant);
    v.Field("sortOrder", sortOrder);
    v.Field("footstepSound", footstepSound);
    v.Field("size", size);
    v.Field("offset", offset);
    v.Field("offsetForward", offsetForward);
    v.Field("offsetRight", offsetRight);
    v.Field("enemyIcon", enemyIcon);
    v.Field("enemyDefaultSprite", enemyDefaultSprite);
    v.Field("agentType", agentType);
    v.Field("agentTypes", agentTypes);
    v.Field("maxHealth", maxHealth, engine::FieldRange::AtLeast(1));
    v.Field("enemySpeed", enemySpeed);
    v.Field("invulnerabilityDuration", invulnerabilityDuration, engine::FieldRange::AtLeast(0));
    v.Field("invulnerable", invulnerable);
    v.Field("lootTable", lootTable);
    v.Field("shadowScale", shadowScale);
    v.Field("idleSound", idleSound);
    v.Field("attackSound", attackSound);
    v.Field("hurtSound", hurtSound);
    v.Field("deathSound", deathSound);
    v.Field("specialSound", specialSound);
    v.Field("enemyAnimationController", enemyAnimationController);
    v.Field("animationSpeed", animationSpeed);
    v.Field("playAttackAnimation", playAttackAnimation);
    v.Field("enable4WayAnimation", enable4WayAnimation);
    v.Field("movementType", movementType);
    // Also decides, through CanPassTiles, how wander and patrol cells are searched: what matters
    // there is whether the mask holds the Environment layer.
    v.Field("collisionLayer", collisionLayer);
    v.Field("movementWidth", movementWidth);
    v.Field("movementHeight", movementHeight);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("jumpDuration", jumpDuration, engine::FieldRange::AtLeast(0));
    v.Field("jumpDelay", jumpDelay, engine::FieldRange::AtLeast(0));
    v.Field("jumpMovePeriod", jumpMovePeriod);
    v.Field("jumpShadowMin", jumpShadowMin);
    v.Field("physicsMass", physicsMass);
    v.Field("physicsDrag", physicsDrag);
    v.Field("wanderAroundSpawn", wanderAroundSpawn);
    // A pair of bounds; each idle spell draws its own delay between them. The patrol delay is read
    // only if the creature cannot wander.
    v.Field("wanderDelay", wanderDelay);
    v.Field("wanderRange", wanderRange);
    v.Field("wanderingAttributes", wanderingAttributes);
    v.Field("patrolDelay", patrolDelay);
    v.Field("patrolDistance", patrolDistance);
    v.Field("patrolAxis", patrolAxis);
    v.Field("patrolAttributes", patrolAttributes);
    v.Field("spinSpeed", spinSpeed);
    // Despite the word frequency this is a time between move orders, so a smaller value means more
    // orders: 0.5 gives about two per second. The two check frequencies further down are intervals
    // as well.
    v.Field("chaseRetargetFrequency", chaseRetargetFrequency);
    v.Field("chasingAttributes", chasingAttributes);
    v.Field("aggression", aggression);
    v.Field("passiveBehaviour", passiveBehaviour);
    v.Field("hideDuringChase", hideDuringChase);
    v.Field("hideOutDuration", hideOutDuration);
    // A distance: a chasing creature goes into hiding once its target is at least this far away.
    v.Field("hideInLeeway", hideInLeeway);
    // A set of bits, so melee and ranged can be on together; the AI then tests and starts each one
    // separately.
    v.Field("attackType", attackType);
    v.Field("attackDamage", attackDamage);
    v.Field("attackDuration", attackDuration);
    v.Field("attackCooldown", attackCooldown);
    v.Field("showCooldown", showCooldown);
    v.Field("cooldownSpriteOffset", cooldownSpriteOffset);
    // Counted from the start of a chase, so every return from attacking to chasing begins the
    // count again.
    v.Field("startAttackingDelay", startAttackingDelay);
    v.Field("attackStun", attackStun);
    v.Field("attackKnockback", attackKnockback);
    v.Field("meleeRange", meleeRange);
    // A fraction of attackDuration, not a number out of a hundred: 0.25 puts the strike a quarter
    // of the way in. The shoot percent below is read the same way and applies to single shots
    // only.
    v.Field("meleeAttackPercent", meleeAttackPercent);
    v.Field("meleeRangeLeeway", meleeRangeLeeway);
    v.Field("rangedMultiShoot", rangedMultiShoot);
    v.Field("rangedShootPercent", rangedShootPercent);
    v.Field("rangedShotCount", rangedShotCount);
    // Both bounds matter: the chase draws its shooting distance between x and y, while breaking
    // off uses y plus the leeway.
    v.Field("rangedRangeMax", rangedRangeMax);
    v.Field("rangedRangeMin", rangedRangeMin);
    v.Field("rangedRangeLeeway", rangedRangeLeeway);
    v.Field("rangedCooldownOnLostTarget", rangedCooldownOnLostTarget);
    v.Field("rangedProjectile", rangedProjectile);
    v.Field("rangedProjectileAnimation", rangedProjectileAnimation);
    v.Field("rangedProjectileSound", rangedProjectileSound);
    v.Field("rangedProjectileSpeed", rangedProjectileSpeed);
    v.Field("rangedProjectileSize", rangedProjectileSize);
    v.Field("rangedProjectileSizeAffectTransform", rangedProjectileSizeAffectTransform);
    v.Field("rangedProjectileExplodeOnImpact", rangedProjectileExplodeOnImpact);
    v.Field("rangedProjectileBlastRadius", rangedProjectileBlastRadius);
    v.Field("rangedProjectileBlastDamage", rangedProjectileBlastDamage);
    v.Field("rangedProjectileBlastCameraShakeAmplitude", rangedProjectileBlastCameraShakeAmplitude);
    v.Field("rangedProjectileBlastCameraShakeFrequency", rangedProjectileBlastCameraShakeFrequency);
    v.Field("rangedProjectileBlastCameraShakeLength", rangedProjectileBlastCameraShakeLength);
    v.Field("rangedProjectileBlastCameraShakeFalloff", rangedProjectileBlastCameraShakeFalloff);
    v.Field("rangedProjectileBlastTemplate", rangedProjectileBlastTemplate);
    v.Field("rangedProjectileShadowSize", rangedProjectileShadowSize);
    v.Field("rangedProjectileOffset", rangedProjectileOffset);
    v.Field("rangedProjectileCollisionMask", rangedProjectileCollisionMask);
    v.Field("knockbackResistance", knockbackResistance);
    v.Field("knockbackMaxDuration", knockbackMaxDuration);
    v.Field("knockbackMinThreshold", knockbackMinThreshold);
    v.Field("knockbackStunDuration", knockbackStunDuration);
    v.Field("targetObstructions", targetObstructions);
    v.Field("visionCone", visionCone);
    v.Field("forceVisionCone", forceVisionCone);
    v.Field("visionConeResolution", visionConeResolution);
    // Serves two purposes: the step in which idle waiting is counted and the pause between
    // obstruction checks during a ranged attack.
    v.Field("targetCheckFrequency", targetCheckFrequency);
    v.Field("targetViewAngle", targetViewAngle);
    v.Field("checkLoseTargetFrequency", checkLoseTargetFrequency);
    v.Field("loseTargetDuration", loseTargetDuration);
    v.Field("targetDetectionRadius", targetDetectionRadius);
    // Below this distance the view angle and obstructions are ignored, so a value of 0 leaves
    // detection wholly to the other tests.
    v.Field("targetMinDetectionDistance", targetMinDetectionDistance);
    v.Field("onEnemyDetectTarget", onEnemyDetectTarget);
    v.Field("killCount", killCount);
    v.Field("unlocked", unlocked);
}

// Adds an error for each broken rule instead of stopping at the first, so one pass reports them
// all. Comparisons written as not above zero also catch a value that is not a number, which a
// plain test for zero or less would let through.
void EnemyAttributesScriptableObject::Validate(engine::ContentErrors& errors) const {
    // Knockback divides by the resistance: zero or less would fling the creature.
    if (!(knockbackResistance > 0))
        errors.Add(name, "knockbackResistance", "creature '" + name + "' needs a knockback resistance above 0");
    // An empty agent type is accepted; only a name that matches none of the navigation settings is
    // an error.
    if (!agentType.empty() && !GetNavMeshAgentID(agentType))
        errors.Add(name, "agentType", "creature '" + name + "' names the unknown agent type '" + agentType + "'");
    // The attack divides its duration by the shot count, but only in a volley, so single-shot
    // creatures may leave the count at zero.
    if (rangedMultiShoot && rangedShotCount <= 0)
        errors.Add(name, "rangedShotCount", "creature '" + name + "' shoots several shots but has no shot count");
    // Attack progress is elapsed time divided by this duration, and with a duration of zero the
    // attack loops would end before their first pass, without a strike or a shot.
    if (!(attackDuration > 0))
        errors.Add(name, "attackDuration", "creature '" + name + "' needs an attack duration above 0");
}

QUELMIRE_REGISTER_ASSET(EnemyAttributesScriptableObject)

}  // namespace game
