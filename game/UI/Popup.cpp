/*
 * Runs a panel through opening and closing with three real-time tweens: fade, slide and dim.
 * Display takes the time freeze and input holds, moves the selection and starts the tweens. Hide
 * starts the reverse tweens, and the end of its fade calls EndOfClose, which gives back the
 * freeze, inputs and selection. The canvas group's alpha doubles as the open state, so a panel
 * still fading out counts as displaying. OnDestroy gives back whatever is still held if the popup
 * goes before that.
 */
#include "game/UI/Popup.h"

#include "engine/core/StaticReset.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/UI/PopupInputs.h"
#include "game/UI/PopupText.h"
#include "game/UI/TabManager.h"

namespace game {

using engine::EventSystem;
using engine::GameObject;

engine::Event<>& Popup::OnPopupOpened() {
    static engine::Event<> e;
    return e;
}
engine::Event<>& Popup::OnPopupClosed() {
    static engine::Event<> e;
    return e;
}

// These events are static and outlive any popup, so old subscribers have to be dropped here.
QUELMIRE_STATIC_RESET(PopupEvents) {
    Popup::OnPopupOpened().Clear();
    Popup::OnPopupClosed().Clear();
}

namespace {
GameObject* FirstSelectableIn(GameObject* go) {
    if (!go) return nullptr;
    auto* s = go->GetComponentInChildren<engine::Selectable>(true);
    return s ? s->gameObject() : nullptr;
}
}  // namespace

void Popup::Awake() {
    if (auto* c = gameObject()->GetComponentInChildren<engine::Canvas>(true)) {
        canvas = c;
        c->SetEnabled(false);
    }
    if (auto* g = gameObject()->GetComponentInChildren<engine::CanvasGroup>(true)) {
        canvasGroup = g;
        g->alpha = 0;
        g->blocksRaycasts = false;
        g->interactable = false;
    }
    if (dimCanvas) {
        dimCanvas->alpha = 0;
        dimCanvas->blocksRaycasts = false;
    }
    if (tabManager) tabManager->SetEnabled(false);
    // The configured object is treated as a container and replaced by the first selectable found
    // in it, or by null if it has none.
    if (findFirstSelectedInChildren) firstSelected = FirstSelectableIn(firstSelected.Get());
    if (!panelTransform) panelTransform = transform();
}

void Popup::Start() { StartRoutine(DisableAfterFrame(), "DisableAfterFrame"); }

engine::Routine Popup::DisableAfterFrame() {
    // The frame's wait lets a popup that is opened right at startup be seen as displaying, and so
    // stay active.
    co_await engine::NextFrame{};
    if (disableSceneObjectWhenClosed && !IsDisplaying()) gameObject()->SetActive(false);
}

void Popup::OnDestroy() {
    // A popup that goes while open must not keep the game frozen or inputs off.
    if (frozen) {
        TimeScaleOwner::Release(this);
        AudioManager::SetPause(false, this);
        frozen = false;
    }
    if (inputsHeld) SwitchInputs(true);
}

void Popup::RecordStart() {
    // Taken once, before the first slide moves the panel. Recording again in mid-slide would make
    // a shifted position the resting place and let the panel drift.
    if (init || !panelTransform) return;
    startingPos = panelTransform->localPosition;
    init = true;
}

// Display sets alpha to 0.001 at once, so this is true from the first moment of opening until the
// fade-out reaches 0.
bool Popup::IsDisplaying() const { return canvasGroup && canvasGroup->alpha > 0; }
bool Popup::IsDisplayingFull() const { return canvasGroup && canvasGroup->alpha >= 1; }

void Popup::SwitchInputs(bool on) {
    // Each off is a holder entry, so switching on twice or off twice is
    // harmless. Letting go releases everything this popup may hold, whatever
    // the flags say now, so a flag changed while open cannot strand an input.
    if (on) {
        PopupInputs::SetIngame(true, this);
        PopupInputs::SetClose(true, this);
        PopupInputs::SetSettings(true, this);
        PopupInputs::SetInventory(true, this);
        inputsHeld = false;
        return;
    }
    if (disableInputsWhenOpen && !IgnoreDisableInputs) PopupInputs::SetIngame(false, this);
    if (disableCloseInputWhenOpen) PopupInputs::SetClose(false, this);
    if (disableSettingsWhenOpen) PopupInputs::SetSettings(false, this);
    if (disableInventoryWhenOpen) PopupInputs::SetInventory(false, this);
    // Set even when no flag asked for an input, since the release is harmless for a holder that
    // was never entered.
    inputsHeld = true;
}

void Popup::Display() {
    if (Disable) return;
    if (disableSceneObjectWhenClosed && !gameObject()->activeSelf()) gameObject()->SetActive(true);
    RecordStart();
    if (closeOnRetoggle && IsDisplaying()) {
        Hide();
        return;
    }
    // An unfinished Hide fade carries EndOfClose as its completion. Old tweens must go before new
    // ones start, or both would drive the same alpha and position.
    dimTween.Kill();
    fadeTween.Kill();
    moveTween.Kill();
    if (freezeTimeScale) {
        TimeScaleOwner::Freeze(this, "popup " + gameObject()->name);
        AudioManager::SetPause(true, this);
        // Remembers that a freeze was really taken, so closing releases it even if freezeTimeScale
        // is changed while open.
        frozen = true;
    }
    SwitchInputs(false);
    EventSystem* es = EventSystem::current();
    // Must come before the next line moves the selection, or the popup would remember its own
    // element. With nothing selected, the earlier value stays.
    if (!ignoreSelected && es && es->currentSelectedGameObject()) lastSelected = es->currentSelectedGameObject();
    if (firstSelected && es) es->SetSelectedGameObject(firstSelected.Get());
    if (openSound) openSound->PlayOneShot();
    if (canvas) canvas->SetEnabled(true);
    if (canvasGroup) {
        canvasGroup->blocksRaycasts = true;
        // Already above zero here, so IsDisplaying is true while the tab manager below sets its
        // starting tab.
        canvasGroup->alpha = 0.001f;
    }
    if (toggleCursor) PopupInputs::SetCursor(true);
    if (tabManager) {
        tabManager->SetEnabled(true);
        tabManager->SetStartingTab();
    }
    if (dimCanvas) {
        dimCanvas->blocksRaycasts = true;
        dimCanvas->alpha = 0;
        dimTween = engine::UITweens::Fade(dimCanvas.Get(), 1, dimFadeInTime).SetEase(dimFadeInEase).SetRealtime(true);
    }
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        engine::Handle<engine::CanvasGroup> group = canvasGroup;
        fadeTween = engine::Tweens::Float(0, 1, fadeInTime, [group](float a) { if (group) group->alpha = a; })
                        .SetEase(fadeInEase)
                        .SetRealtime(true)
                        .SetLink(this)
                        .OnComplete([this] {
                            // Buttons become interactable only once the fade-in is complete, while
                            // raycasts are blocked from the start.
                            if (canvasGroup) canvasGroup->interactable = true;
                            if (OnOpenedPopup) OnOpenedPopup();
                        });
        // The panel reads as displaying from this moment on.
        canvasGroup->alpha = 0.001f;
    }
    if (panelTransform) {
        engine::Transform* t = panelTransform.Get();
        // With a resting position of 0 and a distance of 300, a sideways panel runs from x 300 to
        // 0 and a vertical one from y -300 to 0.
        if (moveSide)
            moveTween = engine::Tweens::Float(startingPos.x + moveInDistance, startingPos.x, moveInTime, [t](float x) { t->localPosition.x = x; });
        else
            moveTween = engine::Tweens::Float(startingPos.y - moveInDistance, startingPos.y, moveInTime, [t](float y) { t->localPosition.y = y; });
        // The setters above hold a raw pointer, so the tween is linked to the transform it writes.
        moveTween.SetEase(moveInEase).SetRealtime(true).SetLink(t).SetTarget(t);
    }
    if (OnOpenPopup) OnOpenPopup();
    OnPopupOpened().Invoke();
}

void Popup::Hide() {
    RecordStart();
    // Hiding again during the fade-out passes this test and restarts the closing tweens from where
    // they are.
    if (!IsDisplaying()) return;
    dimTween.Kill();
    fadeTween.Kill();
    moveTween.Kill();
    // Copied now so that the end of the close follows the same choice, even if ignoreSelected
    // changes during the fade.
    bool keepSelection = ignoreSelected;
    EventSystem* es = EventSystem::current();
    if (!keepSelection && es) es->SetSelectedGameObject(nullptr);
    if (PopupText* current = PopupText::CurrentPopupText()) current->Hide();
    if (dimCanvas) {
        engine::Handle<engine::CanvasGroup> dim = dimCanvas;
        dimTween = engine::UITweens::Fade(dimCanvas.Get(), 0, dimFadeOutTime)
                       .SetEase(dimFadeOutEase)
                       .SetRealtime(true)
                       .OnComplete([dim] { if (dim) dim->blocksRaycasts = false; });
    }
    if (canvasGroup) {
        engine::Handle<engine::CanvasGroup> group = canvasGroup;
        // Starts from the present alpha, so a popup closed at 0.4 while opening fades from 0.4
        // without a jump to 1.
        float from = canvasGroup->alpha;
        fadeTween = engine::Tweens::Float(from, 0, fadeOutTime, [group](float a) { if (group) group->alpha = a; })
                        .SetEase(fadeOutEase)
                        .SetRealtime(true)
                        .SetLink(this)
                        .OnComplete([this, keepSelection] { EndOfClose(keepSelection); });
    }
    if (panelTransform) {
        engine::Transform* t = panelTransform.Get();
        // Leaves towards the side it came from. From rest at 0 with a distance of 100, it ends at
        // x 100 or y -100.
        if (moveSide)
            moveTween = engine::Tweens::LocalMoveX(t, startingPos.x + moveOutDistance, moveOutTime);
        else
            moveTween = engine::Tweens::LocalMoveY(t, startingPos.y - moveOutDistance, moveOutTime);
        moveTween.SetEase(moveOutEase).SetRealtime(true);
    }
    if (OnClosePopup) OnClosePopup();
    OnPopupClosed().Invoke();
    if (!canvasGroup) EndOfClose(keepSelection);
}

// Ends the close once the fade is done. Time and inputs stay held until here, so the game does not
// resume behind a panel that is still visible.
void Popup::EndOfClose(bool keepSelection) {
    if (canvas) canvas->SetEnabled(false);
    if (canvasGroup) {
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
    if (frozen) {
        TimeScaleOwner::Release(this);
        AudioManager::SetPause(false, this);
        frozen = false;
    }
    SwitchInputs(true);
    EventSystem* es = EventSystem::current();
    if (!keepSelection && lastSelected && es) es->SetSelectedGameObject(lastSelected.Get());
    if (toggleCursor) PopupInputs::SetCursor(false);
    if (tabManager) tabManager->SetEnabled(false);
    // Comes just before the last callback, so OnClosedPopup may run with the object already
    // inactive.
    if (disableSceneObjectWhenClosed) gameObject()->SetActive(false);
    if (OnClosedPopup) OnClosedPopup();
}

}  // namespace game
