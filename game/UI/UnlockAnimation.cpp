#include "game/UI/UnlockAnimation.h"

#include "game/Audio/AudioManager.h"
#include "game/Input/InputManager.h"

namespace game {

void UnlockAnimation::Awake() {
    if (unlockedText) {
        unlockedText->gameObject()->SetActive(true);
        unlockedText->localScale = {0, 0, 0};
    }
}

void UnlockAnimation::OnDestroy() {
    unlockSequence.Kill();
    InputsOn();
}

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
    if (unlockSound) AudioManager::PlayOneShot(unlockSound);

    engine::Handle<UnlockAnimation> self(this);
    auto onUnlock = data.onAnimationUnlock;
    auto onComplete = data.onAnimationComplete;
    engine::Sequence s = engine::Tweens::NewSequence();
    s.AppendInterval(animationInLength - lockScaleInLength);
    if (lock) s.Append(engine::Tweens::Scale(lock, lockScale, lockScaleInLength).SetEase(engine::Ease::InCirc));
    else s.AppendInterval(lockScaleInLength);
    s.AppendCallback([onUnlock] {
        if (onUnlock) onUnlock();
    });
    if (lock) s.Append(engine::Tweens::Scale(lock, lockScaleEnd, lockScaleOutLength));
    else s.AppendInterval(lockScaleOutLength);
    s.AppendInterval(unlockTextDelay - lockScaleOutLength);
    if (unlockedText) {
        engine::Transform* label = unlockedText.Get();
        s.Append(engine::Tweens::Scale(label, unlockTextScale, unlockTextInLength));
        s.AppendInterval(unlockTextLength);
        s.Append(engine::Tweens::Scale(label, 0.0f, unlockTextOutLength).SetEase(engine::Ease::InQuad));
    } else {
        s.AppendInterval(unlockTextInLength + unlockTextLength + unlockTextOutLength);
    }
    s.AppendCallback([self, onComplete] {
        if (onComplete) onComplete();
        if (self) self->InputsOn();
    });
    s.SetLink(gameObject());
    unlockSequence = s;
}

}  // namespace game
