#include "game/Tiles/Torch.h"

#include "engine/scene/GameObject.h"
#include "game/Generation/LightingSettingsSO.h"
#include "game/Managers/LevelManager.h"
#include "game/Events/GameEvent.h"

namespace game {

void Torch::ToggleState(bool value, bool raiseEvent, bool clearParticles) {
    isOn = value;
    overwriteLevel = value ? onLightLevel : offLightLevel;
    if (value) {
        flamePlaying = true;
    } else {
        flamePlaying = false;
        if (clearParticles) ++particleClears;
    }
    bodyMaterial = value ? onMaterial : offMaterial;
    if (raiseEvent) ManualUpdateLighting();
}

void Torch::EnableObject() {
    TorchEnabled = true;
    bodyVisible = true;
    if (overwriteLevel == offLightLevel) ToggleState(true, false, false);
    flamePlaying = true;
}

void Torch::DisableObject() {
    TorchEnabled = false;
    bodyVisible = false;
    flamePlaying = false;
    if (gameObject()) transform()->SetPosition(LevelManager::DisabledPosition);
}

void Torch::ManualUpdateLighting() {
    if (updateLighting) updateLighting->Raise();
}

void Torch::ApplyLightingSettings(const LightingSettingsSO& settings) {
    onLightLevel = settings.torchBrightness;
    lightColor = settings.torchColor;
    if (isOn) overwriteLevel = onLightLevel;
}

}  // namespace game
