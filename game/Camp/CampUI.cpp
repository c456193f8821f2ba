/*
 * Opens and closes one area's screen with delayed tweens. Activate enables the canvas at once and,
 * after fadeInDelay, slides and fades the panel in; Deactivate runs the reverse and disables the
 * canvas only when its fade is done. Both share the same three tweens and stop them first, so the
 * latest call wins over a half-finished one. The settings hold is taken on opening and given back
 * when a close completes or the object is destroyed.
 */
#include "game/Camp/CampUI.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioManager.h"
#include "game/Camp/CampController.h"
#include "game/Events/GameEvent.h"
#include "game/Input/InputManager.h"
#include "game/UI/Popup.h"
#include "game/UI/TabManager.h"

namespace game {

void CampUI::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    SetCanvas(false);
    if (canvas) canvas->SetEnabled(false);
    if (tabManager) tabManager->SetEnabled(false);
}

void CampUI::Start() {
    // The rest position that both slides are measured from; it is read once, before any slide has
    // moved the panel.
    if (popupTransform) startPos = popupTransform->localPosition;
}

void CampUI::OnDestroy() {
    StopTweens();
    HoldSettings(false);
}

void CampUI::StopTweens() {
    current1.Kill();
    current2.Kill();
    current3.Kill();
}

void CampUI::HoldSettings(bool hold) {
    // Only a change of state reaches the input manager, so opening twice takes one hold, and
    // OnDestroy releases nothing if none is held.
    if (hold == holdingSettings) return;
    holdingSettings = hold;
    if (auto* input = InputManager::Instance()) input->ToggleSettingsInput(!hold, this);
}

void CampUI::SetCanvas(bool value, engine::CanvasGroup* group) {
    if (!group) return;
    group->blocksRaycasts = value;
    group->interactable = value;
    group->alpha = value ? 1.0f : 0.0f;
}

void CampUI::SetCanvas(bool value) { SetCanvas(value, canvasGroup.Get()); }

void CampUI::Activate() {
    if (canvas) canvas->SetEnabled(true);
    if (auto* es = engine::EventSystem::current(); es && es->currentSelectedGameObject())
        lastSelected.Reset(es->currentSelectedGameObject());
    // Must come after the canvas is enabled, because TryEnableTabManager gives up on a disabled
    // one.
    TryEnableTabManager();
    StopTweens();
    // The delayed callbacks capture a handle instead of a raw pointer, so they can check that the
    // screen still exists when they run.
    engine::Handle<CampUI> self(this);
    current1 = engine::Tweens::DelayedCall(fadeInDelay, [self] {
        if (!self) return;
        CampUI& ui = *self;
        if (ui.popupTransform) {
            engine::Transform* t = ui.popupTransform.Get();
            engine::Vector3 p = ui.startPos;
            // With a rest y of 0 and inDistance 500, the panel jumps to -500 and rises to 0 over
            // fadeInTime.
            p.y -= ui.inDistance;
            t->localPosition = p;
            ui.current2 = engine::Tweens::LocalMoveY(t, ui.startPos.y, ui.fadeInTime);
        }
        if (ui.canvasGroup) {
            // Clicks are switched on when the fade ends, so a freshly opened screen doesn't take
            // input while still appearing.
            ui.current3 = engine::UITweens::Fade(ui.canvasGroup.Get(), 1, ui.fadeInTime).OnComplete([self] {
                if (self) self->SetCanvas(true);
            });
        }
        if (ui.onOpenUI) ui.onOpenUI->Raise();
        if (ui.onOpenUIEvent) ui.onOpenUIEvent();
    });
    current1.SetLink(gameObject());
    if (openSound) AudioManager::PlayOneShot(openSound);
    if (openSound2) AudioManager::PlayOneShot(openSound2);
    HoldSettings(true);
}

void CampUI::Deactivate() {
    // This also cancels an opening still waiting on fadeInDelay, in which case onOpenUI is not
    // raised for it.
    StopTweens();
    if (lastSelected) {
        if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(lastSelected.Get());
    }
    engine::Handle<CampUI> self(this);
    current1 = engine::Tweens::DelayedCall(fadeOutDelay, [self] {
        if (!self) return;
        CampUI& ui = *self;
        if (ui.popupTransform) {
            engine::Transform* t = ui.popupTransform.Get();
            engine::Vector3 p = ui.startPos;
            t->localPosition = p;
            ui.current2 = engine::Tweens::LocalMoveY(t, ui.startPos.y - ui.outDistance, ui.fadeOutTime);
        }
        // Shared by both paths below: it runs when the fade completes, or right away if there is
        // no canvas group to fade.
        auto done = [self] {
            if (!self) return;
            self->SetCanvas(false);
            if (self->canvas) self->canvas->SetEnabled(false);
            if (self->tabManager) self->tabManager->SetEnabled(false);
            self->HoldSettings(false);
        };
        if (ui.canvasGroup) ui.current3 = engine::UITweens::Fade(ui.canvasGroup.Get(), 0, ui.fadeOutTime).OnComplete(done);
        else done();
        if (ui.onCloseUI) ui.onCloseUI();
    });
    current1.SetLink(gameObject());
}

void CampUI::TryReturnMain() {
    // The canvas stays enabled while closing, so the check passes until the close has completed.
    if (!canvas || !canvas->enabled()) return;
    if (informationPopup && informationPopup->IsDisplaying()) return;
    if (campController) campController->ChangeState(CampController::CampAreas::Main);
}

void CampUI::TryEnableTabManager() {
    if (!canvas || !canvas->enabled() || !tabManager) return;
    tabManager->SetEnabled(true);
    tabManager->SetStartingTab();
}

}  // namespace game
