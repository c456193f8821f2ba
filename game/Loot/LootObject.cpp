/*
 * Moves a drop from its burst to its collection. Spawn fills in the loot, picks the pickup range
 * and draws the starting velocity; Update then advances burst, fall, pickup flight and bobbing in
 * that order, each with its own timer. The phases overlap: the pickup delay already runs during
 * the burst, and the start of the flight cuts the burst short. PickupLoot ends the object, and the
 * collected flag keeps later updates from doing anything.
 */
#include "game/Loot/LootObject.h"

#include <cmath>
#include <limits>

#include "engine/core/StaticReset.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Interfaces/IPowerupLoot.h"
#include "game/Loot/Coin.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

// The hook is the scene builder's; a fresh world starts without it.
QUELMIRE_STATIC_RESET(LootObjectCoinTarget) { LootObject::coinTarget = {}; }

namespace {
// Stands for unlimited reach. Update also compares against it, because dividing a distance by it
// would shrink the flight time to almost nothing.
constexpr float kMaxRange = std::numeric_limits<float>::max();
}

bool LootObject::IsCoin() const { return dynamic_cast<Coin*>(lootData.lootType) != nullptr; }

void LootObject::Awake() {
    if (!imageTransform && image) imageTransform = image->transform();
}

// Place the object before calling this: the burst starts from its current position, lifted by half
// a unit.
void LootObject::Spawn(const Loot& loot, const std::string& lootImage, bool autoPickupFlag, float overridePickupDelay) {
    // A health powerup is discarded at full health. This returns before the loot is stored or the
    // burst is started.
    if (auto* powerup = dynamic_cast<IPowerupLoot*>(loot.lootType);
        powerup && powerup->IsHealthPowerup() && playerHealth && maxPlayerHealth &&
        static_cast<float>(playerHealth->Value()) == maxPlayerHealth->GetStatValue(0)) {
        engine::Destroy(gameObject());
        return;
    }
    // 0 means no override and keeps the object's own delay.
    if (overridePickupDelay != 0) pickupDelay = overridePickupDelay;
    lootData = loot;
    if (image) image->sprite = engine::Sprite{lootImage};
    // Repeats the step from Awake for an image assigned after Awake ran.
    if (!imageTransform && image) imageTransform = image->transform();

    engine::Transform* t = transform();
    t->SetPosition(t->position() + engine::Vector3{0, 0.5f, 0});
    const engine::Vector3 spawnPoint = t->position();
    if (autoPickupFlag) pickupRange = kMaxRange;

    if (IsCoin()) {
        const engine::Vector3 player = playerPosition ? playerPosition->Value() : engine::Vector3{};
        if (engine::Vector3::Distance(spawnPoint, player) > 10 && image) image->SetEnabled(false);
        t->localScale = t->localScale * 0.75f;
        // Coins fly in from any distance once their delay is over, with or without the auto pickup
        // flag.
        pickupRange = kMaxRange;
        if (image && coinMaterial) image->sharedMaterial = coinMaterial;
        if (shadow) shadow->SetEnabled(false);
    }

    engine::Vector3 direction;
    const engine::Vector3 target = GetTargetPosition();
    // With the target in reach, the burst runs level and roughly towards it, turned by up to
    // spawnPlayerOffset degrees either way. At 80 degrees, a heading of (1, 0, 0) becomes about
    // (0.17, 0, 0.98), still slightly towards the target.
    if (engine::Vector3::Distance(spawnPoint, target) <= pickupRange) {
        engine::Vector3 flat{target.x - spawnPoint.x, 0, target.z - spawnPoint.z};
        // A target straight above or below has no level direction; the zero vector then gives no
        // burst at all instead of a division by zero.
        flat = flat.magnitude() <= 1e-5f ? engine::Vector3{} : flat.normalized();
        const float a = engine::Random::Range(-spawnPlayerOffset, spawnPlayerOffset) * engine::Mathf::Deg2Rad;
        direction = {flat.x * std::cos(a) - flat.z * std::sin(a), 0, flat.x * std::sin(a) + flat.z * std::cos(a)};
    } else {
        // Out of reach, the burst goes upwards, tilted by an angle from spawningAngle around an
        // axis with a random heading.
        const int heading = engine::Random::Range(0, 360);
        const engine::Vector3 tiltAxis =
            engine::Quaternion::AngleAxis(static_cast<float>(heading), engine::Vector3::up()) * t->forward();
        const float tilt = engine::Random::Range(spawningAngle.x, spawningAngle.y);
        direction = engine::Quaternion::AngleAxis(tilt, tiltAxis) * t->up();
    }
    const float speed = engine::Random::Range(spawningPower.x, spawningPower.y);
    // The starting velocity is kept apart because Update scales it afresh each frame; scaling the
    // current one would compound the slowdown.
    spawningVelocity = spawnStartVelocity = direction * speed;
    spawnTimer = 0;
    ySpeed = 0;
    spawning = true;
}

// Read anew each frame, so the flight follows a moving target. A coin falls back to the player
// when the hook is unset or returns false, and the world origin serves when there is no player
// position.
engine::Vector3 LootObject::GetTargetPosition() const {
    if (IsCoin() && coinTarget) {
        engine::Vector3 at;
        if (coinTarget(*this, at)) return at;
    }
    return playerPosition ? playerPosition->Value() : engine::Vector3{};
}

void LootObject::Update() {
    if (collected) return;
    const float dt = engine::Time::deltaTime;
    engine::Transform* t = transform();

    if (spawning) {
        spawnTimer += dt;
        // A length of 0 or less gives 2, which ends the burst at once without dividing by zero.
        const float u = spawnLength > 0 ? spawnTimer / spawnLength : 2;
        if (u > 1) {
            spawning = false;
        } else {
            // The curve is a brake: 0 leaves full speed and 1 stops the object.
            spawningVelocity = spawnStartVelocity * (1 - engine::Mathf::Clamp01(spawnCurve.Evaluate(u)));
            const engine::Vector3 pos = t->position();
            const Cell* ahead = LevelManager::PositionToTile(pos + spawningVelocity.normalized() * 0.9f);
            if ((ahead && ahead->Type == Cell::Types::Wall) ||
                (collisions != 0 && engine::Physics::CheckSphere(pos + spawningVelocity * dt, 0.25f, collisions))) {
                // Only the level motion stops at a wall; the vertical part goes on.
                spawningVelocity.x = 0;
                spawningVelocity.z = 0;
            }
            t->SetPosition(pos + spawningVelocity * dt);
        }
    }

    if (t->localPosition.y > yLevel) {
        ySpeed += gravity * dt;
        const engine::Vector3 pos = t->position();
        const bool blocked = collisions != 0 &&
                             engine::Physics::CheckSphere({pos.x, pos.y - ySpeed * dt, pos.z}, 0.01f, collisions);
        if (!blocked) t->localPosition.y -= ySpeed * dt;
        // Without this clamp a long frame could carry the object below the floor level, where the
        // enclosing test would no longer move it.
        if (t->localPosition.y < yLevel) t->localPosition.y = yLevel;
    }

    pickupDelayTimer += dt;
    if (pickupDelayTimer >= pickupDelay) {
        const engine::Vector3 target = GetTargetPosition();
        const float d = engine::Vector3::Distance(t->position(), target);
        if (d <= pickupRange) {
            // A zero origin means the flight has not begun, so start point and duration are set on
            // its first frame.
            if (pickupOrigin == engine::Vector3{}) {
                pickupOrigin = t->position();
                // Duration scales with distance: with a range of 2.5 and a maximum of 1 second, a
                // target 1 unit away takes 0.4 seconds. Unlimited reach takes the full maximum.
                pickupLength = pickupRange == kMaxRange ? pickupLengthMax : pickupLengthMax * d / pickupRange;
            }
            spawning = false;
            pickupTimer += dt;
            // A flight too short to time (or a frozen clock) lands at once.
            const float u = pickupLength <= 1e-6f ? 1.0f : pickupTimer / pickupLength;
            // Squaring makes the flight accelerate: at half the time it has covered a quarter of
            // the way.
            t->SetPosition(pickupOrigin + (target - pickupOrigin) * std::min(u * u, 1.0f));
            if (u >= 1) {
                PickupLoot();
                return;
            }
        }
    }

    if (!spawning) {
        bobTime += dt;
        const float u = bobLength > 0 ? bobTime / bobLength : 2;
        if (imageTransform) {
            // The second half plays the curve backwards, so u = 1.5 reads it at 0.5. A full bob
            // lasts twice bobLength.
            const float shape = u < 1 ? bobCurve.Evaluate(u) : bobCurve.Evaluate(2 - u);
            imageTransform->localPosition = {0, bobHeight * engine::Mathf::Clamp01(shape), 0};
        }
        if (u >= 2) bobTime = 0;
    }
}

void LootObject::PickupLoot() {
    if (collected) return;
    // Set before the loot is handed out, so a nested call cannot collect it twice.
    collected = true;
    lootData.OnCollect(engine::Vector3{});
    auto* item = dynamic_cast<ItemScriptableObject*>(lootData.lootType);
    if (voidAddictSkill && voidAddictSkill->IsUnlocked() && item && voidGem && item->itemId == voidGem->itemId) {
        // The flag is on only while the event is being raised, then switched off again.
        if (autoPickup) autoPickup->SetValue(true);
        if (onTriggerVoidAddict) onTriggerVoidAddict->Raise();
        if (autoPickup) autoPickup->SetValue(false);
        if (voidAddictSound) voidAddictSound->PlayOneShot();
    }
    engine::Destroy(gameObject());
}

void LootObject::SpinImage() {
    if (imageTransform)
        imageTransform->localRotation =
            engine::Quaternion::AngleAxis(spinSpeed * engine::Time::deltaTime, engine::Vector3::up()) *
            imageTransform->localRotation;
}

}  // namespace game
