/*
 * Pushes the player back on contact and deals 1 damage to an enemy, ignoring anything else.
 */
#include "game/Gimmicks/SawBlade.h"

#include "engine/scene/GameObject.h"
#include "game/Enemy/Enemy.h"
#include "game/Player/Player.h"

namespace game {

void SawBlade::Init() { ApplyColliderRule(sawCollider.Get(), transform()->forward(), colliderUpOffset, true); }

void SawBlade::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (auto* player = go->GetComponent<Player>()) {
        // The vector handed over points from the player towards the blade, measured from the
        // collider when there is one.
        const engine::Vector3 from = sawCollider ? sawCollider->transform()->position() : transform()->position();
        player->OnAttacked(from - player->transform()->position(), Knockback);
    } else if (auto* enemy = go->GetComponent<Enemy>()) {
        enemy->OnDamage(1);
    }
}

}  // namespace game
