#pragma once
// The lock-breaking reveal of a cave card: the lock swells, bursts (the unlock
// callback runs then), a label pops and fades, and at the end the completion
// callback runs. The interface's input is off for the whole reveal.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Events/UpgradeAnimationData.h"

namespace game {

class AudioEventSO;
class GameSettings;

class UnlockAnimation : public engine::Behaviour {
public:
    engine::Handle<engine::CanvasGroup> parentCanvas;
    engine::Handle<engine::Image> targetImage;
    engine::Handle<engine::Transform> unlockedText;
    engine::Handle<engine::UIParticleSystem> unlockParticles;
    const AudioEventSO* unlockSound = nullptr;
    const GameSettings* playerSettings = nullptr;

    float animationInLength = 3.1f;
    float lockScaleInLength = 2.5f;
    float lockScale = 1.4f;
    float lockScaleEnd = 0;
    float lockScaleOutLength = 0.2f;
    float lockShakeLength = 2.25f;
    float lockShakeFrequency = 20;
    float lockShakeAmount = 3;
    bool lockShakeFalloff = false;
    engine::Ease lockShakeEase = engine::Ease::InCirc;
    float rootShakeFrequency = 15;
    float rootShakeAmount = 3;
    engine::Ease rootShakeEase = engine::Ease::InCirc;
    float unlockTextDelay = 0.85f;
    float unlockTextScale = 1.25f;
    float unlockTextInLength = 0.5f;
    float unlockTextLength = 2.6f;
    float unlockTextOutLength = 0.5f;

    void PlayAnimation(UpgradeAnimationData data);
    bool Playing() const { return unlockSequence.IsActive(); }
    float ShakeMultiplier() const { return shakeMultiplier; }

    void Awake() override;
    void OnDestroy() override;

private:
    void InputsOn();
    void StopRootShake();
    float ScreenShake() const;
    engine::Tween unlockSequence;
    engine::Tween rootShake;
    engine::Vector3 canvasRest;
    float shakeMultiplier = 0.01f;
    bool inputsOff = false;
};

}  // namespace game
