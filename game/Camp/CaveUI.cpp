/*
 * Handles one cave card's look, input and unlock sequence. Clicks, submits and selection moves
 * meet in Use, which passes them to the carousel to decide between sliding and opening a popup.
 * The look follows caveUnlocked: Setup reads it and is run again when the card is enabled, the
 * language changes or the lock state changes. An unlock runs through UnlockAnimation, then
 * UnlockAnimationUnlock, then UnlockAnimationFinish, the last two as callbacks of the reveal.
 */
#include "game/Camp/CaveUI.h"

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/CaveSelection.h"
#include "game/Events/UpgradeAnimationData.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Variables/BoolVariable.h"

namespace game {

bool CaveUI::IsUnlocked() const { return caveUnlocked && caveUnlocked->value; }

void CaveUI::OnEnable() {
    // The callback captures this directly, so OnDisable has to drop the subscription; Setup is
    // then run again on the next enable to catch a language change missed meanwhile.
    localeChanged = engine::Localization::Get().SelectedLocaleChanged.Subscribe([this](const engine::LocaleInfo&) { Setup(); });
    Setup();
}

void CaveUI::OnDisable() { localeChanged.Reset(); }

void CaveUI::OnDestroy() {
    clickTween.Kill();
    clickDelay.Kill();
}

void CaveUI::Setup() {
    bool unlocked = IsUnlocked();
    if (caveImage) caveImage->material = unlocked ? nullptr : lockedMaterial;
    if (lockImage) {
        lockImage->gameObject()->SetActive(!unlocked);
        if (!unlocked) lockImage->transform()->localScale = {1, 1, 1};
    }
    if (caveText) caveText->text = unlocked ? caveName.Get() : "???";
    if (playText) playText->text = unlocked ? playString.Get() : "???";
}

void CaveUI::SelectCave(bool forceSelect) {
    if (caveSelection) caveSelection->SelectCave(this, forceSelect);
}

void CaveUI::Use(bool forceSelect) {
    if (playing || clickDelay.IsActive()) return;
    SelectCave(forceSelect);
    // An empty timer used as a cooldown: a second use 0.05 seconds after the first is dropped, one
    // after 0.15 seconds goes through.
    clickDelay = engine::Tweens::DelayedCall(0.1f, [] {});
    clickDelay.SetLink(gameObject());
}

// Only a move of the selection slides the carousel: a pointer press or the
// screen's own selection on opening is not a choice of card.
void CaveUI::OnSelect(engine::BaseEventData& e) {
    if (e.eventSystem && e.eventSystem->currentMoveDirection() == engine::MoveDirection::None) return;
    Use(true);
}

bool CaveUI::PressAllowed() const {
    // Press scaling and the carousel's swap both tween this card's scale, so presses are ignored
    // while the strip slides.
    return caveSelection && caveSelection->CurrentCave() == this && !playing && !caveSelection->SwapRunning();
}

void CaveUI::OnPointerDown(engine::PointerEventData&) {
    if (PressAllowed()) ScaleIn();
}

void CaveUI::OnPointerUp(engine::PointerEventData&) {
    if (PressAllowed()) ScaleOut();
}

void CaveUI::ScaleIn() {
    clickTween.Kill();
    clickTween = engine::Tweens::Scale(transform(), clickScale, clickInLength);
}

void CaveUI::ScaleOut() {
    clickTween.Kill();
    clickTween = engine::Tweens::Scale(transform(), 1.0f, clickOutLength);
}

void CaveUI::UnlockAnimation() {
    if (caveSelection) caveSelection->SetUnlocking(true);
    if (caveUnlocked) caveUnlocked->SetValue(false);
    Setup();
    // Set before the event is raised, so that a callback running straight away can still clear it.
    playing = true;
    engine::Handle<CaveUI> self(this);
    if (triggerUpgradeAnimation)
        triggerUpgradeAnimation->Raise(UpgradeAnimationData(
            nullptr, [self] { if (self) self->UnlockAnimationFinish(); }, [self] { if (self) self->UnlockAnimationUnlock(); }));
}

void CaveUI::UnlockAnimationUnlock() {
    if (caveUnlocked) caveUnlocked->SetValue(true);
    Setup();
    // Setup has just hidden the lock, but the reveal still needs it on screen;
    // UnlockAnimationFinish hides it, so it must come after this.
    if (lockImage) lockImage->gameObject()->SetActive(true);
    if (caveAchievementTrigger) caveAchievementTrigger->Trigger();
}

void CaveUI::UnlockAnimationFinish() {
    if (lockImage) lockImage->gameObject()->SetActive(false);
    if (caveSelection) caveSelection->SetUnlocking(false);
    playing = false;
}

}  // namespace game
