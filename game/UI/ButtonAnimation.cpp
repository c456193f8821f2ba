/*
 * Records a button's resting look, then tweens between it and a highlighted look. Start must come
 * first, because Animate does nothing until the resting values are known. Pointer and selection
 * events lead to TriggerDown or TriggerUp, which hand their targets to Animate, where each channel
 * can be skipped separately. Sounds go a separate way: press, release and submit play named
 * events, while a click plays the confirm sound.
 */
#include "game/UI/ButtonAnimation.h"

#include "engine/ui/UITweens.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"

namespace game {

void ButtonAnimation::Start() {
    init = true;
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    if (!selectable) selectable = GetComponent<engine::Selectable>();
    // These reads replace the configured resting values, so a later change to the colour, scale or
    // position is undone by the next release.
    if (buttonImage) buttonColor = buttonImage->color;
    if (rectTransform) {
        buttonScale = rectTransform->transform()->localScale;
        buttonOffset = rectTransform->transform()->localPosition;
    }
    if (buttonText) defaultTextColor = buttonText->color;
    // Only a Button has onClick here; another kind of selectable, or none, leaves the confirm
    // sound unwired.
    if (auto* b = dynamic_cast<engine::Button*>(selectable.Get())) clickWiring = b->onClick.Subscribe([this] { PlayConfirmSound(); });
}

void ButtonAnimation::OnDestroy() {
    // Stops the tweens from running on for a button that is being destroyed.
    colorTween.Kill();
    scaleTween.Kill();
    offsetTween.Kill();
    textTween.Kill();
}

// A button without a selectable counts as usable.
bool ButtonAnimation::Usable() const { return !selectable || selectable->IsInteractable(); }

void ButtonAnimation::PlayNamed(const char* name) const {
    if (!playSound) return;
    engine::EventReference ref = AudioManager::GetEvent(name);
    AudioManager::PlayOneShot(ref);
}

void ButtonAnimation::OnPointerDown(engine::PointerEventData&) {
    if (!Usable()) return;
    PlayNamed(inSoundName);
    TriggerDown();
}

void ButtonAnimation::OnPointerUp(engine::PointerEventData&) {
    if (!Usable()) return;
    PlayNamed(outSoundName);
    TriggerUp();
}

void ButtonAnimation::OnSubmit(engine::BaseEventData&) { PlayNamed(outSoundName); }

void ButtonAnimation::OnSelect(engine::BaseEventData&) {
    if (onSelected) TriggerDown();
    if (swapSpriteWhenSelected && buttonImage) buttonImage->sprite = selectedSprite;
}

void ButtonAnimation::OnDeselect(engine::BaseEventData&) {
    if (onSelected) TriggerUp();
    if (swapSpriteWhenSelected && buttonImage) buttonImage->sprite = unselectedSprite;
}

void ButtonAnimation::Animate(engine::Color color, float colorTime, engine::Vector3 scale, float scaleTime, engine::Vector3 offset,
                              float offsetTime, engine::Color text, float textTime) {
    if (!init) return;
    if (!disableColor && buttonImage) {
        // Each channel kills its old tween first, so a quick release does not fight a press still
        // in progress; the new one starts from the current value.
        colorTween.Kill();
        colorTween = engine::UITweens::ColorTo(buttonImage.Get(), color, colorTime).SetEase(engine::Ease::OutQuad).SetRealtime(true);
    }
    if (!disableScale && rectTransform) {
        scaleTween.Kill();
        scaleTween = engine::Tweens::Scale(rectTransform->transform(), scale, scaleTime).SetEase(engine::Ease::OutQuad).SetRealtime(true);
    }
    if (!disableOffset && rectTransform) {
        offsetTween.Kill();
        offsetTween = engine::Tweens::LocalMove(rectTransform->transform(), offset, offsetTime).SetEase(engine::Ease::OutQuad).SetRealtime(true);
    }
    if (textColor && buttonText) {
        textTween.Kill();
        textTween = engine::UITweens::ColorTo(buttonText.Get(), text, textTime).SetEase(engine::Ease::OutQuad).SetRealtime(true);
    }
}

void ButtonAnimation::TriggerDown() {
    // Targets come from the resting values, not the current ones, so repeated presses do not add
    // up: a resting scale of 1 with factor 1.1 gives 1.1 each time.
    Animate(hoverButtonColor, colorInLength, buttonScale * hoverScale, scaleInLength, buttonOffset + hoverOffset, hoverInLength, hoverTextColor,
            textColorInLength);
}

void ButtonAnimation::TriggerUp() {
    Animate(buttonColor, colorOutLength, buttonScale, scaleOutLength, buttonOffset, hoverOutLength, defaultTextColor, textColorOutLength);
}

void ButtonAnimation::PlayConfirmSound() {
    if (confirmSound) confirmSound->PlayOneShot();
    // Haptics have no effect on this platform.
}

}  // namespace game
