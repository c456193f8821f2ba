/*
 * Turns extend input, shake requests and zoom punches into values on one follow camera. Input only
 * raises a flag; Update consumes it once a frame, eases extendCurrent and hands the blended
 * distance to SetupCamera. Shakes and zooms run on tweens that reach the camera through a handle,
 * so a write is skipped once the camera is gone. Awake has to find the camera first; until then
 * these calls return without effect.
 */
#include "game/Player/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/Input/InputPressed.h"
#include "game/Managers/LevelManager.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"

namespace game {

QUELMIRE_STATIC_RESET(PlayerCamera) { PlayerCamera::ResetStatics(); }

void PlayerCamera::ResetStatics() {
    statics = Statics{};
    OnPlayerZoom.Clear();
}

void PlayerCamera::Awake() {
    statics.instance.Reset(this);
    virtualCamera.Reset(GetComponent<engine::FollowCamera>());
    if (auto* cam = virtualCamera.Get()) {
        cam->amplitudeGain = 0;
        cam->frequencyGain = 0;
    }
    statics.mainCamera.Reset(engine::Camera::main());
}

void PlayerCamera::OnEnable() {
    if (extendInput) extendSubscription = extendInput->OnInput([this] { return ExtendView(); });
}

void PlayerCamera::OnDisable() { extendSubscription.Reset(); }

void PlayerCamera::OnDestroy() {
    shakeAmplitude.Kill();
    shakeFrequency.Kill();
    shakeWait.Kill();
    zoomSequence.Kill();
    // Cleared only if it still points here, since a newer camera may already have taken the place
    // in its Awake.
    if (statics.instance.Get() == this) statics.instance.Reset();
}

// The shake factor comes from the live settings manager; the configured
// settings asset stands in for it, and with neither the factor is 1.
static const GameSettings* LiveSettings(const GameSettings* configured) {
    if (auto* m = SettingsManager::Instance(); m && m->GetSettings()) return m->GetSettings();
    return configured;
}

float PlayerCamera::ShakeFactor() const {
    const GameSettings* s = LiveSettings(settings);
    return s ? s->screenShake : 1.0f;
}

float PlayerCamera::ZoomIntensity() const {
    const GameSettings* s = LiveSettings(settings);
    return engine::Mathf::Clamp01(s ? s->zoomIntensity : 1.0f);
}

bool PlayerCamera::HoldToZoom() const {
    const GameSettings* s = LiveSettings(settings);
    return s && s->holdToZoom;
}

bool PlayerCamera::ZoomOutMotion() const {
    const GameSettings* s = LiveSettings(settings);
    return s ? s->zoomOutMotion : true;
}

bool PlayerCamera::ExtendView() {
    didExtend = true;
    return true;
}

void PlayerCamera::Update() {
    // Hold mode follows the flag, and both its rise and its fall restart the ease. Toggle mode
    // reacts to the rise only, so input held for many frames flips the view once.
    if (HoldToZoom()) {
        if (didExtend != lastDidExtend) {
            easeProgress = 0;
            isExtending = didExtend;
        }
    } else if (didExtend && !lastDidExtend) {
        easeProgress = 0;
        isExtending = !isExtending;
    }
    // Remembered before the flag is cleared, since the next frame compares against it; input has
    // to raise the flag again every frame to count as held.
    lastDidExtend = didExtend;
    didExtend = false;

    easeProgress = engine::Mathf::Clamp01(easeProgress + engine::Time::deltaTime * extendSpeed);
    float e = Easing::FindEaseType(isExtending ? extendInEase : extendOutEase)(easeProgress);
    float target = isExtending ? 1.0f : 0.0f;
    // The eased value is the share of the remaining gap closed this frame, not a position: with e
    // at 0.25, extendCurrent goes from 0 to 0.25 and then, at the same e, to 0.4375.
    if (ZoomOutMotion())
        extendCurrent += engine::Mathf::Clamp01(e) * (target - extendCurrent);
    else
        extendCurrent = target;
    // Fires every frame while the view is more than nine tenths out, not once per zoom.
    if (extendCurrent > 0.9f) OnPlayerZoom.Invoke();
    // With offset 7.5 and extendOffset 30, an extendCurrent of 0.5 gives 18.75.
    SetupCamera(offset + (extendOffset - offset) * engine::Mathf::Clamp01(extendCurrent));
}

// UpDirection is a direction on the floor, so its y goes to the camera's z. The height of the
// follow offset is left alone.
void PlayerCamera::SetupCamera(float overrideOffset) {
    auto* cam = virtualCamera.Get();
    if (!cam) return;
    cam->followOffset.x = -LevelManager::UpDirection.x * overrideOffset;
    cam->followOffset.z = -LevelManager::UpDirection.y * overrideOffset;
}

bool PlayerCamera::IsShaking() const { return shakeAmplitude.IsActive() || shakeFrequency.IsActive() || shakeWait.IsActive(); }

void PlayerCamera::ShakeCamera(float amplitude, float frequency, float time, float fadeOutTime, bool overwrite) {
    if (IsShaking() && !overwrite) return;
    auto* cam = virtualCamera.Get();
    if (!cam) return;
    float s = ShakeFactor();
    // Old fades are finished before the new gains are written, so their last value can't overwrite
    // them; killing the wait keeps the earlier shake from fading this one out too soon.
    if (shakeAmplitude.IsActive()) shakeAmplitude.Complete();
    if (shakeFrequency.IsActive()) shakeFrequency.Complete();
    shakeWait.Kill();
    cam->amplitudeGain = amplitude * s;
    cam->frequencyGain = frequency * s;
    engine::Handle<engine::FollowCamera> handle(cam);
    shakeWait = engine::Tweens::DelayedCall(time, [this, handle, fadeOutTime] {
        auto* c = handle.Get();
        if (!c) return;
        shakeAmplitude = engine::Tweens::Float(c->amplitudeGain, 0, fadeOutTime, [handle](float v) {
                             if (auto* h = handle.Get()) h->amplitudeGain = v;
                         }).SetRealtime(true).SetLink(c);
        shakeFrequency = engine::Tweens::Float(c->frequencyGain, 0, fadeOutTime, [handle](float v) {
                             if (auto* h = handle.Get()) h->frequencyGain = v;
                         }).SetRealtime(true).SetLink(c);
    }).SetLink(this);
}

void PlayerCamera::StopCameraShake() {
    if (shakeAmplitude.IsActive()) shakeAmplitude.Complete();
    if (shakeFrequency.IsActive()) shakeFrequency.Complete();
    shakeWait.Kill();
    if (auto* cam = virtualCamera.Get()) {
        cam->amplitudeGain = 0;
        cam->frequencyGain = 0;
    }
}

void PlayerCamera::PauseCameraShake() {
    shakeAmplitude.Pause();
    shakeFrequency.Pause();
    shakeWait.Pause();
    if (auto* cam = virtualCamera.Get()) {
        pausedCamShakeAmplitude = cam->amplitudeGain;
        pausedCamShakeFrequency = cam->frequencyGain;
        cam->amplitudeGain = 0;
        cam->frequencyGain = 0;
    }
}

// Meant to follow PauseCameraShake: it writes the stored gains back without checking that a pause
// took place.
void PlayerCamera::ResumeCameraShake() {
    shakeAmplitude.Play();
    shakeFrequency.Play();
    shakeWait.Play();
    if (auto* cam = virtualCamera.Get()) {
        cam->amplitudeGain = pausedCamShakeAmplitude;
        cam->frequencyGain = pausedCamShakeFrequency;
    }
}

void PlayerCamera::ZoomCamera(float zoomMultiplier, float inLength, float outLength, float delay) {
    // An earlier punch is finished first, so start is the resting field of view and not a value in
    // mid-punch.
    if (zoomSequence.IsActive()) zoomSequence.Complete();
    auto* cam = virtualCamera.Get();
    if (!cam) return;
    float start = cam->fieldOfView;
    // A field of view of 60 with multiplier 1.5 aims at 40; at intensity 0.5 it stops halfway, at
    // 50.
    float target = start + (start / zoomMultiplier - start) * ZoomIntensity();
    // The tolerance scales with the values, about 0.00006 at 60. A multiplier of 1 or an intensity
    // of 0 leaves nothing to animate.
    float tolerance = std::max(0.000001f * std::max(std::fabs(start), std::fabs(target)),
                               8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(start - target) < tolerance) return;
    engine::Handle<engine::FollowCamera> handle(cam);
    auto set = [handle](float v) {
        if (auto* h = handle.Get()) h->fieldOfView = v;
    };
    zoomSequence = engine::Tweens::NewSequence();
    zoomSequence.Append(engine::Tweens::Float(start, target, inLength, set))
        .AppendInterval(delay)
        .Append(engine::Tweens::Float(target, start, outLength, set));
    zoomSequence.SetLink(cam);
}

}  // namespace game
