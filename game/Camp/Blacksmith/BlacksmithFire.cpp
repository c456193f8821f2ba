/*
 * Drives the forge's fill image and its flame particles. Awake gives the image its own material
 * and derives the two colours the fade-in runs between. SetFill then follows the progress until
 * FadeOutFill starts a burn-off, which shuts SetFill out until it ends.
 */
#include "game/Camp/Blacksmith/BlacksmithFire.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/UITweens.h"

namespace game {

void BlacksmithFire::Awake() {
    // The fill draws with its own copy, so the burn-off shows on it alone.
    material = fireFill && fireFill->material ? fireFill->material->Clone() : engine::Material::Create("UI", "ForgeFill");
    material->SetFloat("_FadeAmount", 0);
    if (fireFill) fireFill->material = material;
    if (fireFill) onColor = fireFill->color;
    offColor = onColor;
    offColor.a = 0;
    Inactive();
}

void BlacksmithFire::SetFill(float fill) {
    // During the burn-off the fill keeps its amount; otherwise the next item's progress would
    // shrink it mid-fade.
    if (fadeTween.IsActive()) return;
    if (fireFill) fireFill->fillAmount = fill;
}

void BlacksmithFire::FadeOutFill() {
    if (glowParticles) glowParticles->Play();
    fadeTween.Kill(false);
    material->SetFloat("_FadeAmount", -0.1f);
    engine::Handle<BlacksmithFire> self(this);
    fadeTween = engine::Tweens::MaterialFloat(material, "_FadeAmount", 0.6f, fadeOutTime)
                    .SetLink(gameObject())
                    .OnComplete([self] {
                        // The handle shows whether the fire still exists by the time the tween
                        // ends.
                        if (!self) return;
                        self->material->SetFloat("_FadeAmount", 0);
                        if (!self->fireFill) return;
                        // Emptied and made transparent as the material's fade is reset, so the
                        // burnt fill doesn't flash back before fading in.
                        self->fireFill->fillAmount = 0;
                        self->fireFill->color = self->offColor;
                        engine::UITweens::ColorTo(self->fireFill.Get(), self->onColor, self->fadeInTime).SetLink(self->gameObject());
                    });
}

void BlacksmithFire::Active() {
    flames = true;
    if (flameParticles) flameParticles->Play();
}

void BlacksmithFire::Inactive() {
    flames = false;
    if (flameParticles) flameParticles->Stop();
}

void BlacksmithFire::OnDestroy() { fadeTween.Kill(false); }

}  // namespace game
