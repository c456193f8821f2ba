/*
 * Fires a dart when the player enters the trigger, then stays idle until the player has left and a
 * delay has passed. The inactive flag carries that state: entering sets it and the delayed
 * callback started on exit clears it. Init must run before the first trigger, because it records
 * the rest position to which the model returns.
 */
#include "game/Gimmicks/DartTrap.h"

#include "engine/core/Random.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/Projectile.h"
#include "game/Gimmicks/TrapCooldown.h"

namespace game {

void DartTrap::Init() {
    ApplyColliderRule(boxCollider.Get(), transform()->forward(), colliderUpOffset);
    // Kept in local space and written back as a whole, so repeated presses can't make the plate
    // drift.
    if (auto* m = model.Get()) restPosition = m->transform()->localPosition;
}

void DartTrap::OnTriggerEnter(engine::Collider* other) {
    if (inactive || !TrapCooldown::IsPlayer(other)) return;
    // The result is ignored, so a press that finds no wall still uses up the trap until it
    // re-arms.
    SpawnDart();
    if (auto* m = model.Get()) m->transform()->SetPosition(m->transform()->position() + engine::Vector3{0, triggeredOffset, 0});
    inactive = true;
    if (inSound) inSound->PlayOneShot(transform()->position());
}

void DartTrap::OnTriggerExit(engine::Collider* other) {
    if (!inactive || !TrapCooldown::IsPlayer(other)) return;
    // Until the delay ends inactive stays true, so stepping back on the plate fires nothing.
    TrapCooldown::Start(rearm, delay, this, [this] {
        inactive = false;
        if (auto* m = model.Get()) m->transform()->localPosition = restPosition;
        if (outSound) outSound->PlayOneShot(transform()->position());
    });
}

bool DartTrap::SpawnDart() {
    static const engine::Vector3 kDirections[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const engine::Vector3 from = transform()->position() + engine::Vector3{0, 0.5f, 0};
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The mask keeps the index inside the four-entry table. Draws are independent, so
        // directions can repeat: with a wall on one side only, all ten attempts miss about 6
        // percent of the time.
        const engine::Vector3 d = kDirections[engine::Random::Range(0, 4) & 3];
        engine::RaycastHit hit;
        // Only the Walls layer counts, so a wall that SetDestructible has moved to the
        // Destructible layer launches no dart.
        if (!engine::Physics::Raycast(from, d, hit, 10, 1 << engine::Layers::Walls, engine::QueryTriggerInteraction::Ignore))
            continue;
        ++shots;
        // Backs off 0.75 from the wall toward the plate: a hit at x = 5 along {1, 0, 0} spawns the
        // dart at x = 4.25, and it then flies along {-1, 0, 0}.
        const engine::Vector3 at = hit.point - d * 0.75f + engine::Vector3{0, spawnUpOffset, 0};
        if (projectilePrefab)
            if (auto* go = engine::World::Get().Instantiate(*projectilePrefab, at))
                if (auto* shot = go->GetComponent<Projectile>()) {
                    // The attributes are optional. Without them the dart gets speed 8, size 0.5,
                    // shadow size 0.3 and a collision mask of the Player layer alone.
                    const EnemyAttributesScriptableObject* a = enemyProjectileAttributes;
                    if (a)
                        shot->Init(d * -1.0f, a->rangedProjectile, a->rangedProjectileSpeed, a->rangedProjectileSize,
                                   a->rangedProjectileShadowSize, a->rangedProjectileAnimation,
                                   a->rangedProjectileCollisionMask, a->rangedProjectileSizeAffectTransform,
                                   a->rangedProjectileSound, {}, nullptr);
                    else
                        shot->Init(d * -1.0f, engine::Sprite{"Dart"}, 8, 0.5f, 0.3f, nullptr,
                                   engine::LayerMask{1 << engine::Layers::Player}, false, nullptr, {}, nullptr);
                }
        if (shootSound) shootSound->PlayOneShot(hit.point);
        return true;
    }
    return false;
}

}  // namespace game
