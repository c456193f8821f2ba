#pragma once
// The cold meter of the Frozen caves: fills by itself, faster on deeper
// floors; heat from mining, hits and abilities lowers it; a full meter sends
// a cold hit every few seconds, and ends the run once the player is nearly
// dead. It keeps its fill from floor to floor and pauses on special floors.
#include <memory>

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Slider;
}  // namespace engine

namespace game {

class AudioEventSO;
class GameEvent;
class IntVariable;

class FrozenMeter : public engine::Behaviour {
public:
    static constexpr const char* GradBlend = "_GradBlend";
    static constexpr int HeatOnPickaxe = 10;
    static constexpr int HeatOnEnemyHit = 5;
    static constexpr int HeatOnBugHit = 3;
    static constexpr int HeatOnDash1 = 3, HeatOnDash2 = 5, HeatOnDash3 = 10;
    static constexpr int HeatOnEnergise1 = 5, HeatOnEnergise2 = 12, HeatOnEnergise3 = 25;
    static constexpr int HeatOnBlast1 = 15, HeatOnBlast2 = 30, HeatOnBlast3 = 50;
    static constexpr float HeatMultiplier = 0.75f;

    engine::Handle<engine::GameObject> meterRoot;
    engine::Handle<engine::Transform> scaleRoot, shakeRoot;
    engine::Handle<engine::Slider> meterFill;
    IntVariable* currentFloor = nullptr;
    GameEvent* onGameOver = nullptr;
    std::shared_ptr<engine::Material> fillMaterial = std::make_shared<engine::Material>();
    AudioEventSO* freezeOverSound = nullptr;
    float maxFill = 100;
    engine::Vector2 fillRange{1, 10};
    int maxFloor = 20;
    engine::Vector2 fillAmountRange{0.2f, 1};
    float damageDelay = 2;
    AudioEventSO* freezeDamageAudio = nullptr;
    IntVariable* playerHealth = nullptr;
    GameEvent* onPlayerDamage = nullptr;
    engine::Handle<engine::CanvasGroup> tintCanvas;
    float tintStartThreshold = 0.8f;
    engine::AnimationCurve tintCurve{{0, 0}, {1, 0.6f}};
    float startDelay = 1;
    float barAnimSpeed = 0.25f;
    engine::Ease barAnimEase = engine::Ease::OutCirc;
    float minFillToAnimate = 0.1f;
    float heatAnimBlend = 0.75f;
    float heatAnimBlendInTime = 0.1f, heatAnimBlendOutTime = 0.5f;
    engine::Ease heatAnimBlendEaseIn = engine::Ease::OutQuad, heatAnimBlendEaseOut = engine::Ease::InSine;
    float heatAnimScale = 1.2f;
    float heatAnimScaleInTime = 0.1f, heatAnimScaleOutTime = 0.25f;
    engine::Ease heatAnimScaleEaseIn = engine::Ease::OutQuad, heatAnimScaleEaseOut = engine::Ease::OutQuad;
    engine::Vector2 spinSpeeds{20, 120};
    float spinHeatMultiplier = 2;
    float spinHeatLength = 0.25f;
    float shakeThreshold = 0.75f;
    float shakeFrequency = 5;
    float shakeAmplitude = 5;

    bool active = false;
    bool pause = false;
    float currentFill = 0;
    engine::Vector3 startScale{1, 1, 1};
    float spinMultiplier = 1;
    engine::Tween damageDelayTween, startDelayTween, overwriteTween, shakeTween;
    engine::Sequence heatSequence;

    // Amount of heat removed for a raised amount: × 0.75, halves to even.
    static int HeatRemoved(int amount);
    float SliderValue() const;
    float Fraction() const;
    float TintAlpha() const;

    void GenerateHeat(int amount);
    void NewLevel();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetSlider(float v);
    float SliderFor(float fill) const;
    float FillPerSecond() const;
    void End();
};

}  // namespace game
