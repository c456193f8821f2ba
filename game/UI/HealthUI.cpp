/*
 * Draws a heart's state through shader values on a material of its own, so hearts can dissolve and
 * shake independently. Init prepares a heart, and SetDamage then turns a filled fraction into a
 * sprite, a shake or a dissolve.
 */
#include "game/UI/HealthUI.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace game {

void HealthUI::Awake() { Bind(); }

void HealthUI::Bind() {
    // The material marks the binding as done, so callers need not rely on Awake having run.
    if (imageMaterial) return;
    for (engine::Transform* child : transform()->children())
        if (auto* img = child->gameObject()->GetComponentInChildren<engine::Image>(true)) {
            healthImage = img;
            break;
        }
    imageMaterial = material ? material->Clone() : engine::Material::Create("UI", "Heart");
    if (healthImage) healthImage->material = imageMaterial;
    layoutElement = GetComponent<engine::LayoutElement>();
}

void HealthUI::SetActive(bool value) {
    isActive = value;
    if (HealthType == HealthTypes::Normal && layoutElement) layoutElement->ignoreLayout = !value;
}

void HealthUI::SetFade(float fade, float shadow) {
    imageMaterial->SetFloat("_FadeAmount", fade);
    imageMaterial->SetFloat("_ShadowAlpha", shadow);
}

void HealthUI::Init(HealthTypes type) {
    Bind();
    // Comes before the type is set: a new heart is still Normal here, so its layout flag is
    // cleared, and a Bonus heart leaves it alone from then on.
    SetActive(true);
    if (healthImage) healthImage->fillAmount = 1;
    SetFade(-0.1f, 0.5f);
    HealthType = type;
    if (type == HealthTypes::Bonus) SetDamage(0, true);
}

void HealthUI::SetDamage(float percentage, bool noFade) {
    Bind();
    // Running fades jump to their end first, so they cannot overwrite the values set below.
    fadeTween.Complete();
    shadowTween.Complete();
    if (percentage <= 0) {
        if (isActive && !noFade) {
            SetFade(-0.1f, imageMaterial->GetFloat("_ShadowAlpha"));
            // The weak pointer lets the material go while the tween still runs.
            std::weak_ptr<engine::Material> m = imageMaterial;
            fadeTween = engine::Tweens::Float(-0.1f, 1.0f, fadeTime, [m](float v) {
                            if (auto mat = m.lock()) mat->SetFloat("_FadeAmount", v);
                        }).SetLink(this);
            shadowTween = engine::Tweens::MaterialFloat(imageMaterial, "_ShadowAlpha", 0.0f, fadeTime).SetLink(this);
        } else if (isActive) {
            SetFade(1, 0);
        }
        SetActive(false);
        return;
    }
    SetFade(-0.1f, 0.5f);
    // At 3 points per heart, 1 point (0.33) shows the half heart and 2 points (0.67) the full one.
    if (healthImage) healthImage->sprite = percentage <= 0.5f ? healthHalf : healthFull;
    SetActive(true);
    SetShake(percentage <= 0.5f);
}

void HealthUI::SetShake(bool value) {
    Bind();
    // A heart that already shakes is left alone, so repeated calls do not restart the ramp from
    // zero.
    if (value && !shaking) {
        shakeTween.Kill();
        imageMaterial->SetFloat("_ShakeUvSpeed", 0);
        shakeTween = engine::Tweens::MaterialFloat(imageMaterial, "_ShakeUvSpeed", shakeIntensity, 0.1f).SetLink(this);
    } else if (!value) {
        shakeTween.Kill();
        imageMaterial->SetFloat("_ShakeUvSpeed", 0);
    }
    shaking = value;
}

}  // namespace game
