#pragma once
// A bomb of the bomb room, laid over a rock during building. Armed when the
// floor has been built; the rock hides it until mined, then its own body
// (a child destroyable tile reporting on the bomb channel) must be broken.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Generation/CellRef.h"
#include "game/Interfaces/IOverwrite.h"
#include "game/Tiles/TileDestroyedData.h"

namespace game {

class AudioEventSO;
class IntVariable;
class TileDestroyable;
class TileScriptableObject;

class BombObject : public engine::Behaviour, public Interfaces::IOverwrite {
public:
    engine::Handle<TileDestroyable> targetTile;
    TileScriptableObject* rockTileData = nullptr;
    engine::Handle<engine::GameObject> bombObject;
    engine::Handle<engine::ParticleSystem> primedParticles, failParticles;
    IntVariable* totalBombCount = nullptr;
    AudioEventSO* tickingSound = nullptr;
    AudioEventSO* explodeSound = nullptr;
    AudioEventSO* failSound = nullptr;
    engine::Handle<engine::SpriteRenderer> bombIcon, pickaxeIcon;
    CellRef tile;
    engine::Vector3 shakeStrenth{0.1f, 0.1f, 0.1f};
    float failShakeStrength = 10;
    float failShakeFrequency = 10;
    bool primed = false;
    // Destroyed or silenced for good: arming again adds nothing.
    bool gone = false;
    engine::EventInstance tickingInstance;

    void Init(TileDestroyable* original) override;
    void Init();
    void OnTileDestroy(TileDestroyedData data);
    void OnBombDestroy(TileDestroyedData data);
    void DestroyBomb();
    void OnFail();
    void IncreaseShake();
    bool IsExposed() const { return exposed; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void StopTicking();
    void Shake(int frequency);
    bool IsMyCell(const Cell* cell) const;
    std::vector<engine::Tween> shakes;
    bool exposed = false;
};

}  // namespace game
