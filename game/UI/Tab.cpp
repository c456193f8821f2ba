/*
 * Switches a tab between shown and hidden through SetContent, which updates the content areas,
 * runs the selection callback and sound, restyles the button, and finally schedules keyboard
 * focus. Awake must come first, because it finds the canvases that SetContent turns on and off.
 */
#include "game/UI/Tab.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioEventSO.h"

namespace game {

namespace {
engine::GameObject* FirstSelectableIn(engine::GameObject* go) {
    if (!go) return nullptr;
    auto* s = go->GetComponentInChildren<engine::Selectable>(true);
    return s ? s->gameObject() : nullptr;
}
}  // namespace

void Tab::Awake() {
    for (auto& c : tabContent)
        if (c.canvasGroup) c.canvas = c.canvasGroup->GetComponent<engine::Canvas>();
    // With caching, the search root is replaced by the control found under it, so later selections
    // need no search.
    if (findFirstSelectedInChildren && cacheFirstSelected) firstSelected = FirstSelectableIn(firstSelected.Get());
    SetContent(false, false);
}

void Tab::SetContent(bool value, bool playSound) {
    for (auto& c : tabContent) {
        // A fade still running is finished first, so an earlier hide cannot disable the canvas
        // after this call has enabled it.
        if (c.alphaTween.IsActive()) c.alphaTween.Complete();
        if (!c.canvasGroup) continue;
        engine::CanvasGroup* group = c.canvasGroup.Get();
        if (c.fadeTime != 0) {
            // The canvas goes on before a fade in and off only after a fade out, otherwise the
            // fade would not be seen.
            if (value && c.disableCanvas && c.canvas) c.canvas->SetEnabled(true);
            engine::Handle<engine::Canvas> canvas = c.canvas;
            bool disable = c.disableCanvas;
            c.alphaTween = engine::UITweens::Fade(group, value ? 1.0f : 0.0f, c.fadeTime).SetRealtime(true).OnComplete([value, disable, canvas] {
                if (!value && disable && canvas) canvas->SetEnabled(false);
            });
        } else {
            group->alpha = value ? 1.0f : 0.0f;
            if (c.disableCanvas && c.canvas) c.canvas->SetEnabled(value);
        }
        // Input follows the new state immediately, even while the fade is still running.
        group->interactable = value;
        group->blocksRaycasts = value;
    }
    if (value) {
        if (OnSelectTab) OnSelectTab();
        if (playSound && selectTabSound) selectTabSound->PlayOneShot();
    }
    if (tabText) tabText->color.a = value ? 1.0f : unselectedTextAlpha;
    if (tabImage) {
        if (IsSelectImage()) tabImage->sprite = value ? selectedImage : unselectedImage;
        if (IsSelectColor()) tabImage->color = value ? selectedColor : unselectedColor;
        // Written after the colour, so with both bits set this alpha replaces the colour's own.
        if (IsSelectAlpha()) tabImage->color.a = value ? selectedAlpha : unselectedAlpha;
    }
    if (value && isActiveAndEnabled()) StartRoutine(SelectNextFrame());
}

engine::Routine Tab::SelectNextFrame() {
    co_await engine::NextFrame{};
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) co_return;
    // Without caching, firstSelected remains the search root and is searched on each selection,
    // which picks up controls added since.
    if (findFirstSelectedInChildren && !cacheFirstSelected) {
        if (auto* go = FirstSelectableIn(firstSelected.Get())) es->SetSelectedGameObject(go);
    } else if (firstSelected) {
        es->SetSelectedGameObject(firstSelected.Get());
    }
}

}  // namespace game
