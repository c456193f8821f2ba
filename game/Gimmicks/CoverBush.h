#pragma once
// A bush laid over an environment rock: it takes the rock's hits and hides
// the rock until the bush is cut away.
#include "engine/core/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Interfaces/IOverwrite.h"

namespace game {

class AudioEventSO;
class TileDestroyable;

class CoverBush : public engine::Behaviour, public Interfaces::IOverwrite {
public:
    engine::Handle<engine::ParticleSystem> revealParticles;
    engine::Handle<TileDestroyable> mainTile;
    engine::Handle<TileDestroyable> overwriteTile;
    AudioEventSO* revealSound = nullptr;

    void Init(TileDestroyable* originalTile) override;
    void OnBushDestroyed();

private:
    engine::Subscription destroyed;
};

}  // namespace game
