/*
 * Shows, hides and dissolves a single health pip. SetState drives it: isActive flips at once and
 * takes the pip out of the layout, while the picture may still be fading. The fade's completion
 * callback later hides the image and puts the resting material back. Init must come before the
 * first SetState, since it fixes the type that selects the materials.
 */
#include "game/UI/NewHealthUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "game/Managers/GameManager.h"

namespace game {

void NewHealthUI::Awake() { Bind(); }

// Called from Awake, Init and SetState alike, so a pip can be used before its Awake has run. It
// searches the children, taking the first image found, and not the pip's own object.
void NewHealthUI::Bind() {
    if (healthImage) return;
    for (engine::Transform* child : transform()->children())
        if (auto* img = child->gameObject()->GetComponentInChildren<engine::Image>(true)) {
            healthImage = img;
            break;
        }
    if (!layoutElement) layoutElement = GetComponent<engine::LayoutElement>();
}

void NewHealthUI::OnDisable() { fadeTween.Kill(); }

void NewHealthUI::SetActive(bool value) {
    isActive = value;
    if (layoutElement) layoutElement->ignoreLayout = !value;
}

// The canvas group takes precedence; the image's own alpha is changed only when there is no group.
void NewHealthUI::SetAlpha(float a) {
    if (canvasGroup) canvasGroup->alpha = a;
    else if (healthImage) healthImage->color.a = a;
}

void NewHealthUI::Init(HealthTypes type) {
    Bind();
    SetActive(true);
    if (healthImage) healthImage->fillAmount = 1;
    HealthType = type;
    // Bonus pips start hidden, without a fade. SetActive(true) above is needed for this, as
    // SetState ignores an off request on an inactive pip.
    if (type == HealthTypes::Bonus) SetState(true, true, true);
}

void NewHealthUI::SetState(bool off, bool isBonus, bool noFade) {
    Bind();
    // Requests that match the current state end here, so a running fade isn't restarted and the
    // material isn't touched.
    if (!off && isActive) return;
    if (off && !isActive) return;
    // Finishes a running fade before anything else; otherwise its callback could hide a pip that
    // has just been switched on again.
    fadeTween.Complete();
    const bool bonusPip = HealthType == HealthTypes::Bonus;
    if (!off) {
        if (healthImage) healthImage->material = (isBonus || bonusPip) ? bonusMaterial : normalMaterial;
        SetAlpha(1);
        SetActive(true);
        return;
    }
    if (isActive && !noFade) {
        // Each pip dissolves through its own copy: pips fading at different
        // times never share one dissolve value.
        const std::shared_ptr<engine::Material>& look = bonusPip ? bonusFadeMaterial : fadeMaterial;
        std::shared_ptr<engine::Material> fade = look ? look->Clone() : nullptr;
        if (healthImage) healthImage->material = fade;
        if (fade) {
            fade->SetFloat("_FadeAmount", -0.1f);
            // The callback checks this handle, because the pip may be gone when the fade ends.
            engine::Handle<NewHealthUI> self(this);
            fadeTween = engine::Tweens::MaterialFloat(fade, "_FadeAmount", 1.0f, fadeTime)
                            .OnComplete([self, bonusPip] {
                                if (!self || !GameManager::Ingame) return;
                                self->SetAlpha(0);
                                if (self->healthImage) self->healthImage->material = bonusPip ? self->bonusMaterial : self->normalMaterial;
                            })
                            .SetLink(this);
        }
    } else if (isActive) {
        SetAlpha(0);
    }
    // Set last, since the branches above still test the old value.
    SetActive(false);
}

}  // namespace game
