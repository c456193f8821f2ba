/*
 * Fades the cave screen in while the portal material's alpha goes to 0, and brings the portal back
 * to 1 on Refade. DelayFade waits fadeInDelay, then starts both fades together and hands the
 * canvas group back only once its own fade is complete. The three tween members are shared, so
 * each new sequence first kills what the last one left running.
 */
#include "game/Camp/LevelSelect.h"

#include "engine/material/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "game/Camp/CampUI.h"

namespace game {

void LevelSelect::Awake() {
    if (portalMaterial) portalMaterial->SetFloat(ALPHA, 1);
}

engine::Tween LevelSelect::MaterialTo(float alpha) {
    if (!portalMaterial) return {};
    // The tween holds the material weakly, so it neither keeps it alive nor writes to it once it
    // is gone.
    std::weak_ptr<engine::Material> m = portalMaterial;
    return engine::Tweens::Float(portalMaterial->GetFloat(ALPHA), alpha, fadeInTime,
                                 [m](float a) {
                                     if (auto mat = m.lock()) mat->SetFloat(ALPHA, a);
                                 })
        .SetEase(engine::Ease::OutQuad)
        .SetLink(this);
}

void LevelSelect::DelayFade() {
    CampUI::SetCanvas(false, canvasGroup.Get());
    for (engine::Tween* t : {&delayTween, &fadeTween, &materialTween}) t->Kill(false);
    delayTween = engine::Tweens::DelayedCall(fadeInDelay, [this] {
                     if (canvasGroup) {
                         // Copied so the completion callback needs only the group and not this
                         // object.
                         engine::Handle<engine::CanvasGroup> group = canvasGroup;
                         fadeTween = engine::UITweens::Fade(canvasGroup.Get(), 1, fadeInTime).OnComplete([group] {
                             CampUI::SetCanvas(true, group.Get());
                         });
                     }
                     materialTween = MaterialTo(0);
                 }).SetLink(this);
}

void LevelSelect::Refade() {
    // The pending delay must go too, or it would fire later and fade the portal out again.
    for (engine::Tween* t : {&delayTween, &fadeTween, &materialTween}) t->Kill(false);
    materialTween = MaterialTo(1);
}

void LevelSelect::OnDestroy() {
    for (engine::Tween* t : {&delayTween, &fadeTween, &materialTween}) t->Kill(false);
}

}  // namespace game
