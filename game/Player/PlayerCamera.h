/*
 * Offers the player's camera through static handles, so other code can ask for shakes and zooms
 * without keeping a pointer. Public calls either set a flag for Update or start tweens, and the
 * run-time fields carry that state from frame to frame. Instance and mainCamera are null until
 * Awake has filled them, so callers have to check.
 */
#pragma once
// Drives the player's follow camera: the follow offset against the floor's up
// direction, the extend-view zoom-out, field-of-view punches and noise shakes
// scaled by the player's settings.
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/Misc/Easing.h"

namespace game {

class GameSettings;
class InputPressed;

class PlayerCamera : public engine::Behaviour {
public:
    static PlayerCamera* Instance() { return statics.instance.Get(); }
    static engine::Camera* mainCamera() { return statics.mainCamera.Get(); }
    static inline engine::Event<> OnPlayerZoom;
    static void ResetStatics();

    // Configured. Without settings the shake and zoom factors are 1.
    GameSettings* settings = nullptr;
    float offset = 7.5f;
    // Ease progress gained per second: 0.1 takes 10 s to go from 0 to 1.
    float extendSpeed = 0.1f;
    float extendOffset = 30;
    Easing::EaseType extendInEase = Easing::EaseType::OutQuad;
    Easing::EaseType extendOutEase = Easing::EaseType::OutQuad;
    InputPressed* extendInput = nullptr;

    // Run-time state.
    float extendCurrent = 0;
    // Raised by input and cleared in each Update, so it means "asked for since the last frame".
    bool didExtend = false;
    float easeProgress = 0;
    bool lastDidExtend = false;
    // Where the view is heading, while extendCurrent is how far it has got, from 0 to 1.
    bool isExtending = false;
    float pausedCamShakeAmplitude = 0;
    float pausedCamShakeFrequency = 0;

    engine::FollowCamera* VirtualCamera() const { return virtualCamera.Get(); }

    // Without overwrite, a request made while another shake waits or fades is dropped.
    void ShakeCamera(float amplitude, float frequency, float time, float fadeOutTime, bool overwrite);
    void ZoomCamera(float zoomMultiplier, float inLength, float outLength, float delay);
    void StopCameraShake();
    void PauseCameraShake();
    void ResumeCameraShake();
    bool IsShaking() const;
    bool ExtendView();
    void ExtendViewVoid() { didExtend = true; }
    void SetupCamera() { SetupCamera(offset); }
    void SetupCamera(float overrideOffset);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Statics {
        engine::Handle<PlayerCamera> instance;
        engine::Handle<engine::Camera> mainCamera;
    };
    static inline Statics statics;

    float ShakeFactor() const;
    float ZoomIntensity() const;
    bool HoldToZoom() const;
    bool ZoomOutMotion() const;

    engine::Handle<engine::FollowCamera> virtualCamera;
    // shakeWait holds the full strength for the shake's time, then its callback creates the two
    // fades.
    engine::Tween shakeAmplitude, shakeFrequency, shakeWait;
    engine::Sequence zoomSequence;
    engine::Subscription extendSubscription;
};

}  // namespace game
