#pragma once
// Anything attacks, explosions and the blast can hurt: tiles, cracked walls,
// creatures, traps, projectiles.
namespace engine {
class GameObject;
}

namespace game {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual bool CanBeDamaged() = 0;
    virtual void OnDamage(float damage) = 0;
    virtual engine::GameObject* GetGameObject() = 0;
};

}  // namespace game
