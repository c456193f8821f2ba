#pragma once
// The coin counter: a VariableDisplay of the coin total whose icon punches
// and plays a rising pickup sound as flying coins land. It publishes its
// icon's position every frame so flights and dropped coins head for it.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "game/UI/VariableDisplay.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class AudioEventSO;

class CoinDisplay : public VariableDisplay {
public:
    // Interface screen space (pixels, y up); zero before a counter's first frame.
    static inline engine::Vector3 StaticIconPosition{0, 0, 0};
    static constexpr const char* PitchParameter = "coin_collect_pitch";

    engine::Transform* coinFrameIcon = nullptr;
    AudioEventSO* pickupSound = nullptr;
    int pickupSoundMax = 10;
    float pickupSoundResetTime = 0.5f;
    float pickupSoundDuration = 0.1f;

    int CurrentSoundPopupCount() const { return currentSoundPopupCount; }
    const engine::Tween& ScaleTween() const { return scaleTween; }

    // The world point at `spriteTransform`'s height that `worldCamera` sees at
    // the icon: where a dropped coin flies.
    static engine::Vector3 ConvertOverlayUIPositionToWorld(const engine::Transform* spriteTransform,
                                                           const engine::Camera* worldCamera);
    void PlayPopupSound();
    void CoinFinish(bool finished);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void Setup() override;

private:
    void PublishIcon();
    engine::EventInstance popupSoundInstance;
    engine::Tween pickupSoundTween;
    engine::Tween pickupSoundOverlapTween;
    int currentSoundPopupCount = 0;
    engine::Tween scaleTween;
    bool finishedThisFrame = false;
    engine::Subscription finishSub;
};

}  // namespace game
