/*
 * Plays the unlock reveal as one tween sequence laid out in absolute times. PlayAnimation turns
 * input off, builds the sequence and leaves the rest to its tweens and callbacks; the last
 * callback stops the canvas shake, reports completion and gives input back. The endless canvas
 * shake is a separate tween, tied to the sequence only through shakeMultiplier, which the sequence
 * raises and lowers. OnDestroy undoes the same things when the object goes in the middle of a
 * reveal.
 */
#include "game/UI/UnlockAnimation.h"

#include <cmath>

#include "game/Audio/AudioManager.h"
#include "game/Input/InputManager.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"

namespace game {

namespace {
// A wobble around the rest position, `frequency` swings a second, fading to
// nothing over its time when `falloff`.
engine::Vector3 Wobble(float seconds, float frequency, float strength) {
    // 6.2831855 is a full turn in radians, so `frequency` counts swings per second. The other rate
    // and phase on y keep the path from being a straight diagonal.
    float w = seconds * frequency * 6.2831855f;
    return {std::sin(w) * strength, std::sin(w * 1.31f + 1.7f) * strength, 0};
}
}  // namespace

// Read on every frame of the canvas shake, so a changed setting takes effect during a reveal. The
// live settings come first, then playerSettings, then full strength.
float UnlockAnimation::ScreenShake() const {
    if (auto* m = SettingsManager::Instance(); m && m->GetSettings()) return m->GetSettings()->screenShake;
    return playerSettings ? playerSettings->screenShake : 1.0f;
}

// canvasRest is recorded when a shake starts, so it is put back only while one is active.
void UnlockAnimation::StopRootShake() {
    if (!rootShake.IsActive()) return;
    rootShake.Kill(false);
    if (parentCanvas) parentCanvas->transform()->localPosition = canvasRest;
}

// The label is active but scaled to nothing, so the sequence only has to scale it.
void UnlockAnimation::Awake() {
    if (unlockedText) {
        unlockedText->gameObject()->SetActive(true);
        unlockedText->localScale = {0, 0, 0};
    }
}

void UnlockAnimation::OnDestroy() {
    unlockSequence.Kill();
    StopRootShake();
    InputsOn();
}

// The flag makes this run once per reveal, so OnDestroy does not switch input on when no reveal
// had switched it off.
void UnlockAnimation::InputsOn() {
    if (!inputsOff) return;
    inputsOff = false;
    if (auto* input = InputManager::Instance()) {
        input->ToggleAllInputs(true, true);
        input->ToggleCloseInputs(true, this);
    }
    if (parentCanvas) parentCanvas->interactable = true;
}

void UnlockAnimation::PlayAnimation(UpgradeAnimationData data) {
    // A reveal still running ends first, callbacks and all.
    if (unlockSequence.IsActive()) unlockSequence.Complete();
    // Comes after the earlier reveal has been completed, because that one's last callback turns
    // input on again.
    if (auto* input = InputManager::Instance()) {
        input->ToggleAllInputs(false, true);
        input->ToggleCloseInputs(false, this);
    }
    inputsOff = true;
    engine::Transform* lock = targetImage ? targetImage->transform() : nullptr;
    if (lock) {
        lock->gameObject()->SetActive(true);
        lock->localScale = {1, 1, 1};
    }
    if (parentCanvas) parentCanvas->interactable = false;
    if (unlockParticles) {
        // Play alone would carry on a running burst instead of restarting it.
        if (unlockParticles->isPlaying()) unlockParticles->Stop(true);
        unlockParticles->Play();
    }
    if (unlockSound) AudioManager::PlayOneShot(unlockSound);
    shakeMultiplier = 0.01f;

    engine::Handle<UnlockAnimation> self(this);
    // Copied out so that the callbacks below do not depend on this component still existing.
    auto onUnlock = data.onAnimationUnlock;
    auto onComplete = data.onAnimationComplete;
    engine::Sequence s = engine::Tweens::NewSequence();
    // Absolute times: the shakes overlap the swelling, so nothing is appended.
    const float swellStart = animationInLength - lockScaleInLength;
    // The burst falls at animationInLength. With the default lengths the swelling starts at 0.6 s,
    // the shakes at 0.85, the burst comes at 3.1, the label grows at 3.95 and shrinks at 7.05, and
    // all ends at 7.55.
    const float burst = swellStart + lockScaleInLength;
    const float shakeStart = burst - lockShakeLength;
    const float textIn = burst + unlockTextDelay;
    const float textOut = textIn + unlockTextInLength + unlockTextLength;
    const float end = textOut + unlockTextOutLength;
    // Gives the sequence its full length, even when the optional parts are absent.
    s.AppendInterval(end);
    if (lock) {
        s.Insert(swellStart, engine::Tweens::Scale(lock, lockScale, lockScaleInLength).SetEase(engine::Ease::InCirc));
        engine::Vector3 rest = lock->localPosition;
        float amount = lockShakeAmount, frequency = lockShakeFrequency, length = lockShakeLength;
        bool falloff = lockShakeFalloff;
        s.Insert(shakeStart, engine::Tweens::Float(0, 1, length, [lock, rest, amount, frequency, length, falloff](float t) {
                                 // With falloff the strength drops evenly to 0; without it the
                                 // lock shakes fully to the end. The last step sets the exact rest
                                 // position, as the wobble need not end at zero.
                                 float k = falloff ? amount * (1 - t) : amount;
                                 lock->localPosition = t >= 1 ? rest : rest + Wobble(t * length, frequency, k);
                             }).SetEase(lockShakeEase).SetLink(lock));
        s.Insert(burst, engine::Tweens::Scale(lock, lockScaleEnd, lockScaleOutLength));
    }
    // The canvas shakes for ever; its multiplier builds up to the burst and
    // falls back to 0 with the lock's shrinking.
    if (parentCanvas) {
        engine::Transform* root = parentCanvas->transform();
        s.InsertCallback(shakeStart, [self, root] {
            if (!self) return;
            UnlockAnimation* a = self.Get();
            a->StopRootShake();
            // The rest position is taken when the shake begins, after any earlier shake has been
            // undone, so an offset is never recorded as rest.
            a->canvasRest = root->localPosition;
            float amount = a->rootShakeAmount, frequency = a->rootShakeFrequency;
            // Each loop lasts one second, so t serves as the time in seconds that Wobble expects.
            a->rootShake = engine::Tweens::Float(0, 1, 1, [a, root, amount, frequency](float t) {
                               root->localPosition =
                                   a->canvasRest + Wobble(t, frequency, amount * a->shakeMultiplier * a->ScreenShake());
                           })
                               .SetEase(engine::Ease::Linear)
                               .SetLoops(-1)
                               .SetLink(a->gameObject());
        });
    }
    // Rises over lockShakeLength, so it reaches 1 exactly at the burst, where the next tween takes
    // over.
    s.Insert(shakeStart, engine::Tweens::Float(0.01f, 1, lockShakeLength, [self](float m) {
                             if (self) self->shakeMultiplier = m;
                         }).SetEase(rootShakeEase));
    s.Insert(burst, engine::Tweens::Float(1, 0, lockScaleOutLength, [self](float m) {
                        if (self) self->shakeMultiplier = m;
                    }));
    s.InsertCallback(burst, [onUnlock] {
        if (onUnlock) onUnlock();
    });
    if (unlockedText) {
        engine::Transform* label = unlockedText.Get();
        s.Insert(textIn, engine::Tweens::Scale(label, unlockTextScale, unlockTextInLength));
        s.Insert(textOut, engine::Tweens::Scale(label, 0.0f, unlockTextOutLength).SetEase(engine::Ease::InQuad));
    }
    // The canvas rests before the callback sees it, and input returns after it. `self` is tested
    // again because the callback may destroy this component.
    s.InsertCallback(end, [self, onComplete] {
        if (self) self->StopRootShake();  // the canvas comes to rest
        if (onComplete) onComplete();
        if (self) self->InputsOn();
    });
    s.SetLink(gameObject());
    unlockSequence = s;
}

}  // namespace game
