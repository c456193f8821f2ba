#pragma once
// One dropped object: bursts out of its spawn point, falls to the floor,
// bobs, waits its pickup delay, then flies to its target (the player, or for
// coins the HUD coin counter) once in reach and collects its loot.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "game/Loot/Loot.h"

namespace game {

class AudioEventSO;
class BoolVariable;
class GameEvent;
class IntVariable;
class ItemScriptableObject;
class SkillSO;
class StatSO;
class Vector3Variable;

class LootObject : public engine::Behaviour {
public:
    // Where a coin flies: the world point under the HUD coin counter. Unset
    // (no HUD or no camera): coins fly to the player like everything else.
    static inline std::function<bool(const LootObject&, engine::Vector3&)> coinTarget;

    // Components.
    engine::Handle<engine::SpriteRenderer> image;
    engine::Handle<engine::SpriteRenderer> shadow;
    engine::Transform* imageTransform = nullptr;
    // Attributes.
    float yLevel = 0.25f;
    float gravity = 0.05f;
    int collisions = 0;
    Loot lootData;
    std::shared_ptr<engine::Material> coinMaterial;
    // Spawning.
    engine::Vector2 spawningAngle{5, 45};
    engine::Vector2 spawningPower{0.5f, 5};
    float spawnLength = 1;
    engine::AnimationCurve spawnCurve;
    float spawnPlayerOffset = 80;
    // Collecting.
    float pickupDelay = 0.25f;
    float pickupRange = 2.5f;
    float pickupLengthMax = 1;
    // Bobbing.
    float bobHeight = 0.1f;
    float bobLength = 1;
    engine::AnimationCurve bobCurve;
    // Spinning.
    float spinSpeed = 5;
    // Dependencies.
    Vector3Variable* playerPosition = nullptr;
    StatSO* maxPlayerHealth = nullptr;
    IntVariable* playerHealth = nullptr;
    SkillSO* voidAddictSkill = nullptr;
    ItemScriptableObject* voidGem = nullptr;
    GameEvent* onTriggerVoidAddict = nullptr;
    AudioEventSO* voidAddictSound = nullptr;
    BoolVariable* autoPickup = nullptr;

    // Run-time state.
    float ySpeed = 0;
    engine::Vector3 spawningVelocity{};
    engine::Vector3 spawnStartVelocity{};
    float spawnTimer = 0;
    bool spawning = false;
    float pickupDelayTimer = 0;
    float pickupTimer = 0;
    float pickupLength = 0;
    engine::Vector3 pickupOrigin{};
    float bobTime = 0;

    bool IsCoin() const;
    void Spawn(const Loot& loot, const std::string& lootImage, bool autoPickupFlag, float overridePickupDelay);
    engine::Vector3 GetTargetPosition() const;
    void PickupLoot();
    void SpinImage();
    bool Collected() const { return collected; }

    void Awake() override;
    void Update() override;

private:
    bool collected = false;
};

}  // namespace game
