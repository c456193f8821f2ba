#pragma once
// The lava of the Lava caves: at intervals that shorten on deeper floors a
// few patches of floor flash a warning three times, then turn to lava for a
// few seconds; a player on lava is hurt once a second.
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Generation/CellRef.h"

namespace game {

class AudioEventSO;
class GameEvent;
class IntVariable;
class Vector3Variable;

class LavaErruption : public engine::Behaviour {
public:
    static constexpr const char* Alpha = "_Alpha";

    engine::Handle<engine::Tilemap> indicatorTilemap;
    const engine::Tile* indicatorTile = nullptr;
    std::shared_ptr<engine::Material> lavaMaterial = std::make_shared<engine::Material>();
    IntVariable* currentFloor = nullptr;
    Vector3Variable* playerPosition = nullptr;
    GameEvent* damagePlayer = nullptr;
    AudioEventSO* buildupSound = nullptr;
    AudioEventSO* eruptionSound = nullptr;
    AudioEventSO* warningSound = nullptr;
    engine::Vector2 intervalRangeMin{25, 5};
    engine::Vector2 intervalRangeMax{40, 15};
    float damageInterval = 1;
    engine::Vector2 eruptionDurationsMin{4, 8};
    engine::Vector2 eruptionDurationsMax{8, 12};
    float fadeInDuration = 0.25f;
    engine::Ease fadeInEase = engine::Ease::InCubic;
    float fadeOutDuration = 0.25f;
    engine::Ease fadeOutEase = engine::Ease::OutCubic;
    float eruptionShakeAmplitude = 5, eruptionShakeFrequency = 10;
    float eruptionShakeFalloffPercent = 0.75f;
    float eruptionSoundEndOffset = 0.5f;
    float warningAlpha = 0.5f;
    float warningFadeInDuration = 0.5f;
    engine::Ease warningFadeInEase = engine::Ease::InCubic;
    float warningFadeOutDuration = 0.5f;
    engine::Ease warningFadeOutEase = engine::Ease::OutCubic;
    int warningFlashes = 3;
    float warningFlashDuration = 0.2f;
    float warningDelay = 0.25f;
    float warningEndDelay = 0.5f;
    int lazyFillCounts = 5;
    int lavaMinCount = 5;
    float lavaDecayRate = 0.8f;
    float perlinScale = 0.1f, lavaThreshold = 0.5f;

    bool active = false;
    bool paused = false;
    float currentInterval = 0;
    float intervalTimer = 0;
    engine::Sequence warnSequence;
    engine::Tween eruptTween, finalDelay, soundEndDelay;
    std::vector<CellRef> lavaTiles;
    float damageTimer = 0;
    engine::EventInstance lavaBuildup, lavaErupt;

    void Init();
    void CancelEruption();
    void PauseEruption();
    void ResumeEruption();
    void SetLava();
    void SetLavaPerlin();
    // Draws the next interval (two draws) and returns it.
    float DrawInterval();
    float DrawDuration();
    bool IsWarning() const { return warnSequence.IsActive() || finalDelay.IsActive(); }
    bool IsErupting() const { return eruptTween.IsActive(); }
    // The player's cell is lava: hit when the damage timer has run out.
    void CheckDamage();

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Reset();
    void StartWarning();
    void Erupt();
    void EndEruption();
    void GrowPatch();
    void MarkIndicator(const Cell& c);
    void ForTimers(const std::function<void(engine::Tween&)>& f);
    float FloorFraction() const;
    // Scratch of the patch walk, kept between eruptions.
    std::vector<uint8_t> queued;
    std::vector<Cell*> queue;
    float eruptionLength = 0;
};

}  // namespace game
