/*
 * Switches a torch's flame, material and light level together, and parks or revives it for
 * pooling. Changing the level does not refresh the lighting by itself: ToggleState raises the
 * update event only when asked, and otherwise the caller has to use ManualUpdateLighting.
 */
#include "game/Tiles/Torch.h"

#include "engine/scene/GameObject.h"
#include "game/Events/GameEvent.h"
#include "game/Generation/LightingSettingsSO.h"
#include "game/Managers/LevelManager.h"

namespace game {

void Torch::ToggleState(bool value, bool raiseEvent, bool clearParticles) {
    isOn = value;
    overwriteLevel = value ? onLightLevel : offLightLevel;
    if (particle) {
        if (value) particle->Play();
        else particle->Stop(clearParticles);
    }
    if (meshRenderer) meshRenderer->sharedMaterial = value ? onMaterial : offMaterial;
    if (raiseEvent) ManualUpdateLighting();
}

void Torch::EnableObject() {
    TorchEnabled = true;
    if (meshRenderer) meshRenderer->SetEnabled(true);
    // Only a torch at its off level is relit. No lighting event is raised here, so several torches
    // can be enabled before one update.
    if (overwriteLevel == offLightLevel) ToggleState(true, false, false);
    if (particle) particle->Play();
}

void Torch::DisableObject() {
    TorchEnabled = false;
    if (meshRenderer) meshRenderer->SetEnabled(false);
    if (particle) particle->Stop();
    // isOn and the light level are left as they were; only the visuals stop and the torch moves to
    // the disabled position.
    if (gameObject()) transform()->SetPosition(LevelManager::DisabledPosition);
}

void Torch::ManualUpdateLighting() {
    if (updateLighting) updateLighting->Raise();
}

void Torch::ApplyLightingSettings(const LightingSettingsSO& settings) {
    onLightLevel = settings.torchBrightness;
    lightColor = settings.torchColor;
    // An unlit torch keeps its level and picks up the new brightness at the next
    // ToggleState(true).
    if (isOn) overwriteLevel = onLightLevel;
}

}  // namespace game
