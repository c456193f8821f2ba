#pragma once
// A saw blade: hurts the player, or a creature, on every new contact.
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/Tiles/TileTemporary.h"

namespace game {

class SawBlade : public TileTemporary {
public:
    static constexpr float Knockback = 25;
    engine::Handle<engine::BoxCollider> sawCollider;
    float colliderUpOffset = 0.5f;

    void Init() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
