#pragma once
// A barrel that explodes when damaged; a barrel in another's blast goes too.
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileTemporary.h"

namespace game {

class ExplosiveBarrel : public TileTemporary, public IDamageable {
public:
    engine::Handle<engine::ParticleSystem> explosionParticles;
    engine::Handle<engine::Collider> col;
    int explodeRadius = 3;
    float explodeDamage = 10;

    bool CanBeDamaged() override { return !exploded; }
    void OnDamage(float damage) override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
    bool Exploded() const { return exploded; }

private:
    bool exploded = false;
};

}  // namespace game
