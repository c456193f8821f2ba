/*
 * Deals the player's attack or interact damage to enemies and tiles that stay inside the trigger
 * sphere. Awake narrows the sphere to the impact layers, Update runs the cooldown down, and
 * OnTriggerStay hits and restarts it, so all targets share one cooldown.
 */
#include "game/Player/ImpactDamage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/Enemy/Enemy.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerInteract.h"
#include "game/Tiles/TileDestroyable.h"

namespace game {

void ImpactDamage::Awake() {
    if (!sphereCollider) return;
    // impactLayer is a bit mask, not a layer index: layer 8 alone would be 256.
    sphereCollider->includeLayers = engine::LayerMask(impactLayer);
    sphereCollider->excludeLayers = engine::LayerMask(~impactLayer);
}

void ImpactDamage::Update() { delayTime -= engine::Time::deltaTime; }

void ImpactDamage::OnTriggerStay(engine::Collider* other) {
    if (!enabledFlagValue || delayTime > 0 || !other) return;
    engine::Log::Info("impact 1");
    if (!engine::LayerMask(impactLayer).Contains(other->layer())) return;
    engine::Log::Info("impact 2");
    if (auto* enemy = other->GetComponent<Enemy>()) {
        if (mainScript && mainScript->playerAttack) enemy->OnDamage(mainScript->playerAttack->GetDamage());
        delayTime = delay;
    }
    if (auto* tile = other->GetComponent<TileDestroyable>()) {
        // The cell comes from the collider's point nearest this object, not from the collider's
        // centre.
        Cell* cell = LevelManager::PositionToTile(other->ClosestPoint(transform()->position()));
        if (mainScript && mainScript->playerInteract) tile->DealDamage(cell, mainScript->playerInteract->GetDamage(), true, false);
        delayTime = delay;
    }
}

}  // namespace game
