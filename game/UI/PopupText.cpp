/*
 * Shows one text panel at a time, tracked by a shared handle to the current one. Display hides any
 * other panel, takes the handle and starts a fade and a scale; Hide clears the handle and reverses
 * both. Each first completes the tweens still running, so every change starts from a settled
 * state.
 */
#include "game/UI/PopupText.h"

#include "engine/core/StaticReset.h"
#include "engine/text/Localization.h"
#include "engine/ui/UITweens.h"

namespace game {

namespace {
engine::Handle<PopupText>& Current() {
    static engine::Handle<PopupText> h;
    return h;
}
}  // namespace

QUELMIRE_STATIC_RESET(PopupText) { Current().Reset(); }

PopupText* PopupText::CurrentPopupText() { return Current().Get(); }

void PopupText::Awake() {
    if (!panelTransform) panelTransform = transform();
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
    }
    // Saved before the scale is zeroed, because Display grows the panel back to this value.
    startingScale = panelTransform->localScale;
    panelTransform->localScale = {0, 0, 0};
    if (frame) frame->maskable = useMask;
    if (text) text->maskable = useMask;
}

void PopupText::OnEnable() {
    // A new language changes the text's length: rebuild the panel around it.
    enabledSubscriptions += engine::Localization::Get().SelectedLocaleChanged.Subscribe(
        [this](const engine::LocaleInfo&) { StartRoutine(RefreshLayout(), "RefreshLayout"); });
}

// Spread over frames: the layout group goes off, the panel is rebuilt a frame later, and the group
// comes back on a frame after that.
engine::Routine PopupText::RefreshLayout() {
    co_await engine::NextFrame{};
    if (layoutGroup) layoutGroup->SetEnabled(false);
    co_await engine::NextFrame{};
    if (panelTransform)
        if (auto* rt = panelTransform->gameObject()->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    co_await engine::NextFrame{};
    if (layoutGroup) layoutGroup->SetEnabled(true);
}

void PopupText::CompleteAll() {
    // Tweens are found by their target, which is why the fades set the canvas group as theirs.
    // Completing them lets the retoggle test see a final alpha: a panel caught fading out counts
    // as closed and opens again.
    if (canvasGroup) engine::Tweens::Complete(canvasGroup.Get());
    if (panelTransform) engine::Tweens::Complete(panelTransform.Get());
}

void PopupText::Display() {
    CompleteAll();
    if (closeOnRetoggle && IsDisplaying()) {
        Hide();
        return;
    }
    // The other panel's Hide clears the shared handle, so this one must be stored afterwards.
    if (PopupText* other = CurrentPopupText(); other && other != this) other->Hide();
    Current() = this;
    if (canvasGroup) {
        canvasGroup->blocksRaycasts = true;
        canvasGroup->alpha = 0.001f;
        engine::Handle<engine::CanvasGroup> g = canvasGroup;
        engine::Tweens::Float(0, 1, fadeInTime, [g](float a) { if (g) g->alpha = a; })
            .SetTarget(canvasGroup.Get())
            .SetLink(canvasGroup.Get())
            .SetRealtime(true)
            .OnComplete([g] { if (g) g->interactable = true; });
        // Keeps alpha above zero before the first tween step, so IsDisplaying is true at once.
        canvasGroup->alpha = 0.001f;
    }
    if (panelTransform) engine::Tweens::Scale(panelTransform.Get(), startingScale, scaleInTime).SetEase(scaleInEase).SetRealtime(true);
}

void PopupText::Hide() {
    CompleteAll();
    // Cleared as the fade starts, so a panel on its way out is no longer current.
    Current().Reset();
    if (canvasGroup) {
        engine::Handle<engine::CanvasGroup> g = canvasGroup;
        engine::Tweens::Float(1, 0, fadeOutTime, [g](float a) { if (g) g->alpha = a; })
            .SetTarget(canvasGroup.Get())
            .SetLink(canvasGroup.Get())
            .SetRealtime(true)
            .OnComplete([g] {
                if (!g) return;
                g->interactable = false;
                // Raycasts stay blocked until the fade-out ends.
                g->blocksRaycasts = false;
            });
    }
    if (panelTransform) engine::Tweens::Scale(panelTransform.Get(), 0.0f, scaleOutTime).SetEase(scaleOutEase).SetRealtime(true);
}

}  // namespace game
