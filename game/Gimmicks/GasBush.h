/*
 * Holds the settings and running state of a tile that gives off gas. Init picks one entry of
 * gasBushTypes for the sprite and colours, the trigger handlers move the triggered and ending
 * flags, and Update reads those flags to raise onDamagePlayer.
 */
#pragma once
// A bush that releases gas while the player stands in it and for a while
// after, hurting the player at intervals.
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Tiles/TileTemporary.h"

namespace game {

class AudioEventSO;
class GameEvent;
class Vector3Variable;

class GasBush : public TileTemporary {
public:
    struct GasBushTypes {
        engine::Sprite mesh;
        // The gas's two colours: each particle starts between them.
        engine::Color colorA{0.5f, 0.9f, 0.3f, 0.6f};
        engine::Color colorB{0.8f, 1, 0.4f, 0.6f};
    };

    std::vector<GasBushTypes> gasBushTypes{GasBushTypes{"Bush"}};
    engine::Handle<engine::SpriteRenderer> meshFilter;
    engine::Handle<engine::ParticleSystem> triggerParticles, gasParticles, impactParticles;
    engine::Handle<engine::BoxCollider> boxCollider;
    engine::Handle<engine::GameObject> model;
    Vector3Variable* playerPosition = nullptr;
    GameEvent* onDamagePlayer = nullptr;
    AudioEventSO* triggerSound = nullptr;
    float colliderUpOffset = 0.5f;
    float gasDuration = 2;
    // Serves both as the particles' start size and as the reach of the lingering gas, so a change
    // alters look and damage together.
    float gasRadius = 3;
    float triggerScaleMax = 2;
    float triggerScaleTime = 0.25f;
    engine::Ease triggerScaleEase = engine::Ease::OutElastic;
    float damageInterval = 1;
    bool init = false;
    bool triggered = false;
    // True from the player's exit until endTween fires or the bush is disabled.
    bool ending = false;
    // Seconds left before the next hit may land; at zero or below the player can be hurt this
    // frame.
    float damageTimer = 0;
    engine::Tween endTween;

    void Init() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
