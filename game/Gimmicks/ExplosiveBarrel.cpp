/*
 * Turns the first hit on a barrel into an effect and a blast, then removes the barrel.
 */
#include "game/Gimmicks/ExplosiveBarrel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Enemy/Explosion.h"

namespace game {

void ExplosiveBarrel::OnDamage(float) {
    // One blast per barrel, however many hits reach it.
    if (exploded) return;
    // Set before Explode, because a neighbouring barrel set off by this blast may hit this one in
    // turn.
    exploded = true;
    if (auto* fx = explosionParticles.Get()) {
        // Detached so the effect outlasts the barrel.
        fx->transform()->SetParent(nullptr, true);
        fx->Play();
        engine::Destroy(fx->gameObject(), 3);
    }
    if (auto* c = col.Get()) c->SetEnabled(false);
    Explosion::Explode(transform()->position(), explodeRadius, explodeDamage, true, false);
    Remove();
}

}  // namespace game
