/*
 * Fades three material layers together and moves the beam between two fades. UpdateTarget
 * schedules the move for the end of the fade-out, and the particle layer's completion callback
 * starts the fade-in. Tweens are kept as members so a newer request can cancel an older one.
 */
#include "game/UI/IndicatorBeam.h"

#include "engine/scene/GameObject.h"
#include "game/Variables/BoolVariable.h"

namespace game {

void IndicatorBeam::ResetVisibility() {
    for (const auto& m : {beamMaterial, smokeMaterial, particleMaterial})
        if (m) m->SetFloat(Alpha, 0);
}

void IndicatorBeam::ToggleVisibility(bool value, bool combo) {
    const std::shared_ptr<engine::Material> materials[3] = {beamMaterial, smokeMaterial, particleMaterial};
    const float shown[3] = {startBeamAlpha, startSmokeAlpha, startParticleAlpha};
    engine::Handle<IndicatorBeam> self(this);
    for (int i = 0; i < 3; ++i) {
        fades[i].Kill();
        if (!materials[i]) continue;
        fades[i] = engine::Tweens::MaterialFloat(materials[i], Alpha, value ? shown[i] : 0.0f, value ? fadeInLength : fadeOutLength)
                       .SetEase(value ? fadeInEase : fadeOutEase)
                       .SetLink(this);
        // The layers share one duration, so the last one's callback can stand for all three; combo
        // therefore needs a particleMaterial. Passing false stops the return fade from chaining
        // another.
        if (i == 2 && combo) fades[i].OnComplete([self, value] { if (self) self->ToggleVisibility(!value, false); });
    }
}

void IndicatorBeam::UpdateTarget(engine::Vector3 newTarget) {
    engine::Handle<IndicatorBeam> self(this);
    // Drops a move still pending, so only the latest target is applied.
    moveDelay.Kill();
    moveDelay = engine::Tweens::DelayedCall(fadeOutLength, [self, newTarget] {
                    if (self) self->SetTarget(newTarget);
                }).SetLink(this);
    ToggleVisibility(false, true);
}

void IndicatorBeam::SetTarget(engine::Vector3 p) { transform()->SetPosition(p); }

void IndicatorBeam::OnToggleIndicator() { ToggleVisibility(!(hideIndicator && hideIndicator->value), false); }

void IndicatorBeam::OnDestroy() {
    moveDelay.Kill();
    for (auto& f : fades) f.Kill();
}

}  // namespace game
