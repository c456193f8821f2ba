#pragma once
// The wall object on a wall cell that touches open cave: takes a weighted
// look or now and then a special wall piece, and as a secret room's cracked
// entry breaks in one hit, turns its cell to floor and reports the first
// time something passes through.
#include <functional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/IPoolable.h"
#include "game/Misc/WallRenderers.h"
#include "game/Tiles/IDamageable.h"

namespace game {

class GameEvent;

class WallSetter : public engine::Behaviour, public IDamageable, public IPoolable {
public:
    engine::Handle<engine::Collider> col;
    std::vector<engine::Handle<engine::MeshRenderer>> normalMeshes;
    bool destructible = false;
    GameEvent* onEnterSecretRoom = nullptr;
    engine::Handle<engine::ParticleSystem> destructionParticles;
    engine::Handle<WallRenderers> wallRenderer;
    WallRendererData backupWallRendererData;
    engine::Handle<engine::GameObject> specialWall;
    bool disabled = false;
    bool entered = false;
    // Asks the floor for a walking-mesh rebuild; the builder sets it.
    std::function<void()> requestNavMeshUpdate;

    bool IsDestroyed() const { return col && col->isTrigger; }

    void Init(bool canBeSpecial, const CaveDataScriptableObject& caveData);
    void SetNormalWall(const std::vector<NormalWalls>& normalWalls);
    void SetSpecialWall(const std::vector<SpecialWalls>& specialWalls);
    void SetDestructible(engine::Color crackedMaterial);

    bool CanBeDamaged() override;
    void OnDamage(float damage) override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
    void DisableObject() override;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

private:
    void DropSpecialWall();
    static void SetColour(engine::MeshRenderer& renderer, engine::Color colour);
};

}  // namespace game
